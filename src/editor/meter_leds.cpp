#include "editor/meter_leds.h"

namespace sonvela {

void ShowLadder(StdEditorWindow& f, int16_t ch, int16_t point, double level, const LedThresholds& thresholds) {
    if (ch < 0 || ch > 4 || point < 0 || point > 2) return;
    PaintLadder(f.ShapeLed, static_cast<int16_t>(27 * ch + kLedsPerLadder * point), level, thresholds);
}

void PaintLadder(ui::ControlArray<ui::Shape>& leds, int16_t first, double level, const LedThresholds& thresholds) {
    leds.ForEachIn(first, static_cast<int16_t>(first + kLedsPerLadder - 1), [&](int16_t index, ui::Shape& led) {
        const auto k = static_cast<size_t>(index - first);
        const uint32_t lit = LedLitColour(static_cast<int16_t>(k));
        const uint32_t now = led.BackColor();
        if (level >= thresholds[k]) {
            if (now == kEdOff) led.SetBackColor(lit);
        } else if (now == lit) {
            led.SetBackColor(kEdOff);
        }
    });
}

void ShowMeterLedsType0(StdEditorWindow& f, int16_t ch, int16_t point, double level) {
    ShowLadder(f, ch, point, level, kLedThresholdsType0);
}

void ShowMeterLedsType12(StdEditorWindow& f, int16_t ch, int16_t point, double level) {
    ShowLadder(f, ch, point, level, kLedThresholdsType12);
}

}  // namespace sonvela
