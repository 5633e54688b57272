#include "editor/delay_view.h"

#include <string>

#include "commands/delay.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// DelayTextBoxes(ch) from the stored delay in the stored unit.
void ShowDelayText(const EditorFamily& fam, ChannelId ch) {
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    ShowText(fam.Ctl().DelayTextBoxes[ch.Number()],
             DelayText(fam.S(), DelayWhole(fam.At(o), fam.At(o + 1)), fam.At(o + 2), DelayInMetres(fam)));
}

}  // namespace

void ShowDelay(const EditorFamily& fam, ChannelId ch) {
    if (fam.Window() == nullptr) return;
    const int32_t o = Family::Entry(fam.L.delayOfs, ch);
    fam.Ctl().DelayAdjUpDown[ch.Number()].SetValue(DelayWhole(fam.At(o), fam.At(o + 1)));
    fam.Ctl().DelayFineUpDown[ch.Number()].SetValue(fam.At(o + 2));
    ShowDelayText(fam, ch);
}

namespace {

SendResult SendDelayOf(const EditorFamily& fam, ChannelId ch) {
    // A channel the model does not have has no delay to send.
    if (ch.Number() >= fam.L.channels) return NothingSent();
    const SendResult r =
        SetDelay(fam.S(), fam.Slot(), ch, fam.Ctl().DelayAdjUpDown[ch.Number()].Value(), fam.Ctl().DelayFineUpDown[ch.Number()].Value());
    ShowDelay(fam, ch);
    return r;
}

}  // namespace

SendResult SendDelay(Shared& s, SlotId slot, ChannelId ch) { return OnEditor(s, slot, SendDelayOf, ch); }

void ShowDelayUnit(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const int16_t unit = DelayInMetres(fam) ? 1 : 0;
    auto& option = fam.Ctl().DelayUnitOptions;
    option[unit].SetValue(true);
    option[0].SetForeColor(StateColour(unit == 0));
    option[1].SetForeColor(StateColour(unit == 1));
    const std::string caption = "Delay [" + std::string(DelayUnit[static_cast<size_t>(unit)]) + " ]";
    auto& frames = fam.Ctl().FrameDly;
    for (int16_t i = 0; i < fam.L.channels; ++i) {
        // The unit rewrites what each channel's up-downs hold (a refresh has put the image there).
        ShowText(fam.Ctl().DelayTextBoxes[i], DelayText(fam.S(), fam.Ctl().DelayAdjUpDown[i].Value(), fam.Ctl().DelayFineUpDown[i].Value(), unit == 1));
        frames[i].SetCaption(caption);
        frames[i].Refresh();
    }
}

void ShowDelayUnit(Shared& s, SlotId slot, int16_t index) {
    const EditorFamily fam = EditorFamilyOf(s, slot);
    if (fam.Window() == nullptr) return;
    SetDelayUnit(s, slot, index);
    ShowDelayUnit(fam);
}

}  // namespace sonvela
