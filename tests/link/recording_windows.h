/*
 * Stands in for the windows in link tests: each overridden hook appends its arguments to a list in
 * call order, so a test can compare afterwards what was asked for.
 */
#pragma once
// Window hooks that record what the device link asks of the windows.

#include <string>
#include <utility>
#include <vector>

#include "shell/window_hooks.h"

namespace sonvela::test {

struct RecordingWindows : WindowHooks {
    struct Box {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
    };
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                     const std::string& title) override {
        // Answers at once, so the calling code runs on as if Ok had been pressed.
        boxes.push_back({text, buttons, icon, title});
        return MsgAnswer::Ok;
    }
    void SetDeviceListRow(SlotId slot, const std::string& text) override { rows.emplace_back(slot.Number(), text); }
    void CloseEditor(SlotId slot) override { closed.push_back(slot.Number()); }

    std::vector<Box> boxes;
    std::vector<std::pair<int, std::string>> rows;
    std::vector<int> closed;
};

}  // namespace sonvela::test
