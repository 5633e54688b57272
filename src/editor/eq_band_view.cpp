#include "editor/eq_band_view.h"

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_family.h"

namespace sonvela {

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

}  // namespace sonvela
