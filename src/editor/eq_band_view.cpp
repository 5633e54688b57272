#include "editor/eq_band_view.h"

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_family.h"

namespace sonvela {
namespace {

SendResult SendEqGainOf(const EditorFamily& fam, int16_t index) {
    const std::optional<PageBand> b = PageBandOf(fam, index);
    if (!b) return NothingSent();
    const std::optional<ParamValue> gain = BandControlValue(fam, kBandGainParam, b->ch, b->row);
    if (!gain) return NothingSent();
    const BandEdit edit[] = {{&kBandGainParam, *gain}};
    return SendBandEdits(fam, kEqBandFrame, b->ch, b->row, edit);
}

}  // namespace

std::optional<PageBand> PageBandOf(const EditorFamily& fam, int16_t index) {
    if (fam.Window() == nullptr) return std::nullopt;
    const ChannelId ch = fam.Ctl().CurChannel;
    int16_t band = 0;
    if (!EqBandOfIndex(fam.L, ch, index, band)) return std::nullopt;
    return PageBand{ch, static_cast<int16_t>(band - fam.L.eqBandBase[ch.Index()]), band};
}

void ShowEqBand(const EditorFamily& fam, int16_t index) {
    if (const std::optional<PageBand> b = PageBandOf(fam, index)) ShowBandControls(fam, kEqBandFrame, b->ch, b->row);
}

SendResult SendEqBandEdits(const EditorFamily& fam, int16_t index, std::span<const BandEdit> edits) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    const std::optional<PageBand> b = PageBandOf(fam, index);
    if (!b) return NothingSent();
    return SendBandEdits(fam, kEqBandFrame, b->ch, b->row, edits);
}

SendResult SendEqBand(Shared& s, SlotId slot, int16_t index) { return OnEditor(s, slot, SendEqGainOf, index); }

}  // namespace sonvela
