#pragma once
// The meter poll of the standard editor (FrmNorvik::Timer1_Timer): while the window's slot is the
// current device it asks for the meters (code 57) and shows the reply on the LED ladders, clip and
// dynamics LEDs, gain-reduction readouts, "Sleeping", the standby display and the debug frame.
//
// A reply is decoded only when the exchange was answered, or, for a slot without a connected link
// (demo devices), as the idle reply. A request the link suppressed while connected (link disabled,
// editor busy) or that got no reply leaves every display as it was: RxBuf would still hold
// whatever the last exchange brought.

#include <cstdint>
#include <string>

namespace sonvela {

struct Shared;

inline constexpr int32_t kMeterPollMs = 80;
inline constexpr double kSilentLevelDb = -60.0;
inline constexpr double kClipLevelDb = 11.0;        // types 0 and 2
inline constexpr uint16_t kNoGainReduction = 32767;  // full-scale gain-reduction word

// Level in dB of a meter level byte on device type `type`: -60 for 0, else
// 20 log10(b / 127) + 11.1 (type 1) or + 10.6 (the others).
double MeterLevelDb(uint8_t b, int16_t type);

// The gain-reduction readout of a word: 20 log10(w / 32767) brought down to a multiple of 0.1 dB,
// in the locale's form ("0", "-6.1"). A word above 32767 reads as 32767; the word 0 shows "1".
std::string GainReductionText(const Shared& s, uint16_t word);

}  // namespace sonvela
