#pragma once
// A request as it is asked of a device: its frame, the length and time-out of its reply and the
// decode of that reply. The builders below are the one place where a reply's length, time-out and
// meaning are chosen; the exchange (link/exchange.h) only carries them out.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "link/commands.h"
#include "link/replies.h"
#include "link/requests.h"

namespace sonvela {

template <class Decoded>
struct Ask {
    Request Req;
    ReplyRule Reply;
    std::function<Decoded(std::span<const uint8_t>)> Decode;
    uint8_t Id = 0;  // frame byte 2: a device id only in a probe over USB
};

// The frame of `ask`: the request's, with the probe's device id where it has one.
template <class Decoded>
std::vector<uint8_t> FrameOf(const Ask<Decoded>& ask) {
    if (IsBlockWrite(ask.Req.Code)) return FrameOf(ask.Req);
    const CommandBytes frame = CommandFrame(ask.Req.Code, ask.Req.P, ask.Id);
    return {frame.begin(), frame.end()};
}

namespace ask {

// A request on the transaction's road with nothing read from its reply: the command table's
// length and time-out (ReplyFor; `devType` picks the meter reply's length).
Ask<Ack> Plain(const Request& r, int16_t devType);
// The hello, carrying the link kind (0 USB, 1 TCP/IP) in p8: 13 bytes within 5000 ms.
Ask<HelloReply> Hello(uint8_t linkKind);
// The meters of a device of type `devType`: its family's meter reply within 3000 ms.
Ask<MeterReply> Meters(int16_t devType);
// The device name (16 bytes of device memory 0).
Ask<std::string> Name();
// A program recall: whether the program was empty.
Ask<RecallReply> Recall(uint8_t program);
// Link supervision's request: a 13-byte reply within 3000 ms, p8 as given.
Ask<Ack> Quiet(const Request& r);
// The identification probe of a device of type `devType`: 13 bytes within 400 ms. `id` goes into
// frame byte 2 (0 over TCP/IP, where the connection picks the device).
Ask<ProbeReply> Probe(int16_t devType, uint8_t id);

// The same request on TCP/IP discovery's own connections: the hello and the probes within 400 ms,
// anything else (the name read) p3 + 5 bytes within 10000 ms; frame byte 2 is 0.
ReplyRule ScanReply(const Request& r);
template <class Decoded>
Ask<Decoded> OnScanLine(Ask<Decoded> a) {
    a.Reply = ScanReply(a.Req);
    a.Id = 0;
    return a;
}

}  // namespace ask
}  // namespace sonvela
