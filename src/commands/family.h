#pragma once
// The device families as the command layer's shared bodies see them: the standard models (types
// 0..2, editor FrmNorvik) and the 860R (type 3, editor FrmTQ4_860). Both editors bind the controls
// they share (Slider1, GainText, CheckLinkOut ...) into one EditorControls, so one body serves both:
// it reaches the image bytes through the family's position tables and, when it shows, the controls
// through the family's editor.
//
//   SendResult SetGain(Shared& s, int16_t slot, int16_t ch, uint8_t b) {
//       const Family fam = FamilyOf(s, slot);
//       fam.At(fam.L.gainOfs, ch) = b;            // the image only: no window is needed
//       return SendCommand(s, slot, req::SetGain(...));
//   }
//   void ShowGain(const Family& fam, int16_t ch) { ... fam.Ctl().GainText[ch] ... }  // editor_std

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/editor_controls.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

// One family bound to one device slot: its layout, its editor window and its image.
class Family {
public:
    Family(Shared& s, int16_t slot, const FamilyLayout& layout, const EditorControls* controls,
           std::span<uint8_t> dsp, std::span<uint8_t> data, std::span<uint8_t> uiState, bool outputLinks);

    Shared& S() const { return s_; }
    int16_t Slot() const { return slot_; }
    // The slot's device record.
    DevRec& Dev() const;
    const FamilyLayout& L;

    // The slot's editor window; nullptr while it was never made (or the program has none).
    ui::Form* Window() const { return controls_ != nullptr ? &controls_->Window : nullptr; }
    // The controls of that window (which must exist), and those of its kind alone.
    const EditorControls& Ctl() const { return *controls_; }
    const EditorControlsStd& CtlStd() const { return controls_->Std(); }
    const EditorControls860R& Ctl860R() const { return controls_->Only860R(); }

    std::span<uint8_t> Dsp() const { return dsp_; }
    std::span<uint8_t> Data() const { return data_; }
    std::span<uint8_t> UiState() const { return ui_; }
    // Working-memory byte at position `pos`, and at entry i of a position table plus `plus`.
    // Throws std::out_of_range outside the table or the image.
    uint8_t& At(int32_t pos) const;
    uint8_t& At(std::span<const int16_t> table, int32_t i, int32_t plus = 0) const;
    // Entry i of a position table (checked as At).
    static int16_t Entry(std::span<const int16_t> table, int32_t i);

    bool IsInput(int16_t ch) const { return ch >= 0 && ch < L.firstOutput; }
    bool IsOutput(int16_t ch) const { return ch >= L.firstOutput && ch < L.channels; }
    bool IsChannel(int16_t ch) const { return ch >= 0 && ch < L.channels; }
    // False for the one-output model, whose editor never shows the output link strip.
    bool OutputLinks() const { return outputLinks_; }

private:
    Shared& s_;
    int16_t slot_;
    const EditorControls* controls_;
    std::span<uint8_t> dsp_, data_, ui_;
    bool outputLinks_;
};

// The family of `slot` (0..32; std::out_of_range otherwise), standard or 860R, with the slot's
// editor window when it was made. A lookup never makes a window: a body that needs the controls
// runs through OnEditor, which sends nothing for a slot without one.
Family StdFamily(Shared& s, int16_t slot);
Family Family860R(Shared& s, int16_t slot);
// The family of DevType(slot).
Family FamilyOf(Shared& s, int16_t slot);
// The layout of DevType(slot); reaches no window.
const FamilyLayout& LayoutOf(const Shared& s, int16_t slot);

// Runs body(fam, args...) when the family's slot has an editor window; without one nothing is sent
// (a default R, or a Suppressed result).
template <class R, class... A>
R OnEditor(const Family& fam, R (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    if (fam.Window() != nullptr) return body(fam, args...);
    if constexpr (std::is_same_v<R, SendResult>) {
        return SendResult{ExchangeOutcome::Suppressed, {}};
    } else {
        return R();
    }
}
template <class R, class... A>
R OnStd(Shared& s, int16_t slot, R (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    return OnEditor(StdFamily(s, slot), body, args...);
}
template <class R, class... A>
R On860R(Shared& s, int16_t slot, R (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    return OnEditor(Family860R(s, slot), body, args...);
}

}  // namespace sonvela
