#include "editor/ctl_device_wide.h"

#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "editor/device_wide_view.h"
#include "editor/std_editor_window.h"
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

void CheckLineOut_Click(StdEditorWindow& f) {
    Shared& s = f.S();
    if (TypeOf(s, f.Slot()).TriggerSettings) LineOutClicked(f);
}

void CheckSleepMode_Click(StdEditorWindow& f) { SleepModeClicked(f); }

void OptionMeterMode_Click(StdEditorWindow& f, int16_t index) { LedModeClicked(f, index); }

void CheckLinkIn_Click(StdEditorWindow& f) { LinkBoxClicked(f, f.CheckLinkIn); }

void CheckLinkOut_Click(StdEditorWindow& f, int16_t index) { LinkBoxClicked(f, f.CheckLinkOut[index]); }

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

void LabelTrigger_Click(StdEditorWindow& f) { OpenTriggerDialog(f); }

void LblBtnIP_Click(StdEditorWindow& f) { OpenIpDialog(f); }

void ImageStandBy_Click(StdEditorWindow& f) { ToggleStandby(f.S(), f.Slot(), f.ImageStandBy); }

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

void WireDeviceWideHandlers(StdEditorWindow& f) {
    f.CheckLineOut.OnClick = [&f] { CheckLineOut_Click(f); };
    f.CheckSleepMode.OnClick = [&f] { CheckSleepMode_Click(f); };
    f.OptionMeterMode.OnClick = [&f](int16_t i) { OptionMeterMode_Click(f, i); };
    f.CheckLinkIn.OnClick = [&f] { CheckLinkIn_Click(f); };
    f.CheckLinkOut.OnClick = [&f](int16_t i) { CheckLinkOut_Click(f, i); };
    f.LabelTrigger.OnClick = [&f] { LabelTrigger_Click(f); };
    f.LblBtnIP.OnClick = [&f] { LblBtnIP_Click(f); };
    f.ImageStandBy.OnClick = [&f] { ImageStandBy_Click(f); };
}

}  // namespace sonvela
