#pragma once
// The device-wide controls of the standard editor: line output and trigger dialog, IP dialog,
// front-panel LED mode, sleep mode, the standby button and the channel link boxes.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

class EditorForm;
class StdEditorWindow;
struct Shared;
namespace ui {
class CheckBox;
class Control;
class Form;
}

inline constexpr const char* kUsbOnlyText = "Function available only in USB Mode";
inline constexpr const char* kUsbOnlyTitle = "IP Setting";

// Value controls: each calls its sender.
void CheckLineOut_Click(StdEditorWindow& f);  // only a TQ4-860 (type 0) has the line output
void CheckSleepMode_Click(StdEditorWindow& f);
void OptionMeterMode_Click(StdEditorWindow& f, int16_t index);
void CheckLinkIn_Click(StdEditorWindow& f);
void CheckLinkOut_Click(StdEditorWindow& f, int16_t index);
// The trigger dialog, with ModalOpen held while it is open.
void LabelTrigger_Click(StdEditorWindow& f);
// Over TCP/IP only the message kUsbOnlyText; over USB the IP dialog with ModalOpen held.
void LblBtnIP_Click(StdEditorWindow& f);
// Toggles the device's standby and shows it (SendStandby), the busy arrow over the button
// meanwhile.
void ImageStandBy_Click(StdEditorWindow& f);

// The bodies both editor families share: the trigger dialog and the IP dialog (or the message
// over TCP/IP) opened from `editor` for its slot with ModalOpen held, and the standby toggle with the busy
// pointer over `button`; ModalOpen and the pointer come back on every way out.
void OpenTriggerDialog(EditorForm& editor);
void OpenIpDialog(EditorForm& editor);
void ToggleStandby(Shared& s, SlotId slot, ui::Control& button);
// The device-wide switches of both windows, sent after a user's click; a click the device did not
// take is taken back.
void LineOutClicked(EditorForm& f);
void SleepModeClicked(EditorForm& f);
void LedModeClicked(EditorForm& f, int16_t index);
void LinkBoxClicked(EditorForm& f, ui::CheckBox& box);

// Hooks the handlers above to their controls.
void WireDeviceWideHandlers(StdEditorWindow& f);

}  // namespace sonvela
