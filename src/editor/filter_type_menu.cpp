#include "editor/filter_type_menu.h"

#include <optional>
#include <vector>

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/ctl_eq.h"
#include "editor/edit.h"
#include "editor/editor_family.h"
#include "editor/editor_form.h"
#include "editor/eq_band_view.h"
#include "editor/value_control.h"
#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {

void ShapeEqFilter_Click(Shared&, ui::Form& editor, int16_t index) {
    if (index < 0 || index >= static_cast<int16_t>(FilterTypeName.size())) return;
    const auto* window = dynamic_cast<const EditorForm*>(&editor);
    if (window == nullptr) return;
    const EditorFamily fam = WindowFamily(*window);
    const int16_t sel = window->SelEqBand();
    if (fam.Window() == nullptr || sel < 0) return;
    const ChannelId ch = fam.Ctl().CurChannel;
    const auto row = static_cast<int16_t>(fam.IsInput(ch) ? sel : kFirstOutputBandIndex + sel);
    const std::optional<BandRef> b = PageBandOf(fam, row);
    if (!b) return;
    // The menu works on the band's row of controls: a frequency box that holds no number shows the
    // model's again, and one that does goes out with the new type, held to 20..20000 Hz.
    ui::TextBox& freqBox = fam.Ctl().TxtEqFreq[row];
    const std::optional<ParamValue> typed = BandControlValue(fam, kBandFreqParam, b->ch, b->row);
    if (!typed) freqBox.SetText(BandText(fam.S(), kBandFreqParam, {}, BandValueOf(fam, kBandFreqParam, b->ch, b->row)));
    if (BandValueOf(fam, kBandTypeParam, b->ch, b->row) == index) return;
    // The band goes out with the new type and its gain at 0 dB; caption, slider and boxes then show
    // what the model holds.
    std::vector<BandEdit> edits = {{&kBandTypeParam, index}, {&kBandGainParam, kEqZeroDbByte}};
    if (typed) edits.push_back({&kBandFreqParam, *typed});
    Handled(SendBandRow(fam, *b, edits));
}

}  // namespace sonvela
