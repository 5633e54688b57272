#pragma once
// A device family as its editor sees it: the family's image and layout (commands/family.h) with the
// slot's editor controls. The shows and the editor operations take one; the layers below take a
// plain Family and never reach a control.

#include <cstdint>
#include <string>
#include <type_traits>

#include "commands/family.h"
#include "editor/editor_controls.h"
#include "editor/family_editors.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

class EditorFamily : public Family {
public:
    // `controls`: the slot's editor, nullptr while it was never made.
    EditorFamily(const Family& fam, const EditorControls* controls) : Family(fam), controls_(controls) {}

    // The slot's editor window; nullptr while it was never made (or the program has none).
    ui::Form* Window() const { return controls_ != nullptr ? &controls_->Window : nullptr; }
    // The controls of that window (which must exist), and those of its kind alone.
    const EditorControls& Ctl() const { return *controls_; }
    const EditorControlsStd& CtlStd() const { return controls_->Std(); }
    const EditorControls860R& Ctl860R() const { return controls_->Only860R(); }

private:
    const EditorControls* controls_;
};

// The page the window shows, its own state (EditorControls::CurTab, CurChannel): what the editor
// layer passes to the commands as their channel. 0 (the first channel) without a window.
inline int16_t PageTab(const EditorFamily& fam) { return fam.Window() != nullptr ? fam.Ctl().CurTab : int16_t{0}; }
inline ChannelId PageChannel(const EditorFamily& fam) {
    return fam.Window() != nullptr ? fam.Ctl().CurChannel : kAllChannels[0];
}

// Writes a text box and repaints it at once when its text changed: a box that already shows the
// text has nothing new to paint (a whole-editor refresh rewrites every box).
inline void ShowText(ui::TextBox& box, const std::string& text) {
    if (box.SetText(text)) box.Refresh();
}

// Runs body(fam, args...) when the family's slot has an editor window; without one nothing is sent
// (a default R, or a Refused result: an edit made on a window of another family than its device's
// reached no device, so it must not stand).
template <class R, class... A>
R OnEditor(const EditorFamily& fam, R (*body)(const EditorFamily&, A...), std::type_identity_t<A>... args) {
    if (fam.Window() != nullptr) return body(fam, args...);
    if constexpr (std::is_same_v<R, SendResult>) {
        return SendResult{ExchangeOutcome::Refused, {}};
    } else {
        return R();
    }
}

}  // namespace sonvela
