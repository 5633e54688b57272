#pragma once
// One builder per device command: the only place that knows which parameter byte of a frame carries
// what. A request is built whole, so no mailbox (a shared byte buffer filled before the call) stands
// between a sender and its frame.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "link/commands.h"
#include "link/frames.h"

namespace sonvela {

// What one exchange asks of a device: its code, p1..p8 and, for a block write, the bytes carried.
struct Request {
    uint8_t Code = 0;
    CommandParams P{};
    std::vector<uint8_t> Data;

    friend bool operator==(const Request&, const Request&) = default;
};

// The frame of `r`: a block frame for the block writes (empty when the data exceed MaxBlockLen),
// else a 13-byte command frame.
std::vector<uint8_t> FrameOf(const Request& r);

namespace req {

using Bytes3 = std::array<uint8_t, 3>;
using Bytes4 = std::array<uint8_t, 4>;

// A device address goes out as its two low big-endian bytes.
inline constexpr uint8_t AddrHigh(int32_t addr) { return static_cast<uint8_t>((addr >> 8) & 0xFF); }
inline constexpr uint8_t AddrLow(int32_t addr) { return static_cast<uint8_t>(addr & 0xFF); }

// Link-level requests. The hello carries the link kind (0 USB, 1 TCP/IP) in p8; the probe of a
// family is its code alone (the family's ProbeCmd).
Request Hello(uint8_t linkKind = 0);
Request Probe(uint8_t probeCode);
Request Bye();
Request Ping();
Request ReadMeters();
Request ReadVersions();
Request ReadProgramStates(uint8_t first);                       // p1 first program number
Request ApplyImage();

// A value of one channel or of the whole device as a strip row or a device-wide setting sends it
// (commands/params.h, commands/device_wide.h): the channel in p1 (ChannelValue; the standby's byte
// stands there too) or none (DeviceValue), the value's bytes at the frame's tail, the last in p8. A tail longer than the frame's free bytes (7 after a channel, else 8) throws
// std::length_error.
Request ChannelValue(uint8_t code, uint8_t ch, std::span<const uint8_t> tail);
Request DeviceValue(uint8_t code, std::span<const uint8_t> tail);

// Channel parameters: p1 is the channel.
Request SetXover(uint8_t ch, uint8_t filter, Bytes3 bytes);      // p2 filter, p6..p8
Request SetEqBand(uint8_t ch, uint8_t band, uint8_t bypassed, std::span<const uint8_t, 5> bytes);  // p2, p3, p4..p8
Request SetEqBypass(uint8_t ch, uint8_t bypassed);               // p8
Request SetDynamics(uint8_t ch, uint8_t flags, std::span<const uint8_t, 6> bytes);  // p2 flags, p3..p8
Request SetLimiter(uint8_t ch, uint8_t flags, Bytes3 bytes);     // the same code: p2 flags, p6..p8
Request SetNoiseGate(uint8_t ch, std::span<const uint8_t, 4> bytes);  // p5..p8
Request SetOutputRouting(uint8_t ch, Bytes4 bytes);              // p5..p8
Request SetInputSource(uint8_t group, Bytes4 bytes);             // p5..p8
Request CopyChannel(bool outputs, uint8_t from, uint8_t to);     // p1 outputs, p7 from, p8 to

// Device-wide settings.
Request SetNoiseGenerator(Bytes3 bytes);                         // p6..p8
Request SetDigitalInput(uint8_t value);                          // p8
Request SetTrigger(uint8_t standbyMirror, uint8_t lineOut, uint8_t triggerBits);  // p6..p8
Request SetSleepGroup(uint8_t group, Bytes3 bytes);              // p1, p6..p8
Request SetIpAddress(Bytes4 octets);                             // p1..p4

// Programs.
Request RecallProgram(uint8_t program);                          // p1
Request StoreProgram(uint8_t program);                           // p1

// Memory: the address in p1 (high) and p2 (low).
Request WriteMemByte(int32_t addr, uint8_t value);               // p5
Request WriteImage4(int32_t addr, Bytes4 bytes);                 // p5..p8
Request ReadImageBlock(int32_t addr, uint8_t length);            // p3 length
Request ReadMemBlock(int32_t addr, uint8_t length);              // p3 length
Request WriteImageBlock(int32_t addr, std::span<const uint8_t> data);  // p3 length, the data after it
Request WriteMemBlock(int32_t addr, std::span<const uint8_t> data);

}  // namespace req
}  // namespace sonvela
