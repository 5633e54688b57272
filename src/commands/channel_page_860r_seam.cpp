#include "commands/channel_page.h"

namespace sonvela {

// The 860R channel page refresh comes with the 860R editor's page handling.
void ShowChannelPage860R(Shared& /*s*/) {}

}  // namespace sonvela
