#pragma once
// The editor's side of each parameter, for both families: its show, which puts the slot's model on
// the editor's controls and sends nothing, and its operation, which reads the control, sets through
// the command layer and shows what the model then holds. RenderModelChange is where a ModelChange
// told by lower code reaches the shows.

#include <cstdint>

#include "link/transaction.h"
#include "shell/model_change.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;

// Renders `change` on the editor of `slot` (the family of its device type). Nothing while the
// slot's editor was never made.
void RenderModelChange(Shared& s, SlotId slot, const ModelChange& change);

// Puts every strip row of the slot's model (commands/params.h) on its editor, in the rows' order:
// each channel's show of each row the channel has, a show of the whole device's value (the speaker
// drive's) once. Nothing is sent; nothing while the slot's editor was never made.
void ShowStrip(const EditorFamily& fam);

// Puts the stored gain of channel ch on the editor: GainSliders, GainText, the fader GainSl.
void ShowGain(const EditorFamily& fam, ChannelId ch);
// The editor's gain of channel ch: the byte of GainSliders(ch), stored, shown and sent. Nothing without
// an editor.
SendResult SendGain(Shared& s, SlotId slot, ChannelId ch);

}  // namespace sonvela
