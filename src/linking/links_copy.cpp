// The copy-and-send links: each member takes the edited channel's values through its own setter,
// which sends first and stores in the member's image bytes and DevData only what the device took.
// The members' controls are left alone (a page refills them from the image when it is shown). A
// member's curves are recomputed after its store and told to the editor, whose graph shows the
// edited channel and stays as it was. The first failed send ends the link and is returned; that
// member keeps its values, the members before it keep what they took.
#include <array>

#include "commands/copy_support.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/family.h"
#include "commands/output_senders.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "curves/curves.h"
#include "link/transaction.h"
#include "linking/link_members.h"
#include "linking/links.h"
#include "shell/model_change.h"

namespace sonvela {
namespace {

size_t At(int16_t i) { return static_cast<size_t>(i); }

// Runs `link(e, k)` for every member k of the edited channel e (of the links of `kind`); the first
// failed send ends it and is returned.
template <class Link>
SendResult EachPageMember(const Family& fam, int16_t e, LinkKind kind, Link link) {
    for (int16_t k : FindLinkMembers(fam.S(), fam.Slot(), e, kind)) {
        if (SendResult r = link(e, k); r.Failed()) return r;
    }
    return NothingSent();
}

enum class MemberCurve { Band, Xover };

// Every use of the curves by the links: a member's EQ band (with its channel's sum) or crossover
// filter recomputed after its store and told to the editor; not the channel on view, so its graph
// stays as it was.
void RecalcQuietly(Shared& s, int16_t slot, MemberCurve curve, int16_t index) {
    const int16_t ch = curve == MemberCurve::Band ? UpdateBandResp(s, slot, index) : UpdateXoverResp(s, slot, index);
    TellEditor(s, slot, {ModelPart::Curve, ch});
}

int16_t BandCount(const Family& fam, int16_t ch) { return static_cast<int16_t>(Family::Entry(fam.L.eqBandLast, ch) + 1); }

// A dynamics block (commands/params_dynamics.h): each member takes the edited channel's switch and
// values, as its rows hold them, in the block's one frame (the noise gate's switch is byte +0 of
// its frame, the compressor's and the limiter's the channel's dynamics bypass).
SendResult LinkBlockOf(const Family& fam, const ParamBlock* block, int16_t edited) {
    if (!HasParam(fam, *block->rows[0], edited)) return NothingSent();
    const LinkKind kind = block->rows[0]->link == ParamLink::OutputGroup ? LinkKind::Outputs : LinkKind::Any;
    return EachPageMember(fam, edited, kind, [&fam, block](int16_t e, int16_t k) {
        return SetParamBlock(fam, *block, k, BlockValuesAt(fam, *block, e));
    });
}

SendResult LinkXoverOf(const Family& fam, int16_t edited, int16_t f) {
    if (f < 0 || f > 1) return NothingSent();
    return EachPageMember(fam, edited, LinkKind::Outputs, [&fam, f](int16_t e, int16_t k) {
        const int32_t o = XoverPos(fam.L, e, f);
        SendResult r = SetXover(fam.S(), fam.Slot(), k, f, fam.At(o) * 256.0 + fam.At(o + 1), fam.At(o + 2));
        if (r.Applied()) RecalcQuietly(fam.S(), fam.Slot(), MemberCurve::Xover, XoverFilter(fam.L, k, f));
        return r;
    });
}

SendResult LinkEqBandOf(const Family& fam, int16_t edited, int16_t row) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    int16_t from = 0;
    if (!EqBandOfIndex(s, slot, edited, row, from)) return NothingSent();
    // The whole band travels: its type and on/off state too.
    const EqBandWhole band = {EqTypeOf(s, slot, from), fam.Dev().EqBandBypass[At(from)] != 0, EqBandAt(fam, from)};
    return EachPageMember(fam, edited, LinkKind::Any, [&](int16_t e, int16_t t) {
        const auto b = static_cast<int16_t>(from - Family::Entry(fam.L.eqBandBase, e));
        SendResult r = SetEqBandWhole(s, slot, t, b, band);
        if (r.Applied()) RecalcQuietly(s, slot, MemberCurve::Band, static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, t) + b));
        return r;
    });
}

SendResult LinkEqBypassOf(const Family& fam, int16_t edited) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    return EachPageMember(fam, edited, LinkKind::Any, [&](int16_t e, int16_t t) {
        const uint8_t flag = fam.Dev().ChanEqBypass[At(e)] != 0 ? 1 : 0;
        SendResult r = SetEqBypass(s, slot, t, flag);
        if (r.Failed()) return r;
        // A bypassed EQ leaves the bands out of the channel's sum: its first band renews that.
        const int16_t base = Family::Entry(fam.L.eqBandBase, t);
        const int16_t bands = flag == 0 ? BandCount(fam, t) : 1;
        for (int16_t k = 0; k < bands; ++k) RecalcQuietly(s, slot, MemberCurve::Band, static_cast<int16_t>(base + k));
        return r;
    });
}

SendResult LinkEqFlatOf(const Family& fam, int16_t edited) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    // Only the gains travel: each member band keeps its type, frequency, Q and on/off state.
    return EachPageMember(fam, edited, LinkKind::Any, [&](int16_t e, int16_t t) {
        for (int16_t k = 0; k < BandCount(fam, t); ++k) {
            const auto from = static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, e) + k);
            const auto to = static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, t) + k);
            EqBandValues v = EqBandAt(fam, to);
            v.gain = EqBandAt(fam, from).gain;
            if (SendResult r = SetEqBand(s, slot, t, k, v); r.Failed()) return r;
            RecalcQuietly(s, slot, MemberCurve::Band, to);
        }
        return NothingSent();
    });
}

}  // namespace

SendResult LinkNoiseGate(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkBlockOf, &kNoiseGateBlock, ch); }
SendResult LinkCompressor(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkBlockOf, &kCompressorBlock, ch); }
SendResult LinkLimiter(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkBlockOf, &kLimiterBlock, ch); }
SendResult LinkXover(Shared& s, int16_t slot, int16_t ch, int16_t f) { return CopyOnFamily(s, slot, LinkXoverOf, ch, f); }
SendResult LinkEqBand(Shared& s, int16_t slot, int16_t ch, int16_t row) { return CopyOnFamily(s, slot, LinkEqBandOf, ch, row); }
SendResult LinkEqBypass(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkEqBypassOf, ch); }
SendResult LinkEqFlat(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkEqFlatOf, ch); }

}  // namespace sonvela
