#pragma once
// The editor's side of the outputs, for both families: the crossover filters and speaker drive,
// and the standard models' output routing. The shows put the slot's model on the editor and send
// nothing; the operations read the controls, set through commands/output_senders.h and show.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

struct Shared;

// The frequency text and slope item of filter k of the page's output, from the image.
void ShowXover(Shared& s, int16_t slot, int16_t k);
// Filter k of output CurChannel from the editor: TextHpLpF(k) (cut to whole Hz within 20..20000),
// ComboHpLpS(k); set and shown. Nothing without an editor.
SendResult SendXover(Shared& s, int16_t slot, int16_t k);

// ComboVoltage(0..2) from the image's drive byte.
void ShowSpeakerDrive(Shared& s, int16_t slot);
// Speaker drive from ComboVoltage(0..2); set and shown. Nothing without an editor.
SendResult SendSpeakerDrive(Shared& s, int16_t slot);

// ComboRout and the routing lines of the page's output, from the image.
void ShowOutputRouting(Shared& s, int16_t slot);
// Routing of output CurChannel from ComboRout, with its routing lines; standard models only.
SendResult SendOutputRoutingStd(Shared& s, int16_t slot);
// Shows or hides the four routing lines of output o (0..2) for its routing byte in the image; a
// byte above 2 leaves them as they are. Standard models only.
void ShowRoutingLines(Shared& s, int16_t slot, int16_t o);

}  // namespace sonvela
