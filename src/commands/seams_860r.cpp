#include "commands/seams_860r.h"

namespace sonvela {

// Not built yet: the 860R editor does not exist so far.
void ShowPageButtons860R(Shared& /*s*/) {}
void ShowNameTabs860R(Shared& /*s*/) {}

}  // namespace sonvela
