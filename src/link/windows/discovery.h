#pragma once
// What the two discovery windows share: the program around them and the slot table they fill.

#include <functional>

#include "shell/state.h"

namespace sonvela {

// How a connection attempt ended.
enum class ConnectOutcome {
    Cancelled,   // Exit in the set-up dialog: no discovery ran
    DeviceList,  // the slots are filled (devices found or demo devices) and the device list is shown
    NoDevice,    // discovery closed without a device list: demo declined, Exit, no TCP stack
};

struct DiscoveryHooks {
    std::function<void()> ShowDeviceList;           // the device list, modeless
    std::function<void(Shared&)> SetupDemoDevices;  // fills the demo slots (DemoMode is already -1)
    std::function<void(ConnectOutcome)> Finished;   // once per discovery, after its window closed
};

// Every slot not found, not connected, without editor and link id. USB slots also lose ViaTcp.
void ClearSlots(Shared& s, bool usb);

// The one-device name read at device address 0 (CmdReadMemBlock of 16 bytes).
inline constexpr uint8_t kNameReadLength = 16;

}  // namespace sonvela
