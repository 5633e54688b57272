#pragma once
// The editor's side of the device-wide settings, for both families: LED mode, sleep mode, standby,
// the channel links and the trigger settings. The shows put the slot's model on the editor and send
// nothing; the operations read the controls, set through commands/device_wide.h and show.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

struct Shared;

// OptionMeterMode: the LED mode's option (kLedModeParam) chosen and orange, the others grey.
void ShowLedMode(Shared& s, SlotId slot);
// LED mode option `index` chosen (a larger index counts as 2): set and shown.
SendResult SendLedMode(Shared& s, SlotId slot, int16_t index);

// CheckSleepMode ticked and coloured from the sleep mode (kSleepModeParam).
void ShowSleepMode(Shared& s, SlotId slot);
// Sleep mode from CheckSleepMode: set and shown.
SendResult SendSleepMode(Shared& s, SlotId slot);

// The standby picture and the frames it covers, from the standby byte (kStandbyParam).
void ShowStandby(Shared& s, SlotId slot);
// Standby `standby` (1 on) set and shown; nothing without an editor.
SendResult SendStandby(Shared& s, SlotId slot, int16_t standby);

// The link boxes ticked and their labels coloured from the link byte (kChannelLinksParam).
void ShowChannelLinks(Shared& s, SlotId slot);
// Link check boxes into the links: set and shown.
SendResult SendChannelLinks(Shared& s, SlotId slot);

// The line output, ticked and coloured; the 860R's mirroring boxes from the standby mirroring
// (kStbyMirrorParam), coloured, and the line output enabled only without mirroring.
void ShowTriggerSettings(Shared& s, SlotId slot);
// Line output from CheckLineOut: set and shown.
SendResult SendTriggerSettings(Shared& s, SlotId slot);
// 860R only: standby mirroring `on` (1 on) with the line output from CheckLineOut: set and shown;
// nothing without an editor.
SendResult SendStandbyMirroring(Shared& s, SlotId slot, int16_t on);
// 860R only: the input trigger `enabled` set and shown; nothing without an editor.
SendResult SendInputTrigger(Shared& s, SlotId slot, bool enabled);

}  // namespace sonvela
