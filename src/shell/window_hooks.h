#pragma once
// What program code needs of the windows without depending on them: message
// boxes, the device list rows and closing an editor. The window layer
// implements it; tests substitute a fake.

#include <cstdint>
#include <string>

#include "shell/slot.h"

namespace sonvela {

enum class MsgButtons { Ok, YesNo, OkCancel };
enum class MsgIcon { None, Information, Exclamation, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct WindowHooks {
    virtual ~WindowHooks() = default;
    virtual MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                             const std::string& title) = 0;
    // No-op while the device list is closed.
    virtual void SetDeviceListRow(SlotId slot, const std::string& text) = 0;
    // Closes the slot's editor window; safe to call from inside that editor's handlers.
    virtual void CloseEditor(SlotId slot) = 0;
    // Shows the slot's open editor off-line (it takes no edits) or, with `offline` false, live
    // again. Nothing without windows or when the slot's editor is not open.
    virtual void ShowEditorOffline(SlotId /*slot*/, bool /*offline*/) {}
    // The slot's device now names another type than before (AdoptDeviceType). The slot's editor
    // window of the family its device is not of closes without the closing question, and the user
    // is told why; every window of that family kept for the slot (closed, or built ahead) is
    // destroyed. Inside another event's work (a modal dialog's event), once that work is over, so
    // that no window closes under its own handler. Nothing without windows.
    virtual void DeviceTypeChanged(SlotId /*slot*/) {}
    // The slot's editor of its device's family is closing (its closing question answered). Nothing
    // without windows.
    virtual void EditorClosed(SlotId /*slot*/) {}
    // The About box of `slot` (the editor's that opens it), modal; returns once it has closed.
    // Nothing without windows.
    virtual void ShowAbout(SlotId /*slot*/) {}
};

}  // namespace sonvela
