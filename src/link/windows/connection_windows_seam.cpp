#include "link/windows/connection_windows.h"

#include "shell/state.h"

namespace sonvela {

// Not built yet: without a set-up dialog every Connect ends as if the user left with Exit.
void ShowSelPort(ui::Runtime& /*rt*/, Shared& s) { s.SelPortCancelled = kTrue; }
void ShowConnectTcp(ui::Runtime& /*rt*/, Shared& /*s*/) {}
void ShowConnectUsb(ui::Runtime& /*rt*/, Shared& /*s*/) {}

}  // namespace sonvela
