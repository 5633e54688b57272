/*
 * Builds each device command as a Request value and turns a finished Request into the bytes of its
 * frame. The builders start from zeroed parameters through Of, Channel or Addressed, then fill in
 * their own bytes, so a parameter they leave alone goes out as 0. Tail aligns a value to the
 * right, its last byte in p8. FrameOf chooses the frame kind from the code alone, and for a block
 * write takes address and length from p1..p3.
 */
#include "link/requests.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace sonvela {

std::vector<uint8_t> FrameOf(const Request& r) {
    if (IsBlockWrite(r.Code)) return BlockFrame(r.Code, r.P[0], r.P[1], r.P[2], r.Data);
    const CommandBytes frame = CommandFrame(r.Code, r.P);
    return {frame.begin(), frame.end()};
}

namespace req {
namespace {

Request Of(uint8_t code) { return Request{code, {}, {}}; }

Request Channel(uint8_t code, uint8_t ch) {
    Request r = Of(code);
    r.P[0] = ch;
    return r;
}

// `bytes` into p(first+1) .. p8.
Request& Tail(Request& r, std::span<const uint8_t> bytes) {
    // Counts back from the end: three bytes fill P[5]..P[7]. More than eight would start before
    // the array, so the builders that take a span of open length check it first.
    std::copy(bytes.begin(), bytes.end(), r.P.end() - static_cast<std::ptrdiff_t>(bytes.size()));
    return r;
}

// The span over the local parameter need only last until DeviceValue has copied the byte.
Request Last(uint8_t code, uint8_t value) { return DeviceValue(code, std::span(&value, 1)); }

Request Addressed(uint8_t code, int32_t addr) {
    Request r = Of(code);
    // Address 0x1234 gives p1 = 0x12 and p2 = 0x34; higher bits are dropped.
    r.P[0] = AddrHigh(addr);
    r.P[1] = AddrLow(addr);
    return r;
}

Request Block(uint8_t code, int32_t addr, std::span<const uint8_t> data) {
    Request r = Addressed(code, addr);
    // A length beyond one byte cannot be framed; the frame builder refuses anything over MaxBlockLen.
    r.P[2] = static_cast<uint8_t>(std::min<size_t>(data.size(), std::numeric_limits<uint8_t>::max()));
    // The request owns a copy, so the caller's buffer need not outlive this call.
    r.Data.assign(data.begin(), data.end());
    return r;
}

}  // namespace

Request Hello(uint8_t linkKind) { return Last(CmdHello, linkKind); }
Request Probe(uint8_t probeCode) { return Of(probeCode); }
Request Bye() { return Of(CmdBye); }
Request Ping() { return Of(CmdPing); }
Request ReadMeters() { return Of(CmdReadMeters); }
Request ReadVersions() { return Of(CmdReadVersions); }
Request ReadProgramStates(uint8_t first) { return Channel(CmdReadProgramStates, first); }
Request ApplyImage() { return Of(CmdApplyImage); }

Request ChannelValue(uint8_t code, uint8_t ch, std::span<const uint8_t> tail) {
    // Seven bytes fill P[1]..P[7]; an eighth would overwrite the channel in p1.
    if (tail.size() >= std::tuple_size_v<CommandParams>) throw std::length_error("a channel value's bytes overrun p1");
    Request r = Channel(code, ch);
    return Tail(r, tail);
}

Request DeviceValue(uint8_t code, std::span<const uint8_t> tail) {
    // All eight parameters are free here, as no channel takes p1.
    if (tail.size() > std::tuple_size_v<CommandParams>) throw std::length_error("a device value's bytes overrun the frame");
    Request r = Of(code);
    return Tail(r, tail);
}

Request SetXover(uint8_t ch, uint8_t filter, Bytes3 bytes) {
    Request r = Channel(CmdSetXover, ch);
    r.P[1] = filter;
    return Tail(r, bytes);
}

Request SetEqBand(uint8_t ch, uint8_t band, uint8_t bypassed, std::span<const uint8_t, 5> bytes) {
    Request r = Channel(CmdSetEqBand, ch);
    r.P[1] = band;
    r.P[2] = bypassed;
    return Tail(r, bytes);
}

Request SetEqBypass(uint8_t ch, uint8_t bypassed) {
    Request r = Channel(CmdSetEqBypass, ch);
    r.P[7] = bypassed;
    return r;
}

Request SetDynamics(uint8_t ch, uint8_t flags, std::span<const uint8_t, 6> bytes) {
    Request r = Channel(CmdSetDynamics, ch);
    r.P[1] = flags;
    return Tail(r, bytes);
}

Request SetLimiter(uint8_t ch, uint8_t flags, Bytes3 bytes) {
    // Same code as SetDynamics, but with three value bytes p3..p5 stay 0.
    Request r = Channel(CmdSetDynamics, ch);
    r.P[1] = flags;
    return Tail(r, bytes);
}

Request SetNoiseGate(uint8_t ch, std::span<const uint8_t, 4> bytes) {
    Request r = Channel(CmdSetNoiseGate, ch);
    return Tail(r, bytes);
}

Request SetOutputRouting(uint8_t ch, Bytes4 bytes) {
    Request r = Channel(CmdSetOutputRouting, ch);
    return Tail(r, bytes);
}

Request SetInputSource(uint8_t group, Bytes4 bytes) {
    Request r = Channel(CmdSetInputSource, group);
    return Tail(r, bytes);
}

Request CopyChannel(bool outputs, uint8_t from, uint8_t to) {
    // p1 holds the side, not a channel; the two channel numbers go in p7 and p8.
    Request r = Channel(CmdCopyChannel, outputs ? 1 : 0);
    r.P[6] = from;
    r.P[7] = to;
    return r;
}

Request SetNoiseGenerator(Bytes3 bytes) {
    Request r = Of(CmdSetNoiseGenerator);
    return Tail(r, bytes);
}

Request SetDigitalInput(uint8_t value) { return Last(CmdSetDigitalInput, value); }

Request SetTrigger(uint8_t standbyMirror, uint8_t lineOut, uint8_t triggerBits) {
    Request r = Of(CmdSetTrigger);
    const Bytes3 bytes{standbyMirror, lineOut, triggerBits};
    return Tail(r, bytes);
}

Request SetSleepGroup(uint8_t group, Bytes3 bytes) {
    Request r = Channel(CmdSetSleepGroup, group);
    return Tail(r, bytes);
}

Request SetIpAddress(Bytes4 octets) {
    Request r = Of(CmdSetIpAddress);
    // Copied to the front, unlike the values placed by Tail: the first octet is p1 and p5..p8 stay
    // 0.
    std::copy(octets.begin(), octets.end(), r.P.begin());
    return r;
}

Request RecallProgram(uint8_t program) { return Channel(CmdRecallProgram, program); }
Request StoreProgram(uint8_t program) { return Channel(CmdStoreProgram, program); }

Request WriteMemByte(int32_t addr, uint8_t value) {
    Request r = Addressed(CmdWriteMemByte, addr);
    r.P[4] = value;
    return r;
}

Request WriteImage4(int32_t addr, Bytes4 bytes) {
    Request r = Addressed(CmdWriteImage4, addr);
    // Four bytes begin at P[4], clear of the address in P[0] and P[1].
    return Tail(r, bytes);
}

Request ReadImageBlock(int32_t addr, uint8_t length) {
    Request r = Addressed(CmdReadImageBlock, addr);
    r.P[2] = length;
    return r;
}

Request ReadMemBlock(int32_t addr, uint8_t length) {
    Request r = Addressed(CmdReadMemBlock, addr);
    r.P[2] = length;
    return r;
}

// Data over the block limit raise no error here; they show up as an empty frame from FrameOf.
Request WriteImageBlock(int32_t addr, std::span<const uint8_t> data) { return Block(CmdWriteImageBlock, addr, data); }
Request WriteMemBlock(int32_t addr, std::span<const uint8_t> data) { return Block(CmdWriteMemBlock, addr, data); }

}  // namespace req
}  // namespace sonvela
