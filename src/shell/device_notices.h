#pragma once
// What the user is told about a device: the device list's row texts and, for a device the link
// gave up, the message and what becomes of its editor. The link says why it gave a device up; the
// words and the windows' part are chosen here, once for every way a device is lost.

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/slot.h"

namespace sonvela {

struct Shared;

// What the user is told when a device stops answering.
inline constexpr const char* kOfflineTitle = "Communication problem";
// A device lost while it was being read or reconnected (under kOfflineTitle).
inline constexpr const char* kDisconnectedText = "Device disconnected";
inline constexpr const char* kOfflineText =
    "The system will be close the communication with the device. \r\n"
    "To reconnect with device, please select device from the Device List window.";

// The device list's row of `slot`: "USB - " + name + " - On-line" while LinkMode is 0, else
// "IP:" + the slot's IpAddress + " - " + name + " - On-line"; " - Off-line" when not `online`.
std::string DeviceRowText(const Shared& s, SlotId slot, std::string_view name, bool online);

// The row of a slot whose device stopped answering: the off-line text with the model name of its
// type (the name keeps its blank on each side).
std::string OfflineRowText(const Shared& s, SlotId slot);

// Why the link gave a device up.
enum class LostReason : uint8_t {
    // A request went unanswered in work that cannot go on without the device (an edit, a
    // command): the editor it came from closes.
    NoReply,
    // A request went unanswered where the slot's editor stays open (the device list reading the
    // device again, a project transfer, link supervision): it is shown off-line and takes no edits
    // until the device list reconnects the device.
    NoReplyEditorStays,
    // The device was lost while it was being read or reconnected: no editor shows it yet.
    Disconnected,
};

// The user's side of a device the link gave up: "Device disconnected" for Disconnected, else the
// off-line message (both exclamation, OK, under kOfflineTitle); the slot's off-line row; and for
// a slot still off-line with its editor open, that editor closed (NoReply, without its closing
// question) or shown off-line (NoReplyEditorStays). Through s.Windows; nothing without.
void TellDeviceLost(Shared& s, SlotId slot, LostReason why);

}  // namespace sonvela
