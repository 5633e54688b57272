#pragma once
// The 860R bodies of the dispatching routines here; the 860R command layer fills them.

namespace sonvela {

struct Shared;

void ShowPageButtons860R(Shared& s);
void ShowNameTabs860R(Shared& s);

}  // namespace sonvela
