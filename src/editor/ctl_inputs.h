#pragma once
// Input source, analog and digital input choice and noise type handlers, and the clicks of the
// strip rows' check boxes and toggles (polarity, mute: editor/param_views.h). The standard editor
// has all of them; the 860R editor has the digital input, noise type and the strip's, run by the
// same bodies for the family of the window's slot.

#include <cstdint>

namespace sonvela {

class EditorForm;
class StdEditorWindow;
struct StripControl;

void InputSourceOptions_Click(StdEditorWindow& f, int16_t index);
void OptionAnalMode_Click(StdEditorWindow& f, int16_t index);
void OptionDigMode_Click(EditorForm& f, int16_t index);
void OptionNoiseLev_Click(EditorForm& f, int16_t index);
// A strip row's check box of channel `index` clicked: sent, taken back to its state before the
// click when the send failed, else linked.
void StripCheckBox_Click(EditorForm& f, const StripControl& strip, int16_t index);
// A strip row's toggle of channel `index` clicked: the state the model does not hold sent, the button
// shown from the model again when the send failed, else linked. A channel the family lacks does
// nothing.
void StripToggle_Click(EditorForm& f, const StripControl& strip, int16_t index);

// Hooks the handlers above to the window's controls (on the 860R window those it has).
void WireInputHandlers(StdEditorWindow& f);
// The handlers of the controls both windows have.
void WireInputHandlers(EditorForm& f);

}  // namespace sonvela
