#pragma once
// Channel delays: whole milliseconds (UpDown2) plus fine steps of 0.0208 ms (UpDown1), shown in
// milliseconds or, with DelayInMetres = 1, in metres (0.34 m per ms).

#include <cstdint>
#include <string>

#include "link/transaction.h"

namespace sonvela {

// Delay of channel ch of `slot` from its up-down controls; type 3 goes to SendDelay860R.
SendResult SendDelay(Shared& s, int16_t slot, int16_t ch);
// Standard body: Text2(ch) shows the delay, the image takes w big-endian and f at DelayOfsStd(ch),
// then CmdSetDelay (p1 ch, p6 p7 w, p8 f).
SendResult SendDelayStd(Shared& s, int16_t slot, int16_t ch);
// Shows every delay of `slot` in unit `index` (0 ms, 1 m); sends nothing. Type 3 goes to
// ShowDelayUnit860R.
void ShowDelayUnit(Shared& s, int16_t slot, int16_t index);
void ShowDelayUnitStd(Shared& s, int16_t slot, int16_t index);

// The shown delay of w whole ms and f fine steps: the time cut to whole thousandths,
// (10000 w + 208 f) / 10, then times 0.34 in metres; all in integers, so w 8, f 5 is "8.104".
std::string DelayText(const Shared& s, int32_t w, int32_t f, bool metres);

}  // namespace sonvela
