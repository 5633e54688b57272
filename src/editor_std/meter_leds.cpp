/*
 * Paints LED ladders from the meter levels stored in Shared. The two type-specific entries choose
 * the thresholds, ShowLadder checks the indexes and finds the ladder's first LED, and PaintLadder
 * recolours what has changed.
 */
#include "editor_std/meter_leds.h"

#include "shell/state.h"

namespace sonvela {

void ShowLadder(FrmNorvik& f, int16_t ch, int16_t point, const LedThresholds& thresholds) {
    const Shared& s = f.S();
    if (ch < 0 || ch > 4 || point < 0 || point > 2) return;
    if (s.CurDevice < 0 || s.CurDevice >= static_cast<int16_t>(kSlots)) return;
    const double level =
        s.Slots[static_cast<size_t>(s.CurDevice)].MeterLevel[static_cast<size_t>(ch)][static_cast<size_t>(point)];
    // Each channel takes 27 LEDs: channel 2, point 1 starts at 54 + kLedsPerLadder.
    PaintLadder(f.ShapeLed, static_cast<int16_t>(27 * ch + kLedsPerLadder * point), level, thresholds);
}

void PaintLadder(ui::ControlArray<ui::Shape>& leds, int16_t first, double level, const LedThresholds& thresholds) {
    for (int16_t k = 0; k < kLedsPerLadder; ++k) {
        ui::Shape& led = leds[static_cast<int16_t>(first + k)];
        const uint32_t lit = LedLitColour(k);
        const uint32_t now = led.BackColor();
        // A level equal to the threshold lights the LED. Only the lit and off colours are swapped,
        // so a LED in another colour is left as it is.
        if (level >= thresholds[static_cast<size_t>(k)]) {
            if (now == kEdOff) led.SetBackColor(lit);
        } else if (now == lit) {
            led.SetBackColor(kEdOff);
        }
    }
}

void ShowMeterLedsType0(FrmNorvik& f, int16_t ch, int16_t point) {
    ShowLadder(f, ch, point, kLedThresholdsType0);
}

void ShowMeterLedsType12(FrmNorvik& f, int16_t ch, int16_t point) {
    ShowLadder(f, ch, point, kLedThresholdsType12);
}

}  // namespace sonvela
