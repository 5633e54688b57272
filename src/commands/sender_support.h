#pragma once
// What every sender of the standard models shares: the slot it works on, its editor window and
// image, the slider and knob arithmetic, the state colours and how a send ended.
//
// A sender works on the slot its caller names (the editor that calls it knows its own). It reads its
// controls in that slot's editor, turns each value into image bytes,
// shows the value (text, knob, colours), stores the bytes in the image (and what other routines
// need in DevData), and sends the matching command last. With EditorBusy set the send is
// suppressed, so the same sender refreshes the window from values put into its controls.
// A public operation dispatches on the slot's DevType: 3 goes to the 860R body, every other type
// to the standard body. A sender returns how its send ended; a routine that runs several senders
// stops at the first failed one and returns that result.

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/editor_constants.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

// The dispatch of a public operation with a body of each family:
//   void SendGain(Shared& s, int16_t slot, int16_t ch) { Dispatch(s, slot, SendGain860R, SendGainStd, ch); }
// The body's result is the operation's.
template <class R, class... A>
R Dispatch(Shared& s, int16_t slot, R (*body860R)(Shared&, int16_t, A...), R (*bodyStd)(Shared&, int16_t, A...),
           std::type_identity_t<A>... args) {
    return (Is860R(s, slot) ? body860R : bodyStd)(s, slot, args...);
}

// The result of a sender that had nothing to send (no channel of its kind on the page, no window):
// what the editor shows may stand.
inline SendResult NothingSent() { return SendResult{ExchangeOutcome::Suppressed, {}}; }

// The image and device record of a slot.
ImageStdRec& SlotImageStd(Shared& s, int16_t slot);
DevRec& SlotDevRec(Shared& s, int16_t slot);

// The channel shown on the channel page of a slot.
inline int16_t SlotChannel(const Shared& s, int16_t slot) { return s.CurChannel.at(static_cast<size_t>(slot)); }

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
