#pragma once
// The 860R bodies of the page-button and name-tab routines (page_buttons.h).

namespace sonvela {

struct Shared;

void ShowPageButtons860R(Shared& s, int16_t slot);
void ShowNameTabs860R(Shared& s, int16_t slot);

}  // namespace sonvela
