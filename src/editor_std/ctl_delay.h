#pragma once
// Delay page handlers of the standard editor: the unit options, the two up-downs of each channel
// and its delay box. All return at once while UiUpdating is set.

#include <cstdint>
#include <string>

namespace sonvela {

struct Shared;
class FrmNorvik;

void Option1_Click(FrmNorvik& f, int16_t unit);
void UpDown2_Change(FrmNorvik& f, int16_t ch);
void UpDown1_Change(FrmNorvik& f, int16_t ch);
void Text2_KeyPress(FrmNorvik& f, int16_t ch, int16_t& keyAscii);

// The delay of a typed text on channel ch of CurDevice: whole milliseconds and fine steps of
// 0.0208 ms, within the limits of the device type (metres when DelayInMetres is 1). Only the text
// before the first blank counts; false when it is no finite number. A negative delay is 0 ms.
bool TypedDelay(const Shared& s, int16_t ch, const std::string& text, int32_t& whole, int32_t& fine);

void WireDelayHandlers(FrmNorvik& f);

}  // namespace sonvela
