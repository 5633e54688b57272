#pragma once
// Input source, analog and digital input choice, noise type, polarity and mute handlers. The
// standard editor has all of them; the 860R editor has the digital input, noise type, polarity and
// mute, run by the same bodies for the family of the window's slot.

#include <cstdint>

namespace sonvela {

class EditorForm;
class StdEditorWindow;

void InputSourceOptions_Click(StdEditorWindow& f, int16_t index);
void OptionAnalMode_Click(StdEditorWindow& f, int16_t index);
void OptionDigMode_Click(EditorForm& f, int16_t index);
void OptionNoiseLev_Click(EditorForm& f, int16_t index);
void PolarityChecks_Click(EditorForm& f, int16_t index);
// Toggles the channel's mute flag; a channel the family lacks does nothing.
void ImgMute_Click(EditorForm& f, int16_t index);

// Hooks the handlers above to the window's controls (on the 860R window those it has).
void WireInputHandlers(StdEditorWindow& f);
// The handlers of the controls both windows have.
void WireInputHandlers(EditorForm& f);

}  // namespace sonvela
