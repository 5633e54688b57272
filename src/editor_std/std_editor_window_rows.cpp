// The control tree of StdEditorWindow, written as rows. Positions are twips in the container; rows of
// repeated strips and columns are emitted by the loops below.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "commands/delay.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/gain.h"
#include "commands/input_source.h"
#include "editor/binding_layout.h"
#include "editor/device_wide_view.h"
#include "editor/editor_look.h"
#include "editor/toolbar.h"
#include "editor_std/std_editor_window.h"
#include "ui/accessible_name.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;
using ui::ControlRow;

// A picture gives its id and its size in pixels; at 15 twips to the pixel this thumb is 300 by 600
// twips, the size its Image rows use.
const ui::Picture kThumb{kPicThumb, 20, 40};
const ui::Picture kThumbFocus{kPicThumbFocus, 20, 40};
// 160 pixels are 2400 twips; the rows stretch the track to thumb travel plus thumb height.
const ui::Picture kTrack{kPicFaderTrack, 20, 160};
// 32 by 24 pixels make 480 by 360 twips, that is kTabW by kTabH.
const ui::Picture kTabOn{kPicTabOn, 32, 24};
const ui::Picture kTabOff{kPicTabOff, 32, 24};
// 28 by 22 pixels make 420 by 330 twips, the size of the mute buttons in the block diagram.
const ui::Picture kMuteOn{kPicMuteOn, 28, 22};
const ui::Picture kMuteOff{kPicMuteOff, 28, 22};
const ui::Picture kStandbyOn{kPicStandbyOn, 32, 32};
const ui::Picture kStandbyOff{kPicStandbyOff, 32, 32};
// 600 by 240 twips as it is; rows that use it at another size, such as the 300 high type buttons
// of the EQ bands, set Stretch.
const ui::Picture kSmallButton{kPicButton, 40, 16};
const ui::Picture kViewAll{kPicViewAll, 40, 20};
// 780 by 330 twips: kBlockW wide and as high as the block images.
const ui::Picture kBlock{kPicBlock, 52, 22};
const ui::Picture kCover{kPicStandbyCover, 128, 128};

constexpr uint32_t kDim = 0x505050;
// Grey captions on the dark face: at the normal weight their thin strokes render too faint to read.
constexpr double kThumbH = 600;  // a thumb picture, 40 pixels high
constexpr ui::PropSetting kBold{"FontBold", true};

// ---- Window level ----------------------------------------------------------------------------------

// The toolbar: 6 stands alone at the top right and 4, 5, 7, 9, 10 wait in the holder.
constexpr double kBtnPitch = 660, kBtnW = 600, kBtnH = 480, kBtnLblW = 840;
// Widths of the client area, the toolbar and the tab strip.
constexpr double kClientW = 15180, kToolbarW = 5235, kTabStripW = 3780;

// Tabs: left-to-right order 9, 8, 0, 1, 2, 3, 4; 5..7 wait in the holder.
constexpr std::array<int16_t, 7> kTabOrder = {9, 8, 0, 1, 2, 3, 4};
// Seven tabs take 6 * 540 + 480 = 3720 of the strip's 3780. A name may be 720 wide, more than the
// pitch, so neighbouring name labels overlap; they are built with BackStyle 0 so that one does not
// paint over the next.
constexpr double kTabPitch = 540, kTabW = 480, kTabH = 360, kTabNameW = 720;
// Indexed by tab number, not by place on the strip; 5 to 7 are blank because those tabs wait in
// the holder. kTabName follows the same numbering.
constexpr std::array<const char*, 10> kTabLetter = {"1", "2", "L", "R", "S", "", "", "", " D", " L"};
constexpr std::array<const char*, 10> kTabName = {"InL", "InR",   "Left",  "Right", "Sub",
                                                  "",    "",      "",      "Delay", "Level"};
// Tips of the tab pictures; the letter on a tab is a label of its own and takes its tip from
// kTabLetterTip.
constexpr std::array<const char*, 10> kTabTip = {
    "View Channel Input Left", "View Channel Input Right", "View Channel Output 1",
    "View Channel Output 2",   "View Channel Output 3",    "View Channel Output 4",
    "View Channel Output 5",   "View Channel Output 6",    "View Delays",
    "View Gains/Mute"};
constexpr std::array<const char*, 10> kTabLetterTip = {
    "View Channel Input L",      "View Channel Input R",       "View Channel Output Left",
    "View Channel Output Right", "View Channel Output  Sub",   "View Channel Output 4",
    "View Channel Output 5",     "View Channel Output 6",      "View Delays",
    "View Gains/Mutes"};

// The columns are kind, name, index (-1 for a control outside an array), container ({} for the
// form), left, top, width, height and properties. A container's row stands before the rows placed
// in it. The main frame starts at 960 and is 7875 high, which ends it at the client height of
// 8835; FrameHolder at 15300 and Frame4 at 21600 lie past the client width of 15180.
constexpr ControlRow kWindowRows[] = {
    // Toolbar, links, tab strip and the standby button along the top.
    {K::Frame, "FrameBtnIcon", -1, {}, 0, 0, kToolbarW, 900, {{"BorderStyle", 0}}},
    {K::Frame, "FrameInLink", -1, {}, 5340, 0, 1620, 900, {{"BorderStyle", 0}}},
    {K::Label, "LblInputLink", -1, {"FrameInLink"}, 60, 60, 1500, 240,
     {{"Caption", "Input Link"}, {"Alignment", 2}}},
    {K::CheckBox, "CheckLinkIn", -1, {"FrameInLink"}, 180, 420, 255, 255, {}},
    {K::Label, "LblLinkIn", -1, {"FrameInLink"}, 480, 450, 1080, 240, {{"Caption", "InL && InR"}}},
    {K::Frame, "FrameOutLink", -1, {}, 7020, 0, 3000, 900, {{"BorderStyle", 0}}},
    {K::Label, "LblOutputLink", -1, {"FrameOutLink"}, 60, 60, 2880, 240,
     {{"Caption", "Output Link"}, {"Alignment", 2}}},
    {K::Frame, "FrameBtnPage", -1, {}, 10140, 0, kTabStripW, 900, {{"BorderStyle", 0}}},
    {K::Image, "ImageStandBy", -1, {}, 13980, 60, kBtnW, kBtnH,
     {{"Picture", kStandbyOff}, {"Stretch", true}, {"MousePointer", 99}, {"ToolTipText", "Standby"}}},
    // The main frame with its three pages, one above the other.
    {K::Frame, "Frame1", -1, {}, 0, 960, 15180, 7875, {{"BorderStyle", 0}}},
    {K::Frame, "FramePage", 0, {"Frame1"}, 0, 120, 15180, 7635, {{"BorderStyle", 0}}},
    {K::Frame, "FramePage", 1, {"Frame1"}, 0, 120, 15180, 7635, {{"BorderStyle", 0}}},
    {K::Frame, "FramePage", 2, {"Frame1"}, 0, 120, 15180, 7635, {{"BorderStyle", 0}}},
    {K::Frame, "FrameStandByON", -1, {}, 0, 960, 15180, 7875, {{"Caption", "Standby"}, {"Visible", false}}},
    {K::Image, "ImgStandByCover", -1, {"FrameStandByON"}, 6630, 2978, 1920, 1920,
     {{"Picture", kCover}, {"Stretch", true}}},
    {K::ProgressBar, "ProgressBar1", -1, {}, 5340, 900, 4680, 150, {}},
    {K::Timer, "Timer1", kMeterTimerDesignIndex, {}, 0, 0, 0, 0, {{"Interval", 0}, {"Enabled", false}}},
    // Unseen: the holder of pictures, focus sinks and unused buttons.
    {K::Frame, "FrameHolder", -1, {}, 15300, 0, 6000, 8000, {{"BorderStyle", 0}}},
    {K::Image, "TabOff", -1, {"FrameHolder"}, 60, 60, kTabW, kTabH, {{"Picture", kTabOff}}},
    {K::Image, "TabOn", -1, {"FrameHolder"}, 600, 60, kTabW, kTabH, {{"Picture", kTabOn}}},
    {K::TextBox, "TextFocus", -1, {"FrameHolder"}, 1140, 60, 480, 285, {}},
    {K::Image, "ImgStandbyOn", -1, {"FrameHolder"}, 1680, 60, kBtnW, kBtnH, {{"Picture", kStandbyOn}}},
    {K::Image, "ImgStandbyOff", -1, {"FrameHolder"}, 2340, 60, kBtnW, kBtnH, {{"Picture", kStandbyOff}}},
    {K::Image, "Image12", 0, {"FrameHolder"}, 3000, 60, 300, 600, {{"Picture", kThumb}}},
    {K::Image, "Image12", 1, {"FrameHolder"}, 3360, 60, 300, 600, {{"Picture", kThumbFocus}}},
    {K::Image, "ImgMuteOFF", -1, {"FrameHolder"}, 3720, 60, 420, 330, {{"Picture", kMuteOff}}},
    {K::Image, "ImgMuteON", -1, {"FrameHolder"}, 4200, 60, 420, 330, {{"Picture", kMuteOn}}},
    // Debug view of the meter poll, beyond the right edge.
    {K::Frame, "Frame4", -1, {}, 21600, 0, 6000, 4200, {{"Caption", "Debug VuMeter"}}},
};

