#pragma once
// The meter poll of both editors (their MeterTimer_Timer): while the window's slot is the
// current device it asks for the meters (code 57) and shows the reply on the LED ladders, clip and
// dynamics LEDs, gain-reduction readouts, "Sleeping", the standby display and the debug frame.
//
// A reply is decoded only when the exchange was answered, or, for a slot without a connected link
// (demo devices), as the idle reply. A request not sent while the slot is connected (demo mode, the
// link not enabled) or that got no reply leaves every display as it was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "editor/meter_texts.h"
#include "link/replies.h"
#include "shell/device_types.h"
#include "ui/ui.h"

namespace sonvela {

class EditorFamily;
struct Shared;

inline constexpr int32_t kMeterPollMs = 80;
inline constexpr double kSilentLevelDb = -60.0;
inline constexpr double kClipLevelDb = 11.0;        // types 0 and 2
inline constexpr uint16_t kNoGainReduction = kFullScaleReduction;

// The levels of one meter reply in dB, by channel and meter point; they go from the decoding to the
// window's ladders as a value and are kept nowhere.
using MeterLevels = std::array<std::array<double, kMeterPoints>, kChannels>;

// The meter displays of an editor window; both editors name them alike.
struct MeterDisplays {
    ui::ControlArray<ui::Label>& DebugLevelLabels;  // debug frame: level bytes, then status and sleep bits
    ui::ControlArray<ui::Label>& LabelActivity;  // gain-reduction readouts
    ui::ControlArray<ui::Shape>& ShapeLedLim;    // dynamics lamps
    ui::ControlArray<ui::Shape>& ShapeLedClip;   // signal/clip lamps
    ui::Label& LabelSleep;
    ui::ControlArray<ui::Shape>* FrontPanel;  // the debug frame's front-panel LEDs; nullptr: none
    int16_t PageElement;                      // element repeating the channel page's channel, or kNoChannel
    // Paints the window's LED ladders with the levels of the reply shown.
    std::function<void(SlotId slot, const MeterLevels& levels)> ShowBars;
    // What the readouts were last given (the window's).
    ReadoutTexts& Readouts;
};

// Shows the decoded meters `m` of the window's slot on `d`: the levels in dB (MeterLevelsOf) on the ladders,
// the lamps, readouts and debug labels from the reply's flags, and takes over a standby state the
// device reports. Nothing of the reply is kept. The debug labels are repainted at once only while
// they lie inside the window's client area; a readout's text is formatted only when its word
// changed (d.Readouts).
void ShowMeterReply(const EditorFamily& fam, const MeterReply& m, const MeterDisplays& d);

// The tick of an editor's meter timer element `index` (the window's slot), for either family: only
// the window of CurDevice acts; while an exchange runs, the device is off-line, the window is not
// open or a dialog is, it only re-arms; otherwise it asks for the meters (code 57). A failed
// exchange ends the tick there. A slot without a connected link gets the idle reply (level and flag
// bytes 0, no gain reduction); ShowMeterReply decodes it, or a real answer, but shows nothing after
// a request the link suppressed. The element is re-armed at its end: the next tick comes 80 ms
// after this one ended.
void RunMeterTick(const EditorFamily& fam, int16_t index, ui::ControlArray<ui::Timer>& timer, const MeterDisplays& d);

// A standby state the device reports (`standby`) that DevData of a connected slot does not show
// yet is taken over and shown; only shown, so nothing is sent back.
void TakeOverStandby(const EditorFamily& fam, bool standby);

// A meter byte as the debug labels show it: upper-case hexadecimal without leading zeros.
std::string HexText(uint8_t b);

// Level in dB of a meter level byte on device type `type`: -60 for 0, else
// 20 log10(b / 127) + the type's level offset (11.1 on type 1, 10.6 on the others).
double MeterLevelDb(uint8_t b, int16_t type);
// Every level byte of `m` in dB on device type `type`.
MeterLevels MeterLevelsOf(const MeterReply& m, int16_t type);

// The gain-reduction readout of a word: 20 log10(w / 32767) brought down to a multiple of 0.1 dB,
// in the locale's form ("0", "-6.1"), with a family's rules: the word 0 reads as `zeroWordDb`, and a
// reduction above `zeroAboveDb` shows 0. A word above 32767 reads as 32767.
std::string GainReductionText(const Shared& s, uint16_t word, double zeroWordDb, double zeroAboveDb);
// The same text, kept in `shown`: formatted only when the word, the rules or the decimal separator
// differ from those `shown` was last given.
const std::string& GainReductionText(const Shared& s, ReadoutText& shown, uint16_t word, double zeroWordDb,
                                     double zeroAboveDb);

}  // namespace sonvela
