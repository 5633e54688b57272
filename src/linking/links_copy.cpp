// The copy-and-send links: each member takes the edited channel's image bytes and DevData values
// and gets its own command, without going through the member's controls (a page refills them from
// the image when it is shown). A member's curves are recomputed without drawing: the graph shows
// the edited channel, which its caller draws afterwards. A failed exchange ends the link.
#include <array>

#include "commands/eq_band.h"
#include "curves/curves.h"
#include "link/commands.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "linking/link_members.h"
#include "linking/links.h"
#include "linking/links_860r.h"
#include "linking/links_support.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using Dsp = std::array<uint8_t, kDspStdSize>;

size_t At(int16_t i) { return static_cast<size_t>(i); }

// The members of the channel on view, or none once the edited channel's exchange was lost (the
// editor is then closing).
LinkMembers PageMembers(Shared& s, LinkKind kind, int16_t& edited) {
    edited = CurChannelOf(s);
    if (ExchangeLost(s)) return {};
    return FindLinkMembers(s, edited, kind);
}

// Recomputes a band of another channel and its channel's sum without drawing a curve.
void RecalcQuietly(Shared& s, int16_t band) {
    FlagGuard<int16_t> skip(s.SkipCurveDraw, 1, 0);
    UpdateBandResp(s, band);
}

int16_t BandCountStd(int16_t ch) { return static_cast<int16_t>(EqBandLastStd[At(ch)] + 1); }

// Sends the band of slot-wide number `band`, band `row` of channel `ch`, as it stands; true when
// the exchange failed.
bool SendBand(Shared& s, int16_t ch, int16_t row, int16_t band) {
    const Dsp& dsp = CurImageStd(s).Dsp;
    const auto o = At(EqBandOfsStd[At(band)]);
    const uint8_t bypass = CurDevRec(s).EqBandBypass[At(band)] != 0 ? 1 : 0;
    return SendCommand(s, s.CurDevice, CmdSetEqBand, static_cast<uint8_t>(ch), static_cast<uint8_t>(row), bypass,
                       dsp[o], dsp[o + 1], dsp[o + 2], dsp[o + 3], dsp[o + 4]);
}

// The dynamics bypass flag of channel e onto k, in DevData and in its bit of the image.
void CopyDynFlag(Shared& s, int16_t e, int16_t k) {
    DevRec& d = CurDevRec(s);
    d.DynFlag[At(k)] = d.DynFlag[At(e)];
    PutChannelBit(CurImageStd(s).Dsp[DynBypassByteStd], k, d.DynFlag[At(k)]);
}

uint8_t DynFlagByte(Shared& s, int16_t k) { return static_cast<uint8_t>(CurDevRec(s).DynFlag[At(k)]); }

void LinkNoiseGateStd(Shared& s) {
    int16_t e = 0;
    // The noise gate's own bypass is byte +0 of its block, so it travels with the rest.
    for (int16_t k : PageMembers(s, LinkKind::Inputs, e)) {
        Dsp& dsp = CurImageStd(s).Dsp;
        const int16_t to = InBaseStd[At(k)];
        CopyImageBytes(dsp, InBaseStd[At(e)], to, 4);
        const auto o = At(to);
        if (SendCommand(s, s.CurDevice, CmdSetNoiseGate, static_cast<uint8_t>(k), 0, 0, 0, dsp[o], dsp[o + 1],
                        dsp[o + 2], dsp[o + 3]))
            return;
    }
}

// The compressor of an input (six bytes, sent in p3..p8) or the limiter of an output (three
// bytes, sent in p6..p8), with the channel's dynamics bypass.
template <size_t N>
void LinkDynamicsBlock(Shared& s, LinkKind kind, const std::array<int16_t, N>& ofs, int n) {
    int16_t e = 0;
    for (int16_t k : PageMembers(s, kind, e)) {
        CopyDynFlag(s, e, k);
        Dsp& dsp = CurImageStd(s).Dsp;
        CopyImageBytes(dsp, ofs[At(e)], ofs[At(k)], n);
        std::array<uint8_t, 6> p{};
        for (int i = 0; i < n; ++i) p[At(static_cast<int16_t>(6 - n + i))] = dsp[At(static_cast<int16_t>(ofs[At(k)] + i))];
        if (SendCommand(s, s.CurDevice, CmdSetDynamics, static_cast<uint8_t>(k), DynFlagByte(s, k), p[0], p[1], p[2],
                        p[3], p[4], p[5]))
            return;
    }
}

void LinkCompressorStd(Shared& s) { LinkDynamicsBlock(s, LinkKind::Inputs, CmpOfsStd, 6); }

void LinkLimiterStd(Shared& s) { LinkDynamicsBlock(s, LinkKind::Outputs, LimOfsStd, 3); }