// The captions of the debug frame: row and column titles.
struct DebugText {
    const char* text;
    double left, top, width;
};
// The position in this table becomes the index of LblDebug. The tops of the titles follow the rows
// of the Label16 grid, 360 + 300 * row, so "Input R" at 660 names row 1.
constexpr DebugText kDebugTexts[] = {
    {"Input L", 120, 360, 900},         {"Input R", 120, 660, 900},
    {"Out Left", 120, 1260, 900},       {"Out Right", 120, 1560, 900},
    {"Out Sub", 120, 1860, 900},        {"BG     AG      AC", 1080, 960, 2400},
    {"AG     BL      AL", 1080, 2160, 2400}, {"OVL IA     OVL IB", 3600, 360, 2000},
    {"OVL L     R    SUB", 3600, 1260, 2000}, {"Sleeping status", 120, 2640, 1800},
    {"FrontPanel's Led", 120, 3120, 1800}, {"1", 2040, 3360, 240},
    {"2", 2520, 3360, 240},             {"3", 3000, 3360, 240},
};

// ---- Channel page --------------------------------------------------------------------------------

constexpr ControlRow kChannelRows[] = {
    // Left column: cursor / view buttons, then the bypass boxes of the sections shown below.
    {K::Frame, "FrameCursor", -1, {"FramePage", 0}, 60, 0, 1080, 1140, {{"BorderStyle", 0}}},
    {K::Image, "ImgBtnCursor", -1, {"FrameCursor"}, 240, 60, kBtnW, 300,
     {{"Picture", kSmallButton}, {"Stretch", true}, kActsAsButton}},
    {K::Label, "LblShowCursor", -1, {"FrameCursor"}, 0, 360, 1080, 240,
     {{"Caption", "Cursor"}, {"Alignment", 2}}},
    {K::Image, "ImgViewAll", -1, {"FrameCursor"}, 240, 600, kBtnW, 300,
     {{"Picture", kViewAll}, {"Stretch", true}}},
    {K::Label, "LblViewAll", -1, {"FrameCursor"}, 0, 900, 1080, 240,
     {{"Caption", "View All"}, {"Alignment", 2}}},
    {K::Frame, "FrameNGByp", -1, {"FramePage", 0}, 60, 1140, 1080, 660, {{"Caption", "Noise Gate"}}},
    {K::CheckBox, "CheckNGByp", -1, {"FrameNGByp"}, 90, 300, 960, 255, {{"Caption", "Bypass"}, kBold}},
    {K::Frame, "FrameEqBtn", -1, {"FramePage", 0}, 60, 1860, 1080, 1140, {{"Caption", "EQ Filters"}}},
    {K::CheckBox, "CheckEqByp", -1, {"FrameEqBtn"}, 90, 300, 960, 255, {{"Caption", "Bypass"}, kBold}},
    {K::Image, "BtnFlatEQ", -1, {"FrameEqBtn"}, 240, 600, kBtnW, 240,
     {{"Picture", kSmallButton}, {"Stretch", true}, kActsAsButton}},
    {K::Label, "LblFlatEQ", -1, {"FrameEqBtn"}, 0, 850, 1080, 240,
     {{"Caption", "EQ Flat"}, {"Alignment", 2}}},
    {K::Frame, "FrameCmpByp", -1, {"FramePage", 0}, 60, 3060, 1080, 660, {{"Caption", "Compressor"}}},
    {K::CheckBox, "CheckCmp", -1, {"FrameCmpByp"}, 90, 300, 960, 255, {{"Caption", "Bypass"}, kBold}},
    {K::Frame, "FrameLimByp", -1, {"FramePage", 0}, 60, 3060, 1080, 660, {{"Caption", "Limiter"}}},
    {K::CheckBox, "CheckLimByp", -1, {"FrameLimByp"}, 90, 300, 960, 255, {{"Caption", "Bypass"}, kBold}},
    // The response graph.
    {K::Frame, "Frame10", 0, {"FramePage", 0}, 1200, 0, 13455, 3735,
     {{"BorderStyle", 0}, {"BackColor", kEdGraphBack}}},
    {K::PictureBox, "Picture1", 0, {"Frame10", 0}, 360, 240, 12600, 3240,
     {{"BackColor", 0}, {"ForeColor", kDim}, {"BorderStyle", 0}}},
    {K::Label, "LblFreqGain", -1, {"Picture1", 0}, 120, 60, 3000, 240,
     {{"BackStyle", 0}, {"ForeColor", kEdOff}, {"Visible", false}}},
    // The lower half: the input or the output section, in one place.
    {K::Frame, "FrameIn0", -1, {"FramePage", 0}, 0, 3780, 15180, 3855, {{"BorderStyle", 0}}},
    {K::Frame, "FrameOut", -1, {"FramePage", 0}, 0, 3780, 15180, 3855, {{"BorderStyle", 0}}},
    // Noise gate: three columns, their sliders in a frame beyond the right edge.
    {K::Frame, "FrameNG", -1, {"FrameIn0"}, 0, 0, 2400, 3855, {{"Caption", "Noise Gate"}}},
    {K::Frame, "FrameNGSl", -1, {"FrameNG"}, 2520, 0, 2400, 600, {{"BorderStyle", 0}}},
    {K::Slider, "SliderNG", 0, {"FrameNGSl"}, 0, 0, 600, 300,
     {{"Min", 1}, {"Max", kNgLast[0] + 1}, {"AccessibleName", "Noise Gate threshold fader"}}},
    {K::Slider, "SliderNG", 1, {"FrameNGSl"}, 720, 0, 600, 300,
     {{"Min", 1}, {"Max", kNgLast[1] + 1}, {"AccessibleName", "Noise Gate release fader"}}},
    {K::Slider, "SliderNG", 2, {"FrameNGSl"}, 1440, 0, 600, 300,
     {{"Min", 1}, {"Max", kNgLast[2] + 1}, {"AccessibleName", "Noise Gate attack fader"}}},
    // EQ section of the inputs (the band rows are added by BuildEqRows).
    {K::Frame, "FrameEq", 0, {"FrameIn0"}, 2400, 0, 8040, 3855, {{"Caption", "EQ Filters"}}},
    // Compressor: six columns.
    {K::Frame, "FrameCmp", -1, {"FrameIn0"}, 10440, 0, 4740, 3855, {{"Caption", "RMS Compressor"}}},
    {K::Frame, "FrameCmpSl", -1, {"FrameCmp"}, 4860, 0, 4800, 600, {{"BorderStyle", 0}}},
    // Output section: routing and crossover on the left, then EQ, then the limiter.
    {K::Frame, "FrameRout", -1, {"FrameOut"}, 0, 0, 2700, 780, {{"Caption", "Routing"}}},
    {K::ComboBox, "ComboRout", -1, {"FrameRout"}, 120, 300, 2460, 315, {}},
    {K::Frame, "FrameEq", 1, {"FrameOut"}, 2760, 0, 4020, 3855, {{"Caption", "EQ Filters"}}},
    {K::Frame, "FrameLim", -1, {"FrameOut"}, 6840, 0, 2460, 3855, {{"Caption", "Peak Limiter"}}},
    {K::Frame, "FrameLimSl", -1, {"FrameLim"}, 2580, 0, 2400, 600, {{"BorderStyle", 0}}},
    {K::Slider, "SliderLim", 1, {"FrameLimSl"}, 0, 0, 600, 300,
     {{"Min", 1}, {"Max", kLimLast[0] + 1}, {"AccessibleName", "Limiter threshold fader"}}},
    {K::Slider, "SliderLim", 4, {"FrameLimSl"}, 720, 0, 600, 300,
     {{"Min", 1}, {"Max", kLimLast[1] + 1}, {"AccessibleName", "Limiter release fader"}}},
    {K::Slider, "SliderLim", 5, {"FrameLimSl"}, 1440, 0, 600, 300,
     {{"Min", 1}, {"Max", kLimLast[2] + 1}, {"AccessibleName", "Limiter attack fader"}}},
};

