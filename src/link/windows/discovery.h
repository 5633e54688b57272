#pragma once
// What the two discovery windows share: the program around them and the slot table they fill.

#include <functional>

#include "link/device_text.h"  // NameFromReply, for the name reads of both windows
#include "shell/state.h"
#include "ui/form.h"

namespace sonvela {

// How a connection attempt ended.
enum class ConnectOutcome {
    Cancelled,   // Exit in the set-up dialog: no discovery ran
    DeviceList,  // the slots are filled (devices found or demo devices) and the device list is shown
    NoDevice,    // discovery closed without a device list: demo declined, Exit, no TCP stack
};

struct DiscoveryHooks {
    std::function<void()> ShowDeviceList;           // the device list, modeless
    // Fills the demo slots (DemoMode is already -1); false: it failed and told the user, the program
    // ends.
    std::function<bool(Shared&)> SetupDemoDevices;
    std::function<void(ConnectOutcome)> Finished;   // once per discovery, after its window closed
};

// Closes a discovery window, then shows the device list when the outcome has one, then reports.
void EndDiscovery(ui::Form& window, const DiscoveryHooks& hooks, ConnectOutcome outcome);

// Every slot not found, not connected, without editor and link id. USB slots also lose ViaTcp.
void ClearSlots(Shared& s, bool usb);

// The one-device name read at device address 0 (CmdReadMemBlock of 16 bytes).
inline constexpr uint8_t kNameReadLength = 16;

}  // namespace sonvela
