#include "editor/filter_type_menu.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "editor/ctl_eq.h"
#include "editor/editor_family.h"
#include "editor/editor_form.h"
#include "editor/eq_band_view.h"
#include "editor/value_control.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {

void ShapeEqFilter_Click(Shared& s, ui::Form& editor, int16_t index) {
    if (index < 0 || index >= static_cast<int16_t>(FilterTypeName.size())) return;
    const auto* window = dynamic_cast<const EditorForm*>(&editor);
    if (window == nullptr) return;
    const SlotId slot = window->Slot();
    const Family fam = FamilyOf(s, slot);
    const ChannelId ch = PageChannel(s, slot);
    if (!fam.IsChannel(ch)) return;
    const int16_t sel = window->SelEqBand();
    if (sel < 0 || sel > Family::Entry(fam.L.eqBandLast, ch)) return;
    const auto row = static_cast<int16_t>(fam.IsInput(ch) ? sel : kFirstOutputBandIndex + sel);
    const auto band = static_cast<int16_t>(Family::Entry(fam.L.eqBandBase, ch) + sel);
    const EditorControls& c = window->Ctl();
    try {
        ui::TextBox& freqBox = c.TxtEqFreq[row];
        if (!kBandFreqParam.ofText(fam, ch, sel, freqBox.Text()))
            freqBox.SetText(BandText(s, kBandFreqParam, {}, BandValueOf(fam, kBandFreqParam, ch, sel)));
        if (EqTypeOf(s, slot, band) == index) return;
    } catch (const std::out_of_range&) {
        return;  // a window without these rows
    } catch (const std::invalid_argument&) {
        return;
    }
    // The band goes out with the new type and its gain at 0 dB, the frequency held to 20..20000 Hz
    // (the frequency row's hold); caption, slider and boxes then show what the model holds.
    const BandEdit edits[] = {{&kBandTypeParam, index}, {&kBandGainParam, kEqZeroDbByte}};
    Handled(SendBandRow(s, slot, row, band, edits));
}

}  // namespace sonvela