// The unit in brackets is also read by ui::CaptionUnit for the value box's AccessibleUnit, so a
// change of wording here reaches the spoken unit too.
constexpr std::array<const char*, 3> kNGCaption = {"Thr [dBV]", "Release [ms]", " Attack [ms]"};
// In the order of the compressor's parameters: kCmpNames and kCmpLast are indexed by the same k.
constexpr std::array<const char*, 6> kCmpCaption = {"Thr [dBV]",     "Ratio [In:Out]", " Knee  [%]",
                                                    "Release [sec]", " Attack [ms]",   "Makeup [dB]"};
// The limiter's controls keep the indices 1, 4 and 5, while captions, names and screen columns go
// by place 0 to 2 in this array. The SliderLim rows above pair the same indices with kLimLast[0]
// to kLimLast[2].
constexpr std::array<int16_t, 3> kLimIndex = {1, 4, 5};
constexpr std::array<const char*, 3> kLimCaption = {"Thr [dBV]", "Release [sec]", " Attack [ms]"};

// A band's column: its value boxes stand one under the other below the gain thumb's travel, and the
// band's column ends where the strip of "Byp" buttons begins.
constexpr double kBandTop = 180, kEqBoxH = 240, kEqBoxTop = kEqThumbTop + kEqThumbTravel + kThumbH + 15;
// Top of a column, plus the offset of its boxes, plus three boxes of 240 for gain, frequency and
// Q. FrameEqsl starts here, so a change of thumb travel or box height moves the "Byp" strip along.
constexpr double kEqSlidersTop = kBandTop + kEqBoxTop + 3 * kEqBoxH;

// ---- Delay page ----------------------------------------------------------------------------------

constexpr ControlRow kDelayRows[] = {
    {K::Frame, "FrameDlyUnit", -1, {"FramePage", 1}, 360, 360, 2400, 900, {{"Caption", "Delay Units"}}},
    {K::OptionButton, "Option1", 0, {"FrameDlyUnit"}, 120, 300, 1000, 255, {{"Caption", "Time"}, kBold}},
    {K::OptionButton, "Option1", 1, {"FrameDlyUnit"}, 1200, 300, 1000, 255, {{"Caption", "Meter"}, kBold}},
};

// Rows of the delay page: (left, top) of FrameDly; FramePhase sits 2520 to the right.
constexpr std::array<double, 5> kDlyLeft = {360, 360, 7920, 7920, 7920};
constexpr std::array<double, 5> kDlyTop = {2580, 4140, 2340, 3420, 4440};
// Row names: the inputs' right of their polarity frames, ending where the routing lines start; the
// outputs' right of theirs too, clear of the routing lines that cross between the rows.
constexpr std::array<double, 5> kWinDlyLeft = {5160, 5160, 12840, 12840, 12840};
// An input name ends at 5160 + 600 = 5760, the X1 of the routing lines.
constexpr double kWinDlyW = 600;
constexpr std::array<double, 5> kWinDlyTop = {2820, 4380, 2580, 3660, 4680};
// Upper end of the coarse spinner, UpDown2, by channel: 0 and 1 are inputs, 2 to 4 outputs. The
// fine spinner has the one range kDelayFineSteps for all five.
constexpr std::array<int, 5> kDelayMax = {960, 960, 540, 540, 540};
constexpr std::array<double, 3> kDelayRowLineY = {2700, 3780, 4800};

// ---- Level page ----------------------------------------------------------------------------------

constexpr ControlRow kLevelRows[] = {
    {K::Frame, "FrameBlock", -1, {"FramePage", 2}, 0, 0, 14355, 2955, {{"BorderStyle", 0}}},
    // Input source (type 0 only).
    {K::Frame, "FrameInSource", -1, {"FramePage", 2}, 10740, 2940, 2100, 4680, {{"Caption", "Input Source"}}},
    {K::OptionButton, "Option2", 0, {"FrameInSource"}, 120, 240, 1920, 255, {{"Caption", "Analog Input"}, kBold}},
    {K::Frame, "FrameAnalMode", -1, {"FrameInSource"}, 240, 480, 1800, 720, {{"BorderStyle", 0}}},
    {K::OptionButton, "OptionAnalMode", 1, {"FrameAnalMode"}, 120, 60, 1620, 255, {{"Caption", "Input 1 L/R"}, kBold}},
    {K::OptionButton, "OptionAnalMode", 0, {"FrameAnalMode"}, 120, 380, 1620, 255, {{"Caption", "Input 2 L/R"}, kBold}},
    {K::OptionButton, "Option2", 1, {"FrameInSource"}, 120, 1260, 1920, 255, {{"Caption", "Digital Input"}, kBold}},
    {K::Frame, "FrameDigMode", -1, {"FrameInSource"}, 240, 1500, 1800, 720, {{"BorderStyle", 0}}},
    {K::OptionButton, "OptionDigMode", 0, {"FrameDigMode"}, 120, 60, 1620, 255, {{"Caption", "Coaxial"}, kBold}},
    {K::OptionButton, "OptionDigMode", 1, {"FrameDigMode"}, 120, 380, 1620, 255, {{"Caption", "Optical"}, kBold}},
    {K::OptionButton, "Option2", 2, {"FrameInSource"}, 120, 2220, 1920, 255, {{"Caption", "Noise Generator"}, kBold}},
    {K::Frame, "FrameNoiseGen", -1, {"FrameInSource"}, 120, 2460, 1920, 2190, {{"BorderStyle", 0}}},
    {K::OptionButton, "OptionNoiseLev", 0, {"FrameNoiseGen"}, 120, 60, 1380, 255, {{"Caption", "White Noise"}, kBold}},
    {K::OptionButton, "OptionNoiseLev", 1, {"FrameNoiseGen"}, 120, 380, 1380, 255, {{"Caption", "Pink Noise"}, kBold}},
    {K::Label, "LblNoiseLev", -1, {"FrameNoiseGen"}, 120, 900, 1200, 240, {{"Caption", "Level [dBV]"}}},
    {K::TextBox, "TextNoiseLev", -1, {"FrameNoiseGen"}, 120, 1200, 720, 285,
     {{"Text", "0"}, {"AccessibleName", kNoiseLevelName}, {"AccessibleUnit", "dBV"}}},
    {K::Image, "SlNoiseLevTrack", -1, {"FrameNoiseGen"}, 1560, kGainThumbTop, 300, kGainThumbTravel + kThumbH,
     {{"Picture", kTrack}, {"Stretch", true}}},
    {K::Image, "SlNoiseLev", -1, {"FrameNoiseGen"}, 1560, kGainThumbTop, 300, 600, {{"Picture", kThumb}}},
    {K::Frame, "FrameNoiseSl", -1, {"FrameNoiseGen"}, 2160, 0, 900, 600, {{"BorderStyle", 0}}},
    {K::Slider, "SliderNoiseLev", -1, {"FrameNoiseSl"}, 0, 0, 600, 300,
     {{"Min", 1}, {"Max", kNoiseLevels + 1}, {"AccessibleName", kNoiseLevelFaderName}}},
    // Device-wide settings; the plain ones' controls come from editor/device_wide_view.cpp.
    {K::Frame, "FrameTriggerSetting", -1, {"FramePage", 2}, 12900, 2940, 2220, 900, {{"Caption", "Trigger Settings"}}},
    {K::Label, "LblLineOut", -1, {"FrameTriggerSetting"}, 120, 300, 840, 240, {{"Caption", "Line Out"}}},
    {K::Label, "LabelTrigger", -1, {"FrameTriggerSetting"}, 960, 580, 840, 240,
     {{"Caption", "Setting"}, {"Alignment", 2}, {"BorderStyle", 1}, {"MousePointer", 99}, kActsAsButton, {"AccessibleName", "Trigger setting"}}},
    {K::Frame, "FrameIPConfig", -1, {"FramePage", 2}, 12900, 3900, 2220, 720, {{"Caption", "IP Address"}}},
    {K::Label, "LblBtnIP", -1, {"FrameIPConfig"}, 960, 330, 840, 240,
     {{"Caption", "Setting"}, {"Alignment", 2}, {"BorderStyle", 1}, {"MousePointer", 99}, kActsAsButton, {"AccessibleName", "IP setting"}}},
    {K::Frame, "Frame15", -1, {"FramePage", 2}, 12900, 4680, 2220, 1260, {{"Caption", "Front-Panel Leds Mode"}}},
    {K::Frame, "Frame14", -1, {"FramePage", 2}, 12900, 6000, 2220, 1560, {{"Caption", "Sleep Mode"}}},
    {K::Label, "LabelSleep", -1, {"Frame14"}, 120, 660, 2000, 240,
     {{"Caption", "Sleeping"}, {"ForeColor", kEdOn}, {"Visible", false}}},
    {K::CommandButton, "Command2", -1, {"Frame14"}, 120, 1020, 960, 360, {{"Caption", "Edit"}}},
};

