#pragma once
// The transaction of the project transfers. It frames, sends and awaits a reply exactly as
// SendCommand does, but a missing reply always takes the device off-line with its message, whatever
// the editors' off-line arming, and leaves both the editor window and the link open.

#include <cstdint>

#include "link/requests.h"
#include "link/transaction.h"

namespace sonvela {

// Answered: Reply holds the reply. Suppressed (demo mode, an editor refresh) and Refused (a slot
// outside 0..32, not connected, the link not enabled): nothing was sent, nothing else changed.
// PortNotOpened: nothing was sent either. NoReply: the device is off-line now and the user has been
// told (TakeSlotOfflineNow, its editor kept open). SentNoReply: a code without a reply went out.
SendResult TxTmpProject(Shared& s, int16_t slot, const Request& r);

}  // namespace sonvela
