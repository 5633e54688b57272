#include "linking/copy_dialog.h"
#include "linking/links.h"

namespace sonvela {

// Not built yet: no channel follows another so far.
void LinkDelay(Shared&, int16_t) {}
void LinkGain(Shared&, int16_t) {}
void LinkPolarity(Shared&, int16_t) {}
void LinkMute(Shared&, int16_t) {}
void LinkSpeakerDrive(Shared&, int16_t) {}
void LinkNoiseGate(Shared&) {}
void LinkCompressor(Shared&) {}
void LinkLimiter(Shared&) {}
void LinkXover(Shared&, int16_t) {}
void LinkEqBand(Shared&, int16_t) {}
void LinkEqBypass(Shared&) {}
void LinkEqFlat(Shared&) {}
void ShowFrmCopyOut(ui::Runtime&, Shared&) {}

}  // namespace sonvela