// Block diagram. Input rows i (0, 1) are centred at y 1020 / 2220, output rows o (0..2) at
// 600 / 1620 / 2640. Blocks of input row i are BlockLabels(10i + e), of output row o BlockLabels(100(o+1) + e).
constexpr std::array<double, 2> kInRowY = {1020, 2220};
// Also written out in ApplyOutputLayout, which moves the Sub row line from 2640 to 1620 when Left
// and Right are absent; the two places must agree.
constexpr std::array<double, 3> kOutRowY = {600, 1620, 2640};
// The position here is the element number e in the labels' indices, which BlockTab decodes, so
// reordering the names would send clicks to the wrong page. Where a block stands on screen is
// decided by kInColumn.
constexpr std::array<const char*, 6> kInBlock = {"NG", "Level", "PEQ", "Delay", "Polarity", "Cmp"};
// Numbered apart from the inputs: "PEQ" is element 1 here and element 2 there, and BlockTab has a
// switch for each.
constexpr std::array<const char*, 6> kOutBlock = {"HP/LP", "PEQ", "Delay", "Polarity", "Level", "Limiter"};
// The "Level" blocks lead to the page they stand on: a click there does nothing, so no key stops there.
constexpr int16_t kInLevelBlock = 1, kOutLevelBlock = 4;
// Column of each block element (the mute button takes input column 4).
constexpr std::array<int, 6> kInColumn = {0, 1, 5, 2, 3, 6};
// "PEQ", element 1, stands in column 0 and "HP/LP", element 0, in column 1, so the diagram draws
// the EQ ahead of the crossover.
constexpr std::array<int, 6> kOutColumn = {1, 0, 2, 3, 4, 5};
// Input column c starts at 1080 + 900 * c, so "Cmp" in column 6 covers 6480 to 7260, and the
// routing lines start at 7260. Output column c starts at 8820 + 840 * c.
constexpr double kInBlockX = 1080, kInPitch = 900, kOutBlockX = 8820, kOutPitch = 840, kBlockW = 780;
// The routing lines run from the right edge of the last input block ("Cmp") to the output rows.
constexpr double kRoutX1 = kInBlockX + kInPitch * 6 + kBlockW, kRoutX2 = 7920;

// Gain strips.
constexpr double kStripPitch = 2130, kStripW = 2100, kStripTop = 2940, kStripH = 4620;
// Step 0 is the top LED; a step down is 3 dB, from +9 to 9 - 8 * 3 = -15.
constexpr std::array<const char*, 9> kScale = {"+ 9 dBV", "+ 6 dBV", "+ 3 dBV", "   0 dBV", "- 3 dBV",
                                               "- 6 dBV", "- 9 dBV", "-12 dBV", "-15 dBV"};
// The header words of each channel's ladder columns, left to right; each stands centred under its
// own column, as wide as the column pitch, whatever the font.
constexpr std::array<std::array<const char*, 3>, 5> kLadderHeader = {{
    {"IL1", "IL2", "IL3"}, {"IR1", "IR2", "IR3"}, {"L1", "L2", "L3"}, {"R1", "R2", "R3"}, {"S1", "S2", "S3"}}};
// Left edges of the three ladder frames, kLadderPitch apart; the last frame ends at 1380 + 255 =
// 1635, inside kMeterAreaW.
constexpr std::array<double, 3> kLadderColumn = {660, 1020, 1380};
// The header row: from the ladder frames' lower edge to the meter area's.
constexpr double kLadderW = 255, kLadderH = 1215, kLadderTop = 60, kLadderPitch = 360;
constexpr double kMeterAreaW = 1695, kMeterAreaH = 1455;
// 60 + 1215 = 1275 for the top, which leaves 1455 - 1275 = 180 for the height.
constexpr double kLadderHeaderTop = kLadderTop + kLadderH, kLadderHeaderH = kMeterAreaH - kLadderHeaderTop;
// The gain thumb stands right of the meter area, which ends at 60 + kMeterAreaW.
constexpr double kGainThumbLeft = 1770;
// Row captions by channel number, two inputs and then three outputs. The spoken names of the
// blocks come from ChanNamesStd instead.
constexpr std::array<const char*, 5> kStripDesign = {"In A", "In B", "Amp A", "Amp B", "Line Out"};

}  // namespace

// The order matters where one step places controls in frames of an earlier one: BuildWindow makes
// FramePage and FrameHolder, which later steps fill, and BuildChannelPage makes FrameEq, FrameIn0
// and FrameOut, which BuildEqRows needs.
StdEditorRows::StdEditorRows(ui::Form& f) : FormRows(f) {
    BuildWindow();
    BuildChannelPage();
    BuildEqRows();
    BuildDelayPage();
    BuildLevelPage();
    BuildGainStrips();
}

namespace {

// The caption under a button: centred on it, as wide as `wide` where what holds it has room, else
// narrower, so that it never reaches beyond either edge of its container (`room` wide).
struct Span {
    double left, width;
};
// The first toolbar button has its centre at 300, so its caption gets min(840, 600) = 600 at left
// 0; the second, centred at 960, gets the full 840 at left 540.
Span CaptionUnder(double buttonLeft, double buttonWidth, double wide, double room) {
    const double centre = buttonLeft + buttonWidth / 2;
    // Twice the distance to the nearer edge is the widest box that stays both centred and inside.
    const double width = std::min(wide, 2 * std::min(centre, room - centre));
    return {centre - width / 2, width};
}

}  // namespace

