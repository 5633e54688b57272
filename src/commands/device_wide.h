#pragma once
// Settings of the device as a whole: line output and trigger, front-panel LED mode, sleep mode,
// standby and the channel links. Type 3 goes to the 860R bodies.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// Line output from CheckLineOut into Dsp 349; only device type 0 sends (CmdSetTrigger, then
// CmdWriteMemByte of the trigger bits to device address 21).
SendResult SendTriggerSettings(Shared& s, int16_t slot);
// Input trigger of an 860R: bit 2 of the trigger bits (device address 21) from TrigEnable, sent
// with the trigger settings; Check1 and Check3 show it. Nothing for the other types.
SendResult SendInputTrigger(Shared& s, int16_t slot);
// LED mode option `index` 0..2 chosen (a larger index counts as 2): LedMode, CmdSetLedMode.
SendResult SendLedMode(Shared& s, int16_t slot, int16_t index);
SendResult SendLedModeStd(Shared& s, int16_t slot, int16_t index);
// Sleep mode from CheckSleepMode: SleepOn, CmdSetSleepMode.
SendResult SendSleepMode(Shared& s, int16_t slot);
SendResult SendSleepModeStd(Shared& s, int16_t slot);
// Shows DevData.Standby (1 on) on the editor and sends CmdSetStandby.
SendResult SendStandby(Shared& s, int16_t slot);
SendResult SendStandbyStd(Shared& s, int16_t slot);
// Link check boxes into InputsLinked, ChanLink(2..4) and Dsp 350; CmdSetChannelLinks.
SendResult SendChannelLinks(Shared& s, int16_t slot);
SendResult SendChannelLinksStd(Shared& s, int16_t slot);

}  // namespace sonvela
