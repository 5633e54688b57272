#pragma once
// Small pieces every sender of the standard editor shares.

#include <cstdint>
#include <string>

#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "shell/state.h"

namespace sonvela {

// True when CurDevice is an 860R, whose bodies live in the 860R command layer.
inline bool CurIs860R(const Shared& s) { return s.DevType[static_cast<std::size_t>(s.CurDevice)] == 3; }

// The editor of CurDevice and the channel its channel page shows.
inline FrmNorvik& CurEditor(Shared& s) { return EditFormStd(s, s.CurDevice); }
inline int16_t CurChan(const Shared& s) { return s.CurChannel[static_cast<std::size_t>(s.CurDevice)]; }
inline ImageStdRec& CurImage(Shared& s) { return s.ParamImageStd[static_cast<std::size_t>(s.CurDevice)]; }
inline DevRec& CurData(Shared& s) { return s.DevData[static_cast<std::size_t>(s.CurDevice)]; }

// A check box counts as ticked in any state but clear (the greyed state 2 counts as 1).
inline int16_t CheckFlag(const ui::CheckBox& box) { return box.Value() != 0 ? 1 : 0; }

// Caption colour of a switch or a chosen option.
inline uint32_t StateColour(bool on) { return on ? kEdOn : kEdOff; }

// Top of a knob picture for slider value v of a slider with Max n: top0 for v = 1 (largest byte),
// top0 + travel for v = n (byte 0).
inline double KnobTop(double top0, double travel, int32_t v, int32_t n) {
    return top0 + travel * (v - 1) / (n - 1);
}

// Writes a text box's text and repaints it at once.
inline void ShowText(ui::TextBox& box, const std::string& text) {
    box.SetText(text);
    box.Refresh();
}

}  // namespace sonvela