// The table goes in first, since the loops below place buttons, tabs and links in its frames.
void StdEditorRows::BuildWindow() {
    Owner().AddControls(kWindowRows);
    // So large that the right edge does not narrow a caption there. The left edge still does:
    // button 7 at left 60 has its centre at 360, hence a caption width of 720.
    constexpr double kHolderRoom = 1e6;  // the unseen holder area
    for (int16_t i = 0; i < 14; ++i) {
        double left = 0, top = 60, room = kHolderRoom;
        ui::ContainerRef in{"FrameHolder"};
        // This button sits on the form itself, its right edge on the client's: 14580 + 600 =
        // 15180. That leaves 300 to the right of its centre, so its caption is 600 wide.
        if (i == kVersionButton) {
            in = {};
            left = 14580;
            room = kClientW;
        } else if (auto at = std::find(kToolbarOrder.begin(), kToolbarOrder.end(), i); at != kToolbarOrder.end()) {
            in = {"FrameBtnIcon"};
            // The place in kToolbarOrder, not the button number, decides the position.
            left = kBtnPitch * static_cast<double>(at - kToolbarOrder.begin());
            room = kToolbarW;
        } else {
            // The remainder keeps parked buttons within seven columns of 900: button 9 goes to 60
            // + 2 * 900 = 1860.
            left = 60 + 900.0 * (i % 7);
            top = 1200;
        }
        // Indexed by button number like ImageBtn, so picture, tip and caption stay with their
        // button wherever it is placed.
        const ToolbarButton& b = kToolbarButtons[static_cast<size_t>(i)];
        Row(K::Image, "ImageBtn", i, in, left, top, kBtnW, kBtnH,
            {{"Picture", ui::Picture{b.picture, 40, 32}}, {"Stretch", true}, {"ToolTipText", b.tip}, {"AccessibleName", b.name}});
        const Span caption = CaptionUnder(left, kBtnW, kBtnLblW, room);
        Row(K::Label, "LblBtn", i, in, caption.left, top + kBtnH, caption.width, 240,
            {{"Caption", b.caption}, {"Alignment", 2}, {"BackStyle", 0}, {"FontSize", kToolbarCaptionPoints}, kToolbarCaptionBold});
    }
    // Tab strip.
    for (int16_t t = 0; t < 10; ++t) {
        double left = 0, top = 60, room = kHolderRoom;
        ui::ContainerRef in{"FrameHolder"};
        if (auto at = std::find(kTabOrder.begin(), kTabOrder.end(), t); at != kTabOrder.end()) {
            in = {"FrameBtnPage"};
            // Tab 0 is third in kTabOrder, so its left is 2 * 540 = 1080.
            left = kTabPitch * static_cast<double>(at - kTabOrder.begin());
            room = kTabStripW;
        } else {
            // Tabs 5 to 7 are parked side by side at 60, 960 and 1860, which keeps the tab arrays
            // complete from 0 to 9.
            left = 60 + 900.0 * (t - 5);
            top = 2400;
        }
        Row(K::Image, "ImgNameTab", t, in, left, top, kTabW, kTabH,
            {{"Picture", kTabOff}, {"Stretch", true}, {"ToolTipText", kTabTip[t]}});
        // Lies over the tab picture, which shows through its BackStyle 0. It covers part of the
        // picture, so it has a click handler of its own that selects the same tab.
        Row(K::Label, "LblImgNameTab", t, in, left, top + 60, kTabW, 240,
            {{"Caption", kTabLetter[t]}, {"Alignment", 2}, {"BackStyle", 0}, {"ToolTipText", kTabLetterTip[t]}, kBold});
        // Sub, the last tab, has its centre at 3480 and 300 left to the strip's end, so its name
        // is 600 wide instead of 720.
        const Span name = CaptionUnder(left, kTabW, kTabNameW, room);
        Row(K::Label, "LblNameTab", t, in, name.left, top + kTabH + 60, name.width, 240,
            {{"Caption", kTabName[t]}, {"Alignment", 2}, {"BackStyle", 0}, kBold});
    }
    for (int16_t i = 0; i < 10; ++i) {
        Row(K::TextBox, "TextSetFocus", i, {"FrameHolder"}, 60 + 540.0 * i, 3600, 480, 285);
    }
    // Output links 1..3 are shown; 4..6 wait in the holder.
    constexpr std::array<const char*, 6> kOutLink = {"1", "2", "3", "4", "5", "6"};
    constexpr std::array<const char*, 6> kOutLinkName = {"Left", "Right", "Sub", "", "", ""};
    // The index is the channel number, which CheckLinkOut_Click passes on as it is; the two text
    // arrays start at 0, hence i - 2.
    for (int16_t i = 2; i <= 7; ++i) {
        const bool shown = i <= 4;
        const ui::ContainerRef in = shown ? ui::ContainerRef{"FrameOutLink"} : ui::ContainerRef{"FrameHolder"};
        // Sub, i = 4, stands at 120 + 2 * 960 = 2040, and its label of 840 ends at 2880, inside
        // the 3000 of FrameOutLink.
        const double left = shown ? 120 + 960.0 * (i - 2) : 60 + 960.0 * (i - 5);
        const double top = shown ? 360 : 4200;
        Row(K::CheckBox, "CheckLinkOut", i, in, left, top, 480, 255, {{"Caption", kOutLink[i - 2]}});
        Row(K::Label, "LblLinkOut", i, in, left, top + 300, 840, 240, {{"Caption", kOutLinkName[i - 2]}});
    }
    for (int16_t i = 0; i < 21; ++i) {
        // Five to a row: label 7 is in column 2 of row 1, at left 2040 and top 660. Label 20
        // stands alone in row 4.
        Row(K::Label, "Label16", i, {"Frame4"}, 1080 + 480.0 * (i % 5), 360 + 300.0 * (i / 5), 420, 240);
    }
    for (int16_t i = 0; i < 3; ++i) {
        // Stands 240 below its number from kDebugTexts, at the same lefts 2040, 2520 and 3000.
        Row(K::Shape, "Shape2", i, {"Frame4"}, 2040 + 480.0 * i, 3600, 240, 240,
            {{"ShapeType", 3}, {"BackStyle", 1}, {"BackColor", kEdOff}});
    }
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kDebugTexts)); ++i) {
        const DebugText& d = kDebugTexts[i];
        Row(K::Label, "LblDebug", i, {"Frame4"}, d.left, d.top, d.width, 240, {{"Caption", d.text}});
    }
}

// Noise gate, compressor and limiter share one column pattern: a frame holding track, thumb and
// value box, a caption below that frame, and a slider in another frame past the section's right
// edge. A change to the pattern has to be made in all three loops to keep the sections alike.
void StdEditorRows::BuildChannelPage() {
    Owner().AddControls(kChannelRows);
    AddGraphScaleRows(Owner(), kEditorFreqLabelTop, kEditorAmpTopsLeft, kEditorAmpTopsRight);
    AddBandMarkerRows(Owner());
    // Noise gate columns.
    for (int16_t k = 0; k < 3; ++k) {
        // Three columns of 720 at a pitch of 780: the last starts at 1620 and ends at 2340, inside
        // the section's 2400.
        Row(K::Frame, "NGFrame", k, {"FrameNG"}, 60 + 780.0 * k, 200, 720, 3420, {{"BorderStyle", 0}});
        // Track first and thumb second, since a later row lies above an earlier one. The track is
        // one thumb longer than the travel, so the thumb at its lowest still ends on it.
        Row(K::Image, "NGSlTrack", k, {"NGFrame", k}, 210, kDynThumbTop, 300, kDynThumbTravel + kThumbH,
            {{"Picture", kTrack}, {"Stretch", true}});
        Row(K::Image, "NGSl", k, {"NGFrame", k}, 210, kDynThumbTop, 300, kThumbH, {{"Picture", kThumb}});
        // Kept in a variable because the property list holds a bare char pointer, which must stay
        // valid until Row returns.
        const std::string ngUnit = ui::CaptionUnit(kNGCaption[k]);
        Row(K::TextBox, "NGText", k, {"NGFrame", k}, 60, 3120, 600, 285,
            {{"Alignment", 2}, {"AccessibleName", kNgNames[static_cast<size_t>(k)]}, {"AccessibleUnit", ngUnit.c_str()}});
        // Placed in FrameNG, not in the column frame, which ends at 200 + 3420 = 3620; there the
        // caption can use the full pitch of 780.
        Row(K::Label, "LblNGPar", k, {"FrameNG"}, 60 + 780.0 * k, 3620, 780, 195,
            {{"Caption", kNGCaption[k]}, {"Alignment", 2}, {"FontSize", kKnobCaptionPoints}, {"FontBold", true}});
    }
    // Compressor columns and their sliders.
    for (int16_t k = 0; k < 6; ++k) {
        // Six columns: the last ends at 60 + 5 * 780 + 720 = 4680, inside the section's 4740.
        Row(K::Frame, "FrameCmpPar", k, {"FrameCmp"}, 60 + 780.0 * k, 200, 720, 3420, {{"BorderStyle", 0}});
        Row(K::Image, "CmpSlTrack", k, {"FrameCmpPar", k}, 210, kDynThumbTop, 300, kDynThumbTravel + kThumbH,
            {{"Picture", kTrack}, {"Stretch", true}});
        Row(K::Image, "CmpSl", k, {"FrameCmpPar", k}, 210, kDynThumbTop, 300, kThumbH, {{"Picture", kThumb}});
        const std::string cmpUnit = ui::CaptionUnit(kCmpCaption[k]);
        Row(K::TextBox, "CmpText", k, {"FrameCmpPar", k}, 60, 3120, 600, 285,
            {{"Alignment", 2}, {"AccessibleName", kCmpNames[static_cast<size_t>(k)]}, {"AccessibleUnit", cmpUnit.c_str()}});
        Row(K::Label, "LblCmpPar", k, {"FrameCmp"}, 60 + 780.0 * k, 3620, 780, 195,
            {{"Caption", kCmpCaption[k]}, {"Alignment", 2}, {"FontSize", kKnobCaptionPoints}, {"FontBold", true}});
        const std::string fader = FaderName(kCmpNames[static_cast<size_t>(k)]);
        // Min is 1, so Max is kCmpLast + 1: the slider's position is one above the zero-based
        // step.
        Row(K::Slider, "SliderCmp", k, {"FrameCmpSl"}, 720.0 * k, 0, 600, 300,
            {{"Min", 1}, {"Max", kCmpLast[static_cast<size_t>(k)] + 1}, {"AccessibleName", fader.c_str()}});
    }
    // Limiter columns: the column frames share the array with the compressor (10 + parameter).
    for (size_t n = 0; n < kLimIndex.size(); ++n) {
        // n counts the columns on screen and k is the index of the controls: n = 1 gives k = 4,
        // column frame 14 and left 840.
        const int16_t k = kLimIndex[n];
        const auto column = static_cast<int16_t>(10 + k);
        Row(K::Frame, "FrameCmpPar", column, {"FrameLim"}, 60 + 780.0 * n, 200, 720, 3420, {{"BorderStyle", 0}});
        Row(K::Image, "LimSlTrack", k, {"FrameCmpPar", column}, 210, kDynThumbTop, 300, kDynThumbTravel + kThumbH,
            {{"Picture", kTrack}, {"Stretch", true}});
        Row(K::Image, "LimSl", k, {"FrameCmpPar", column}, 210, kDynThumbTop, 300, kThumbH, {{"Picture", kThumb}});
        const std::string limUnit = ui::CaptionUnit(kLimCaption[n]);
        Row(K::TextBox, "LimText", k, {"FrameCmpPar", column}, 60, 3120, 600, 285,
            {{"Alignment", 2}, {"AccessibleName", kLimNames[n]}, {"AccessibleUnit", limUnit.c_str()}});
        Row(K::Label, "LblLimPar", k, {"FrameLim"}, 60 + 780.0 * n, 3620, 780, 195,
            {{"Caption", kLimCaption[n]}, {"Alignment", 2}, {"FontSize", kKnobCaptionPoints}, {"FontBold", true}});
    }
    // Crossover frames.
    constexpr std::array<const char*, 2> kHpLp = {"High Pass Filter", "Low Pass Filter"};
    for (int16_t f = 0; f < 2; ++f) {
        // The two frames fill the space below Routing, which ends at 780: one covers 840 to 2280,
        // the other 2340 to 3780.
        Row(K::Frame, "FrameHpLp", f, {"FrameOut"}, 0, 840 + 1500.0 * f, 2700, 1440, {{"Caption", kHpLp[f]}});
        Row(K::Label, "LblHpLpS", f, {"FrameHpLp", f}, 120, 260, 2460, 240, {{"Caption", "Slope/Type"}});
        Row(K::ComboBox, "ComboHpLpS", f, {"FrameHpLp", f}, 120, 500, 2460, 315);
        Row(K::Label, "LblHpLpF", f, {"FrameHpLp", f}, 120, 860, 1500, 240, {{"Caption", kXoverFreqCaption}});
        // The unit string is a temporary that lives to the end of the full expression, so its
        // pointer holds for the whole Row call.
        Row(K::TextBox, "TextHpLpF", f, {"FrameHpLp", f}, 1680, 830, 900, 285,
            {{"Text", "1000"}, {"Alignment", 2}, {"AccessibleUnit", ui::CaptionUnit(kXoverFreqCaption).c_str()}});
    }
}

