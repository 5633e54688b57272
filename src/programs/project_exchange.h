#pragma once
// The transaction of the project transfers. It frames, sends and awaits a reply exactly as
// SendCommand does, but a missing reply always takes the device off-line with its message, whatever
// the editors' off-line arming, and leaves both the editor window and the link open.

#include <cstdint>

#include "shell/state.h"

namespace sonvela {

// Answered: RxBuf holds the reply. Suppressed (demo mode, link disabled, editor busy, not
// connected) and PortNotOpened: nothing was sent, and nothing else changed. NoReply: the device
// is off-line now (Connected 0, message, off-line row, DevDataValid 0, DevOffline -1).
// SentNoReply: a code without a reply went out. LastOutcome of the slot is the same; a slot
// outside 0..32 is NoReply and touches nothing. The callers count only Answered as done.
ExchangeOutcome TxTmpProject(Shared& s, int16_t slot, uint8_t code, uint8_t p1 = 0, uint8_t p2 = 0,
                             uint8_t p3 = 0, uint8_t p4 = 0, uint8_t p5 = 0, uint8_t p6 = 0,
                             uint8_t p7 = 0, uint8_t p8 = 0);

}  // namespace sonvela
