#pragma once
// Settings of the device as a whole: line output and trigger, front-panel LED mode, sleep mode,
// standby and the channel links. One body serves both families: the 860R differs in its tables
// (link byte of seven channels, no input-pair bit) and in the standby mirroring it sends with the
// trigger.

#include <cstddef>
#include <cstdint>

#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {

class Family;

// The trigger settings in the image's Data (the device's memory): the trigger bits
// (FamilyLayout::triggerBitsData; bit 0 input line polarity, bit 1 output line polarity, bit 2
// input trigger enabled) and the standby mirroring (stbyMirrorData, 1 on). The trigger dialog
// names the two addresses here.
inline constexpr size_t kTriggerBitsAddr = TriggerBitsData;
inline constexpr size_t kStbyMirrorAddr = StbyMirrorData;
inline constexpr uint8_t kInputTriggerBit = InputTriggerBit;

// LED mode: the option index 0..2 ("L/R only Inputs", "L/R only Outputs", "L/R  In and Out").
inline constexpr int16_t kLastLedMode = 2;
// An index kept within the options (a larger one counts as the last).
int16_t LedModeOf(int32_t index);
// A switch (sleep mode): 1 on for any positive value, else 0.
int16_t SwitchOf(int32_t value);

// A setting of the device as a whole kept in one device-data byte, its one home: where the family
// keeps it, how a value is held to its options (a byte is read through it too, so a byte from the
// device outside them shows as the option it counts as) and the request that carries it.
struct DeviceParam {
    const char* name;
    int16_t FamilyLayout::*data;
    int16_t (*held)(int32_t v);
    Request (*request)(uint8_t v);
};
// LED mode (0..2), sleep mode (1 on), standby (1 on, any other byte off).
extern const DeviceParam kLedModeParam, kSleepModeParam, kStandbyParam;

// Row p's value on the family's slot, held.
int16_t DeviceValue(const Family& fam, const DeviceParam& p);
// Row p's byte takes v, held; nothing is sent.
void StoreDeviceParam(const Family& fam, const DeviceParam& p, int32_t v);
// Row p's request of v (held) goes out; the byte takes it only when the device took it.
SendResult SetDeviceParam(const Family& fam, const DeviceParam& p, int32_t v);

// The link byte of a family for the input pair link (bit 0 on the standard models; the 860R keeps
// it only in InputsLinked) and the link group members: bit k of `members`, for the family's link
// channels alone.
uint8_t ChannelLinkByte(const FamilyLayout& L, int16_t inputsLinked, uint8_t members);

// The rows' setters on `slot`: SetDeviceParam with kLedModeParam (CmdSetLedMode), kSleepModeParam
// (CmdSetSleepMode), kStandbyParam (CmdSetStandby).
SendResult SetLedMode(Shared& s, int16_t slot, int16_t mode);
SendResult SetSleepMode(Shared& s, int16_t slot, int16_t on);
SendResult SetStandby(Shared& s, int16_t slot, int16_t standby);

// InputsLinked, ChanLink (the family's link channels) and the link byte of `slot`, then
// CmdSetChannelLinks.
SendResult SetChannelLinks(Shared& s, int16_t slot, int16_t inputsLinked, uint8_t members);
// InputsLinked and ChanLink of `slot` from its image's link byte, which then holds only the bits
// the family has.
void DecodeChannelLinks(Shared& s, int16_t slot);

// The line-output byte of `slot` takes lineOut (1 or 0); the 860R's standby mirroring byte takes
// StbyMirroring. Device type 0 and the 860R then send CmdSetTrigger and CmdWriteMemByte of the
// trigger bits to their device address (a failed first send ends it); the other types send nothing.
SendResult SetTriggerSettings(Shared& s, int16_t slot, uint8_t lineOut);
// 860R only: TrigEnable of `slot` takes `enabled`, bit 2 of the trigger bits follows it (1 on) and
// the trigger settings are sent. Nothing for the other types.
SendResult SetInputTrigger(Shared& s, int16_t slot, bool enabled);
// Their shows and the editor's operations are in editor/device_wide_view.h.

}  // namespace sonvela
