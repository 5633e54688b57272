// The copy-and-send links: each member takes the edited channel's values through its own setter,
// which sends first and stores in the member's image bytes only what the device took.
// The members' controls are left alone (a page refills them from the image when it is shown). A
// member's curves are recomputed after its store and told to the editor, whose graph shows the
// edited channel and stays as it was. The first failed send ends the link and is returned; that
// member keeps its values, the members before it keep what they took.
#include <array>

#include "commands/band_params.h"
#include "commands/copy_support.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "link/transaction.h"
#include "linking/link_members.h"
#include "linking/links.h"

namespace sonvela {
namespace {

// Runs `link(e, k)` for every member k of the edited channel e (of the links of `kind`); the first
// failed send ends it and is returned.
template <class Link>
SendResult EachPageMember(const Family& fam, ChannelId e, LinkKind kind, Link link) {
    for (const ChannelId k : FindLinkMembers(fam.S(), fam.Slot(), e, kind)) {
        if (SendResult r = link(e, k); r.Failed()) return r;
    }
    return NothingSent();
}

// A dynamics block (commands/params_dynamics.h): each member takes the edited channel's switch and
// values, as its rows hold them, in the block's one frame (the noise gate's switch is byte +0 of
// its frame, the compressor's and the limiter's the channel's dynamics bypass).
SendResult LinkBlockOf(const Family& fam, const ParamBlock* block, ChannelId edited) {
    if (!HasParam(fam, *block->rows[0], edited)) return NothingSent();
    const LinkKind kind = block->rows[0]->link == ParamLink::OutputGroup ? LinkKind::Outputs : LinkKind::Any;
    return EachPageMember(fam, edited, kind, [&fam, block](ChannelId e, ChannelId k) {
        return SetParamBlock(fam, *block, k, BlockValuesAt(fam, *block, e));
    });
}

// The whole band travels, one request per member: every value of its rows (commands/band_params.h),
// an EQ band's type and on/off state too. A member's band is recomputed after its store.
SendResult LinkBandOf(const Family& fam, ChannelId edited, const BandFrame* f, int16_t row) {
    if (!HasBand(fam, *f, edited, row)) return NothingSent();
    const LinkKind kind = f->link == ParamLink::OutputGroup ? LinkKind::Outputs : LinkKind::Any;
    return EachPageMember(fam, edited, kind, [&](ChannelId e, ChannelId k) {
        SendResult r = SetBandValues(fam, *f, k, row, BandValuesAt(fam, *f, e, row));
        if (r.Applied() && HasBand(fam, *f, k, row)) RecalcBand(fam, *f, k, row);
        return r;
    });
}

SendResult LinkEqBypassOf(const Family& fam, ChannelId edited) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    return EachPageMember(fam, edited, LinkKind::Any, [&](ChannelId e, ChannelId t) {
        const auto flag = static_cast<uint8_t>(ChanEqBypass(fam.L, fam.Dsp(), e));
        SendResult r = SetEqBypass(s, slot, t, flag);
        if (r.Failed()) return r;
        // A bypassed EQ leaves the bands out of the channel's sum: its first band renews that.
        const int16_t bands = flag == 0 ? BandCount(fam, kEqBandFrame, t) : 1;
        for (int16_t k = 0; k < bands; ++k) RecalcBand(fam, kEqBandFrame, t, k);
        return r;
    });
}

SendResult LinkEqFlatOf(const Family& fam, ChannelId edited) {
    // Only the gains travel: each member band keeps its type, frequency, Q and on/off state.
    return EachPageMember(fam, edited, LinkKind::Any, [&](ChannelId e, ChannelId t) {
        for (int16_t k = 0; k < BandCount(fam, kEqBandFrame, t); ++k) {
            const SendResult r = SetBandParam(fam, kBandGainParam, t, k, kBandGainParam.value(fam, e, k));
            if (r.Failed()) return r;
        }
        return NothingSent();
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
SendResult LinkEqBand(Shared& s, SlotId slot, ChannelId ch, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(s, slot, ch, index, band)) return NothingSent();
    return LinkBand(s, slot, kEqBandFrame, ch, static_cast<int16_t>(band - Family::Entry(LayoutOf(s, slot).eqBandBase, ch)));
}
SendResult LinkEqBypass(Shared& s, SlotId slot, ChannelId ch) { return CopyOnFamily(s, slot, LinkEqBypassOf, ch); }
SendResult LinkEqFlat(Shared& s, SlotId slot, ChannelId ch) { return CopyOnFamily(s, slot, LinkEqFlatOf, ch); }

}  // namespace sonvela