// Builds 17 band columns, 12 for the input section and 5 for the output section, each split over
// two frames: Frame280 in FrameEq holds type, gain thumb and value boxes, and FrameEqsl holds the
// "Byp" button and the slider. The channels of a section share its columns, so r is a place on the
// page and does not name a channel.
void StdEditorRows::BuildEqRows() {
    // The gain sliders (and the "Byp" buttons) lie in FrameEqsl, not in FrameEq, so they stay
    // enabled when the channel's EQ is bypassed. FrameEqsl overlaps the bottom edge of the
    // section: its top strip with the "Byp" buttons shows, the sliders below it do not. It stands
    // inside the section's border lines, which it would otherwise hide; its rows keep their places.
    constexpr double kIn = 45;
    // Placed beside FrameEq, not in it, so its left is the section's 2400 plus the inset, and the
    // width loses the inset on both sides: 2445 and 7950. The height ends it 45 above the
    // section's lower edge at 3855.
    Row(K::Frame, "FrameEqsl", 0, {"FrameIn0"}, 2400 + kIn, kEqSlidersTop, 8040 - 2 * kIn, 3855 - kEqSlidersTop - kIn,
        {{"Caption", "Equalizer"}, {"BorderStyle", 0}});
    Row(K::Frame, "FrameEqsl", 1, {"FrameOut"}, 2760 + kIn, kEqSlidersTop, 4020 - 2 * kIn, 3855 - kEqSlidersTop - kIn,
        {{"Caption", "Equalizer"}, {"BorderStyle", 0}});
    for (int16_t r = 0; r < 17; ++r) {
        const bool in = r < 12;
        const int16_t eq = in ? 0 : 1;
        // Twelve columns of 660 end at 60 + 12 * 660 = 7980, within 8040; five of 780 end at 3960,
        // within 4020.
        const double pitch = in ? 660 : 780;
        // Output columns are counted from row 12: r = 14 stands at 60 + 2 * 780 = 1620.
        const double x = 60 + pitch * (in ? r : r - 12);
        const double w = pitch - 60;
        // Centres the 300 wide thumb: 150 in an input column of 600, 210 in an output column of
        // 720.
        const double mid = (w - 300) / 2;
        // Fader and bypass carry the band in their own names because they lie in FrameEqsl,
        // outside the band frame that names its controls.
        const std::string band = EqBandName(r), fader = FaderName(band + " " + kEqGainName),
                          bypass = band + " " + kEqBypassName;
        // Reaches from the top of the column down to the "Byp" strip. The frame carries the band's
        // name for the controls in it, so the boxes inside are named by parameter alone.
        Row(K::Frame, "Frame280", r, {"FrameEq", eq}, x, kBandTop, w, kEqSlidersTop - kBandTop,
            {{"BorderStyle", 0}, {"AccessibleName", band.c_str()}, {"NamesItsControls", true}});
        Row(K::Image, "ImgEQType", r, {"Frame280", r}, 30, 60, w - 60, 300,
            {{"Picture", kSmallButton}, {"Stretch", true}, {"AccessibleName", kEqTypeName}});
        // Made after the picture and with BackStyle 0, so the caption lies on the button and lets
        // it show.
        Row(K::Label, "LblEQType", r, {"Frame280", r}, 30, 90, w - 60, 240,
            {{"Caption", "Bell"}, {"Alignment", 2}, {"BackStyle", 0}, kActsAsButton, {"AccessibleName", kEqTypeName},
             kCaptionInName});
        Row(K::Image, "ImgEQGainTrack", r, {"Frame280", r}, mid, kEqThumbTop, 300, kEqThumbTravel + kThumbH,
            {{"Picture", kTrack}, {"Stretch", true}});
        Row(K::Image, "ImgEQGain", r, {"Frame280", r}, mid, kEqThumbTop, 300, kThumbH, {{"Picture", kThumb}});
        Row(K::TextBox, "TxtEqGain", r, {"Frame280", r}, 30, kEqBoxTop, w - 60, kEqBoxH,
            {{"Text", "0"}, {"Alignment", 2}, {"FontSize", kEqValuePoints}, {"AccessibleName", kEqGainName},
             {"AccessibleUnit", kDbUnit}});
        // The three boxes stack without a gap, kEqBoxH apart: gain, frequency, Q.
        Row(K::TextBox, "TxtEqFreq", r, {"Frame280", r}, 30, kEqBoxTop + kEqBoxH, w - 60, kEqBoxH,
            {{"Text", "20000"}, {"Alignment", 2}, {"FontSize", kEqValuePoints}, {"AccessibleName", kEqFreqName},
             {"AccessibleUnit", kHzUnit}});
        // Shorter than the boxes above, to leave room for the spinner: in an input column it
        // covers 30 to 390 and the spinner 390 to 570, where the other boxes end as well.
        Row(K::TextBox, "TxtEqQ", r, {"Frame280", r}, 30, kEqBoxTop + 2 * kEqBoxH, w - 240, kEqBoxH,
            {{"Text", "1.05"}, {"Alignment", 2}, {"FontSize", kEqValuePoints}, {"AccessibleName", kEqQName}});
        Row(K::UpDown, "UDEqQ", r, {"Frame280", r}, w - 210, kEqBoxTop + 2 * kEqBoxH, 180, kEqBoxH,
            {{"Min", 0}, {"Max", kLastQIndex}, {"AccessibleName", kEqQStepName}});
        // x counts from the section's left edge and FrameEqsl starts kIn further right, so kIn is
        // taken off: band 0 gets 60 + 30 - 45 = 45, in line with its type button above.
        Row(K::Image, "ImgEQSByps", r, {"FrameEqsl", eq}, x + 30 - kIn, 30, w - 60, 270,
            {{"Picture", kSmallButton}, {"Stretch", true}, {"AccessibleName", bypass.c_str()}});
        Row(K::Label, "LblEQsByp", r, {"FrameEqsl", eq}, x + 30 - kIn, 45, w - 60, 240,
            {{"Caption", "Byp"}, {"Alignment", 2}, {"BackStyle", 0}, kActsAsButton, {"AccessibleName", bypass.c_str()}});
        Row(K::Slider, "Slider2", r, {"FrameEqsl", eq}, x - kIn, 900, w, 300,
            {{"Min", 1}, {"Max", kEqGainLast + 1}, {"AccessibleName", fader.c_str()}});
    }
}

