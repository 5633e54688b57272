// Editor860RWindow: the meter poll and the LED bars. The tick, the decoder and the bar painter are the
// standard editor's; what is the 860R's own is its bars by meter point and the channel page's strip.
#include <algorithm>

#include "editor/edit.h"
#include "editor/meter_leds.h"
#include "editor/meter_poll.h"
#include "editor_860r/editor_860r_window.h"
#include "shell/slot.h"
#include "shell/state.h"

namespace sonvela {

void Editor860RWindow::MeterTimer_Timer(int16_t index) {
    // The bar of a channel shows the meter point chosen for it; the channel page repeats its channel.
    const MeterDisplays d{DebugLevelLabels, LabelActivity, ShapeLedLim, ShapeLedClip, LabelSleep, nullptr, kPageBar,
                          [this](SlotId slot, const MeterLevels& levels) {
                              const DevRec& rec = S().Slot(slot).DevData;
                              const int16_t tab = CurTab;
                              for (int16_t ch = 0; ch < kPageBar; ++ch) {  // the channels' bars
                                  const auto c = static_cast<size_t>(ch);
                                  const double level = levels[c][static_cast<size_t>(std::clamp<int16_t>(rec.MeterPoint[c], 0, 2))];
                                  ShowMeterLeds(ch, level);
                                  if (tab == ch) ShowPageMeterLeds(level);
                              }
                          },
                          MeterReadouts()};
    RunMeterTick(WindowFamily(*this), index, MeterTimer, d);
}

void Editor860RWindow::ShowMeterLeds(int16_t ch, double level) {
    // No caller passes another channel; it paints nothing.
    if (ch < 0 || ch >= kPageBar) return;
    PaintBar(ch, level);
}

void Editor860RWindow::ShowPageMeterLeds(double level) { PaintBar(kPageBar, level); }

void Editor860RWindow::PaintBar(int16_t bar, double level) {
    PaintLadder(ShapeLed, static_cast<int16_t>(kLedsPerLadder * bar), level, kLedThresholdsType0);
}

}  // namespace sonvela
