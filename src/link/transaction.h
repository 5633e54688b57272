#pragma once
// The request/reply transaction: the one road by which every byte reaches a device.
//
// Each call builds one request frame, writes it to the serial or TCP link, waits on the calling
// thread for a reply of the length fixed by the command (ReplyFor) and copies it into RxBuf.
// A suppressed or failed exchange leaves RxBuf as it was; LastOutcome[slot] tells which it was.

#include <cstdint>

#include "shell/state.h"

namespace sonvela {

// Result True means failed: the serial port could not be opened, or no reply came while
// OfflineOnError is armed (the slot is then marked off-line, with a message, and its editor is
// closed). A suppressed request (demo mode, link disabled, editor busy, slot not connected) and an
// unarmed missing reply return False. After a missing reply the link is closed either way.
// A slot outside 0..32 is a failure and touches nothing. A CmdNoReply request is only written: False,
// with LastOutcome SentNoReply; one that cannot be written fails as a missing reply does.
bool SendCommand(Shared& s, int16_t slot, uint8_t code, uint8_t p1 = 0, uint8_t p2 = 0,
                 uint8_t p3 = 0, uint8_t p4 = 0, uint8_t p5 = 0, uint8_t p6 = 0, uint8_t p7 = 0,
                 uint8_t p8 = 0);

// The silent variant used by link supervision: always a 13-byte frame and a 13-byte reply within
// 3000 ms; a missing reply returns True with no other effect (the link stays open).
bool SendCommandQuiet(Shared& s, int16_t slot, uint8_t code, uint8_t p1 = 0, uint8_t p2 = 0,
                      uint8_t p3 = 0, uint8_t p4 = 0, uint8_t p5 = 0, uint8_t p6 = 0,
                      uint8_t p7 = 0, uint8_t p8 = 0);

// The identification probe of the family DevType[id]; True when a device answered with byte 11 =
// 0x1F (byte 8 of RxBuf then holds its type). Not suppressed and leaves LinkIdle alone.
bool ProbeDevice(Shared& s, int16_t id);

} // namespace sonvela
