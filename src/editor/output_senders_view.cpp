/*
 * Reads a crossover filter's controls into edits and hands edits to the shared band sender, both
 * for the page's current channel.
 */
#include "editor/output_senders_view.h"

#include <optional>
#include <vector>

#include "commands/band_params.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_family.h"

namespace sonvela {

std::vector<BandEdit> XoverControlEdits(const EditorFamily& fam, int16_t k) {
    std::vector<BandEdit> edits;
    if (fam.Window() == nullptr) return edits;
    for (const BandParam* p : kXoverFrame.rows) {
        // A control that yields no value is left out, so the result can hold fewer edits than
        // kXoverFrame has rows.
        if (const std::optional<ParamValue> v = BandControlValue(fam, *p, fam.Ctl().CurChannel, k)) edits.push_back({p, *v});
    }
    return edits;
}

SendResult SendXover(const EditorFamily& fam, int16_t k, std::span<const BandEdit> edits) {
    if (fam.Window() == nullptr) return SendResult{ExchangeOutcome::Refused, {}};
    return SendBandEdits(fam, kXoverFrame, fam.Ctl().CurChannel, k, edits);
}

}  // namespace sonvela