void LinkXoverStd(Shared& s, int16_t f) {
    if (f < 0 || f > 1) return;
    int16_t e = 0;
    const int16_t first = OutputGroupOf(s).First;
    for (int16_t k : PageMembers(s, LinkKind::Outputs, e)) {
        const auto src = static_cast<int16_t>(2 * (e - first) + f);
        const auto dst = static_cast<int16_t>(2 * (k - first) + f);
        DevRec& d = CurDevRec(s);
        d.XoverFreq[At(dst)] = d.XoverFreq[At(src)];
        d.XoverSlope[At(dst)] = d.XoverSlope[At(src)];
        Dsp& dsp = CurImageStd(s).Dsp;
        CopyImageBytes(dsp, XoverOfsStd[At(src)], XoverOfsStd[At(dst)], 3);
        {
            FlagGuard<int16_t> skip(s.SkipCurveDraw, 1, 0);
            UpdateXoverResp(s, dst);
        }
        const auto o = At(XoverOfsStd[At(dst)]);
        if (SendCommand(s, s.CurDevice, CmdSetXover, static_cast<uint8_t>(k), static_cast<uint8_t>(f), 0, 0, 0,
                        dsp[o], dsp[o + 1], dsp[o + 2]))
            return;
    }
}

// The band-bypass mask of channel t rebuilt from its own bands' flags (bit k = band k off).
void StoreBandMask(Shared& s, int16_t t) {
    const DevRec& d = CurDevRec(s);
    const int16_t base = EqBandBaseStd[At(t)];
    int32_t mask = 0;
    for (int16_t k = 0; k < BandCountStd(t); ++k) {
        if (d.EqBandBypass[At(static_cast<int16_t>(base + k))] != 0) mask += 1 << k;
    }
    PutLongBE(s, mask, 0);
    Dsp& dsp = CurImageStd(s).Dsp;
    dsp[At(BandBypassOfsStd[At(t)])] = s.BeBytes[2];
    dsp[At(BandBypassOfsStd[At(t)]) + 1] = s.BeBytes[3];
}

void LinkEqBandStd(Shared& s, int16_t row) {
    int16_t from = 0;
    if (!EqBandOfIndex(s, row, from)) return;
    int16_t e = 0;
    const LinkMembers members = PageMembers(s, LinkKind::Any, e);
    const auto b = static_cast<int16_t>(from - EqBandBaseStd[At(e)]);
    for (int16_t t : members) {
        const auto to = static_cast<int16_t>(EqBandBaseStd[At(t)] + b);
        CopyEqBandStd(CurImageStd(s).Dsp, CurDevRec(s), from, to);
        StoreBandMask(s, t);
        RecalcQuietly(s, to);
        if (SendBand(s, t, b, to)) return;
    }
}

void LinkEqBypassStd(Shared& s) {
    int16_t e = 0;
    for (int16_t t : PageMembers(s, LinkKind::Any, e)) {
        DevRec& d = CurDevRec(s);
        const int16_t flag = d.ChanEqBypass[At(e)];
        d.ChanEqBypass[At(t)] = flag;
        PutChannelBit(CurImageStd(s).Dsp[EqBypassByteStd], t, flag);
        // A bypassed EQ leaves the bands out of the channel's sum: its first band renews that.
        const int16_t base = EqBandBaseStd[At(t)];
        const int16_t bands = flag == 0 ? BandCountStd(t) : 1;
        for (int16_t k = 0; k < bands; ++k) RecalcQuietly(s, static_cast<int16_t>(base + k));
        if (SendCommand(s, s.CurDevice, CmdSetEqBypass, static_cast<uint8_t>(t), 0, 0, 0, 0, 0, 0,
                        static_cast<uint8_t>(flag)))
            return;
    }
}

void LinkEqFlatStd(Shared& s) {
    int16_t e = 0;
    // Only the gains travel: each member band keeps its type, frequency, Q and on/off state.
    for (int16_t t : PageMembers(s, LinkKind::Any, e)) {
        for (int16_t k = 0; k < BandCountStd(t); ++k) {
            const auto from = static_cast<int16_t>(EqBandBaseStd[At(e)] + k);
            const auto to = static_cast<int16_t>(EqBandBaseStd[At(t)] + k);
            Dsp& dsp = CurImageStd(s).Dsp;
            dsp[At(EqBandOfsStd[At(to)]) + 4] = dsp[At(EqBandOfsStd[At(from)]) + 4];
            DevRec& d = CurDevRec(s);
            d.EqGain[At(to)] = d.EqGain[At(from)];
            RecalcQuietly(s, to);
            if (SendBand(s, t, k, to)) return;
        }
    }
}

}  // namespace

void LinkNoiseGate(Shared& s) { DispatchCopy(s, LinkNoiseGate860R, LinkNoiseGateStd); }
void LinkCompressor(Shared& s) { DispatchCopy(s, LinkCompressor860R, LinkCompressorStd); }
void LinkLimiter(Shared& s) { DispatchCopy(s, LinkLimiter860R, LinkLimiterStd); }
void LinkXover(Shared& s, int16_t f) { DispatchCopy(s, LinkXover860R, LinkXoverStd, f); }
void LinkEqBand(Shared& s, int16_t row) { DispatchCopy(s, LinkEqBand860R, LinkEqBandStd, row); }
void LinkEqBypass(Shared& s) { DispatchCopy(s, LinkEqBypass860R, LinkEqBypassStd); }
void LinkEqFlat(Shared& s) { DispatchCopy(s, LinkEqFlat860R, LinkEqFlatStd); }

}  // namespace sonvela
