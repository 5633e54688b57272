#pragma once
// Demo devices: when discovery finds nothing and the user agrees, the slots are filled with devices
// that start from the factory preset. The transaction suppresses every request while DemoMode is true,
// so neither routine here, nor anything the demo devices are used for, reaches a device.

#include <cstdint>

#include "shell/state.h"

namespace sonvela {

// Fills the demo slots from LinkMode, ScanSeveral and DemoDevType (the caller sets DemoMode first):
//   TCP/IP (1), several devices: slots 0..4, 860R, IpAddress 192.168.0.1 .. 192.168.0.5, LinkId = slot;
//   TCP/IP (1), one device:      slot 0, 860R, IpAddress 192.168.0.100, LinkId 0;
//   USB (0):                     slot 0 of type DemoDevType, ViaTcp 0, LinkId 0.
// Any other LinkMode, or a DemoDevType outside 0..3, sets up nothing. Each demo slot gets
// Connected false, InUse true, EditorOpen false, the factory preset and DevName = its ModelName (blanks
// kept: the device list trims it); LastDevSlot ends as the highest demo slot.
// False only when setting up failed; the caller tells the user and ends the program.
bool SetupDemoDevices(Shared& s);

// Writes the factory parameter image of the slot's family (by its DevType, which the caller sets
// first) and the default device settings: standby on, sleep off, delays in metres, trigger bits
// and standby mirroring off, no password or lock, white noise at code 0, LED mode 2, IP
// 192.168.0.100, every stored program empty, the slot's sleep settings zero, current program
// "Factory Preset"; an 860R also gets the factory input mixer (device memory 608..623).
// Leaves the device name bytes 0..15, bytes 22..29, 34 (the 860R's noise switch) and 38, UiState, the version texts and
// DevDataValid alone.
void LoadFactoryPreset(Shared& s, SlotId slot);

}  // namespace sonvela
