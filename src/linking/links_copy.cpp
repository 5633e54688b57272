// The copy-and-send links: each member takes the edited channel's image bytes and DevData values
// and gets its own command, without going through the member's controls (a page refills them from
// the image when it is shown). A member's curves are recomputed and told to the editor, whose graph
// shows the edited channel and stays as it was. The first failed send ends the link and is
// returned.
#include <array>
#include <span>

#include "commands/copy_support.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/output_senders.h"
#include "curves/curves.h"
#include "link/transaction.h"
#include "linking/link_members.h"
#include "linking/links.h"
#include "shell/model_change.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

size_t At(int16_t i) { return static_cast<size_t>(i); }

// The members of the edited channel, the one on view.
LinkMembers PageMembers(Shared& s, int16_t slot, LinkKind kind, int16_t edited) {
    return FindLinkMembers(s, slot, edited, kind);
}

// Recomputes a band of another channel and its channel's sum, and tells the editor that curve
// changed: not the channel on view, so its graph stays as it was.
void RecalcQuietly(Shared& s, int16_t slot, int16_t band) { TellEditor(s, slot, {ModelPart::Curve, UpdateBandResp(s, slot, band)}); }

int16_t BandCount(const Family& fam, int16_t ch) { return static_cast<int16_t>(Family::Entry(fam.L.eqBandLast, ch) + 1); }

// The dynamics bypass flag of channel e onto k, in DevData and in its bit of the image.
void CopyDynFlag(const Family& fam, int16_t e, int16_t k) {
    DevRec& d = SlotDevRec(fam.S(), fam.Slot());
    d.DynFlag[At(k)] = d.DynFlag[At(e)];
    PutChannelBit(fam.At(fam.L.dynBypassByte), k, d.DynFlag[At(k)]);
}

uint8_t DynFlagByte(Shared& s, int16_t slot, int16_t k) { return static_cast<uint8_t>(SlotDevRec(s, slot).DynFlag[At(k)]); }

SendResult LinkNoiseGateOf(const Family& fam, int16_t e) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    // The noise gate's own bypass is byte +0 of its block, so it travels with the rest.
    for (int16_t k : PageMembers(s, slot, LinkKind::Inputs, e)) {
        const int32_t o = Family::Entry(fam.L.inBase, k);
        CopyFamilyBytes(fam, Family::Entry(fam.L.inBase, e), o, 4);
        const std::array<uint8_t, 4> bytes = {fam.At(o), fam.At(o + 1), fam.At(o + 2), fam.At(o + 3)};
        if (SendResult r = SendCommand(s, slot, req::SetNoiseGate(static_cast<uint8_t>(k), bytes)); r.Failed())
            return r;
    }
    return NothingSent();
}

// The compressor of an input (six bytes, sent in p3..p8) or the limiter of an output (three
// bytes, sent in p6..p8), with the channel's dynamics bypass.
SendResult LinkDynamicsBlock(const Family& fam, int16_t e, LinkKind kind, std::span<const int16_t> ofs, int n) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    for (int16_t k : PageMembers(s, slot, kind, e)) {
        CopyDynFlag(fam, e, k);
        const int32_t to = Family::Entry(ofs, k);
        CopyFamilyBytes(fam, Family::Entry(ofs, e), to, n);
        std::array<uint8_t, 6> p{};
        for (int i = 0; i < n; ++i) p[At(static_cast<int16_t>(6 - n + i))] = fam.At(to + i);
        if (SendResult r = SendCommand(s, slot, req::SetDynamics(static_cast<uint8_t>(k), DynFlagByte(s, slot, k), p));
            r.Failed())
            return r;
    }
    return NothingSent();
}

SendResult LinkCompressorOf(const Family& fam, int16_t e) { return LinkDynamicsBlock(fam, e, LinkKind::Inputs, fam.L.cmpOfs, 6); }

SendResult LinkLimiterOf(const Family& fam, int16_t e) { return LinkDynamicsBlock(fam, e, LinkKind::Outputs, fam.L.limOfs, 3); }

