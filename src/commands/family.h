#pragma once
// The device families as the command layer's shared bodies see them: the standard models (types
// 0..2, editor FrmNorvik) and the 860R (type 3, editor FrmTQ4_860). Both editors bind the controls
// they share (Slider1, GainText, CheckLinkOut ...) into one EditorControls, so one body serves both:
// it reaches the controls through the family's editor and the image bytes through the family's
// position tables.
//
//   void SendGainStd(Shared& s, int16_t ch) { SendGainOf(StdFamily(s), ch); }
//   void SendGainOf(const Family& fam, int16_t ch) {
//       const int32_t v = fam.Ctl().Slider1[ch].Value();
//       fam.Dsp()[fam.L.gainOfs[ch]] = ...;
//   }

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

// One family bound to CurDevice: its layout, its editor window and its image.
class Family {
public:
    Family(Shared& s, const FamilyLayout& layout, const EditorControls* controls, std::span<uint8_t> dsp,
           std::span<uint8_t> data, std::span<uint8_t> uiState, bool outputLinks);

    Shared& S() const { return s_; }
    const FamilyLayout& L;

    // The slot's editor window; nullptr when the program has none for this family.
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
    const EditorControls* controls_;
    std::span<uint8_t> dsp_, data_, ui_;
    bool outputLinks_;
};

// The standard family of CurDevice; its window is made on first use. Throws std::logic_error when
// no standard editor registry is registered.
Family StdFamily(Shared& s);
// The standard family of CurDevice with the window only when it was ever made (else nullptr).
Family StdFamilyFound(Shared& s);
// The 860R family of CurDevice; its window is made on first use (none while the program has no
// 860R editor registry).
Family Family860R(Shared& s);
// The family of DevType(CurDevice).
Family CurFamily(Shared& s);
// The layout of DevType(CurDevice); reaches no window.
const FamilyLayout& CurFamilyLayout(const Shared& s);

// Runs body(fam, args...) on the 860R family of CurDevice when it has a window; without one nothing
// is sent (a default R, or a Suppressed result).
template <class R, class... A>
R On860R(Shared& s, R (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    const Family fam = Family860R(s);
    if (fam.Window() != nullptr) return body(fam, args...);
    if constexpr (std::is_same_v<R, SendResult>) {
        return SendResult{ExchangeOutcome::Suppressed, {}};
    } else {
        return R();
    }
}

}  // namespace sonvela
