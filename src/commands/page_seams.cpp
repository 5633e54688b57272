#include "commands/page_seams.h"

namespace sonvela {

// Not built yet: each body is replaced where its routine is written.
void ShowChannelPage(Shared& /*s*/) {}

}  // namespace sonvela
