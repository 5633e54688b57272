#pragma once
// What every parameter operation of both families shares: the slot it works on, its image and
// device record, the slider and knob arithmetic, the state colours and how a send ended.
//
// Each parameter has four parts. A pure encoding (step <-> byte <-> text, with its limits) in its
// own header. A setter `SetX(s, slot, ...)` that builds its request from the value it was given,
// sends it first and puts into the slot's image only what the device took
// (SendThenStore); it reaches no window, so it works on a slot without an editor (the channel
// strip's parameters are rows of commands/params.h, their setters one body over the row). A
// `ShowX` that puts the image's value on the slot's editor, sending nothing. The editor's operation
// `SendX`, one for both families, takes the edit its control built (the value in its unit) with the
// window's family, sets it and shows the model. The refresh after a read, a preset or a recall only
// shows. A routine that runs several setters stops
// at the first failed one and returns that result.

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/editor_constants.h"
#include "shell/state.h"

namespace sonvela {

// The result of a sender that had nothing to send (no channel of its kind on the page, no window):
// what the editor shows may stand.
inline SendResult NothingSent() { return SendResult{ExchangeOutcome::Suppressed, {}}; }

// The one road of every setter. `requests` (one Request, or several sent in order, the first failure
// ending them) are built from the value the setter was given, held to its scale, never from the
// model; `store` puts that value into the slot's model and runs only when every request was
// applied (demo mode included), so a refused or failed change leaves the device's values in the
// model for the editor to show again.
template <class Requests, class Store>
SendResult SendThenStore(Shared& s, SlotId slot, const Requests& requests, Store store) {
    SendResult r;
    if constexpr (std::is_same_v<Requests, Request>) {
        r = SendCommand(s, slot, requests);
    } else {
        for (const Request& q : requests) {
            r = SendCommand(s, slot, q);
            if (r.Failed()) break;
        }
    }
    if (r.Applied()) store();
    return r;
}

// The device record of a slot.
DevRec& SlotDevRec(Shared& s, SlotId slot);

// Caption colour of a switch or choice: orange when on, grey when off.
inline uint32_t StateColour(bool on) { return on ? kEdOn : kEdOff; }

// A check box counts as ticked when it is not clear: the greyed state (2) counts as 1.
inline uint8_t TickedBit(int16_t checkValue) { return checkValue != 0 ? 1 : 0; }

// Top of a knob or fader picture for slider value v of 1..n, in twips.
inline double KnobTop(double top0, double travel, int32_t v, int32_t n) {
    return top0 + travel * (v - 1) / (n - 1);
}

}  // namespace sonvela
