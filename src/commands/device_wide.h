#pragma once
// Settings of the device as a whole: line output and trigger, front-panel LED mode, sleep mode,
// standby and the channel links. One body serves both families: the 860R differs in its tables
// (link byte of seven channels, no input-pair bit) and in the standby mirroring it sends with the
// trigger.

#include <cstddef>
#include <cstdint>

#include "link/transaction.h"
#include "shell/device_types.h"

namespace sonvela {

// The trigger settings in the image's Data (the device's memory): the trigger bits at address 21
// (bit 0 input line polarity, bit 1 output line polarity, bit 2 input trigger enabled) and the
// standby mirroring (1 on) at 47.
inline constexpr size_t kTriggerBitsAddr = 21;
inline constexpr size_t kStbyMirrorAddr = 47;
inline constexpr uint8_t kInputTriggerBit = 4;

// LED mode: the option index 0..2 ("L/R only Inputs", "L/R only Outputs", "L/R  In and Out").
inline constexpr int16_t kLastLedMode = 2;
// An index kept within the options (a larger one counts as the last).
int16_t LedModeOf(int32_t index);
// A switch kept in DevData (sleep mode): 1 on for any positive value, else 0.
int16_t SwitchOf(int32_t value);

// The link byte of a family for the input pair link (bit 0 on the standard models; the 860R keeps
// it only in InputsLinked) and the link group members: bit k of `members`, for the family's link
// channels alone.
uint8_t ChannelLinkByte(const FamilyLayout& L, int16_t inputsLinked, uint8_t members);

// LedMode of `slot` takes mode (kept within 0..2), then CmdSetLedMode.
SendResult SetLedMode(Shared& s, int16_t slot, int16_t mode);

// SleepOn of `slot` takes `on` (1 or 0), then CmdSetSleepMode.
SendResult SetSleepMode(Shared& s, int16_t slot, int16_t on);

// DevData.Standby of `slot` takes `standby` (1 on), then CmdSetStandby.
SendResult SetStandby(Shared& s, int16_t slot, int16_t standby);

// InputsLinked, ChanLink (the family's link channels) and the link byte of `slot`, then
// CmdSetChannelLinks.
SendResult SetChannelLinks(Shared& s, int16_t slot, int16_t inputsLinked, uint8_t members);
// InputsLinked and ChanLink of `slot` from its image's link byte, which then holds only the bits
// the family has.
void DecodeChannelLinks(Shared& s, int16_t slot);

// The line-output byte of `slot` takes lineOut (1 or 0); the 860R's standby mirroring byte takes
// StbyMirroring. Device type 0 and the 860R then send CmdSetTrigger and CmdWriteMemByte of the
// trigger bits to device address 21 (a failed first send ends it); the other types send nothing.
SendResult SetTriggerSettings(Shared& s, int16_t slot, uint8_t lineOut);
// 860R only: TrigEnable of `slot` takes `enabled`, bit 2 of the trigger bits follows it (1 on) and
// the trigger settings are sent. Nothing for the other types.
SendResult SetInputTrigger(Shared& s, int16_t slot, bool enabled);
// Their shows and the editor's operations are in editor/device_wide_view.h.

}  // namespace sonvela