SendResult LinkXoverOf(const Family& fam, int16_t e, int16_t f) {
    if (f < 0 || f > 1) return NothingSent();
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    for (int16_t k : PageMembers(s, slot, LinkKind::Outputs, e)) {
        const int16_t src = XoverFilter(fam.L, e, f);
        const int16_t dst = XoverFilter(fam.L, k, f);
        DevRec& d = SlotDevRec(s, slot);
        d.XoverFreq[At(dst)] = d.XoverFreq[At(src)];
        d.XoverSlope[At(dst)] = d.XoverSlope[At(src)];
        const int32_t o = Family::Entry(fam.L.xoverOfs, dst);
        CopyFamilyBytes(fam, Family::Entry(fam.L.xoverOfs, src), o, 3);
        TellEditor(s, slot, {ModelPart::Curve, UpdateXoverResp(s, slot, dst)});
        const req::Bytes3 bytes = {fam.At(o), fam.At(o + 1), fam.At(o + 2)};
        if (SendResult r = SendCommand(s, slot, req::SetXover(static_cast<uint8_t>(k), static_cast<uint8_t>(f), bytes));
            r.Failed())
            return r;
    }
    return NothingSent();
}

SendResult LinkEqBandOf(const Family& fam, int16_t e, int16_t row) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    int16_t from = 0;
    if (!EqBandOfIndex(s, slot, e, row, from)) return NothingSent();
    const LinkMembers members = PageMembers(s, slot, LinkKind::Any, e);
    const auto b = static_cast<int16_t>(from - Family::Entry(fam.L.eqBandBase, e));
    for (int16_t t : members) {
        const auto to = static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, t) + b);
        CopyFamilyBytes(fam, Family::Entry(fam.L.eqBandOfs, from), Family::Entry(fam.L.eqBandOfs, to), 5);
        CopyEqBandValues(SlotDevRec(s, slot), from, to);
        StoreBandMask(fam, t);
        RecalcQuietly(s, slot, to);
        if (SendResult r = SendStoredBand(fam, t, b, to); r.Failed()) return r;
    }
    return NothingSent();
}

SendResult LinkEqBypassOf(const Family& fam, int16_t e) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    for (int16_t t : PageMembers(s, slot, LinkKind::Any, e)) {
        DevRec& d = SlotDevRec(s, slot);
        const int16_t flag = d.ChanEqBypass[At(e)];
        d.ChanEqBypass[At(t)] = flag;
        PutChannelBit(fam.At(fam.L.eqBypassByte), t, flag);
        // A bypassed EQ leaves the bands out of the channel's sum: its first band renews that.
        const int16_t base = Family::Entry(fam.L.eqBandBase, t);
        const int16_t bands = flag == 0 ? BandCount(fam, t) : 1;
        for (int16_t k = 0; k < bands; ++k) RecalcQuietly(s, slot, static_cast<int16_t>(base + k));
        SendResult r = SendCommand(s, slot, req::SetEqBypass(static_cast<uint8_t>(t), static_cast<uint8_t>(flag)));
        if (r.Failed()) return r;
    }
    return NothingSent();
}

SendResult LinkEqFlatOf(const Family& fam, int16_t e) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    // Only the gains travel: each member band keeps its type, frequency, Q and on/off state.
    for (int16_t t : PageMembers(s, slot, LinkKind::Any, e)) {
        for (int16_t k = 0; k < BandCount(fam, t); ++k) {
            const auto from = static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, e) + k);
            const auto to = static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, t) + k);
            fam.At(fam.L.eqBandOfs, to, 4) = fam.At(fam.L.eqBandOfs, from, 4);
            DevRec& d = SlotDevRec(s, slot);
            d.EqGain[At(to)] = d.EqGain[At(from)];
            RecalcQuietly(s, slot, to);
            if (SendResult r = SendStoredBand(fam, t, k, to); r.Failed()) return r;
        }
    }
    return NothingSent();
}

}  // namespace

SendResult LinkNoiseGate(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkNoiseGateOf, ch); }
SendResult LinkCompressor(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkCompressorOf, ch); }
SendResult LinkLimiter(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkLimiterOf, ch); }
SendResult LinkXover(Shared& s, int16_t slot, int16_t ch, int16_t f) { return CopyOnFamily(s, slot, LinkXoverOf, ch, f); }
SendResult LinkEqBand(Shared& s, int16_t slot, int16_t ch, int16_t row) { return CopyOnFamily(s, slot, LinkEqBandOf, ch, row); }
SendResult LinkEqBypass(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkEqBypassOf, ch); }
SendResult LinkEqFlat(Shared& s, int16_t slot, int16_t ch) { return CopyOnFamily(s, slot, LinkEqFlatOf, ch); }

}  // namespace sonvela
