/*
 * Keeps the delay page in step with the stored unit: choosing a unit stores it, then the options,
 * frame captions and delay texts are rewritten from it. The up-downs are only read, so the delay
 * itself stays as it was.
 */
#include "editor/delay_view.h"

#include <string>

#include "commands/delay.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "shell/tables.h"
#include "ui/accessible_name.h"

namespace sonvela {

void ShowDelayUnit(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const int16_t unit = DelayInMetres(fam) ? 1 : 0;
    auto& option = fam.Ctl().DelayUnitOptions;
    option[unit].SetValue(true);
    option[0].SetForeColor(StateColour(unit == 0));
    option[1].SetForeColor(StateColour(unit == 1));
    const std::string caption = "Delay [" + std::string(DelayUnit[static_cast<size_t>(unit)]) + " ]";
    // Taken from the caption, so the unit given to the text boxes' accessible names matches the
    // one on the frame.
    const std::string boxUnit = ui::CaptionUnit(caption);
    auto& frames = fam.Ctl().FrameDly;
    for (int16_t i = 0; i < fam.L.channels; ++i) {
        // The unit rewrites what each channel's up-downs hold (a refresh has put the image there).
        ShowText(fam.Ctl().DelayTextBoxes[i], DelayText(fam.S(), fam.Ctl().DelayAdjUpDown[i].Value(), fam.Ctl().DelayFineUpDown[i].Value(), unit == 1));
        fam.Ctl().DelayTextBoxes[i].SetAccessibleUnit(boxUnit);
        // An unchanged caption is left alone, which spares the frame a needless repaint.
        if (frames[i].Caption() != caption) {
            frames[i].SetCaption(caption);
            frames[i].Refresh();
        }
    }
}

void ChooseDelayUnit(const EditorFamily& fam, int16_t index) {
    if (fam.Window() == nullptr) return;
    // Must come before the show, which reads the stored unit back.
    SetDelayUnit(fam.S(), fam.Slot(), index);
    ShowDelayUnit(fam);
}

}  // namespace sonvela
