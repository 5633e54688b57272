#pragma once
// Command codes of the device protocol and the length / time-out of each reply.

#include <cstdint>

namespace sonvela {

inline constexpr uint8_t CmdHello = 0;
inline constexpr uint8_t CmdSetGain = 1;
inline constexpr uint8_t CmdSetDelay = 2;
inline constexpr uint8_t CmdSetPolarity = 3;
inline constexpr uint8_t CmdSetXover = 4;
inline constexpr uint8_t CmdSetEqBand = 5;
inline constexpr uint8_t CmdSetEqBypass = 6;
inline constexpr uint8_t CmdSetDynamics = 7;
inline constexpr uint8_t CmdSetOutputRouting = 8;
inline constexpr uint8_t CmdSetMute = 9;
inline constexpr uint8_t CmdBye = 15;
inline constexpr uint8_t CmdWriteMemByte = 17;
inline constexpr uint8_t CmdSetSpeakerDrive = 25;
inline constexpr uint8_t CmdSetNoiseGate = 26;
inline constexpr uint8_t CmdRecallProgram = 27;
inline constexpr uint8_t CmdSetInputSource = 28;
inline constexpr uint8_t CmdSetNoiseGenerator = 29;
inline constexpr uint8_t CmdReadProgramStates = 31;
inline constexpr uint8_t CmdReadVersions = 34;
inline constexpr uint8_t CmdSetDigitalInput = 36;
inline constexpr uint8_t CmdWriteImage4 = 40;
inline constexpr uint8_t CmdStoreProgram = 42;
inline constexpr uint8_t CmdSetStandby = 44;
inline constexpr uint8_t CmdSetTrigger = 46;
inline constexpr uint8_t CmdApplyImage = 49;
inline constexpr uint8_t CmdSetSleepMode = 50;
inline constexpr uint8_t CmdSetSleepGroup = 52;
inline constexpr uint8_t CmdSetLedMode = 53;
inline constexpr uint8_t CmdSetChannelLinks = 54;
inline constexpr uint8_t CmdCopyChannel = 55;
inline constexpr uint8_t CmdReadMeters = 57;
inline constexpr uint8_t CmdPing = 58;
inline constexpr uint8_t CmdWriteImageBlock = 92;
inline constexpr uint8_t CmdReadImageBlock = 93;
inline constexpr uint8_t CmdWriteMemBlock = 94;
inline constexpr uint8_t CmdReadMemBlock = 95;
// The identification probe has one code per device family (see ProbeCmd).
inline constexpr uint8_t CmdProbe860 = 0x77;  // types 0 and 3
inline constexpr uint8_t CmdProbe240 = 0x7F;  // types 1 and 2
inline constexpr uint8_t CmdSetIpAddress = 120;
// Written without waiting for any reply.
inline constexpr uint8_t CmdNoReply = 143;

// Reply lengths of the meter poll by device family.
inline constexpr int16_t MeterReplyStdLen = 33;
inline constexpr int16_t MeterReply860RLen = 42;

// Largest data block a block frame can carry.
inline constexpr int16_t MaxBlockLen = 65;

// Longest reply any request may ask for.
inline constexpr int16_t kMaxReplyLen = 513;
static_assert(kMaxReplyLen >= MeterReply860RLen && kMaxReplyLen >= MaxBlockLen + 5);

inline constexpr bool IsBlockWrite(uint8_t code) { return code == CmdWriteImageBlock || code == CmdWriteMemBlock; }

// How the reply to one request is read.
struct ReplyRule {
    int16_t Length = 13;      // exact number of bytes to read
    int32_t TimeoutMs = 5000; // time allowed for all of them
    bool Expected = true;     // false: nothing is read (code 143)

    friend bool operator==(const ReplyRule&, const ReplyRule&) = default;
};

// The command table: reply length and time-out of a request with code `code` sent by SendCommand;
// p3 is the block length of the block reads and devType the slot's device type (which picks the
// meter reply length). The Ask builders (link/asks.h) take their rules from here.
ReplyRule ReplyFor(uint8_t code, uint8_t p3, int16_t devType);

} // namespace sonvela
