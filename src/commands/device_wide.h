#pragma once
// Settings of the device as a whole: line output and trigger, front-panel LED mode, sleep mode,
// standby and the channel links. One body serves both families: the 860R differs in its tables
// (link byte of seven channels, no input-pair bit) and in the standby mirroring it sends with the
// trigger.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "commands/byte_scale.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/slot.h"
#include "shell/tables.h"

namespace sonvela {

class Family;

// The input trigger's bit in the trigger bits (bit 0 input line polarity, bit 1 output line
// polarity, bit 2 input trigger enabled).
inline constexpr uint8_t kInputTriggerBit = InputTriggerBit;

// LED mode: the option index 0..2 ("L/R only Inputs", "L/R only Outputs", "L/R  In and Out").
inline constexpr int16_t kLastLedMode = 2;
// An index kept within the options (a larger one counts as the last).
int16_t LedModeOf(int32_t index);
// A switch (sleep mode): 1 on for any positive value, else 0.
int16_t SwitchOf(int32_t value);

// Where a setting's byte stands in a frame of its own: p8, or p1 (the standby).
enum class SettingAt : uint8_t { Last, First };

// A setting of the device as a whole kept in one byte, its one home: where the family keeps it,
// how a value is held to what the family has (a byte is read through it too, so a byte from the
// device outside the options shows as the option it counts as) and its wire, built from the byte
// given: a frame of its own (its command code, the byte at `byteAt`), or a frame it shares (`with`:
// that frame's requests with v in its place and the other settings as the model holds them).
// A family without the setting (inFamily false, or its layout's place kNoByte) sends and keeps
// nothing of it.
struct DeviceParam {
    const char* name;
    // Where its byte sits: working memory (a FamilyLayout ...Byte field; its factory value is the
    // factory image's), or the device data (its DataByte, which holds its factory value too).
    int16_t FamilyLayout::*at = nullptr;
    const DataByte* data = nullptr;
    ParamValue (*held)(const FamilyLayout& L, ParamValue v);
    uint8_t code = 0;
    SettingAt byteAt = SettingAt::Last;
    std::vector<Request> (*with)(const Family& fam, uint8_t v) = nullptr;
    // The families that have it, by their layout's features; nullptr: every family whose layout
    // places its byte.
    bool (*inFamily)(const FamilyLayout& L) = nullptr;
};
// LED mode (0..2), sleep mode (1 on), standby (1 on, any other byte off), in the device data.
extern const DeviceParam kLedModeParam, kSleepModeParam, kStandbyParam;
// The link byte in working memory (CmdSetChannelLinks): bit 0 the standard models' input pair
// (inputsLinkBit) and bit ch for each link channel linkFirst..linkLast; the other bits held clear.
extern const DeviceParam kChannelLinksParam;
// The three bytes of the trigger frame (CmdSetTrigger, then the trigger bits written to their
// device address): the line output in working memory (1 on), the standby mirroring (1 on) and the
// trigger bits in the device data. Each goes out with the other two as the model holds them.
extern const DeviceParam kLineOutParam, kStbyMirrorParam, kTriggerBitsParam;

// True where the family has row p's setting.
bool HasDeviceParam(const FamilyLayout& L, const DeviceParam& p);
// Row p's value on a slot's image, held; read-only; 0 for a family without it.
ParamValue DeviceValue(const FamilyLayout& L, FamilyImageView img, const DeviceParam& p);
// Row p's value on the family's slot, held; 0 for a family without it.
ParamValue DeviceValue(const Family& fam, const DeviceParam& p);
// Row p's byte takes v, held; nothing is sent. Nothing for a family without it.
void StoreDeviceParam(const Family& fam, const DeviceParam& p, ParamValue v);
// Row p's request of v (held) goes out; the byte takes it only when the device took it. A family
// without it sends nothing.
SendResult SetDeviceParam(const Family& fam, const DeviceParam& p, ParamValue v);

// The link byte of a family for the input pair link (bit 0 on the standard models; the 860R has
// none) and the link group members: bit k of `members`, for the family's link channels alone.
uint8_t ChannelLinkByte(const FamilyLayout& L, int16_t inputsLinked, uint8_t members);
// The link flags, bits of the link byte: the standard models' two inputs linked as a pair, and
// channel ch a member of its link group; false where the family has no such bit.
bool InputsLinked(const FamilyLayout& L, FamilyImageView img);
bool ChannelLinked(const FamilyLayout& L, FamilyImageView img, ChannelId ch);
bool InputsLinked(const Family& fam);
bool ChannelLinked(const Family& fam, ChannelId ch);
// The input trigger on: bit 2 of the trigger bits, where the family has the input trigger.
bool InputTriggerOn(const Family& fam);

// The rows' setters on `slot`: SetDeviceParam with kLedModeParam (CmdSetLedMode), kSleepModeParam
// (CmdSetSleepMode), kStandbyParam (CmdSetStandby).
SendResult SetLedMode(Shared& s, SlotId slot, int16_t mode);
SendResult SetSleepMode(Shared& s, SlotId slot, int16_t on);
SendResult SetStandby(Shared& s, SlotId slot, int16_t standby);

// The input pair link and the members (bit k for link channel k) as the link byte of `slot`:
// CmdSetChannelLinks, the byte kept only when the device took it.
SendResult SetChannelLinks(Shared& s, SlotId slot, int16_t inputsLinked, uint8_t members);

// The trigger frame's bytes as the model of a slot holds them.
struct TriggerValues {
    uint8_t lineOut = 0;
    uint8_t mirroring = 0;
    uint8_t bits = 0;
};
TriggerValues TriggerValuesOf(const Family& fam);
// The line output (1 or 0) and, where the family has the input trigger, the standby mirroring
// (1 or 0; elsewhere the byte stays). Device type 0 and the 860R send CmdSetTrigger and
// CmdWriteMemByte of the trigger bits to their device address (a failed first send ends it) and
// keep them only when the device took them; the other types keep them and send nothing.
SendResult SetTriggerSettings(Shared& s, SlotId slot, uint8_t lineOut, uint8_t mirroring);
SendResult SetTriggerSettings(Shared& s, SlotId slot, uint8_t lineOut);
// 860R only: bit 2 of the trigger bits takes `enabled` (1 on) and the trigger settings are sent.
// Nothing for the other types.
SendResult SetInputTrigger(Shared& s, SlotId slot, bool enabled);
// The trigger dialog's trigger bits and standby mirroring: a type with TriggerLines sends them
// (the line output as the model holds it) and keeps them only when the device took them; the others
// keep them and send nothing (NothingSent). StoreTriggerLines keeps them without a send.
SendResult SetTriggerLines(Shared& s, SlotId slot, uint8_t bits, uint8_t mirroring);
void StoreTriggerLines(Shared& s, SlotId slot, uint8_t bits, uint8_t mirroring);
// Their shows and the editor's operations are in editor/device_wide_view.h.

}  // namespace sonvela
