/*
 * Pairs each kind of device request with the rule for reading its reply and the function that
 * decodes it. Ordinary requests take their rule from the command table, while link supervision and
 * probes use fixed waits. On discovery's own connections ScanReply replaces the rule, and the
 * request and its decoder stay the same.
 */
#include "link/asks.h"

#include "shell/device_types.h"

namespace sonvela::ask {
namespace {

constexpr int32_t kQuietTimeoutMs = 3000;
constexpr int32_t kProbeTimeoutMs = 400;
constexpr int32_t kScanBlockTimeoutMs = 10000;
constexpr uint8_t kNameBytes = 16;

constexpr ReplyRule kQuietReply{CommandFrameLen, kQuietTimeoutMs, true};
constexpr ReplyRule kProbeReply{CommandFrameLen, kProbeTimeoutMs, true};

// The table's rule for a request whose reply does not depend on the device type.
ReplyRule TableRule(const Request& r) { return ReplyFor(r.Code, r.P[2], 0); }

}  // namespace

Ask<Ack> Plain(const Request& r, int16_t devType) {
    return {r, ReplyFor(r.Code, r.P[2], devType), [](std::span<const uint8_t>) { return Ack{}; }};
}

Ask<HelloReply> Hello(uint8_t linkKind) {
    const Request r = req::Hello(linkKind);
    return {r, TableRule(r), DecodeHello};
}

Ask<MeterReply> Meters(int16_t devType) {
    const Request r = req::ReadMeters();
    const MeterReplyLayout layout = TypeRow(devType).Meter;
    // The layout is captured by value, so the reply is decoded by the same device type that fixed
    // its length, even if the slot's type changes before it arrives.
    return {r, ReplyFor(r.Code, 0, devType), [layout](std::span<const uint8_t> reply) { return DecodeMeters(reply, layout); }};
}

Ask<std::string> Name() {
    const Request r = req::ReadMemBlock(0, kNameBytes);
    return {r, TableRule(r), DecodeName};
}

Ask<RecallReply> Recall(uint8_t program) {
    const Request r = req::RecallProgram(program);
    return {r, TableRule(r), DecodeRecall};
}

Ask<Ack> Quiet(const Request& r) { return {r, kQuietReply, [](std::span<const uint8_t>) { return Ack{}; }}; }

Ask<ProbeReply> Probe(int16_t devType, uint8_t id) {
    return {req::Probe(TypeRow(devType).ProbeCmd), kProbeReply, DecodeProbe, id};
}

ReplyRule ScanReply(const Request& r) {
    if (r.Code == CmdHello || IsProbeCode(r.Code)) return kProbeReply;
    // P[2] is the block length here: the 16-byte name read gives 16 + 5 = 21 bytes.
    return {static_cast<int16_t>(r.P[2] + 5), kScanBlockTimeoutMs, true};
}

}  // namespace sonvela::ask
