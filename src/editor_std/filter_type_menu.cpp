/*
 * Applies a filter type picked from the menu to the selected EQ band of the current device. The
 * selection is turned into a control row and a band number, the row's boxes are brought up to
 * date, and the band is sent last. An index outside its range ends the click before anything is
 * changed.
 */
#include "editor_std/filter_type_menu.h"

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

#include "commands/number_text.h"
#include "editor_std/ctl_eq.h"
#include "editor_std/editor_form.h"
#include "editor_std/value_control.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

constexpr int32_t kZeroDbStep = 31;
constexpr int16_t kFirstOutputRow = 12;

// What differs between the two editor families.
struct Family {
    int16_t inputs;
    std::span<const int16_t> bandBase;
    std::span<const int16_t> bandLast;
    std::span<const int16_t> bandOfs;
    std::span<uint8_t> dsp;
};

// CurDevice must already be checked, since it indexes the slots here. The dsp span views the
// slot's own image, not a copy.
Family FamilyOf(Shared& s) {
    const auto slot = static_cast<size_t>(s.CurDevice);
    if (TypeOf(s, static_cast<int64_t>(slot)).Is860R) {
        return {4, EqBandBase860R, EqBandLast860R, EqBandOfs860R, s.Slots[slot].ParamImage860R.Dsp};
    }
    return {2, EqBandBaseStd, EqBandLastStd, EqBandOfsStd, s.Slots[slot].ParamImageStd.Dsp};
}

}  // namespace

void ShapeEqFilter_Click(Shared& s, ui::Form& editor, int16_t index) {
    if (index < 0 || index >= static_cast<int16_t>(FilterTypeName.size())) return;
    if (s.CurDevice < 0 || static_cast<size_t>(s.CurDevice) >= kSlots) return;
    const Family fam = FamilyOf(s);
    const int16_t ch = s.Slots[static_cast<size_t>(s.CurDevice)].CurChannel;
    if (ch < 0 || static_cast<size_t>(ch) >= fam.bandBase.size()) return;
    const int16_t sel = s.SelEqBand;
    if (sel < 0 || sel > fam.bandLast[static_cast<size_t>(ch)]) return;
    // Row and band differ: band 3 of an output is on row 12 + 3 = 15, while its band number counts
    // from the channel's base.
    const auto row = static_cast<int16_t>(ch < fam.inputs ? sel : kFirstOutputRow + sel);
    const auto band = static_cast<int16_t>(fam.bandBase[static_cast<size_t>(ch)] + sel);
    DevRec& dev = s.Slots[static_cast<size_t>(s.CurDevice)].DevData;
    const auto* window = dynamic_cast<const EditorForm*>(&editor);
    if (window == nullptr) return;
    const EditorControls& c = window->Ctl();
    try {
        ui::TextBox& freqBox = c.TxtEqFreq[row];
        double freq = 0;
        if (!ParseNumberText(s, freqBox.Text(), freq)) {
            const auto ofs = static_cast<size_t>(fam.bandOfs[static_cast<size_t>(band)]);
            // The frequency is stored high byte first: 3 and 232 give 3 * 256 + 232 = 1000.
            freqBox.SetText(NumberText(s, fam.dsp[ofs + 1] * 256.0 + fam.dsp[ofs + 2]));
        }
        int16_t& type = dev.EqType[static_cast<size_t>(band)];
        // Picking the type already set sends nothing, though an unreadable frequency box has been
        // refilled by then.
        if (type == index) return;
        type = index;
        ui::Label& caption = c.LblEQType[row];
        caption.SetCaption(std::string(FilterTypeName[static_cast<size_t>(index)]));
        caption.Refresh();
        c.Slider2[row].SetValue(kZeroDbStep);
        ParseNumberText(s, freqBox.Text(), freq);
        if (freq > 20000) freqBox.SetText("20000");
        // Read again because the box may just have been cut to 20000.
        ParseNumberText(s, freqBox.Text(), freq);
        if (freq < 20) freqBox.SetText("20");
    } catch (const std::out_of_range&) {
        return;  // a window without these rows
    } catch (const std::invalid_argument&) {
        return;
    }
    // Outside the try block, so an exception from the send is not mistaken for a missing row.
    Handled(SendBandRow(s, s.CurDevice, row, band));
}

}  // namespace sonvela
