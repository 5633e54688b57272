#pragma once
// Reading a device's stored state into its slot before its editor opens: the working memory into
// the parameter image, then the device memory, the device record, the name and the versions.
//
// The device list calls ReadDeviceData when it opens the editor of a slot whose data are not valid
// (DevDataValid false), after it has (re)connected and identified the device. No window code here: the
// caller passes what it shows as progress, and the windows are reached only through Shared::Windows
// (message box, device list row).
//
// Every reader stops at the first request that gets no reply, and a reader that stops changes
// nothing of the slot: what it reads goes into a copy of the slot's records, put into the slot only
// once every request was answered, so a device lost halfway leaves the image, the device data, the
// name and the versions as they were before the read.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/asks.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "shell/state.h"

namespace sonvela {

// Called once after each step of a read; the device list adds 1 to its progress bar (maximum 90).
// A full read takes 87 steps for type 0, 78 for type 1, 33 for type 2 and 83 for the 860R.
using ReadProgress = std::function<void()>;

// How a reader's request ended. Missing: no reply (none came, nothing was sent, or the serial port
// would not open). MissingReported: no reply came while OfflineOnError was armed, so the
// transaction has already taken the device off-line (its message and off-line row follow once).
enum class ReadReply { Answered, Missing, MissingReported };

// One request of a reader and the reply it got.
struct ReadAnswer {
    ReadReply How = ReadReply::Missing;
    std::vector<uint8_t> Reply;  // the whole reply when answered, else empty

    bool Answered() const { return How == ReadReply::Answered; }
    // The `n` data bytes of the reply (bytes 4 .. 3 + n), 0 where the reply is shorter.
    std::vector<uint8_t> Data(std::size_t n) const;
};

// Reads the slot's whole state: the working memory as ReadDeviceImage reads it, then, only when it
// was complete, the versions, device memory 0..47 (and the input mixer 608..623 of an 860R), the
// settings in DevData, the IP address (types 0 and 3; types 1 and 2 get 193.168.0.100), the program
// states, the names of the stored programs, the current program name and the slot's SleepCfg.
// True when every request was answered; the caller then opens the editor, whose load makes the
// data valid. False when the device stopped answering: DevDataValid is false, and unless the
// transaction reported it, the message "Device disconnected" (exclamation, title "Communication
// problem") has been shown, Connected is false, DevOffline true and the slot's row reads off-line;
// the records are as before the read. In demo mode nothing is sent: the versions
// become the demo versions and the result is true.
// `closeEditor` (here and below) is SendCommand's: false keeps an editor of the slot that is open
// while its device is read again open, shown off-line, when the device is lost once more.
bool ReadDeviceData(Shared& s, SlotId slot, const ReadProgress& progress = {}, bool closeEditor = true);

// The working memory, 32 bytes a request: 0..351 (11 requests) for types 0-2, 0..511 (16) for the
// 860R (the family's dspUsed), into the Dsp of the family's image; one step per block. Reports nothing.
ReadReply ReadDeviceImage(Shared& s, SlotId slot, const ReadProgress& progress = {}, bool closeEditor = true);

// One request of a reader through SendCommand, with its reply.
ReadAnswer ReadRequest(Shared& s, SlotId slot, const Request& r, bool closeEditor = true);

// The name read asked of a device on the road its caller uses (a discovery window's own line, or the
// slot's), and how it ended.
using AskName = std::function<Answer<std::string>(const Ask<std::string>& name)>;

// The device's name, the 16 bytes at device memory 0 (ask::Name), into DevName(slot) as the device
// holds it, blanks kept; empty when no reply came. True when the device answered.
bool ReadDeviceName(Shared& s, SlotId slot, const AskName& ask);

// After a reader stopped with `how`: for Missing, Connected := false, the user told the device was
// lost as TellDeviceLost has it for LostReason::Disconnected, and DevOffline := true. Answered and MissingReported: nothing (the transaction has done it).
void ReportLostDevice(Shared& s, SlotId slot, ReadReply how);

}  // namespace sonvela
