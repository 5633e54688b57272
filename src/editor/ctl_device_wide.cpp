/*
 * Sends clicks on device-wide controls as edits and opens the trigger and IP dialogs. The standby
 * button takes the same path as other clicks, with a busy pointer around it; the dialogs run while
 * the shared ModalOpen flag is set.
 */
#include "editor/ctl_device_wide.h"

#include "commands/device_wide.h"
#include "commands/sender_support.h"
#include "editor/device_wide_view.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/value_control.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// Puts a control's mouse pointer back on every way out.
class ControlPointer {
public:
    // The old pointer is saved before the new one is set; copying is deleted because a copy would
    // restore it a second time.
    ControlPointer(ui::Control& c, int16_t pointer) : c_(c), old_(c.MousePointer()) { c_.SetMousePointer(pointer); }
    ~ControlPointer() { c_.SetMousePointer(old_); }
    ControlPointer(const ControlPointer&) = delete;
    ControlPointer& operator=(const ControlPointer&) = delete;

private:
    ui::Control& c_;
    int16_t old_;
};

}  // namespace

void DeviceControlClicked(EditorForm& f, const DeviceParam& p, ui::Control& fired, int16_t index) {
    const EditorFamily fam = WindowFamily(f);
    if (!ShowsDeviceRow(fam, p)) return;
    Handled(SendDeviceEdit(fam, DeviceEditOf(fam, p, fired, index)));
}

void StandbyClicked(EditorForm& f) {
    // Named so that it lives until the send returns; an unnamed temporary would restore the
    // pointer at once.
    const ControlPointer busy(f.Ctl().ImageStandBy, ui::kPointerArrowHourglass);
    DeviceControlClicked(f, kStandbyParam, f.Ctl().ImageStandBy);
}

void OpenTriggerDialog(EditorForm& editor) {
    Shared& s = editor.S();
    const FlagGuard<bool> modal(s.ModalOpen, true);
    ShowProgramDialog(ProgramDialog::TriggerSettings, s, editor.Slot());
}

void OpenIpDialog(EditorForm& editor) {
    Shared& s = editor.S();
    // In this link mode the message replaces the dialog, and ModalOpen is left untouched.
    if (s.Session.LinkMode == 1) {
        editor.Rt().MsgBox(kUsbOnlyText, ui::MsgButtons::OK, ui::MsgIcon::Information, kUsbOnlyTitle, &editor);
        return;
    }
    const FlagGuard<bool> modal(s.ModalOpen, true);
    ShowProgramDialog(ProgramDialog::IPSetting, s, editor.Slot());
}

}  // namespace sonvela
