#pragma once
// The device-wide controls of both editors: line output and trigger dialog, IP dialog, front-panel
// LED mode, sleep mode, the standby button and the channel link boxes. The standard window hooks
// them up in editor_std/std_editor_window_handlers.cpp.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

class EditorForm;
struct Shared;
namespace ui {
class CheckBox;
class Control;
class Form;
}

inline constexpr const char* kUsbOnlyText = "Function available only in USB Mode";
inline constexpr const char* kUsbOnlyTitle = "IP Setting";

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

}  // namespace sonvela
