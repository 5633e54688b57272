// The copy-and-send links: each member takes the edited channel's values through its own setter,
// which sends first and stores in the member's image bytes only what the device took.
// The members' controls are left alone (a page refills them from the image when it is shown). A
// member's curves are recomputed after its store and told to the editor, whose graph shows the
// edited channel and stays as it was. The first failed send ends the link and is returned; that
// member keeps its values, the members before it keep what they took.
#include <array>

#include "commands/band_params.h"
#include "commands/copy_support.h"
#include "commands/eq_page.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "link/transaction.h"
#include "linking/link_members.h"
#include "linking/links.h"

namespace sonvela {
namespace {

// A dynamics block (commands/params_dynamics.h): each member takes the edited channel's switch and
// values, as its rows hold them, in the block's one frame (the noise gate's switch is byte +0 of
// its frame, the compressor's and the limiter's the channel's dynamics bypass).
SendResult LinkBlockOf(const Family& fam, const ParamBlock* block, ChannelId edited) {
    if (!HasParam(fam, *block->rows[0], edited)) return NothingSent();
    return EachLinkMember(fam.S(), fam.Slot(), edited, LinkKindOf(block->rows[0]->link), [&](ChannelId k) {
        return SetParamBlock(fam, *block, k, BlockValuesAt(fam, *block, edited));
    });
}

// The whole band travels, one request per member: every value of its rows (commands/band_params.h),
// an EQ band's type and on/off state too (its store marks the member's curve stale).
SendResult LinkBandOf(const Family& fam, ChannelId edited, const BandFrame* f, int16_t row) {
    if (!HasBand(fam, *f, edited, row)) return NothingSent();
    return EachLinkMember(fam.S(), fam.Slot(), edited, LinkKindOf(f->link), [&](ChannelId k) {
        return SetBandValues(fam, *f, k, row, BandValuesAt(fam, *f, edited, row));
    });
}

SendResult LinkEqBypassOf(const Family& fam, ChannelId edited) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    return EachLinkMember(s, slot, edited, LinkKind::Any, [&](ChannelId t) {
        const auto flag = static_cast<uint8_t>(ChanEqBypass(fam.L, fam.Dsp(), edited));
        return SetEqBypass(s, slot, t, flag);
    });
}

SendResult LinkEqFlatOf(const Family& fam, ChannelId edited) {
    // Only the gains travel: each member band keeps its type, frequency, Q and on/off state.
    return EachLinkMember(fam.S(), fam.Slot(), edited, LinkKind::Any, [&](ChannelId t) {
        SendResult r = NothingSent();
        for (int16_t k = 0; k < BandCount(fam, kEqBandFrame, t); ++k) {
            r = SetBandParam(fam, kBandGainParam, t, k, BandValueOf(fam, kBandGainParam, edited, k));
            if (r.Failed()) return r;
        }
        return r;
    });
}

}  // namespace

SendResult LinkNoiseGate(Shared& s, SlotId slot, ChannelId ch) { return CopyOnFamily(s, slot, LinkBlockOf, &kNoiseGateBlock, ch); }
SendResult LinkCompressor(Shared& s, SlotId slot, ChannelId ch) { return CopyOnFamily(s, slot, LinkBlockOf, &kCompressorBlock, ch); }
SendResult LinkLimiter(Shared& s, SlotId slot, ChannelId ch) { return CopyOnFamily(s, slot, LinkBlockOf, &kLimiterBlock, ch); }
SendResult LinkBand(Shared& s, SlotId slot, const BandFrame& f, ChannelId ch, int16_t row) {
    return CopyOnFamily(s, slot, LinkBandOf, ch, &f, row);
}
SendResult LinkXover(Shared& s, SlotId slot, ChannelId ch, int16_t f) { return LinkBand(s, slot, kXoverFrame, ch, f); }
SendResult LinkEqBand(Shared& s, SlotId slot, const BandRef& b) { return LinkBand(s, slot, kEqBandFrame, b.ch, b.row); }
SendResult LinkEqBypass(Shared& s, SlotId slot, ChannelId ch) { return CopyOnFamily(s, slot, LinkEqBypassOf, ch); }
SendResult LinkEqFlat(Shared& s, SlotId slot, ChannelId ch) { return CopyOnFamily(s, slot, LinkEqFlatOf, ch); }

}  // namespace sonvela
