#pragma once
// What the two discovery windows share: the program around them and the slot table they fill.

#include <cstdint>
#include <functional>

#include <string>

#include "link/asks.h"
#include "link/device_data.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "link/requests.h"
#include "shell/slot.h"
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
    // Fills the demo slots (DemoMode is already set); false: it failed and told the user, the program
    // ends.
    std::function<bool(Shared&)> SetupDemoDevices;
    std::function<void(ConnectOutcome)> Finished;   // once per discovery, after its window closed
};

// Closes a discovery window, then shows the device list when the outcome has one, then reports.
void EndDiscovery(ui::Form& window, const DiscoveryHooks& hooks, ConnectOutcome outcome);

// Every slot not found, not connected, without editor and link id. USB slots also lose ViaTcp.
void ClearSlots(Shared& s, bool usb);

// Slot `slot` now holds the device just found, reached by link id `linkId` over TCP/IP (`viaTcp`) or
// USB: in use, connected, no editor open, and the last filled slot.
void TakeFoundSlot(Shared& s, SlotId slot, int16_t linkId, bool viaTcp);

}  // namespace sonvela
