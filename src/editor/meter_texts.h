#pragma once
// What each gain-reduction readout of an editor window was last given: the word and the text it
// reads as. A meter tick formats a readout's text again only when its word (or the rules the text
// is written by) changed; the text is still written every tick, so a readout changed elsewhere
// shows the reading again. It holds what is on show, never a reading of the device.

#include <array>
#include <cstdint>
#include <string>

#include "shell/state.h"

namespace sonvela {

struct ReadoutText {
    bool Valid = false;
    uint16_t Word = 0;
    double ZeroWordDb = 0.0;
    double ZeroAboveDb = 0.0;
    bool DecimalIsComma = false;
    std::string Text;
};

// One per channel, by the channel's readout.
using ReadoutTexts = std::array<ReadoutText, kChannels>;

}  // namespace sonvela