void StdEditorRows::BuildDelayPage() {
    Owner().AddControls(kDelayRows);
    // The row lines first, so that the delay and polarity frames of a row lie above them and the
    // lines show only between and after the frames.
    for (int16_t k = 0; k < 3; ++k) {
        // A line's place comes from X1, Y1, X2 and Y2, so the rectangle is left at zero.
        Row(K::Line, "Line2", k, {"FramePage", 1}, 0, 0, 0, 0,
            {{"X1", 7920}, {"X2", 12720}, {"Y1", kDelayRowLineY[k]}, {"Y2", kDelayRowLineY[k]}, {"BorderColor", kEdOff}});
    }
    for (int16_t ch = 0; ch < 5; ++ch) {
        // Delay frame, polarity frame and row name stand side by side under one index: for an
        // output they cover 7920 to 10320, 10440 to 12600, and 12840 to 13440.
        Row(K::Frame, "FrameDly", ch, {"FramePage", 1}, kDlyLeft[ch], kDlyTop[ch], 2400, 900,
            {{"Caption", "Delay [ ms ]"}});
        Row(K::TextBox, "Text2", ch, {"FrameDly", ch}, 120, 300, 900, 285, {{"Alignment", 1}, {"AccessibleUnit", "ms"}});
        Row(K::Label, "LblAdj", ch, {"FrameDly", ch}, 1080, 330, 300, 240, {{"Caption", "Adj"}});
        // Two spinners serve one box: this one takes the "Adj" steps, up to the channel's
        // kDelayMax, and UpDown1 the "Fine" ones.
        Row(K::UpDown, "UpDown2", ch, {"FrameDly", ch}, 1380, 270, 240, 330,
            {{"Min", 0}, {"Max", kDelayMax[ch]}, {"Increment", 1}});
        Row(K::Label, "LblFine", ch, {"FrameDly", ch}, 1680, 330, 390, 240, {{"Caption", "Fine"}});
        Row(K::UpDown, "UpDown1", ch, {"FrameDly", ch}, 2070, 270, 240, 330,
            {{"Min", 0}, {"Max", kDelayFineSteps}, {"Increment", 1}});
        Row(K::Frame, "FramePhase", ch, {"FramePage", 1}, kDlyLeft[ch] + 2520, kDlyTop[ch], 2160, 900,
            {{"Caption", "Polarity"}});
        Row(K::CheckBox, "Check2", ch, {"FramePhase", ch}, 240, 330, 1680, 255, {{"Caption", "Inverted"}});
        Row(K::Label, "LblWinDly", ch, {"FramePage", 1}, kWinDlyLeft[ch], kWinDlyTop[ch], kWinDlyW, 195,
            {{"Caption", kStripDesign[ch]}});
    }
    // Routing on the delay page: from the input rows (L at 3000, R at 4560) to the output rows.
    constexpr std::array<double, 3> kOutY = {2760, 3840, 4860};
    for (int16_t k = 0; k < 3; ++k) {
        // Both ends of a routing line lie 420 below the top of the delay frame they belong to:
        // 2580 + 420 = 3000 for the first input, 2340 + 420 = 2760 for the first output. The
        // arrays LineRoutL and LineRoutR go on with 3 to 5 in the block diagram, so indices 0 to 2
        // must stay with this page.
        Row(K::Line, "LineRoutL", k, {"FramePage", 1}, 0, 0, 0, 0,
            {{"X1", 5760}, {"X2", 7920}, {"Y1", 3000}, {"Y2", kOutY[k]}, {"BorderColor", kEdRed}});
        Row(K::Line, "LineRoutR", k, {"FramePage", 1}, 0, 0, 0, 0,
            {{"X1", 5760}, {"X2", 7920}, {"Y1", 4560}, {"Y2", kOutY[k]}, {"BorderColor", kEdBlue}});
    }
    // Runs after the loops, so the page's frames are there by then.
    AddBoundPieces(Owner(), WindowKind::Std, kFamilyStd, BoundPage::Delay);
}

void StdEditorRows::BuildLevelPage() {
    // Not AddControls as on the other pages: this call also brings the device-wide controls that
    // kLevelRows leaves out.
    AddRowsWithDeviceWide(Owner(), kFamilyStd, kLevelRows);
    // Block diagram rows: names, blocks, marker labels and the row line.
    for (int16_t i = 0; i < 2; ++i) {
        const double y = kInRowY[i];
        // First of its row, so that the blocks made next lie above it and the line shows between
        // them; it ends where the routing lines begin.
        Row(K::Line, "Line100", static_cast<int16_t>(10 + i), {"FrameBlock"}, 0, 0, 0, 0,
            {{"X1", kInBlockX}, {"X2", kRoutX1}, {"Y1", y}, {"Y2", y}, {"BorderColor", kEdOff}});
        Row(K::Label, "Label300", i, {"FrameBlock"}, 120, y - 120, 900, 240, {{"Caption", kStripDesign[i]}});
        for (int16_t e = 0; e < 6; ++e) {
            // Input R's "Delay" is 10 * 1 + 3 = 13; BlockTab takes the number apart again.
            const auto idx = static_cast<int16_t>(10 * i + e);
            // "Delay", element 3, is in column 2 and so at 1080 + 2 * 900 = 2880.
            const double x = kInBlockX + kInPitch * kInColumn[e];
            Row(K::Image, "ImgBlock", idx, {"FrameBlock"}, x, y - 165, kBlockW, 330, {{"Picture", kBlock}, {"Stretch", true}});
            // The captions repeat from row to row, so the spoken name puts the channel in front.
            const std::string name = std::string(ChanNamesStd[static_cast<size_t>(i)]) + " " + std::string(SpokenCaption(kInBlock[e]));
            Row(K::Label, "Label100", idx, {"FrameBlock"}, x, y - 80, kBlockW, 195,
                {{"Caption", kInBlock[e]}, {"Alignment", 2}, {"BackStyle", 0}, {"ActsAsButton", e != kInLevelBlock},
                 {"AccessibleName", name.c_str()}});
        }
        // Column 4 holds no block. The 180 centres a button of 420 in a block's width: 180 + 420 +
        // 180 = 780.
        Row(K::Image, "ImgMute", i, {"FrameBlock"}, kInBlockX + kInPitch * 4 + 180, y - 165, 420, 330,
            {{"Picture", kMuteOff}, {"Stretch", true}});
        for (int16_t m = 0; m < 3; ++m) {
            // Input i owns the marks 3 * i to 3 * i + 2. They are centred on the left edges of
            // columns 1, 2 and 3, just before "Level", "Delay" and "Polarity", and end at y - 225,
            // above the blocks that start at y - 165.
            Row(K::Label, "Label11", static_cast<int16_t>(3 * i + m), {"FrameBlock"},
                kInBlockX + kInPitch * (1 + m) - 120, y - 420, 240, 195, {{"Alignment", 2}});
        }
    }
    for (int16_t o = 0; o < 3; ++o) {
        const double y = kOutRowY[o];
        // Names, mute buttons and row captions go by channel number, so output o is o + 2; the
        // block labels use 100 * (o + 1) instead.
        const auto ch = static_cast<int16_t>(o + 2);
        // Runs to 14280, the right edge of the mute button: 8820 + 6 * 840 + 420.
        Row(K::Line, "Line100", static_cast<int16_t>(12 + o), {"FrameBlock"}, 0, 0, 0, 0,
            {{"X1", kRoutX2}, {"X2", 14280}, {"Y1", y}, {"Y2", y}, {"BorderColor", kEdOff}});
        // 840 wide from 7980, so it ends at 8820, where the first block starts.
        Row(K::Label, "Label300", ch, {"FrameBlock"}, kRoutX2 + 60, y - 120, 840, 240, {{"Caption", kStripDesign[ch]}});
        for (int16_t e = 0; e < 6; ++e) {
            // Right's "Limiter" is 100 * 2 + 5 = 205, which BlockTab turns into tab 3.
            // ApplyOutputLayout counts on the rows 100, 200 and 300 when it hides or moves an
            // output.
            const auto idx = static_cast<int16_t>(100 * (o + 1) + e);
            const double x = kOutBlockX + kOutPitch * kOutColumn[e];
            Row(K::Image, "ImgBlock", idx, {"FrameBlock"}, x, y - 165, kBlockW, 330, {{"Picture", kBlock}, {"Stretch", true}});
            const std::string name = std::string(ChanNamesStd[static_cast<size_t>(ch)]) + " " + std::string(SpokenCaption(kOutBlock[e]));
            Row(K::Label, "Label100", idx, {"FrameBlock"}, x, y - 80, kBlockW, 195,
                {{"Caption", kOutBlock[e]}, {"Alignment", 2}, {"BackStyle", 0}, {"ActsAsButton", e != kOutLevelBlock},
                 {"AccessibleName", name.c_str()}});
        }
        // Column 6 is the one after the last block, so the button starts at 13860 and needs no
        // centring offset.
        Row(K::Image, "ImgMute", ch, {"FrameBlock"}, kOutBlockX + kOutPitch * 6, y - 165, 420, 330,
            {{"Picture", kMuteOff}, {"Stretch", true}});
        for (int16_t m = 0; m < 3; ++m) {
            // These go on after the inputs' six: Left has 6 to 8, Right 9 to 11, Sub 12 to 14.
            // They stand before columns 2, 3 and 4, which hold "Delay", "Polarity" and "Level".
            Row(K::Label, "Label11", static_cast<int16_t>(6 + 3 * o + m), {"FrameBlock"},
                kOutBlockX + kOutPitch * (2 + m) - 120, y - 420, 240, 195, {{"Alignment", 2}});
        }
    }
    // Routing in the block diagram: from the input rows to output row k - 3.
    for (int16_t k = 3; k < 6; ++k) {
        // Index 3 belongs to Left, 4 to Right and 5 to Sub, after the delay page's 0 to 2.
        const double y2 = kOutRowY[k - 3];
        Row(K::Line, "LineRoutL", k, {"FrameBlock"}, 0, 0, 0, 0,
            {{"X1", kRoutX1}, {"X2", kRoutX2}, {"Y1", kInRowY[0]}, {"Y2", y2}, {"BorderColor", kEdRed}});
        Row(K::Line, "LineRoutR", k, {"FrameBlock"}, 0, 0, 0, 0,
            {{"X1", kRoutX1}, {"X2", kRoutX2}, {"Y1", kInRowY[1]}, {"Y2", y2}, {"BorderColor", kEdBlue}});
    }
}

