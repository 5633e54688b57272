#pragma once
// The request/reply transaction: the one road by which every byte reaches a device.
//
// Each call sends one request (built by a typed builder of link/requests.h, asked as link/asks.h
// says) through the exchange to the slot's serial or TCP line, waits on the calling thread for the
// reply its Ask fixes and returns how it ended, with the reply decoded.

#include <cstdint>
#include <vector>

#include "link/exchange.h"
#include "link/replies.h"
#include "link/requests.h"
#include "shell/slot.h"
#include "shell/state.h"

namespace sonvela {

// Why nothing may go out to `slot` now (Suppressed or Refused, as SendCommand below), or None.
ExchangeOutcome RequestGate(const Shared& s, SlotId slot);

// What a transaction does when its device is found silent: no full reply in time, or the frame
// not written. Every other outcome changes nothing beyond the result.
enum class OnSilence : uint8_t {
    // The link is closed; while OfflineOnError is armed the slot is taken off-line
    // (TakeSlotOffline) and its editor closed ...
    CloseEditor,
    // ... or kept open, shown off-line (the device list reading a device again).
    KeepEditor,
    // Whatever the arming, the slot is taken off-line and the user told at once (TakeSlotOfflineNow);
    // the editor and the link stay open (the project transfers).
    TellNow,
    // Nothing: the caller does its own off-line handling (link supervision).
    Nothing,
};

// The one body of every transaction: nothing goes out unless RequestGate lets it (its outcome is
// returned); LinkIdle is false for the exchange and true again on every way out; `ask` is
// exchanged and a silent device handled as `silent` says.
template <class Decoded>
Answer<Decoded> Transact(Shared& s, SlotId slot, const Ask<Decoded>& ask, OnSilence silent);

// Sends `r` to `slot` and reads its reply.
// - Suppressed (nothing sent): demo mode, and only then; no editor flag decides a send.
// - Refused (nothing sent): the slot is not connected, or the link is not enabled.
// - PortNotOpened: the serial port would not open; nothing else changes.
// - NoReply: no full reply in time, or the frame could not be written: OnSilence::CloseEditor, or
//   KeepEditor when `closeEditor` is false.
// A request goes out with the command table's reply (ReplyFor); the hello is asked as SendHello
// asks it, and the type it names changes nothing here.
SendResult SendCommand(Shared& s, SlotId slot, const Request& r, bool closeEditor = true);

// The same for a request asked with its own reply and decode.
template <class Decoded>
Answer<Decoded> SendCommand(Shared& s, SlotId slot, const Ask<Decoded>& ask, bool closeEditor = true);

// The same for the project transfers, whose routine reports its own outcome under an editor that
// stays open: a missing reply takes the device off-line with its message at once, whatever the
// editors' off-line arming, and leaves both the editor window and the link open
// (OnSilence::TellNow).
SendResult SendCommandOfflineNow(Shared& s, SlotId slot, const Request& r);

// The link kind the hello carries: 0 USB, 1 TCP/IP.
uint8_t HelloLinkByte(const Shared& s);

// The hello, asked as ask::Hello with the link kind, as SendCommand sends a request. The type its
// answer names is returned, not taken: the caller adopts it (AdoptDeviceType).
Answer<HelloReply> SendHello(Shared& s, SlotId slot, bool closeEditor = true);

// Link supervision's ping, asked as ask::Quiet: a 13-byte command frame and a 13-byte reply within
// 3000 ms; a missing reply has no effect beyond the result (OnSilence::Nothing: the link stays open,
// the slot stays as it is).
SendResult SendCommandQuiet(Shared& s, SlotId slot, const Request& r);

// The identification probe of the family of the slot's DevType (ask::Probe); true when a device of these
// families answered. `type` (when given) gets the type code it answered with. Not suppressed and
// leaves LinkIdle alone.
bool ProbeDevice(Shared& s, SlotId slot, uint8_t* type = nullptr);

// A device stopped answering: Connected := false, DevDataValid := false, DevOffline := true at once; the
// user's side of it (the message "Communication problem", the off-line row, the editor closed when
// `closeEditor`) follows when the running DeviceWork ends, or at once outside any.
void TakeSlotOffline(Shared& s, SlotId slot, bool closeEditor = true);
// The same for an exchange that keeps the slot's editor open (the project transfers): the user is
// told at once, before the caller reports its own outcome, since no window closes under the running
// routine. A decision to close the editor, taken earlier in the same work, still waits for its end.
void TakeSlotOfflineNow(Shared& s, SlotId slot);

// The span of one event's work on devices. A device found silent inside it is told to the user
// once, after the work has returned, so no routine has to re-check whether its window still exists;
// the routine stops on the failed result it got back. Decide() runs the pending decisions and must
// be called on the normal way out; when the work ends by an exception they stay pending for the next.
// Works nest (an event of a modal dialog inside another event's work): only the outermost decides,
// so no window is closed under a dialog or routine that is still running.
class DeviceWork {
public:
    explicit DeviceWork(Shared& s) : s_(s) { ++s_.DeviceWorkDepth; }
    ~DeviceWork() { --s_.DeviceWorkDepth; }
    DeviceWork(const DeviceWork&) = delete;
    DeviceWork& operator=(const DeviceWork&) = delete;

    void Decide();

private:
    Shared& s_;
};

// Runs the decisions held for silent devices: the message, the off-line row and, for the slots
// whose editor is to close, the editor closed. Each slot once.
void DecideOfflineSlots(Shared& s);

namespace detail {
// A transaction's silent device, handled as `silent` says.
void FoundSilent(Shared& s, SlotId slot, OnSilence silent);
}  // namespace detail

template <class Decoded>
Answer<Decoded> Transact(Shared& s, SlotId slot, const Ask<Decoded>& ask, OnSilence silent) {
    if (const ExchangeOutcome gate = RequestGate(s, slot); gate != ExchangeOutcome::None) return {{gate, {}}};

    // LinkIdle is true again on every way out; the meter poll waits for it.
    const FlagGuard<bool> idle(s.LinkIdle, false);
    Answer<Decoded> result = Exchange(s, slot, ask);
    if (result.Outcome == ExchangeOutcome::NoReply) detail::FoundSilent(s, slot, silent);
    return result;
}

template <class Decoded>
Answer<Decoded> SendCommand(Shared& s, SlotId slot, const Ask<Decoded>& ask, bool closeEditor) {
    return Transact(s, slot, ask, closeEditor ? OnSilence::CloseEditor : OnSilence::KeepEditor);
}

} // namespace sonvela
