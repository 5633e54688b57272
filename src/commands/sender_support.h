#pragma once
// What every parameter operation of both families shares: the slot it works on, its image and
// device record, the slider and knob arithmetic, the state colours and how a send ended.
//
// Each parameter has three parts. A pure encoding (step <-> byte <-> text, with its limits) in its
// own header. A setter `SetX(s, slot, ...)` that puts the value into the slot's image (and
// DevData) and sends its frame; it reaches no window, so it works on a slot without an editor. A
// `ShowX` that puts the image's value on the slot's editor, sending nothing. The editor's operation
// `SendX(s, slot, ...)`, one for both families, reads the control, encodes it, sets and shows. The
// refresh after a read, a preset or a recall only shows. A routine that runs several setters stops
// at the first failed one and returns that result.

#include <algorithm>
#include <cstdint>
#include <string>

#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/editor_constants.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

// The result of a sender that had nothing to send (no channel of its kind on the page, no window):
// what the editor shows may stand.
inline SendResult NothingSent() { return SendResult{ExchangeOutcome::Suppressed, {}}; }

// The image and device record of a slot.
ImageStdRec& SlotImageStd(Shared& s, int16_t slot);
DevRec& SlotDevRec(Shared& s, int16_t slot);

// The channel shown on the channel page of a slot.
inline int16_t SlotChannel(const Shared& s, int16_t slot) { return s.Slots.at(static_cast<size_t>(slot)).CurChannel; }

// Caption colour of a switch or choice: orange when on, grey when off.
inline uint32_t StateColour(bool on) { return on ? kEdOn : kEdOff; }

// A check box counts as ticked when it is not clear: the greyed state (2) counts as 1.
inline uint8_t TickedBit(int16_t checkValue) { return checkValue != 0 ? 1 : 0; }

// Image byte of a value slider with Max n: n - v.
inline uint8_t SliderByte(int32_t n, int32_t v) { return static_cast<uint8_t>(std::clamp(n - v, 0, 255)); }

// Top of a knob or fader picture for slider value v of 1..n, in twips.
inline double KnobTop(double top0, double travel, int32_t v, int32_t n) {
    return top0 + travel * (v - 1) / (n - 1);
}

// Writes a text box and repaints it at once.
void ShowText(ui::TextBox& box, const std::string& text);

}  // namespace sonvela