// Builds one strip per channel. Frame, thumb, value box, slider and clip LED are indexed by
// channel, while a channel has 3 ladder frames, 27 ladder LEDs and 9 scale labels in arrays that
// run on through all strips. ShowGain and ShowLadder find their controls by this numbering, so the
// index sums below must stay as they are.
void StdEditorRows::BuildGainStrips() {
    for (int16_t ch = 0; ch < 5; ++ch) {
        const bool input = ch < 2;
        // The fifth strip ends at 60 + 4 * 2130 + 2100 = 10680, just left of the Input Source
        // frame at 10740.
        Row(K::Frame, "FrameGain", ch, {"FramePage", 2}, 60 + kStripPitch * ch, kStripTop, kStripW, kStripH,
            {{"Caption", "Gain"}});
        Row(K::Frame, "Frame5", ch, {"FrameGain", ch}, 60, 840, kMeterAreaW, kMeterAreaH, {{"BorderStyle", 0}});
        // Starts 15 to the right of the meter area's end at 60 + 1695 = 1755, and ends at 2070,
        // inside the strip's 2100.
        Row(K::Image, "GainSlTrack", ch, {"FrameGain", ch}, kGainThumbLeft, kGainThumbTop, 300, kGainThumbTravel + kThumbH,
            {{"Picture", kTrack}, {"Stretch", true}});
        Row(K::Image, "GainSl", ch, {"FrameGain", ch}, kGainThumbLeft, kGainThumbTop, 300, kThumbH, {{"Picture", kThumb}});
        // Left 2220 in a frame 2100 wide keeps the slider itself out of sight; ShowGain sets its
        // value and moves the thumb picture with it. The maximum must match the kGainSteps + 1
        // that ShowGain gives KnobTop.
        Row(K::Slider, "Slider1", ch, {"FrameGain", ch}, kStripW + 120, 0, 600, 300,
            {{"Min", 1}, {"Max", kGainSteps + 1}, {"SmallChange", 1}, {"LargeChange", 5}, {"AccessibleName", kGainFaderName}});
        Row(K::TextBox, "GainText", ch, {"FrameGain", ch}, 1500, 2400, 480, 285, {{"Alignment", 2}, {"AccessibleUnit", kDbUnit}});
        for (int16_t k = 0; k < 9; ++k) {
            // Scale line k has the same top as LED step k: 60 + 120 * k here, and there a ladder
            // top of 60 plus 120 * k.
            Row(K::Label, "Label4", static_cast<int16_t>(9 * ch + k), {"Frame5", ch}, 0, 60 + 120.0 * k, 495, 120,
                {{"Caption", kScale[k]}, {"FontSize", kMeterScalePoints}, {"FontBold", true}, {"BackStyle", 0}, {"Decorative", true}});
        }
        // Ladders: inputs show points 0, 1, 2 left to right, outputs 1, 2, 0.
        for (int16_t m = 0; m < 3; ++m) {
            // For an output, point 0 goes to column 2, point 1 to column 0 and point 2 to column
            // 1. The place alone changes: frames and LEDs stay numbered by point, so ShowLadder
            // needs no such case.
            const int column = input ? m : (m + 2) % 3;
            const auto ladder = static_cast<int16_t>(3 * ch + m);
            Row(K::Frame, "Frame3", ladder, {"Frame5", ch}, kLadderColumn[column], kLadderTop, kLadderW, kLadderH,
                {{"BorderStyle", 0}});
            for (int16_t k = 0; k < 9; ++k) {
                // Step 0, the top LED, gets a colour of its own. At 135 high and 120 apart the
                // shapes overlap by 15 twips, one pixel.
                Row(K::Shape, "ShapeLed", static_cast<int16_t>(27 * ch + 9 * m + k), {"Frame3", ladder}, 0,
                    120.0 * k, kLadderW, 135,
                    {{"ShapeType", 0}, {"BackStyle", 1}, {"BackColor", k == 0 ? kEdOn : kEdGreen}});
            }
        }
        for (int16_t n = 0; n < 3; ++n) {
            // Numbered by screen column, not by point, as kLadderHeader is already in that order.
            // The width is the pitch of 360, so the left goes back by (360 - 255) / 2 = 52.5 to
            // keep the text centred under its ladder.
            Row(K::Label, "Label12", static_cast<int16_t>(3 * ch + n), {"Frame5", ch},
                kLadderColumn[n] + (kLadderW - kLadderPitch) / 2, kLadderHeaderTop, kLadderPitch, kLadderHeaderH,
                {{"Caption", kLadderHeader[ch][n]}, {"Alignment", 2}, {"FontSize", kLadderHeaderPoints}, {"BackStyle", 0}, kBold});
        }
        // Stands below the meter area, which ends at 840 + 1455 = 2295.
        Row(K::Shape, "ShapeLedClip", ch, {"FrameGain", ch}, 120, 2460, 255, 135,
            {{"ShapeType", 0}, {"BackStyle", 1}, {"BackColor", kEdRed}});
        Row(K::Shape, "ShapeLedLim", ch, {"FrameGain", ch}, 120, 2760, 255, 135,
            {{"ShapeType", 0}, {"BackStyle", 1}, {"BackColor", kEdYellow}});
        Row(K::Label, "LabelAct", ch, {"FrameGain", ch}, 480, 2700, 1200, 240, {{"Caption", "Gain Reduction"}});
        Row(K::Label, "LabelActivity", ch, {"FrameGain", ch}, 480, 2960, 1200, 240);
        if (!input) {
            // The Speaker Drive controls count the outputs from 0, though their strip is numbered
            // by channel: Sub is index 2 in strip 4. Design fills ComboVoltage by the same 0 to 2.
            const auto o = static_cast<int16_t>(ch - 2);
            Row(K::Label, "LabelVoltage", o, {"FrameGain", ch}, 120, 3420, 1800, 240, {{"Caption", "Speaker Drive"}});
            Row(K::ComboBox, "ComboVoltage", o, {"FrameGain", ch}, 120, 3680, 1800, 315, {{"AccessibleName", kSpeakerDriveName}});
        }
    }
    for (int16_t ch = 5; ch < 8; ++ch) {
        // Elements 5 to 7 have no strip and wait in the holder, with a fixed maximum of 301.
        Row(K::Slider, "Slider1", ch, {"FrameHolder"}, 60 + 720.0 * (ch - 5), 4800, 600, 300, {{"Min", 1}, {"Max", 301}});
    }
    // Left to the end of this step, not of BuildLevelPage, so the gain strips exist by then as
    // well.
    AddBoundPieces(Owner(), WindowKind::Std, kFamilyStd, BoundPage::Level);
}

}  // namespace sonvela
