#pragma once
// Digital input choice and noise type handlers, and the clicks of the strip rows' check boxes and
// toggles (polarity, mute: editor/param_views.h), run by the same bodies for the family of the
// window's slot; the standard editor adds its input source and analog input choices
// (editor_std/std_editor_window.h).

#include <cstdint>

#include "editor/param_views.h"

namespace sonvela {

class EditorForm;

void OptionDigMode_Click(EditorForm& f, int16_t index);
void OptionNoiseLev_Click(EditorForm& f, int16_t index);
// A strip row's check box of channel `index` clicked: sent, taken back to its state before the
// click when the send failed, else linked.
void StripCheckBox_Click(EditorForm& f, const StripBinding& strip, int16_t index);
// A strip row's toggle of channel `index` clicked: the state the model does not hold sent, the button
// shown from the model again when the send failed, else linked. A channel the family lacks does
// nothing.
void StripToggle_Click(EditorForm& f, const StripBinding& strip, int16_t index);

// Hooks the handlers of the controls both windows have.
void WireInputHandlers(EditorForm& f);

}  // namespace sonvela
