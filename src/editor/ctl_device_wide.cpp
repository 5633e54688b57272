#include "editor/ctl_device_wide.h"

#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "editor/device_wide_view.h"
#include "editor/editor_form.h"
#include "editor/value_control.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// Puts a control's mouse pointer back on every way out.
class ControlPointer {
public:
    ControlPointer(ui::Control& c, int16_t pointer) : c_(c), old_(c.MousePointer()) { c_.SetMousePointer(pointer); }
    ~ControlPointer() { c_.SetMousePointer(old_); }
    ControlPointer(const ControlPointer&) = delete;
    ControlPointer& operator=(const ControlPointer&) = delete;

private:
    ui::Control& c_;
    int16_t old_;
};

}  // namespace

void LineOutClicked(EditorForm& f) {
    Shared& s = f.S();
    Handled(SendClickedBox(f.Ctl().CheckLineOut, [&] { return SendTriggerSettings(s, f.Slot()); },
                           [&] { ShowTriggerSettings(s, f.Slot()); }));
}

void SleepModeClicked(EditorForm& f) {
    Shared& s = f.S();
    Handled(SendClickedBox(f.Ctl().CheckSleepMode, [&] { return SendSleepMode(s, f.Slot()); },
                           [&] { ShowSleepMode(s, f.Slot()); }));
}

void LedModeClicked(EditorForm& f, int16_t index) {
    Shared& s = f.S();
    const int16_t before = DeviceValue(FamilyOf(s, f.Slot()), kLedModeParam);
    if (SendLedMode(s, f.Slot(), index).Failed()) {
        TakeBackEdit([&] { f.Ctl().OptionMeterMode[before].SetValue(true); }, [&] { ShowLedMode(s, f.Slot()); });
    }
}

void LinkBoxClicked(EditorForm& f, ui::CheckBox& box) {
    Shared& s = f.S();
    Handled(SendClickedBox(box, [&] { return SendChannelLinks(s, f.Slot()); }, [&] { ShowChannelLinks(s, f.Slot()); }));
}

void OpenTriggerDialog(EditorForm& editor) {
    Shared& s = editor.S();
    const FlagGuard<bool> modal(s.ModalOpen, true);
    ShowProgramDialog(ProgramDialog::TriggerSettings, s, editor.Slot());
}

void OpenIpDialog(EditorForm& editor) {
    Shared& s = editor.S();
    if (s.Session.LinkMode == 1) {
        editor.Rt().MsgBox(kUsbOnlyText, ui::MsgButtons::OK, ui::MsgIcon::Information, kUsbOnlyTitle, &editor);
        return;
    }
    const FlagGuard<bool> modal(s.ModalOpen, true);
    ShowProgramDialog(ProgramDialog::IPSetting, s, editor.Slot());
}

void ToggleStandby(Shared& s, SlotId slot, ui::Control& button) {
    const ControlPointer busy(button, ui::kPointerArrowHourglass);
    const int16_t standby = DeviceValue(FamilyOf(s, slot), kStandbyParam) == 1 ? 0 : 1;
    if (SendStandby(s, slot, standby).Failed()) TakeBackEdit([] {}, [&] { ShowStandby(s, slot); });
}

}  // namespace sonvela
