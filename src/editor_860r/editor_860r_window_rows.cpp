// The control tree of Editor860RWindow, written as rows. Positions are twips in the container; rows of
// repeated strips, columns and cells are emitted by the loops below.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "commands/delay.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/gain.h"
#include "commands/input_source.h"
#include "commands/routing.h"
#include "editor/binding_layout.h"
#include "editor/device_wide_view.h"
#include "editor/editor_look.h"
#include "editor/toolbar.h"
#include "editor_860r/editor_860r_window.h"
#include "shell/tables.h"
#include "ui/accessible_name.h"

namespace sonvela {
namespace {

using K = ui::ControlKind;
using ui::ControlRow;

const ui::Picture kThumb{kPicThumb, 20, 40};
const ui::Picture kThumbFocus{kPicThumbFocus, 20, 40};
const ui::Picture kTabOn{kPicTabOn, 32, 22};
const ui::Picture kTabOff{kPicTabOff, 32, 22};
const ui::Picture kMuteOn{kPicMuteOn, 28, 22};
const ui::Picture kMuteOff{kPicMuteOff, 28, 22};
const ui::Picture kStandbyOn{kPicStandbyOn, 32, 32};
const ui::Picture kStandbyOff{kPicStandbyOff, 32, 32};
const ui::Picture kSmallButton{kPicButton, 40, 16};
const ui::Picture kRoutOn{kPicRoutOn, 20, 20};
const ui::Picture kRoutOff{kPicRoutOff, 20, 20};
const ui::Picture kCover{kPicStandbyCover, 128, 128};
const ui::Picture kViewAll{kPicViewAll, 32, 20};
const ui::Picture kTrack{kPicTrack, 20, 160};
const ui::Picture kCmpBase{kPicCmpBase, 20, 160};

// Our size for the small captions (knob columns, meter strips), drawn white: at this size the
// strokes of the grey caption colour render too faint to read on the dark face.
constexpr double kSmallCaptionPoints = 7.0;

// Left edge of the unseen frames, beyond the client area (15690 twips wide).
constexpr double kStoreLeft = 18480;
// Top of a hidden value slider: below the visible part of any frame that holds one.
constexpr double kHiddenTop = 5400;

constexpr uint32_t kDebugBack = 0x202020;
constexpr uint32_t kWhite = 0xFFFFFF;
// Colours of the inputs' routing lines and captions: red, blue, orange, yellow.
constexpr std::array<uint32_t, 4> kInputColour = {kEdRed, kEdBlue, kEdOn, kEdYellow};

// ---- Top strip ---------------------------------------------------------------------------------

// The toolbar; 6 stands alone at the right, the rest wait in SpareButtonsFrame.
constexpr double kBtnPitch = 650, kBtnW = 480, kBtnH = 330, kBtnLblW = 640;

// Tabs, left to right: 9, 8, then the channels; 7 waits in SpareButtonsFrame.
constexpr std::array<int16_t, 9> kTabOrder = {9, 8, 0, 1, 2, 3, 4, 5, 6};
constexpr double kTabPitch = 510, kTabW = 450, kTabH = 300, kTabNameW = 510;
constexpr std::array<const char*, 10> kTabLetter = {"1", "2", "3", "4", "L", "R", "S", "6", " D", " L"};
constexpr std::array<const char*, 10> kTabName = {"In1L", "In1R", "In2L", "In2R", "Left",
                                                  "Right", "Sub", "", "Delay", "Level"};
constexpr std::array<const char*, 10> kTabTip = {
    "View Channel Input A  Left", "View Channel Input A  Right", "View Channel Input B  Left",
    "View Channel Input B Right", "View Channel Output Left",    "View Channel Output Right",
    "View Channel Output Sub",    "View Channel Output 6",       "View Delays",
    "View Gains/Mute"};

constexpr double kStripTop = 150, kStripH = 615;
// A link box and its channel's name below it, in the 615 twips of the strip under the frame's caption.
constexpr double kLinkInPitch = 375, kLinkOutPitch = 420;
constexpr double kLinkBoxTop = 195, kLinkBoxW = 225, kLinkBoxH = 195, kLinkCaptionH = 210;

constexpr ControlRow kTopRows[] = {
    {K::Frame, "FrameBtnIcon", -1, {}, 240, kStripTop, 5235, kStripH, {{"BorderStyle", 0}}},
    {K::Frame, "FrameInLink", -1, {}, 5790, kStripTop, 1635, kStripH, {{"Caption", "Input Link"}}},
    {K::CheckBox, "CheckLinkIn", -1, {"FrameInLink"}, 60, 240, 255, 255, {{"Visible", false}}},
    {K::Frame, "FrameOutLink", -1, {}, 7560, kStripTop, 1395, kStripH, {{"Caption", "Output Link"}}},
    {K::Frame, "FrameBtnPage", -1, {}, 9360, kStripTop, 4605, kStripH, {{"BorderStyle", 0}}},
    {K::Image, "ImageStandBy", -1, {}, 14040, kStripTop, kBtnW, kBtnH,
     {{"Picture", kStandbyOff}, {"Stretch", true}, {"MousePointer", 99}}},
    {K::ProgressBar, "ProgressBar1", -1, {}, 5790, 780, 3165, 60, {{"Visible", false}}},
    {K::Timer, "Timer1", kMeterTimerDesignIndex, {}, 0, 0, 0, 0, {{"Interval", 0}, {"Enabled", false}}},
    // The page area: three pages and the standby cover on top of each other.
    {K::Frame, "Frame1", -1, {}, 120, 840, 15495, 7935, {{"BorderStyle", 0}}},
    {K::Frame, "FramePage", 0, {"Frame1"}, 120, 120, 15225, 7635, {{"BorderStyle", 0}}},
    {K::Frame, "FramePage", 1, {"Frame1"}, 120, 120, 15225, 7635, {{"BorderStyle", 0}}},
    {K::Frame, "FramePage", 2, {"Frame1"}, 120, 120, 15225, 7635, {{"BorderStyle", 0}}},
    {K::Frame, "FrameStandByON", -1, {"Frame1"}, 120, 120, 15225, 7635,
     {{"Caption", "Standby"}, {"Visible", false}}},
    {K::Image, "ImgStandByCover", -1, {"FrameStandByON"}, 6650, 1800, 1920, 1920,
     {{"Picture", kCover}, {"Stretch", true}}},
    {K::CheckBox, "Check4", 0, {"FrameStandByON"}, 6240, 4080, 2740, 255, {{"Caption", "Standby Mirroring"}}},
    {K::CheckBox, "Check1", -1, {"FrameStandByON"}, 6240, 4440, 2740, 255, {{"Caption", "Enable Input Trigger"}}},
    {K::Label, "Label14", -1, {"FrameStandByON"}, 6240, 1320, 2740, 360,
     {{"Caption", "Standby"}, {"Alignment", 2}, {"FontSize", 14.0}}},
    // Unseen: the picture store and focus sinks, and the spare tab and buttons.
    {K::Frame, "Frame9", -1, {}, kStoreLeft, 0, 6000, 3000, {{"BorderStyle", 0}}},
    {K::Image, "TabOff", -1, {"Frame9"}, 60, 60, kTabW, kTabH, {{"Picture", kTabOff}, {"Visible", false}}},
    {K::Image, "TabOn", -1, {"Frame9"}, 600, 60, kTabW, kTabH, {{"Picture", kTabOn}, {"Visible", false}}},
    {K::Image, "TabOnLeft", -1, {"Frame9"}, 600, 420, kTabW, kTabH, {{"Picture", kTabOn}, {"Visible", false}}},
    {K::Image, "ImgStandbyOn", -1, {"Frame9"}, 1140, 60, kBtnW, kBtnH, {{"Picture", kStandbyOn}, {"Visible", false}}},
    {K::Image, "ImgStandbyOff", -1, {"Frame9"}, 1680, 60, kBtnW, kBtnH, {{"Picture", kStandbyOff}, {"Visible", false}}},
    {K::Image, "ImgMuteON", -1, {"Frame9"}, 2220, 60, 420, 330, {{"Picture", kMuteOn}, {"Visible", false}}},
    {K::Image, "ImgMuteOFF", -1, {"Frame9"}, 2700, 60, 420, 330, {{"Picture", kMuteOff}, {"Visible", false}}},
    {K::Image, "ImgRoutOn", -1, {"Frame9"}, 3180, 60, 300, 300, {{"Picture", kRoutOn}, {"Visible", false}}},
    {K::Image, "ImgRoutOff", -1, {"Frame9"}, 3540, 60, 300, 300, {{"Picture", kRoutOff}, {"Visible", false}}},
    {K::Image, "Image12", 0, {"Frame9"}, 3900, 60, 300, 600, {{"Picture", kThumb}, {"Visible", false}}},
    {K::Image, "Image12", 1, {"Frame9"}, 4260, 60, 300, 600, {{"Picture", kThumbFocus}, {"Visible", false}}},
    {K::Image, "Image12", 2, {"Frame9"}, 4620, 60, 300, 600, {{"Picture", kThumb}, {"Visible", false}}},
    {K::TextBox, "TextFocus", -1, {"Frame9"}, 60, 2400, 480, 285, {}},
    {K::Frame, "Frame12", -1, {}, kStoreLeft, 3120, 6000, 1800, {{"BorderStyle", 0}}},
    // Unseen: the spare LED bars and the raw meter bytes.
    {K::Frame, "Frame18", -1, {}, kStoreLeft, 7500, 6000, 1500, {{"BorderStyle", 0}}},
    {K::Frame, "Frame4", -1, {}, 20160, 0, 3000, 2100, {{"Caption", "Debug VuMeter"}, {"BackColor", kDebugBack}}},
};

// ---- Channel page ------------------------------------------------------------------------------

constexpr double kSectionTop = 3840, kSectionH = 3735;

// EQ band columns (EqBandFrames): the inputs' twelve and the outputs' five, each column 675 wide. The
// gain knob is a square cap over its track.
constexpr double kEqInLeft = 120, kEqInPitch = 630, kEqOutLeft = 180, kEqOutPitch = 780, kEqColumnW = 675;
constexpr double kEqColumnTop = 210, kEqColumnH = 3420, kEqThumbSize = 255;
// The EQ frames hold their last column with room for the border.
constexpr std::array<double, 2> kEqFrameW = {kEqInLeft + 11 * kEqInPitch + kEqColumnW + 75,
                                             kEqOutLeft + 4 * kEqOutPitch + kEqColumnW + 105};

constexpr ControlRow kChannelRows[] = {
    {K::Frame, "Frame6", -1, {"FramePage", 0}, 0, 0, 1545, 1200, {{"BorderStyle", 0}}},
    {K::Image, "ImgViewAll", -1, {"Frame6"}, 532, 60, kBtnW, 300,
     {{"Picture", kViewAll}, {"Stretch", true}, {"MousePointer", 99}}},
    {K::Label, "LblViewAll", -1, {"Frame6"}, 60, 390, 1425, 240,
     {{"Caption", "View All"}, {"Alignment", 2}, {"MousePointer", 99}}},
    {K::Label, "LblShowCursor", -1, {"Frame6"}, 60, 840, 1425, 240,
     {{"Caption", "Cursor"}, {"Alignment", 2}, {"BorderStyle", 1}, {"MousePointer", 99}, kActsAsButton}},
    {K::Frame, "FrameNGByp", -1, {"FramePage", 0}, 0, 1260, 1545, 600, {{"Caption", "Noise Gate"}}},
    {K::CheckBox, "CheckNGByp", -1, {"FrameNGByp"}, 120, 270, 1300, 255, {{"Caption", "Bypass"}}},
    {K::Frame, "FrameEqBtn", -1, {"FramePage", 0}, 0, 1920, 1545, 1140, {{"Caption", "EQ Filters"}}},
    {K::CheckBox, "CheckEqByp", -1, {"FrameEqBtn"}, 120, 270, 1300, 255, {{"Caption", "Bypass"}}},
    {K::Image, "BtnFlatEQ", -1, {"FrameEqBtn"}, 480, 600, 600, 240,
     {{"Picture", kSmallButton}, {"Stretch", true}, kActsAsButton}},
    {K::Label, "LblFlatEQ", -1, {"FrameEqBtn"}, 60, 850, 1425, 240,
     {{"Caption", "EQ Flat"}, {"Alignment", 2}, {"MousePointer", 99}}},
    {K::Frame, "FrameCmpByp", -1, {"FramePage", 0}, 0, 3120, 1545, 660, {{"Caption", "Compressor"}}},
    {K::CheckBox, "CheckCmp", -1, {"FrameCmpByp"}, 120, 300, 1300, 255, {{"Caption", "Bypass"}}},
    {K::Frame, "FrameLimByp", -1, {"FramePage", 0}, 0, 3120, 1545, 660, {{"Caption", "Limiter"}}},
    {K::CheckBox, "CheckLimByp", -1, {"FrameLimByp"}, 120, 300, 1300, 255, {{"Caption", "Bypass"}}},
    // The response graph.
    {K::Frame, "Frame10", 0, {"FramePage", 0}, 1650, 0, 13455, 3735,
     {{"BorderStyle", 0}, {"BackColor", kEdGraphBack}}},
    {K::PictureBox, "Picture1", 0, {"Frame10", 0}, 360, 240, 12600, 3240, {{"BackColor", 0}, {"BorderStyle", 0}}},
    {K::Label, "LblFreqGain", -1, {"Picture1", 0}, 10200, 2880, 2295, 255,
     {{"BackStyle", 0}, {"ForeColor", kEdOn}, {"Alignment", 1}, {"Visible", false}}},
    // The sections of an input and of an output lie in one place, the channel's gain strip beside.
    {K::Frame, "FrameIn0", -1, {"FramePage", 0}, 0, kSectionTop, 13950, kSectionH, {{"BorderStyle", 0}}},
    {K::Frame, "FrameOut", -1, {"FramePage", 0}, 0, kSectionTop, 13950, kSectionH, {{"BorderStyle", 0}}},
    {K::Frame, "FrameNG", -1, {"FrameIn0"}, 0, 0, 2280, kSectionH, {{"Caption", "Noise Gate"}}},
    {K::Frame, "FrameEq", 0, {"FrameIn0"}, 2280, 0, kEqFrameW[0], kSectionH, {{"Caption", "EQ Filters"}}},
    {K::Frame, "FrameCmp", -1, {"FrameIn0"}, 10080, 0, 3870, kSectionH, {{"Caption", "RMS Compressor"}}},
    {K::Frame, "FrameHpLp", 0, {"FrameOut"}, 0, 0, 2700, 1800, {{"Caption", "High Pass Filter"}}},
    {K::Label, "Label1", 0, {"FrameHpLp", 0}, 120, 240, 2460, 240, {{"Caption", "Slope/Type"}}},
    {K::Label, "Label1", 1, {"FrameHpLp", 0}, 120, 1110, 1500, 240, {{"Caption", kXoverFreqCaption}}},
    {K::Frame, "FrameHpLp", 1, {"FrameOut"}, 0, 1920, 2700, 1800, {{"Caption", "Low Pass Filter"}}},
    {K::Label, "Label1", 6, {"FrameHpLp", 1}, 120, 240, 2460, 240, {{"Caption", "Slope/Type"}}},
    {K::Label, "Label1", 7, {"FrameHpLp", 1}, 120, 1110, 1500, 240, {{"Caption", kXoverFreqCaption}}},
    {K::Frame, "FrameRouting", -1, {"FrameOut"}, 2760, 0, 2880, kSectionH, {{"Caption", "Routing"}}},
    {K::Label, "Label18", -1, {"FrameRouting"}, 840, 240, 1620, 195, {{"Caption", "  Level    Enable"}}},
    {K::Label, "LabelOutRout", -1, {"FrameRouting"}, 120, 3360, 2640, 240, {{"Caption", "Left"}, {"Alignment", 2}, {"FontBold", true}}},
    {K::Frame, "FrameEq", 1, {"FrameOut"}, 5700, 0, kEqFrameW[1], kSectionH, {{"Caption", "EQ Filters"}}},
    {K::Frame, "FrameLim", -1, {"FrameOut"}, 9840, 0, 3000, kSectionH, {{"Caption", "Peak Limiter"}}},
    // Unseen: the dynamics graph panel.
    {K::Frame, "FrameCmpView", -1, {}, 17760, 5040, 3000, 2400, {{"Caption", "RMS Compressor"}}},
    {K::PictureBox, "PicCmp", -1, {"FrameCmpView"}, 120, 240, 2760, 2040, {{"BackColor", 0}, {"BorderStyle", 0}}},
};

// Noise gate, compressor and limiter (their slider ranges and the limiter's control indexes come
// with their encodings): the column captions of the noise gate and the compressor, under their
// columns.
constexpr std::array<const char*, 3> kNGCaption = {"Thr [dBV]", "Release [ms]", " Attack [ms]"};
constexpr std::array<const char*, 6> kCmpCaption = {"Thr [dBV]",     "Ratio [In:Out]", " Knee  [%]",
                                                    "Release [sec]", " Attack [ms]",   "Makeup [dB]"};
constexpr double kNGPitch = 720, kCmpPitch = 630;
// The track pictures behind the dynamics knobs: ImgCmpbase 0..2 the gate's, 3..8 the compressor's,
// 9..11 the limiter's, 12..18 the gain faders', 19 the noise level fader's. A track spans the knob's
// whole travel.
constexpr int16_t kCmpTrackBase = 3, kLimTrackBase = 9, kGainTrackBase = 12, kNoiseTrack = 19;
constexpr double kDynThumbW = 300, kDynThumbH = 600, kDynTrackH = kDynThumbTravel + kDynThumbH;
// A fader's track: its cap (300 x 600) over the whole travel.
constexpr double kFaderTrackH = kGainThumbTravel + 600;
// A dynamics column: the value box at its top, the knob's track below it.
constexpr double kDynColumnW = 615, kDynColumnTop = 240, kDynColumnH = kDynThumbTop + kDynTrackH;
// A caption under its column, with room for a second line where it wraps.
constexpr double kDynCaptionTop = kDynColumnTop + kDynColumnH + 15, kDynCaptionH = 360;
// The limiter's column captions over its knobs: the units of the values its boxes show, as the
// standard editor's limiter reads them.
constexpr std::array<const char*, 3> kLimCaption = {"Thr [dBV]", "Release [sec]", " Attack [ms]"};
constexpr double kLimPitch = 960;

// ---- Delay page --------------------------------------------------------------------------------

constexpr ControlRow kDelayRows[] = {
    {K::Frame, "FrameDlyUnit", 2, {"FramePage", 1}, 240, 240, 2400, 900, {{"BorderStyle", 0}}},
    {K::Frame, "Frame21", -1, {"FrameDlyUnit", 2}, 0, 0, 2400, 900, {{"Caption", "Delay Units"}}},
    {K::OptionButton, "Option1", 0, {"Frame21"}, 120, 360, 1000, 255, {{"Caption", "Time"}}},
    {K::OptionButton, "Option1", 1, {"Frame21"}, 1200, 360, 1000, 255, {{"Caption", "Meter"}}},
};

constexpr std::array<double, 7> kDlyLeft = {2280, 2280, 2280, 2280, 8610, 8610, 8610};
constexpr std::array<double, 7> kDlyTop = {2220, 3210, 4200, 5190, 2640, 3750, 4770};
constexpr std::array<double, 7> kPhaseLeft = {4680, 4680, 4680, 4680, 11100, 11100, 11100};
// Ends of the delay page's routing lines: right of the inputs' polarity frames, left of the outputs'
// names, which stand between the lines and the outputs' frames.
constexpr double kDlyInX = 6540, kDlyOutX = 7440, kDlyOutNameX = 7500, kDlyOutNameW = 1050;

// ---- Level page --------------------------------------------------------------------------------

constexpr ControlRow kLevelRows[] = {
    {K::Frame, "FrameBlock", -1, {"FramePage", 2}, 0, 0, 15165, 2835, {{"BorderStyle", 0}}},
    {K::Frame, "FrameTriggerSetting", -1, {"FramePage", 2}, 3120, 2880, 2160, 1500, {{"Caption", "Trigger Settings"}}},
    {K::Label, "LabelTrig", 0, {"FrameTriggerSetting"}, 120, 300, 1140, 240, {{"Caption", "Stby Mirroring"}}},
    {K::CheckBox, "Check4", 1, {"FrameTriggerSetting"}, 1260, 270, 840, 255, {{"Caption", "Enable"}}},
    {K::Label, "LabelTrig", 1, {"FrameTriggerSetting"}, 120, 600, 1140, 240, {{"Caption", "Line Input"}}},
    {K::CheckBox, "Check3", -1, {"FrameTriggerSetting"}, 1260, 570, 840, 255, {{"Caption", "Enable"}}},
    {K::Label, "LabelTrig", 2, {"FrameTriggerSetting"}, 120, 900, 1140, 240, {{"Caption", "Line Output"}}},
    {K::Label, "LabelTrigger", -1, {"FrameTriggerSetting"}, 1080, 1170, 840, 240,
     {{"Caption", "Setting"}, {"Alignment", 2}, {"BorderStyle", 1}, {"MousePointer", 99}, kActsAsButton, {"AccessibleName", "Trigger setting"}}},
    {K::Frame, "Frame17", -1, {"FramePage", 2}, 3120, 4440, 2160, 600, {{"Caption", "Digital Input"}}},
    {K::OptionButton, "OptionDigMode", 0, {"Frame17"}, 120, 270, 960, 255, {{"Caption", "Coaxial"}}},
    {K::OptionButton, "OptionDigMode", 1, {"Frame17"}, 1080, 270, 960, 255, {{"Caption", "Optical"}}},
    {K::Frame, "Frame14", -1, {"FramePage", 2}, 3120, 5100, 2160, 720, {{"Caption", "Sleep Mode"}}},
    {K::Label, "LabelSleep", -1, {"Frame14"}, 120, 480, 960, 195,
     {{"Caption", "Sleeping"}, {"ForeColor", kEdOn}, {"Visible", false}}},
    {K::CommandButton, "Command2", -1, {"Frame14"}, 1320, 450, 720, 240, {{"Caption", "Edit"}}},
    {K::Frame, "Frame15", -1, {"FramePage", 2}, 3120, 5880, 2160, 1020, {{"Caption", "Front-Panel Leds Mode"}}},
    {K::Frame, "FrameIPConfig", -1, {"FramePage", 2}, 3120, 6960, 2160, 600, {{"Caption", "IP Address"}}},
    {K::Image, "ImgBtnIP", -1, {"FrameIPConfig"}, 480, 255, 480, 270, {{"Picture", kSmallButton}, {"Stretch", true}}},
    {K::Label, "LblBtnIP", -1, {"FrameIPConfig"}, 1080, 270, 840, 240,
     {{"Caption", "Setting"}, {"Alignment", 2}, {"BorderStyle", 1}, {"MousePointer", 99}, kActsAsButton, {"AccessibleName", "IP setting"}}},
    // The noise generator.
    {K::Frame, "FrameInSource", -1, {"FramePage", 2}, 5340, 2880, 1425, 4755, {{"Caption", "Noise Generator"}}},
    {K::CheckBox, "CheckNoiseGenEn", -1, {"FrameInSource"}, 120, 270, 1200, 255, {{"Caption", "Enable"}}},
    {K::Frame, "FrameNoiseGen", -1, {"FrameInSource"}, 60, 2940, 1260, 660, {{"BorderStyle", 0}}},
    {K::OptionButton, "OptionNoiseLev", 0, {"FrameNoiseGen"}, 60, 60, 1200, 255, {{"Caption", "White Noise"}}},
    {K::OptionButton, "OptionNoiseLev", 1, {"FrameNoiseGen"}, 60, 360, 1200, 255, {{"Caption", "Pink Noise"}}},
    {K::TextBox, "TextNoiseLev", -1, {"FrameInSource"}, 120, 3720, 600, 285,
     {{"Text", "0"}, {"Alignment", 2}, {"AccessibleName", kNoiseLevelName}, {"AccessibleUnit", "dBV"}}},
    {K::Label, "Label13", 0, {"FrameInSource"}, 60, 4080, 1260, 240, {{"Caption", "Level [dBV]"}}},
    // The level fader in a frame of its own, below the switch: its cap's travel starts at 360 in it.
    {K::Frame, "Frame22", -1, {"FrameInSource"}, 60, 570, 1305, 2340, {{"BorderStyle", 0}}},
    {K::Image, "ImgCmpbase", kNoiseTrack, {"Frame22"}, 480, kGainThumbTop, 300, kFaderTrackH,
     {{"Picture", kCmpBase}, {"Stretch", true}}},
    {K::Image, "SlNoiseLev", -1, {"Frame22"}, 480, kGainThumbTop, 300, 600, {{"Picture", kThumb}}},
    {K::Slider, "SliderNoiseLev", -1, {"FrameInSource"}, 120, kHiddenTop, 600, 300,
     {{"Min", 1}, {"Max", kNoiseLevels + 1}, {"AccessibleName", kNoiseLevelFaderName}}},
};

// Block diagram: source labels at the left, input rows, output rows at the right.
constexpr std::array<const char*, 7> kSourceName = {"DIG L", "ANA 1 L", "ANA 2 R", "ANA 2 L", "DIG R", "ANA 1 R", "N Gen."};
constexpr std::array<double, 7> kSourceY = {1680, 240, 1320, 960, 2040, 600, 2400};  // by StripNames 7..13
// StripNames element of the source of cell 4 * row + column.
constexpr std::array<std::array<int16_t, 4>, 2> kCellSource = {{{8, 12, 7, 11}, {10, 9, 7, 11}}};
constexpr int16_t kNoiseSource = 13;
constexpr std::array<double, 4> kInRowY = {420, 1020, 1620, 2220};
constexpr std::array<double, 3> kOutRowY = {720, 1320, 1920};
constexpr double kSourceX = 1020, kInX = 3000, kInEndX = 7800, kOutX = 9600;
// A speaker drive column under the output rows. The lists start inside a block column, never on a
// block's edge: read in tab order the rows of blocks come first, then the three lists.
constexpr double kDriveX = 9450, kDriveW = 1850;
// Blocks: BlockLabels element e of a row's index base (10 x input, 100 x (output + 1)), left to right.
constexpr size_t kBlockCount = 6;
constexpr std::array<int16_t, kBlockCount> kInBlock = {0, 1, 3, 4, 2, 5};
constexpr std::array<int16_t, kBlockCount> kOutBlock = {1, 0, 2, 3, 4, 5};
// The "Level" blocks lead to the page they stand on: a click there does nothing, so no key stops there.
constexpr int16_t kInLevelBlock = 1, kOutLevelBlock = 4;
constexpr std::array<const char*, 12> kBlockCaption = {"NG",  "Level", "PEQ",   "Delay",    "Polarity", "Cmp",
                                                       "HP/LP", "PEQ", "Delay", "Polarity", "Level",    "Limiter"};
constexpr double kInBlockX = 3960, kOutBlockX = 11160, kBlockPitch = 540, kBlockW = 520;
const ui::Picture kBlock{kPicBlock, 34, 22};

// Mixer rows.
constexpr std::array<double, 4> kMixTop = {2880, 4050, 5310, 6480};
constexpr std::array<const char*, 4> kMixCaption = {"In 1 L", "In 1 R", "In 2 L", "In 2 R"};

// Gain strips.
constexpr std::array<const char*, 9> kScale = {"+ 9 dBV", "+ 6 dBV", "+ 3 dBV", "   0 dBV", "- 3 dBV",
                                               "- 6 dBV", "- 9 dBV", "-12 dBV", "-15 dBV"};
constexpr double kGainLeft = 6780, kGainPitch = 1200, kGainW = 1125, kGainH = 4755;
// A strip's meter box: the scale at its left, the bar at its right, the meter point's code under the bar.
constexpr double kBarLeft = 720, kBarW = 255, kMeterSelW = 345;
constexpr double kMeterBoxW = kBarLeft + kBarW / 2 + kMeterSelW / 2;

}  // namespace

Rows860R::Rows860R(ui::Form& f) : FormRows(f) {
    BuildTopStrip();
    BuildChannelPage();
    BuildEqColumns();
    BuildOutputSections();
    BuildDelayPage();
    BuildLevelPage();
    BuildMixer();
    BuildGainStrips();
}

void Rows860R::BuildTopStrip() {
    Owner().AddControls(kTopRows);
    for (int16_t i = 0; i < 14; ++i) {
        double left = 14760, top = kStripTop;
        ui::ContainerRef in{};
        if (auto at = std::find(kToolbarOrder.begin(), kToolbarOrder.end(), i); at != kToolbarOrder.end()) {
            in = {"FrameBtnIcon"};
            left = 85 + kBtnPitch * static_cast<double>(at - kToolbarOrder.begin());
            top = 0;
        } else if (i == 9) {
            in = {"Frame9"};
            left = 1200;
            top = 2400;
        } else if (i != kVersionButton) {
            in = {"Frame12"};
            left = 60 + 660.0 * (i % 7);
            top = 60;
        }
        const ToolbarButton& b = kToolbarButtons[static_cast<size_t>(i)];
        Row(K::Image, "ImageBtn", i, in, left, top, kBtnW, kBtnH,
            {{"Picture", ui::Picture{b.picture, 32, 22}}, {"Stretch", true}, {"ToolTipText", b.tip}, {"AccessibleName", b.name}});
        Row(K::Label, "LblBtn", i, in, left - (kBtnLblW - kBtnW) / 2, top + kBtnH, kBtnLblW, 240,
            {{"Caption", b.caption}, {"Alignment", 2}, {"BackStyle", 0}, {"FontSize", kToolbarCaptionPoints}, kToolbarCaptionBold});
    }
    for (int16_t t = 0; t < 10; ++t) {
        double left = 60 + 660.0 * 2, top = 900;
        ui::ContainerRef in{"Frame12"};
        if (auto at = std::find(kTabOrder.begin(), kTabOrder.end(), t); at != kTabOrder.end()) {
            in = {"FrameBtnPage"};
            left = 30 + kTabPitch * static_cast<double>(at - kTabOrder.begin());
            top = 0;
        }
        Row(K::Image, "ImgNameTab", t, in, left, top, kTabW, kTabH,
            {{"Picture", kTabOff}, {"Stretch", true}, {"ToolTipText", kTabTip[t]}});
        Row(K::Label, "LblImgNameTab", t, in, left, top + 30, kTabW, 240,
            {{"Caption", kTabLetter[t]}, {"Alignment", 2}, {"BackStyle", 0},
             {"ToolTipText", t == 9 ? "View Gains/Mutes" : kTabTip[t]}});
        Row(K::Label, "LblNameTab", t, in, left - (kTabNameW - kTabW) / 2, top + kTabH + 30, kTabNameW, 240,
            {{"Caption", kTabName[t]}, {"Alignment", 2}, {"BackStyle", 0}});
        Row(K::TextBox, "TextSetFocus", t, {"Frame9"}, 60 + 540.0 * t, 1800, 480, 285);
    }
    // Link boxes: inputs in FrameInLink, outputs in FrameOutLink. Each box stands between the
    // frame's caption and the channel's name, centred over it; the strip is too low for the usual
    // box height, so the box takes the indicator's own size.
    for (int16_t ch = 0; ch < 7; ++ch) {
        const bool input = ch < 4;
        const double pitch = input ? kLinkInPitch : kLinkOutPitch;
        const double left = 60 + pitch * (input ? ch : ch - 4);
        const ui::ContainerRef in = input ? ui::ContainerRef{"FrameInLink"} : ui::ContainerRef{"FrameOutLink"};
        Row(K::CheckBox, "CheckLinkOut", ch, in, left + (pitch - kLinkBoxW) / 2, kLinkBoxTop, kLinkBoxW, kLinkBoxH);
        Row(K::Label, "LblLinkOut", ch, in, left, kLinkBoxTop + kLinkBoxH, pitch, kLinkCaptionH,
            {{"Caption", std::string(ChanNames860R[static_cast<size_t>(ch)]).c_str()}, {"Alignment", 2}});
    }
}

void Rows860R::BuildChannelPage() {
    Owner().AddControls(kChannelRows);
    AddGraphScaleRows(Owner(), kEditorFreqLabelTop, kEditorAmpTopsLeft, kEditorAmpTopsRight);
    AddBandMarkerRows(Owner());
    for (int16_t k = 0; k < 3; ++k) {
        BuildDynColumn({"FrameNG", "NGFrame", "NGText", "NGSl", "LabelNGPar", "SliderNG", kNgNames[static_cast<size_t>(k)]},
                       k, k, 90 + kNGPitch * k,
                       kNGPitch, kNGCaption[static_cast<size_t>(k)], kNgLast[static_cast<size_t>(k)] + 1);
    }
    for (int16_t k = 0; k < 6; ++k) {
        BuildDynColumn({"FrameCmp", "FrameCmpPar", "CmpText", "CmpSl", "LabelCmpPar", "SliderCmp",
                        kCmpNames[static_cast<size_t>(k)]},
                       k,
                       static_cast<int16_t>(kCmpTrackBase + k), 90 + kCmpPitch * k, kCmpPitch,
                       kCmpCaption[static_cast<size_t>(k)], kCmpLast[static_cast<size_t>(k)] + 1);
    }
    // The limiter's columns: caption over the knob, value box under it.
    for (size_t n = 0; n < kLimControl.size(); ++n) {
        const int16_t k = kLimControl[n];
        const double x = 60 + kLimPitch * static_cast<double>(n);
        const double knob = x + (kLimPitch - kDynThumbW) / 2;
        Row(K::Label, "Label1", static_cast<int16_t>(3 + n), {"FrameLim"}, x, 240, kLimPitch, 240,
            {{"Caption", kLimCaption[n]}, {"Alignment", 2}, {"FontSize", kSmallCaptionPoints}, {"ForeColor", kWhite}});
        Row(K::Image, "ImgCmpbase", static_cast<int16_t>(kLimTrackBase + n), {"FrameLim"}, knob, kDynThumbTop, kDynThumbW,
            kDynTrackH, {{"Picture", kCmpBase}, {"Stretch", true}});
        Row(K::Image, "LimSl", k, {"FrameLim"}, knob, kDynThumbTop, kDynThumbW, kDynThumbH, {{"Picture", kThumb}});
        const std::string fader = FaderName(kLimNames[n]);
        const std::string unit = ui::CaptionUnit(kLimCaption[n]);
        Row(K::TextBox, "LimText", k, {"FrameLim"}, x + (kLimPitch - 600) / 2, 3150, 600, 285,
            {{"Alignment", 2}, {"AccessibleName", kLimNames[n]}, {"AccessibleUnit", unit.c_str()}});
        Row(K::Slider, "SliderLim", k, {"FrameLim"}, x, kHiddenTop, 600, 300,
            {{"Min", 1}, {"Max", kLimLast[n] + 1}, {"AccessibleName", fader.c_str()}});
    }
}

void Rows860R::BuildDynColumn(const DynColumnNames& n, int16_t k, int16_t track, double left, double pitch,
                                const char* caption, int max) {
    // The value box at the column's top, the knob over its track below it, the caption underneath
    // and the keyboard slider below the section's visible part.
    const ui::ContainerRef col{n.column, k};
    const double knob = (kDynColumnW - kDynThumbW) / 2;
    Row(K::Frame, n.column, k, {n.section}, left, kDynColumnTop, kDynColumnW, kDynColumnH, {{"BorderStyle", 0}});
    const std::string fader = FaderName(n.parameter);
    const std::string unit = ui::CaptionUnit(caption);
    Row(K::TextBox, n.text, k, col, 0, 0, kDynColumnW, 285,
        {{"Alignment", 2}, {"AccessibleName", n.parameter}, {"AccessibleUnit", unit.c_str()}});
    Row(K::Image, "ImgCmpbase", track, col, knob, kDynThumbTop, kDynThumbW, kDynTrackH,
        {{"Picture", kCmpBase}, {"Stretch", true}});
    Row(K::Image, n.knob, k, col, knob, kDynThumbTop, kDynThumbW, kDynThumbH, {{"Picture", kThumb}});
    Row(K::Label, n.caption, k, {n.section}, left - (pitch - kDynColumnW) / 2, kDynCaptionTop, pitch, kDynCaptionH,
        {{"Caption", caption}, {"Alignment", 2}, {"FontSize", kSmallCaptionPoints}, {"ForeColor", kWhite}});
    Row(K::Slider, n.slider, k, {n.section}, left, kHiddenTop, kDynColumnW, 300,
        {{"Min", 1}, {"Max", max}, {"AccessibleName", fader.c_str()}});
}

void Rows860R::BuildEqColumns() {
    // The rows' gain sliders lie in FrameEqsl, below the visible part of their EQ frame: unseen,
    // they still take the focus and the keys.
    for (int16_t e = 0; e < 2; ++e) {
        Row(K::Frame, "FrameEqsl", e, {"FrameEq", e}, 0, kHiddenTop, kEqFrameW[static_cast<size_t>(e)], 600,
            {{"Caption", "Equalizer"}});
    }
    for (int16_t c = 0; c < 17; ++c) {
        const bool in = c < 12;
        const auto e = static_cast<int16_t>(in ? 0 : 1);
        const double pitch = in ? kEqInPitch : kEqOutPitch;
        const double x = (in ? kEqInLeft : kEqOutLeft) + pitch * (in ? c : c - 12);
        // The column's controls keep clear of the next column, which overlaps this one's frame.
        const double w = std::min(pitch, kEqColumnW) - 60;
        const double knob = 30 + (w - kEqThumbSize) / 2;
        const std::string band = EqBandName(c), fader = FaderName(band + " " + kEqGainName);
        Row(K::Frame, "Frame280", c, {"FrameEq", e}, x, kEqColumnTop, kEqColumnW, kEqColumnH,
            {{"BorderStyle", 0}, {"AccessibleName", band.c_str()}, {"NamesItsControls", true}});
        const ui::ContainerRef col{"Frame280", c};
        // The type and bypass captions lie on button pictures; the pictures show through them.
        Row(K::Image, "ImgEQType", c, col, 30, 15, w, 270,
            {{"Picture", kSmallButton}, {"Stretch", true}, {"AccessibleName", kEqTypeName}});
        Row(K::Label, "LblEQType", c, col, 30, 30, w, 240,
            {{"Caption", "Bell"}, {"Alignment", 2}, {"BackStyle", 0}, {"MousePointer", 99}, kActsAsButton,
             {"AccessibleName", kEqTypeName}, kCaptionInName});
        Row(K::Image, "Image2", c, col, knob, kEqThumbTop, kEqThumbSize, kEqThumbTravel + kEqThumbSize,
            {{"Picture", kTrack}, {"Stretch", true}});
        Row(K::Image, "ImgEQGain", c, col, knob, kEqThumbTop, kEqThumbSize, kEqThumbSize,
            {{"Picture", kThumb}, {"Stretch", true}});
        Row(K::TextBox, "TxtEqGain", c, col, 30, 2220, w, 270,
            {{"Text", "0"}, {"Alignment", 2}, {"FontSize", kEqValuePoints}, {"AccessibleName", kEqGainName},
             {"AccessibleUnit", kDbUnit}});
        Row(K::TextBox, "TxtEqFreq", c, col, 30, 2520, w, 270,
            {{"Text", "20000"}, {"Alignment", 2}, {"FontSize", kEqValuePoints}, {"AccessibleName", kEqFreqName},
             {"AccessibleUnit", kHzUnit}});
        Row(K::TextBox, "TxtEqQ", c, col, 30, 2820, w - 180, 270,
            {{"Text", "1.05"}, {"Alignment", 2}, {"FontSize", kEqValuePoints}, {"AccessibleName", kEqQName}});
        Row(K::UpDown, "UDEqQ", c, col, 30 + w - 180, 2820, 180, 270,
            {{"Min", 0}, {"Max", kLastQIndex}, {"AccessibleName", kEqQStepName}});
        Row(K::Image, "ImgEQSByps", c, col, 30, 3120, w, 270,
            {{"Picture", kSmallButton}, {"Stretch", true}, {"AccessibleName", kEqBypassName}});
        Row(K::Label, "LblEQsByp", c, col, 30, 3135, w, 240,
            {{"Caption", "Byp"}, {"Alignment", 2}, {"BackStyle", 0}, {"MousePointer", 99}, kActsAsButton,
             {"AccessibleName", kEqBypassName}});
        Row(K::Slider, "Slider2", c, {"FrameEqsl", e}, x, 120, w, 300,
            {{"Min", 1}, {"Max", kEqGainLast + 1}, {"AccessibleName", fader.c_str()}});
    }
}

void Rows860R::BuildOutputSections() {
    for (int16_t f = 0; f < 2; ++f) {
        Row(K::ComboBox, "ComboHpLpS", f, {"FrameHpLp", f}, 120, 480, 2460, 315);
        Row(K::TextBox, "TextHpLpF", f, {"FrameHpLp", f}, 1680, 1080, 900, 285,
            {{"Text", "1000"}, {"Alignment", 2}, {"AccessibleUnit", ui::CaptionUnit(kXoverFreqCaption).c_str()}});
    }
    // Routing cells of the output on the page: one row per input; the row captions are LblWinDly
    // 8, 7, 10, 9 for the inputs 0..3.
    constexpr std::array<int16_t, 4> kRowCaption = {8, 7, 10, 9};
    for (int16_t k = 0; k < 4; ++k) {
        const double top = 450 + 720.0 * k;
        const ui::ContainerRef row{"FrameRoutOut", k};
        const std::string cell = std::string("Routing ") + kMixCaption[k];
        Row(K::Frame, "FrameRoutOut", k, {"FrameRouting"}, 60, top, 2160, 600,
            {{"BorderStyle", 0}, {"AccessibleName", cell.c_str()}, {"NamesItsControls", true}});
        Row(K::Label, "LblWinDly", kRowCaption[k], row, 0, 180, 720, 240,
            {{"Caption", kMixCaption[k]}, {"ForeColor", kInputColour[k]}});
        Row(K::TextBox, "TextRoutOut", k, row, 780, 150, 540, 285,
            {{"Text", "-30"}, {"Alignment", 2}, {"AccessibleName", kRoutingLevelName}, {"AccessibleUnit", kDbUnit}});
        Row(K::UpDown, "UpDownRoutOut", k, row, 1320, 150, 240, 285,
            {{"Min", 0}, {"Max", kRoutingCellLevels}, {"Increment", 1}, {"AccessibleName", kRoutingStepName}});
        Row(K::CheckBox, "CheckRoutOut", k, row, 1740, 165, 255, 255, {{"AccessibleName", kRoutingOnName}});
        Row(K::Line, "LineRoutOut", k, {"FrameRouting"}, 0, 0, 0, 0,
            {{"X1", 2220}, {"Y1", top + 300}, {"X2", 2760}, {"Y2", 3240}, {"BorderColor", kEdOn}});
    }
}

void Rows860R::BuildDelayPage() {
    Owner().AddControls(kDelayRows);
    for (int16_t ch = 0; ch < 7; ++ch) {
        const bool input = ch < 4;
        const double top = kDlyTop[ch];
        Row(K::Frame, "FrameDly", ch, {"FramePage", 1}, kDlyLeft[ch], top, 2280, 900, {{"Caption", "Delay"}});
        Row(K::TextBox, "Text2", ch, {"FrameDly", ch}, 120, 450, 900, 285,
            {{"Text", "0.000"}, {"Alignment", 1}, {"AccessibleUnit", "ms"}});
        Row(K::Label, "LblAdj", ch, {"FrameDly", ch}, 1050, 210, 420, 195, {{"Caption", "Adj"}, {"Alignment", 2}});
        Row(K::UpDown, "UpDown2", ch, {"FrameDly", ch}, 1140, 420, 240, 330,
            {{"Min", 0}, {"Max", input ? 850 : 540}, {"Increment", 1}});
        Row(K::Label, "LblFine", ch, {"FrameDly", ch}, 1470, 210, 420, 195, {{"Caption", "Fine"}, {"Alignment", 2}});
        Row(K::UpDown, "UpDown1", ch, {"FrameDly", ch}, 1560, 420, 240, 330, {{"Min", 0}, {"Max", kDelayFineSteps}, {"Increment", 1}});
        Row(K::Frame, "FramePhase", ch, {"FramePage", 1}, kPhaseLeft[ch], top, 1800, 900, {{"Caption", "Polarity"}});
        Row(K::CheckBox, "Check2", ch, {"FramePhase", ch}, 240, 360, 1400, 255, {{"Caption", "Inverted"}});
        Row(K::Label, "LblWinDly", ch, {"FramePage", 1}, input ? 600 : kDlyOutNameX, top + 360,
            input ? 1500 : kDlyOutNameW, 240,
            {{"Caption", std::string(ChanNames860R[static_cast<size_t>(ch)]).c_str()}});
    }
    // Routing lines on the delay page: from input row k to output row o.
    for (int16_t o = 0; o < 3; ++o) {
        for (int16_t k = 0; k < 4; ++k) {
            Row(K::Line, "LineRoutDly", static_cast<int16_t>(4 * o + k), {"FramePage", 1}, 0, 0, 0, 0,
                {{"X1", kDlyInX}, {"Y1", kDlyTop[k] + 450}, {"X2", kDlyOutX}, {"Y2", kDlyTop[4 + o] + 450},
                 {"BorderColor", kInputColour[k]}, {"Visible", false}});
        }
    }
    AddBoundPieces(Owner(), WindowKind::R860, kFamily860R, BoundPage::Delay);
}

void Rows860R::BuildLevelPage() {
    AddRowsWithDeviceWide(Owner(), kFamily860R, kLevelRows);
    // Block diagram: channel labels, source labels, mute buttons and the lines between them.
    for (int16_t ch = 0; ch < 7; ++ch) {
        const bool input = ch < 4;
        const double y = input ? kInRowY[ch] : kOutRowY[ch - 4];
        const double x = input ? kInX : kOutX + 600;
        Row(K::Label, "Label300", ch, {"FrameBlock"}, x, y - 120, 900, 240,
            {{"Caption", std::string(ChanNames860R[static_cast<size_t>(ch)]).c_str()}});
        Row(K::Image, "ImgMute", ch, {"FrameBlock"}, input ? kInEndX - 480 : 14400, y - 165, 420, 330,
            {{"Picture", kMuteOff}, {"Stretch", true}, {"MousePointer", 99}});
        // The blocks of the row in the order of the signal flow. The blocks are too narrow for a
        // larger caption; bold white reads on their slate face.
        for (size_t e = 0; e < kBlockCount; ++e) {
            const int16_t block = input ? kInBlock[e] : kOutBlock[e];
            const auto idx = static_cast<int16_t>(input ? 10 * ch + block : 100 * (ch - 3) + block);
            const double bx = (input ? kInBlockX : kOutBlockX) + kBlockPitch * static_cast<double>(e);
            Row(K::Image, "ImgBlock", idx, {"FrameBlock"}, bx, y - 165, kBlockW, 330,
                {{"Picture", kBlock}, {"Stretch", true}});
            const std::string name = std::string(ChanNames860R[static_cast<size_t>(ch)]) + " " +
                                     std::string(SpokenCaption(kBlockCaption[input ? block : 6 + block]));
            Row(K::Label, "Label100", idx, {"FrameBlock"}, bx, y - 80, kBlockW, 195,
                {{"Caption", kBlockCaption[input ? block : 6 + block]}, {"Alignment", 2}, {"AccessibleName", name.c_str()},
                 {"BackStyle", 0}, {"FontSize", 6.0}, {"FontBold", true}, {"ForeColor", kWhite}, {"MousePointer", 99},
                 {"ActsAsButton", block != (input ? kInLevelBlock : kOutLevelBlock)}});
        }
    }
    // Speaker drive of the outputs Left, Right and Sub, under the output rows.
    for (int16_t o = 0; o < 3; ++o) {
        const double x = kDriveX + kDriveW * o;
        Row(K::Label, "LabelVoltage", o, {"FrameBlock"}, x, 2160, kDriveW - 60, 195, {{"Caption", "Speaker Drive"}});
        const std::string drive = std::string(ChanNames860R[static_cast<size_t>(4 + o)]) + " " + kSpeakerDriveName;
        Row(K::ComboBox, "ComboVoltage", o, {"FrameBlock"}, x, 2400, kDriveW - 60, 315, {{"AccessibleName", drive.c_str()}});
    }
    // Below the frame's lower edge, never seen.
    for (int16_t i = 0; i < 6; ++i) {
        Row(K::Label, "Label200", i, {"FrameBlock"}, kInBlockX + 540.0 * i, 3720, 240, 240, {{"Caption", "+"}});
    }
    constexpr std::array<const char*, 3> kInputNo = {"Input 2", "Input 1", "Input 3"};
    for (int16_t i = 0; i < 3; ++i) {
        Row(K::Label, "Label400", i, {"FrameBlock"}, kInBlockX + 960.0 * i, 4080, 900, 240, {{"Caption", kInputNo[i]}});
    }
    for (int16_t i = 0; i < 7; ++i) {
        Row(K::Label, "Label300", static_cast<int16_t>(7 + i), {"FrameBlock"}, 120, kSourceY[i] - 120, 900, 240,
            {{"Caption", kSourceName[i]},
             {"ToolTipText", 7 + i == kNoiseSource ? "Internal Noise Generator (White/Pink noise)" : ""}});
    }
    for (int16_t idx = 0; idx < 16; ++idx) {
        const int16_t r = idx / 4;
        const int16_t source = kCellSource[r / 2][idx % 4];
        Row(K::Line, "Line4", idx, {"FrameBlock"}, 0, 0, 0, 0,
            {{"X1", kSourceX}, {"Y1", kSourceY[source - 7]}, {"X2", kInX}, {"Y2", kInRowY[r]},
             {"BorderColor", kInputColour[r]}});
    }
    for (int16_t r = 0; r < 4; ++r) {
        Row(K::Line, "Line5", r, {"FrameBlock"}, 0, 0, 0, 0,
            {{"X1", kSourceX}, {"Y1", kSourceY[kNoiseSource - 7]}, {"X2", kInX}, {"Y2", kInRowY[r]},
             {"BorderColor", kEdOff}, {"Visible", false}});
    }
    for (int16_t o = 0; o < 3; ++o) {
        for (int16_t k = 0; k < 4; ++k) {
            Row(K::Line, "LineRoutRout", static_cast<int16_t>(4 * o + k), {"FrameBlock"}, 0, 0, 0, 0,
                {{"X1", kInEndX}, {"Y1", kInRowY[k]}, {"X2", kOutX}, {"Y2", kOutRowY[o]},
                 {"BorderColor", kInputColour[k]}, {"Visible", false}});
        }
    }
}

void Rows860R::BuildMixer() {
    for (int16_t r = 0; r < 4; ++r) {
        Row(K::Frame, "Frame2", r, {"FramePage", 2}, 0, kMixTop[r], 3060, 1080, {{"Caption", kMixCaption[r]}});
        Row(K::Label, "Label19", static_cast<int16_t>(2 * r), {"Frame2", r}, 60, 180, 2940, 195,
            {{"Caption", "SOURCE INPUT"}, {"Alignment", 2}});
        Row(K::Label, "Label19", static_cast<int16_t>(2 * r + 1), {"Frame2", r}, 180, 390, 2820, 195,
            {{"Caption", r < 2 ? "ANA 1 L    ANA 1 R   DIG L       DIG R" : "ANA 2 L    ANA 2 R   DIG L       DIG R"}});
        for (int16_t k = 0; k < 4; ++k) {
            const auto idx = static_cast<int16_t>(4 * r + k);
            const double x = 180 + 720.0 * k;
            // Bold: at this size only full strokes reach the light grey of the level.
            Row(K::TextBox, "TextRoutIn", idx, {"Frame2", r}, x, 600, 375, 225,
                {{"Text", "-30"}, {"Alignment", 2}, {"BorderStyle", 0}, {"ForeColor", kEdOff},
                 {"BackColor", kEdGraphBack}, {"FontBold", true}, {"AccessibleUnit", kDbUnit}});
            Row(K::Image, "ImgCheckRoutIn", idx, {"Frame2", r}, x + 405, 593, 240, 240,
                {{"Picture", kRoutOff}, {"Stretch", true}, {"MousePointer", 99}});
            Row(K::Slider, "SliderRoutIn", idx, {"Frame2", r}, x, kHiddenTop, 600, 300, {{"Min", 0}, {"Max", kRoutingCellLevels}});
        }
    }
}

void Rows860R::BuildGainStrips() {
    // Strips 0..6 on the level page; strip 7 on the channel page shows the channel on the page.
    for (int16_t g = 0; g < 8; ++g) {
        const bool page = g == 7;
        const ui::ContainerRef in{"FramePage", static_cast<int16_t>(page ? 0 : 2)};
        Row(K::Frame, "FrameGain", g, in, page ? 13980 : kGainLeft + kGainPitch * g, page ? kSectionTop : 2880,
            kGainW, page ? kSectionH : kGainH, {{"Caption", "Gain"}});
        const ui::ContainerRef strip{"FrameGain", g};
        // Strip 7 meters the channel on the page; its fader element has no channel of its own and
        // stays out of sight rather than show a gain it does not control.
        if (!page) {
            Row(K::Image, "ImgCmpbase", static_cast<int16_t>(kGainTrackBase + g), strip, 660, kGainThumbTop, 300,
                kFaderTrackH, {{"Picture", kCmpBase}, {"Stretch", true}});
        }
        Row(K::Image, "GainSl", g, strip, 660, kGainThumbTop, 300, 600, {{"Picture", kThumb}, {"Visible", !page}});
        Row(K::TextBox, "GainText", g, strip, 60, 360, 540, 285, {{"Alignment", 2}, {"Visible", !page}, {"AccessibleUnit", kDbUnit}});
        BuildMeterBox(g);
        Row(K::Slider, "Slider1", g, strip, 60, kHiddenTop, 600, 300,
            {{"Min", 1}, {"Max", kGainSteps + 1}, {"SmallChange", 1}, {"LargeChange", 5}, {"AccessibleName", kGainFaderName}});
    }
    for (int16_t g = 0; g < 7; ++g) {
        Row(K::Label, "Label2", g, {"FrameGain", g}, 60, 4380, kGainW - 120, 240, {{"Caption", "Level [dB]"}, {"Alignment", 2}});
    }
    // The spare bars, never painted.
    for (int16_t j = kMeterBars; j < kAllBars; ++j) {
        const auto bar = static_cast<int16_t>(j);
        Row(K::Frame, "Frame3", bar, {"Frame18"}, 60 + 270.0 * (j - kMeterBars), 60, 255, 1095, {{"BorderStyle", 0}});
        BuildBar(bar);
    }
    for (int16_t i = 0; i < 21; ++i) {
        Row(K::Label, "Label16", i, {"Frame4"}, 120 + 420.0 * (i % 7), 300 + 300.0 * (i / 7), 375, 195,
            {{"ForeColor", kWhite}, {"BackStyle", 0}});
    }
    AddBoundPieces(Owner(), WindowKind::R860, kFamily860R, BoundPage::Level);
}

void Rows860R::BuildBar(int16_t bar) {
    for (int16_t k = 0; k < kLedsPerLadder; ++k) {
        Row(K::Shape, "ShapeLed", static_cast<int16_t>(kLedsPerLadder * bar + k), {"Frame3", bar}, 0, 120.0 * k, 255, 135,
            {{"ShapeType", 0}, {"BackStyle", 1}, {"BackColor", k == 0 ? kEdOn : kEdGreen}});
    }
}

void Rows860R::BuildMeterBox(int16_t g) {
    const bool page = g == 7;
    const ui::ContainerRef strip{"FrameGain", g};
    // Gain reduction readout and the dynamics and signal/clip lamps, left of the thumb.
    // The channel page's strip has no fader beside its readout's caption, so the caption takes the
    // strip's width.
    // On the level page it stands clear below the value box.
    Row(K::Label, "LabelAct", g, strip, 60, page ? 600 : 660, page ? kGainW - 120 : 600, page ? 360 : 300,
        {{"Caption", page ? "Gain Reduction" : "Gain"},
         {"ToolTipText", page ? "" : "Gain Reduction"},
         {"FontSize", kSmallCaptionPoints}, {"ForeColor", kWhite}});
    Row(K::Label, "LabelActivity", g, strip, 60, 960, 540, 240, {{"Caption", "-20"}, {"ForeColor", kEdYellow}});
    if (page) {
        Row(K::Label, "LabelCmpLimFix", -1, strip, 60, 1260, 600, 195, {{"Caption", "Compr"}, {"FontSize", kSmallCaptionPoints}, {"ForeColor", kWhite}});
    } else {
        Row(K::Label, "Label15", g, strip, 60, 1260, 600, 195, {{"Caption", g < 4 ? "Compr" : "Limiter"}, {"FontSize", kSmallCaptionPoints}, {"ForeColor", kWhite}});
    }
    Row(K::Shape, "ShapeLedLim", g, strip, 120, 1500, 255, 135,
        {{"ShapeType", 0}, {"BackStyle", 1}, {"BackColor", kEdYellow}});
    Row(K::Label, "Label15", static_cast<int16_t>(8 + g), strip, 60, 1740, 600, 195, {{"Caption", "Sgn/Clip"}, {"FontSize", kSmallCaptionPoints}, {"ForeColor", kWhite}});
    Row(K::Shape, "ShapeLedClip", g, strip, 120, 1980, 255, 135,
        {{"ShapeType", 0}, {"BackStyle", 1}, {"BackColor", kEdRed}});
    // The meter box: the scale, the bar and the meter point below it.
    Row(K::Frame, "Frame5", g, strip, 75, 2280, kMeterBoxW, 1440, {{"BorderStyle", 0}});
    const ui::ContainerRef box{"Frame5", g};
    // The scale's marks stand one LED apart, too close for a larger size: their strokes are drawn
    // white to read on the dark face at this size.
    for (int16_t k = 0; k < kLedsPerLadder; ++k) {
        Row(K::Label, "Label4", static_cast<int16_t>(kLedsPerLadder * g + k), box, 0, 60 + 120.0 * k, 495, 120,
            {{"Caption", kScale[static_cast<size_t>(k)]}, {"FontSize", 5.25}, {"BackStyle", 0}, {"ForeColor", kWhite},
             {"Decorative", true}});
    }
    Row(K::Frame, "Frame3", g, box, kBarLeft, 90, kBarW, 1095, {{"BorderStyle", 0}});
    BuildBar(g);
    // The meter point's code, centred under the bar it names.
    // The channel page's strip (7) chooses the point of whichever channel the page shows.
    const std::string point =
        page ? std::string("meter point") : std::string(ChanNames860R[static_cast<size_t>(g)]) + " meter point";
    Row(K::Label, "LabelMeterSel", g, box, kBarLeft + (kBarW - kMeterSelW) / 2, 1200, kMeterSelW, 225,
        {{"Alignment", 2}, {"BorderStyle", 1}, {"MousePointer", 99}, kActsAsButton, {"AccessibleName", point.c_str()},
         kCaptionInName});
}

}  // namespace sonvela
