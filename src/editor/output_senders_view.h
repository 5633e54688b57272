#pragma once
// The editor's side of the outputs, for both families: the crossover filters and speaker drive
// (the routing's is editor/routing_view.h). The shows put the slot's model on the editor and send
// nothing; the operations read the controls, set through commands/output_senders.h and show.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// Filter k of output CurChannel from the editor: TextHpLpF(k) (cut to whole Hz within 20..20000),
// ComboHpLpS(k); set and shown. Nothing without an editor.
SendResult SendXover(Shared& s, SlotId slot, int16_t k);

// ComboVoltage(0..2) from the image's drive byte: every output's at once.
void ShowSpeakerDrive(const EditorFamily& fam);
// Speaker drive from ComboVoltage(0..2); set and shown. Nothing without an editor.
SendResult SendSpeakerDrive(Shared& s, SlotId slot);

}  // namespace sonvela
