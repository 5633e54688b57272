#pragma once
// The LED ladders of the editors' level pages: nine LEDs per channel and meter point, lit from the
// bottom up to the level it is given. A ladder keeps no state but its colours:
// an LED is written only when it turns on or off, so a level that stays in its band costs reads.

#include <array>
#include <cstdint>

#include "shell/editor_constants.h"
#include "ui/ui.h"

namespace sonvela {

inline constexpr int16_t kLedsPerLadder = 9;

// Level in dB at or above which LED k (0 top .. 8 bottom) is lit.
using LedThresholds = std::array<double, kLedsPerLadder>;
inline constexpr LedThresholds kLedThresholdsType0 = {8.7, 5.7, 2.7, -0.3, -3.3, -6.5, -9.3, -13.2, -15.93};
inline constexpr LedThresholds kLedThresholdsType12 = {7.8, 4.8, 1.8, -1.3, -4.2, -7.2, -10.2, -14.0, -16.13};

// Lit colour of LED k: the top one orange, the others green.
inline constexpr uint32_t LedLitColour(int16_t k) { return k == 0 ? kEdOn : kEdGreen; }

// Brings the nine LEDs leds(first) .. leds(first + 8), top first, to `level`: an LED to light
// turns from grey to its lit colour, one to darken from its lit colour to grey; an LED of any other
// colour keeps it. Each LED is read once and written at most once. Both editor families paint
// their bars with it.
void PaintLadder(ui::ControlArray<ui::Shape>& leds, int16_t first, double level, const LedThresholds& thresholds);

}  // namespace sonvela
