#pragma once
// The device-wide controls of both editors: line output and trigger dialog, IP dialog, front-panel
// LED mode, sleep mode, the standby button, the channel link boxes and the 860R's mirroring and
// input trigger boxes. The windows hook them up (editor_std/std_editor_window_handlers.cpp,
// editor_860r/editor_860r_window_settings.cpp).

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

class EditorForm;
struct DeviceParam;
struct Shared;
namespace ui {
class Control;
class Form;
}

inline constexpr const char* kUsbOnlyText = "Function available only in USB Mode";
inline constexpr const char* kUsbOnlyTitle = "IP Setting";

// The bodies both editor families share: the trigger dialog and the IP dialog (or the message
// over TCP/IP) opened from `editor` for its slot with ModalOpen held.
void OpenTriggerDialog(EditorForm& editor);
void OpenIpDialog(EditorForm& editor);
// A person's click on `fired`, a control of device-wide row p (element `index` of its array): the
// edit it holds is sent and the row shown from the model, so a click the device did not take is
// taken back. Nothing for a row the window does not show.
void DeviceControlClicked(EditorForm& f, const DeviceParam& p, ui::Control& fired, int16_t index = 0);
// The standby button: the standby switched over as above, the busy pointer over the button while
// it is sent (back on every way out).
void StandbyClicked(EditorForm& f);

}  // namespace sonvela
