// The standard window's meter tick and its fifteen LED ladders: one per channel and meter point.
#include <cstddef>

#include "commands/family.h"
#include "editor/edit.h"
#include "editor/meter_leds.h"
#include "editor/meter_poll.h"
#include "editor_std/std_editor_window.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

void ShowLadder(StdEditorWindow& f, int16_t ch, int16_t point, double level, const LedThresholds& thresholds) {
    if (ch < 0 || ch > 4 || point < 0 || point > 2) return;
    // A channel owns 27 shapes, nine for each of three points: channel 3, point 1 starts at 27 * 3
    // + 9 = 90. The range check above keeps the last ladder at 126 to 134, the end of the 135
    // built.
    PaintLadder(f.ShapeLed, static_cast<int16_t>(27 * ch + kLedsPerLadder * point), level, thresholds);
}

void ShowMeterLedsType0(StdEditorWindow& f, int16_t ch, int16_t point, double level) {
    ShowLadder(f, ch, point, level, kLedThresholdsType0);
}

void ShowMeterLedsType12(StdEditorWindow& f, int16_t ch, int16_t point, double level) {
    ShowLadder(f, ch, point, level, kLedThresholdsType12);
}

void StdEditorWindow::MeterTimer_Timer(int16_t index) {
    const MeterDisplays d{DebugLevelLabels, LabelActivity, ShapeLedLim, ShapeLedClip, LabelSleep, &DebugPanelLeds, kNoChannel,
                          [this](SlotId slot, const MeterLevels& levels) {
                              // Asked for the slot the levels came with, and once for the whole
                              // set, before the loop.
                              const bool type0 = TypeOf(S(), slot).Type0Ladders;
                              // Fifteen ladders, with the channel running fastest: i = 7 is
                              // channel 7 % 5 = 2 and point 7 / 5 = 1.
                              for (int16_t i = 0; i < 3 * kFamilyStd.channels; ++i) {
                                  const auto ch = static_cast<int16_t>(i % kFamilyStd.channels);
                                  const auto point = static_cast<int16_t>(i / kFamilyStd.channels);
                                  const double level = levels[static_cast<size_t>(ch)][static_cast<size_t>(point)];
                                  if (type0) {
                                      ShowMeterLedsType0(*this, ch, point, level);
                                  } else {
                                      ShowMeterLedsType12(*this, ch, point, level);
                                  }
                              }
                          },
                          MeterReadouts()};
    // The index goes along with the whole timer array, since a slot's poll has an element of its
    // own.
    RunMeterTick(WindowFamily(*this), index, MeterTimer, d);
}

}  // namespace sonvela
