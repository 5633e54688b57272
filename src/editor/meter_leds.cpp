/*
 * Moves one LED ladder to a level, taking each LED's present colour as its on/off state.
 */
#include "editor/meter_leds.h"

namespace sonvela {

void PaintLadder(ui::ControlArray<ui::Shape>& leds, int16_t first, double level, const LedThresholds& thresholds) {
    leds.ForEachIn(first, static_cast<int16_t>(first + kLedsPerLadder - 1), [&](int16_t index, ui::Shape& led) {
        const auto k = static_cast<size_t>(index - first);
        const uint32_t lit = LedLitColour(static_cast<int16_t>(k));
        const uint32_t now = led.BackColor();
        // At level 0.0 with kLedThresholdsType0, k 0..2 (8.7 to 2.7) go dark and k 3..8 (-0.3 and
        // below) light.
        if (level >= thresholds[k]) {
            if (now == kEdOff) led.SetBackColor(lit);
        } else if (now == lit) {
            led.SetBackColor(kEdOff);
        }
    });
}

}  // namespace sonvela
