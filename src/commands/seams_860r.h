#pragma once
// The 860R bodies of the page-button and name-tab routines (page_buttons.h).

namespace sonvela {

struct Shared;

void ShowPageButtons860R(Shared& s);
void ShowNameTabs860R(Shared& s);

}  // namespace sonvela
