#include "commands/channel_page.h"

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/output_senders.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "shell/model_change.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Block by block, in the order the page shows them, sent through their setters (which store what
// the device took); the first failed send ends the page and is returned.
class PageModel {
public:
    PageModel(const Family& fam, ChannelId ch) : fam_(fam), s_(fam.S()), slot_(fam.Slot()), ch_(ch) {}

    SendResult Input() {
        // The noise gate goes once per column, as each of its three columns is shown.
        for (int16_t k = 0; k < 3; ++k) {
            if (SendResult r = PutBlock(kNoiseGateBlock); r.Failed()) return r;
        }
        // The compressor's switch, then each of its values, one frame each.
        for (const ChannelParam* p : kCompressorBlock.rows) {
            if (SendResult r = PutRow(*p); r.Failed()) return r;
        }
        return EqRows();
    }

    SendResult Output() {
        // The limiter's switch, then its three values in one frame.
        if (SendResult r = PutRow(kLimBypassParam); r.Failed()) return r;
        if (SendResult r = PutBlock(kLimiterBlock); r.Failed()) return r;
        for (int16_t k = 0; k < 2; ++k) {
            if (SendResult r = Xover(k); r.Failed()) return r;
        }
        // The output's routing rows, each in its own frame.
        for (const ParamBlock* b : kOutputRoutingBlocks) {
            for (const ChannelParam* p : b->rows) {
                if (SendResult r = PutRow(*p); r.Failed()) return r;
            }
        }
        return EqRows();
    }

private:
    // Row p of the channel, its value held; nothing for a row the channel lacks.
    SendResult PutRow(const ChannelParam& p) {
        if (!HasParam(fam_, p, ch_)) return NothingSent();
        const ParamValue v = p.held(fam_, ch_, ValueOf(fam_, p, ch_));
        return SetParam(fam_, p, ch_, v);
    }

    // A whole block of the channel in its one frame, every value held.
    SendResult PutBlock(const ParamBlock& b) {
        const BlockValues v = BlockValuesAt(fam_, b, ch_);
        return SetParamBlock(fam_, b, ch_, v);
    }

    // Crossover filter k: the frequency within its range, a slope code past 12 the list's last item.
    SendResult Xover(int16_t k) {
        const BandValues v = BandValuesAt(fam_, kXoverFrame, ch_, k);
        const double hz = XoverHzOf(v[kXoverFreqParam.at]);
        const auto code = static_cast<uint8_t>(v[kXoverSlopeParam.at]);
        const uint8_t slope = XoverSlopeCode(code, code);
        return SetXover(s_, slot_, ch_, k, hz, slope);
    }

    // The channel's band rows; a filter type outside the list is taken as the nearest before the band goes.
    SendResult EqRows() {
        const auto base = Family::Entry(fam_.L.eqBandBase, ch_);
        const auto rows = Family::Entry(fam_.L.eqBandLast, ch_) + 1;
        for (int16_t r = 0; r < rows; ++r) {
            const auto band = static_cast<int16_t>(base + r);
            const EqBandValues v = EqBandAt(fam_, band);
            const SendResult sent = SetEqBand(s_, slot_, ch_, r, v);
            if (sent.Failed()) return sent;
        }
        return NothingSent();
    }

    const Family& fam_;
    Shared& s_;
    SlotId slot_;
    ChannelId ch_;
};

}  // namespace

// One body for both families.
SendResult SendChannelPage(Shared& s, SlotId slot, ChannelId ch) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsChannel(ch)) return NothingSent();
    PageModel page(fam, ch);
    const SendResult r = fam.IsInput(ch) ? page.Input() : page.Output();
    if (r.Applied()) TellEditor(s, slot, {ModelPart::ChannelPage});
    return r;
}

}  // namespace sonvela
