#include "commands/channel_copy.h"

#include <span>

#include "commands/band_params.h"
#include "commands/channel_page.h"
#include "commands/copy_support.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/model_change.h"

namespace sonvela {
namespace {

// One copy, the same for every family: the family's tables place the bytes. What only one family
// has (the 860R's routing cells and input mixer) belongs to the destination and stays as it is.
class ChannelCopy {
public:
    ChannelCopy(const Family& fam, ChannelId src, ChannelId dst, bool outputs, int16_t tab)
        : s_(fam.S()), slot_(fam.Slot()), fam_(fam), src_(src), dst_(dst), outputs_(outputs), tab_(tab) {}

    SendResult Run() {
        // Nothing is sent until the device makes the same copy on one command.
        CopyImage();
        CopySettings();
        TellEditor(s_, slot_, {ModelPart::ChannelSettings, dst_});
        // The page on view, when it is a channel's.
        const std::optional<ChannelId> tab = ChannelId::Of(tab_);
        if (tab == dst_) {
            // The page's senders transmit now: the device gets them before the copy command.
            if (SendResult r = SendChannelPage(s_, slot_, dst_); r.Failed()) return r;
        }
        const bool sameKindOnView = tab && (outputs_ ? fam_.IsOutput(*tab) : fam_.IsInput(*tab));
        if (sameKindOnView) TellEditor(s_, slot_, {ModelPart::Curve, *tab});
        return SendCommand(s_, slot_,
                           req::CopyChannel(outputs_, static_cast<uint8_t>(src_.Number()), static_cast<uint8_t>(dst_.Number())));
    }

private:
    // The destination's entry of a position table takes the source's n bytes.
    void Bytes(std::span<const int16_t> table, ChannelId from, ChannelId to, int n) {
        CopyFamilyBytes(fam_, Family::Entry(table, from), Family::Entry(table, to), n);
    }
    void Block(std::span<const int16_t> table, int n) { Bytes(table, src_, dst_, n); }
    // The destination's bit of a per-channel bit byte.
    void Bit(int16_t at, int16_t flag) { PutChannelBit(fam_.At(at), dst_, flag); }
    // The editor learns the destination's curve changed (the grid alone unless it is on view).
    void TellCurve(ChannelId ch) { TellEditor(s_, slot_, {ModelPart::Curve, ch}); }

    void CopyImage() {
        Bit(fam_.L.eqBypassByte, ChanEqBypass(fam_.L, fam_.Dsp(), src_));
        Block(fam_.L.bandBypassOfs, 2);
        CopyBands();
    }

    // Every band of the destination (its EQ bands, an output's crossover filters) takes the
    // source's through its frame's copy, which marks its curve stale; the editor is told of each
    // unless the layout keeps the graph as it was.
    void CopyBands() {
        for (const BandFrame* f : kBandFrames) {
            for (int16_t row = 0; row < BandCount(fam_, *f, dst_); ++row) {
                CopyBand(fam_, *f, src_, dst_, row);
                if (!fam_.L.copyKeepsGraph) TellCurve(dst_);
            }
        }
    }

    // The rows the copy takes through their stores: the strip's (delay, gain, polarity, an output's
    // speaker drive, mute), which the editor shows on the destination, and the dynamics blocks' (an
    // input's noise gate and compressor, an output's limiter), which the page shows when it is the
    // destination's. The routing's rows are not copied: the destination keeps its own. Nothing is
    // sent: the device copies them itself.
    void CopySettings() {
        for (const ChannelParam* p : kStripParams) Take(*p);
        for (const auto& blocks : {std::span<const ParamBlock* const>(kDynamicsBlocks), std::span<const ParamBlock* const>(kRoutingBlocks)}) {
            for (const ParamBlock* b : blocks) {
                for (const ChannelParam* p : b->rows) Take(*p);
            }
        }
    }
    void Take(const ChannelParam& p) {
        if (p.copied && HasParam(fam_, p, src_)) StoreParam(fam_, p, dst_, ValueOf(fam_, p, src_));
    }

    Shared& s_;
    SlotId slot_;
    const Family& fam_;
    ChannelId src_;
    ChannelId dst_;
    bool outputs_;
    int16_t tab_;  // the editor's page on view
};

// Channels outside the kind's range, or no loaded editor, do nothing.
SendResult CopyChannelOf(const Family& fam, ChannelId src, ChannelId dst, bool outputs, int16_t tab) {
    const auto ofKind = [&](ChannelId ch) { return outputs ? fam.IsOutput(ch) : fam.IsInput(ch); };
    if (!ofKind(src) || !ofKind(dst)) return NothingSent();
    if (!EditorLoaded(fam.S(), fam.Slot())) return NothingSent();
    return ChannelCopy(fam, src, dst, outputs, tab).Run();
}

}  // namespace

SendResult CopyInputChannel(Shared& s, SlotId slot, ChannelId src, ChannelId dst, int16_t tab) {
    return CopyOnFamily(s, slot, CopyChannelOf, src, dst, false, tab);
}

SendResult CopyOutputChannel(Shared& s, SlotId slot, ChannelId src, ChannelId dst, int16_t tab) {
    return CopyOnFamily(s, slot, CopyChannelOf, src, dst, true, tab);
}

}  // namespace sonvela
