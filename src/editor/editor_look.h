#pragma once
// What the editor windows of both families share in their design: the dark look and the fixed
// lists of their combo boxes.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <span>
#include <string_view>

#include "shell/tables.h"
#include "ui/ui.h"

namespace sonvela {

// Index of the design element of MeterTimer; run-time elements take the slot number (0..32).
inline constexpr int16_t kMeterTimerDesignIndex = 35;

// Picture keys.
inline constexpr const char* kPicThumb = "fader_knob";
inline constexpr const char* kPicThumbFocus = "fader_knob_focus";
// The travel drawn behind a thumb, from its top to its bottom position plus its height.
inline constexpr const char* kPicFaderTrack = "fader_track";
inline constexpr const char* kPicTabOn = "tab_on";
inline constexpr const char* kPicTabOff = "tab_off";
inline constexpr const char* kPicMuteOn = "mute_on";
inline constexpr const char* kPicMuteOff = "mute_off";
inline constexpr const char* kPicStandbyOn = "standby_on";
inline constexpr const char* kPicStandbyOff = "standby_off";
inline constexpr const char* kPicButton = "button";
inline constexpr const char* kPicBlock = "button_block";
inline constexpr const char* kPicStandbyCover = "standby_cover";

// Speaker drive items, index = the output's drive code.
inline constexpr std::array<const char*, 2> kVoltageItems = {"16 Ohm - 100V", "4-8 Ohm - 70V"};

// Font sizes of the kinds whose texts the layout's twips hold only below the default size.
inline constexpr double kKnobCaptionPoints = 6.0;  // the dynamics knobs' captions ("Ratio [In:Out]")
inline constexpr double kNarrowKnobCaptionPoints = 5.25;  // the same where the columns stand closer
inline constexpr double kEqValuePoints = 6.75;      // the EQ bands' value boxes ("16000", "0.67")
inline constexpr double kSpeakerDrivePoints = 5.25; // the 860R's narrow speaker drive boxes
inline constexpr double kToolbarCaptionPoints = 7.0; // the captions under the toolbar buttons
// ... in bold: their grey is thin at this size.
inline constexpr ui::PropSetting kToolbarCaptionBold{"FontBold", true};
// A picture or a caption that a click uses: the keys reach it and press it too.
inline constexpr ui::PropSetting kActsAsButton{"ActsAsButton", true};
// ... whose caption tells what it is set to, read after its name ("filter type Bell").
inline constexpr ui::PropSetting kCaptionInName{"CaptionInName", true};
inline constexpr double kFreqScalePoints = 7.5;      // a graph's frequency scale ("1 kHz")
inline constexpr double kMeterScalePoints = 6.0;     // a meter ladder's scale, one row per LED ("-12 dBV")
inline constexpr double kLadderHeaderPoints = 7.5;   // the word under a meter ladder ("IR2")

// Frames, labels, check boxes and options that the rows left at the system colours take the
// window's background and the grey caption colour.
void ApplyDarkLook(ui::Form& form, uint32_t back, uint32_t fore);

// Value boxes, lists, check boxes, up-downs, sliders and thumbs in a frame of one channel (an element whose
// index is the channel: a gain strip, a delay or polarity frame) carry the channel's name in front
// of what assistive technology calls them ("InL Gain"). The channel page is left out: its rows are
// bands and its channel is the one on view. `channelPage` is element 0 of the pages' array.
void NameChannelControls(ui::Form& form, std::span<const std::string_view> channels, const ui::Control& channelPage);

// The names an editor window gives assistive technology: its channels' controls (above), the
// captionless standby button and mute buttons (ImgMute(ch), one per channel), its response graph
// (GraphPicture(0)), which has no caption to be called by and, as no key acts on it, takes no focus,
// and the spoken forms of its abbreviated captions (kEditorSpokenForms).
void NameEditorControls(ui::Form& form, std::span<const std::string_view> channels, const ui::Control& channelPage,
                        ui::Image& standby, ui::ControlArray<ui::Image>& mutes, ui::PictureBox& graph);

// What assistive technology calls the controls that repeat on a channel page, whose frame puts the
// channel on view in front ("InL" + "EQ band 3 frequency"). Row r of the EQ columns is band r + 1
// of the inputs (rows 0..11) or band r - 11 of the outputs (12..16), as its marker reads.
std::string EqBandName(int16_t row);
// An EQ column's controls, after the band's name.
inline constexpr const char* kEqGainName = "gain";
inline constexpr const char* kEqFreqName = "frequency";
inline constexpr const char* kEqQName = "Q";
inline constexpr const char* kEqQStepName = "Q arrows";
inline constexpr const char* kEqTypeName = "filter type";
inline constexpr const char* kEqBypassName = "bypass";
// The dynamics' parameters: noise gate, compressor and limiter columns, by column index.
inline constexpr std::array<const char*, 3> kNgNames = {"Noise Gate threshold", "Noise Gate release",
                                                        "Noise Gate attack"};
inline constexpr std::array<const char*, 6> kCmpNames = {"Compressor threshold", "Compressor ratio",
                                                         "Compressor knee",      "Compressor release",
                                                         "Compressor attack",    "Compressor make-up gain"};
inline constexpr std::array<const char*, 3> kLimNames = {"Limiter threshold", "Limiter release", "Limiter attack"};
// A routing cell of an output's channel page, after its row's caption ("Routing In 1 L").
inline constexpr const char* kRoutingLevelName = "level";
inline constexpr const char* kRoutingStepName = "level arrows";
inline constexpr const char* kRoutingOnName = "on";
// A channel's gain fader, after its channel's name ("InL Gain fader").
inline constexpr const char* kGainFaderName = "Gain fader";
// An output's speaker drive list, after its channel's name ("Left Speaker Drive").
inline constexpr const char* kSpeakerDriveName = "Speaker Drive";
// The noise generator's level box and its keyboard fader.
inline constexpr const char* kNoiseLevelName = "Noise Generator level";
inline constexpr const char* kNoiseLevelFaderName = "Noise Generator level fader";
// A keyboard fader beside the value box of the same parameter: "EQ band 3 gain fader".
std::string FaderName(const std::string& parameter);

// How the editors' abbreviated captions are read out (ui::Form::SetSpokenForms): the EQ filter
// types, the block diagram's stages, the meter points, the project buttons and the standby mirroring.
inline constexpr std::array<ui::SpokenForm, 19> kEditorSpokenForms = {{
    {FilterTypeName[1], "High Shelving Q"},
    {FilterTypeName[2], "Low Shelving Q"},
    {FilterTypeName[3], "High Pass Q"},
    {FilterTypeName[4], "Low Pass Q"},
    {"NG", "Noise Gate"},
    {"PEQ", "Parametric EQ"},
    {"Cmp", "Compressor"},
    {"HP/LP", "High Pass and Low Pass Filters"},
    {MeterPointIn[0], MeterPointWordsIn[0]},
    {MeterPointIn[1], MeterPointWordsIn[1]},
    {MeterPointIn[2], MeterPointWordsIn[2]},
    {MeterPointOut[0], MeterPointWordsOut[0]},
    {MeterPointOut[1], MeterPointWordsOut[1]},
    {MeterPointOut[2], MeterPointWordsOut[2]},
    {"Load Prj", "Load Project"},
    {"Save Prj", "Save Project"},
    {"Stby Mirroring", "Standby Mirroring"},
    {"Byp", "Bypass"},
    {"Adj", "Adjust"},
}};

// A caption as assistive technology reads it: its spoken form in kEditorSpokenForms, else itself.
constexpr std::string_view SpokenCaption(std::string_view caption) {
    for (const ui::SpokenForm& f : kEditorSpokenForms) {
        if (f.shown == caption) return f.spoken;
    }
    return caption;
}

// What the value boxes without a caption of their own count in (ui::Control::SetAccessibleUnit):
// gains, the EQ bands' and the routing cells' levels in dB, frequencies in Hz.
inline constexpr const char* kDbUnit = "dB";
inline constexpr const char* kHzUnit = "Hz";
// The caption of a crossover filter's frequency box.
inline constexpr const char* kXoverFreqCaption = "Frequency [Hz]";

// What assistive technology calls the response graphs: an editor's, and View All's.
inline constexpr const char* kResponseGraphName = "Frequency response";
inline constexpr const char* kAllResponsesGraphName = "Frequency response of all channels";

void FillItems(ui::ComboBox& box, std::span<const char* const> items);
void FillItems(ui::ComboBox& box, std::span<const std::string> items);

// The axis captions of a response graph, in GraphFrame(0) beside its picture (whose top-left corner
// lies at 360, 240): LblFreqGraph 0..4 ("20Hz" .. "20 kHz") at `freqTop`, and the level captions
// LblAmpGraph 0..6 at the left and 10..16 at the right, element k at leftTops[k] and k + 10 at
// rightTops[k]. These are their design places; the grid routine moves them for the picture's width.
void AddGraphScaleRows(ui::Form& form, double freqTop, std::span<const double, 7> leftTops,
                       std::span<const double, 7> rightTops);

// Design tops of an editor graph's level captions, left (LblAmpGraph 0..6) and right (10..16).
inline constexpr std::array<double, 7> kEditorAmpTopsLeft = {160, 680, 1200, 1680, 2160, 2760, 3240};
inline constexpr std::array<double, 7> kEditorAmpTopsRight = {240, 720, 1200, 1680, 2160, 2640, 3240};
inline constexpr double kEditorFreqLabelTop = 3480;

// The band markers on an editor graph, BandMarkers 0..16 in GraphPicture(0): captions "1".."12" for the
// input rows 0..11 and "1".."5" for the output rows 12..16, each a 120 x 120 box placed by the band
// it marks. Each shows its number whole on an orange ground with a border, grown about the box's
// centre to hold it: no grid line or curve shows through a number, and of two markers that meet,
// the one in front hides what it covers of the other instead of mixing digits.
void AddBandMarkerRows(ui::Form& form);
inline constexpr double kBandMarkerPoints = 7.0;

// Adds one control written in code, as a row of a table (see ui/form_table.h): for the rows a loop
// makes.
void AddRow(ui::Form& form, ui::ControlKind kind, const char* name, int16_t index, ui::ContainerRef in,
            double left, double top, double width, double height, std::initializer_list<ui::PropSetting> props);

}  // namespace sonvela
