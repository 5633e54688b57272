#pragma once
// Outputs' encodings: the two crossover filters of each output and the speaker drive of all three
// outputs (an output's routing is commands/routing.h). Their rows and setters sit above this file.

#include <cstdint>
#include <string>

#include "shell/device_types.h"
#include "shell/slot.h"

namespace sonvela {

// Crossover filters: filter f = 2 (ch - first output) + k of output ch, k 0 high-pass, 1 low-pass;
// three image bytes from xoverOfs(f): the frequency in whole Hz (16 bits, high byte first), then
// the slope code, which is the item of the slope list (0 "Bypass" .. 8); codes 9..12 come only from
// images and show as item 8.
inline constexpr double kMinXoverHz = 20, kMaxXoverHz = 20000;
inline constexpr int32_t kLastSlopeItem = 8;
inline constexpr uint8_t kLastSlopeCode = 12;

// The filter number of filter k of channel ch, kept within the six filters.
int16_t XoverFilter(const FamilyLayout& L, ChannelId ch, int16_t k);
// The image position of filter k of channel ch.
int32_t XoverPos(const FamilyLayout& L, ChannelId ch, int16_t k);
// The number of a frequency text (either decimal separator), cut to whole Hz within 20..20000;
// a text that holds no number gives 20.
double XoverHz(const std::string& text);
// A frequency kept within 20..20000 and cut to whole Hz.
double XoverHzOf(double hz);
// The same as a whole number; NaN gives 20.
int32_t XoverHzValue(double hz);
// The text a frequency box shows: whole Hz, no decimals.
std::string XoverHzText(double hz);
// The slope code of combo item `item` (clamped to 0..8) over the code `stored` in the image: the
// last item stands for every steeper code an image may hold, which is kept until another item is
// picked.
uint8_t XoverSlopeCode(int32_t item, uint8_t stored);

// Speaker drive: one byte, two bits per output (Left lowest), each the item of its drive list:
// 0 "16 Ohm - 100V", 1 "4-8 Ohm - 70V"; bits 6 and 7 are 0.
inline constexpr int32_t kLastDriveChoice = 1;
// The largest value a two-bit field holds.
inline constexpr int32_t kDriveFieldMax = 3;
// 16 L2 + 4 L1 + L0, each field kept within its two bits.
uint8_t SpeakerDriveByte(int32_t l0, int32_t l1, int32_t l2);
// The item output o (0..2) shows for drive byte b: its field, at most the last item.
int32_t SpeakerDriveChoice(uint8_t b, int16_t o);

// A crossover filter is set through its band rows (SetXover, commands/band_params.h), the speaker
// drive through its strip row (kSpeakerDriveParam, commands/params.h). The crossover's show and
// operation are in editor/output_senders_view.h; the speaker drive's are those of the strip's
// controls, editor/param_views.h.

}  // namespace sonvela
