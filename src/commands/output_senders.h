#pragma once
// Outputs: the two crossover filters of the current output, the speaker drive of all three
// outputs and the output routing of the standard models.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// Filter k (0 high-pass, 1 low-pass) of output CurChannel: frequency from TextHpLpF(k) (cut to
// whole Hz, kept within 20..20000), slope from ComboHpLpS(k); filter f = 2 (ch - 2) + k.
// Type 3 goes to SendXover860R.
SendResult SendXover(Shared& s, int16_t slot, int16_t k);
SendResult SendXoverStd(Shared& s, int16_t slot, int16_t k);
// Dsp 343 = 16 L2 + 4 L1 + L0 from ComboVoltage(0..2); type 3 goes to SendSpeakerDrive860R.
SendResult SendSpeakerDrive(Shared& s, int16_t slot);
SendResult SendSpeakerDriveStd(Shared& s, int16_t slot);
// Routing of output CurChannel from ComboRout, with its routing lines; standard models only.
SendResult SendOutputRoutingStd(Shared& s, int16_t slot);
// Shows or hides the four routing lines of output o (0..2) for routing byte r; r above 2 leaves
// them as they are.
void ShowRoutingLines(Shared& s, int16_t slot, int16_t o, uint8_t r);

}  // namespace sonvela
