#pragma once
// Editor860RWindow: the editor window of an 860R (device type 3), an MDI child, one per device slot.
// Its controls are built from tables (editor_860r_window_rows.cpp) and carry the names of the standard
// window's controls where both windows have one; those the layers below the window reach are the
// members of the control structs it derives from (editor/editor_controls.h). Every named control and
// control array is reachable through a typed reference member:
//
//   f.GainSliders[ch].Value();  f.TextRoutIn[4 * row + col].SetText("-3");  f.MixerLines[idx].SetVisible(false);
//
// Channel arrays are indexed 0..6 (In1L, In1R, In2L, In2R, Left, Right, Sub). The hidden value
// sliders lie beyond the visible part of their frames (they still take the keyboard focus); the
// picture stores lie hidden in PictureStoreFrame, beyond the right edge of the client area.

#include <cstdint>

#include "editor/editor_form.h"
#include "editor/meter_leds.h"
#include "editor/editor_look.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

// The fixed client area in pixels at 96 dpi (times DpiScale).
inline constexpr int32_t kEditor860RClientWPx = 1046;
inline constexpr int32_t kEditor860RClientHPx = 589;

// LED bars: 0..6 the channels' bars on the level page, 7 the channel page's; 8..21 spares, unseen.
// LED k (0 top) of bar j is ShapeLed(9j + k).
inline constexpr int16_t kMeterBars = 8;
inline constexpr int16_t kAllBars = 22;
inline constexpr int16_t kPageBar = 7;

// Picture keys of a mixer cell's switch.
inline constexpr const char* kPicRoutOn = "led_green";
inline constexpr const char* kPicRoutOff = "led_off";
// The tracks the knobs run in: ImgCmpbase behind the dynamics knobs and the faders, EqGainTracks behind
// the EQ gain knobs.
inline constexpr const char* kPicCmpBase = "cmpbase";
inline constexpr const char* kPicTrack = "fader_track";

// Editor860RWindow's control tree, written as rows (editor_860r_window_rows.cpp); made first, so that the
// window's controls are there when it binds them.
class Rows860R : private FormRows {
protected:
    explicit Rows860R(ui::Form& f);

private:
    void BuildTopStrip();
    void BuildChannelPage();
    // One knob column of the noise gate or the compressor: the names of its section frame and of
    // its column frame, value box, knob, caption and slider arrays.
    struct DynColumnNames {
        const char* section;
        const char* column;
        const char* text;
        const char* knob;
        const char* caption;
        const char* slider;
        const char* parameter;  // what assistive technology calls the value box ("Compressor ratio")
    };
    // `track` is the column's element of ImgCmpbase.
    void BuildDynColumn(const DynColumnNames& n, int16_t k, int16_t track, double left, double pitch,
                        const char* caption, int max);
    void BuildEqColumns();
    void BuildOutputSections();
    void BuildDelayPage();
    void BuildLevelPage();
    void BuildMixer();
    void BuildGainStrips();
    void BuildMeterBox(int16_t strip);
    void BuildBar(int16_t bar);
};

// The controls the layers below the window reach are its EditorControls and EditorControls860R
// (editor/editor_controls.h), bound there once; the rest are bound below.
class Editor860RWindow : public EditorForm, private Rows860R, public EditorControls860R, public EditorControls {
    using EditorForm::A;
    using EditorForm::C;

public:
    Editor860RWindow(ui::Runtime& rt, Shared& s, SlotId slot);
    ~Editor860RWindow() override;

    // ---- Top strip: toolbar, links, tab bar, standby ---------------------------------------------
    Arr<Label>& LblBtn = A<Label>("LblBtn");        // 0..13
    Arr<Image>& ImgNameTab = A<Image>("ImgNameTab");        // 0..9 (7 in SpareButtonsFrame)
    Arr<Label>& LblImgNameTab = A<Label>("LblImgNameTab");  // 0..9
    Image& TabOnLeft = C<Image>("TabOnLeft");
    Frame& SpareBarsFrame = C<Frame>("Frame18");      // the spare LED bars, unseen
    Frame& DebugFrame = C<Frame>("Frame4");           // "Debug VuMeter", unseen
    Arr<Label>& DebugLevelLabels = A<Label>("Label16");  // 0..20: the level bytes in hexadecimal
    Label& StandbyCoverLabel = C<Label>("Label14");   // "Standby" on the standby cover
    Arr<ui::Timer>& MeterTimer = A<ui::Timer>("Timer1");  // design element; one run-time element per slot

    // ---- Pages ---------------------------------------------------------------------------------
    Frame& PagesFrame = C<Frame>("Frame1");

    // ---- Unseen: picture store, focus sinks, spare tab and buttons -------------------------------
    Frame& PictureStoreFrame = C<Frame>("Frame9");
    Frame& SpareButtonsFrame = C<Frame>("Frame12");
    Image& TabOn = C<Image>("TabOn");
    Image& TabOff = C<Image>("TabOff");
    Arr<TextBox>& TextSetFocus = A<TextBox>("TextSetFocus");  // 0..9
    TextBox& TextFocus = C<TextBox>("TextFocus");

    // ---- Channel page: FramePage(0) ------------------------------------------------------------
    Frame& ViewAllFrame = C<Frame>("Frame6");
    Image& ImgViewAll = C<Image>("ImgViewAll");
    Label& LblViewAll = C<Label>("LblViewAll");
    Frame& FrameCmpView = C<Frame>("FrameCmpView");  // dynamics graph panel, unseen
    ui::PictureBox& PicCmp = C<ui::PictureBox>("PicCmp");
    Frame& FrameNGByp = C<Frame>("FrameNGByp");
    Frame& FrameEqBtn = C<Frame>("FrameEqBtn");
    Frame& FrameCmpByp = C<Frame>("FrameCmpByp");
    Frame& FrameLimByp = C<Frame>("FrameLimByp");
    Arr<Frame>& GraphFrame = A<Frame>("Frame10");                   // 0
    Frame& FrameIn0 = C<Frame>("FrameIn0");
    Frame& FrameOut = C<Frame>("FrameOut");

    // Input sections.
    Arr<Frame>& NGFrame = A<Frame>("NGFrame");   // 0..2 columns: value box on top, knob below
    Arr<Label>& LabelNGPar = A<Label>("LabelNGPar");  // 0..2 captions under the columns
    Arr<Frame>& FrameCmpPar = A<Frame>("FrameCmpPar");  // 0..5 columns
    Arr<Label>& LabelCmpPar = A<Label>("LabelCmpPar");  // 0..5 captions under the columns
    Arr<Image>& ImgCmpbase = A<Image>("ImgCmpbase");  // tracks: 0..2 gate, 3..8 compressor, 9..11 limiter,
                                                      // 12..18 gain faders 0..6, 19 noise level

    // EQ columns: 0..11 input bands (FrameEq(0)), 12..16 output bands (FrameEq(1)).
    Arr<Frame>& EqBandFrames = A<Frame>("Frame280");  // one column per band row
    Arr<Frame>& FrameEqsl = A<Frame>("FrameEqsl");  // 0, 1: the rows' gain sliders, below FrameEq 0, 1
    Arr<Image>& EqGainTracks = A<Image>("Image2");  // the gain knobs' tracks
    Arr<Image>& ImgEQType = A<Image>("ImgEQType");  // the button pictures under LblEQType
    Arr<Image>& ImgEQSByps = A<Image>("ImgEQSByps");  // the button pictures under LblEQsByp

    // Output sections: crossover, routing cells, limiter.
    Arr<Frame>& FrameHpLp = A<Frame>("FrameHpLp");  // 0 high pass, 1 low pass
    // Captions: 0 "Slope/Type", 1 "Frequency [Hz]" of the high pass, 6 and 7 of the low pass;
    // 3, 4, 5 over the limiter's knobs.
    Arr<Label>& XoverLimCaptions = A<Label>("Label1");
    Label& RoutingHeader = C<Label>("Label18");  // header of the routing cells
    Frame& FrameRouting = C<Frame>("FrameRouting");
    Arr<Frame>& FrameRoutOut = A<Frame>("FrameRoutOut");        // 0..3, one per input

    // ---- Delay page: FramePage(1) --------------------------------------------------------------
    Arr<Frame>& FrameDlyUnit = A<Frame>("FrameDlyUnit");  // 2: holds DelayUnitFrame
    Frame& DelayUnitFrame = C<Frame>("Frame21");
    Arr<Label>& LblAdj = A<Label>("LblAdj");      // "Adj" over DelayAdjUpDown
    Arr<Label>& LblFine = A<Label>("LblFine");    // "Fine" over DelayFineUpDown
    Arr<Frame>& FramePhase = A<Frame>("FramePhase");

    // ---- Level page: FramePage(2) --------------------------------------------------------------
    Frame& FrameBlock = C<Frame>("FrameBlock");
    Arr<Label>& BlockLabels = A<Label>("Label100");  // blocks: 10 x input + block, 100 x (output + 1) + block
    Arr<Image>& ImgBlock = A<Image>("ImgBlock");
    Arr<Label>& InputPlusLabels = A<Label>("Label200");  // 0..5, below the frame's edge
    Arr<Label>& InputNumberLabels = A<Label>("Label400");  // 0..2, below the frame's edge

    Arr<Frame>& MixerFrames = A<Frame>("Frame2");  // 0..3 mixer rows
    Arr<Label>& MixerSourceLabels = A<Label>("Label19");  // 2 x row: "SOURCE INPUT", 2 x row + 1: the sources
    Frame& DigitalInputFrame = C<Frame>("Frame17");
    Frame& FrameInSource = C<Frame>("FrameInSource");            // the noise generator
    Frame& FrameNoiseGen = C<Frame>("FrameNoiseGen");            // holds the noise types
    Arr<Label>& NoiseLevelCaptions = A<Label>("Label13");         // 0 "Level [dBV]"

    Frame& FrameTriggerSetting = C<Frame>("FrameTriggerSetting");
    Arr<Label>& LabelTrig = A<Label>("LabelTrig");  // 0 "Stby Mirroring", 1 "Line Input", 2 "Line Output"
    Label& LabelTrigger = C<Label>("LabelTrigger");
    Frame& FrameIPConfig = C<Frame>("FrameIPConfig");
    Label& LblBtnIP = C<Label>("LblBtnIP");
    Image& ImgBtnIP = C<Image>("ImgBtnIP");
    Frame& SleepFrame = C<Frame>("Frame14");
    Label& LabelSleep = C<Label>("LabelSleep");
    ui::CommandButton& SleepEditButton = C<ui::CommandButton>("Command2");
    Frame& LedModeFrame = C<Frame>("Frame15");

    // Gain strips: 0..6 on the level page, 7 the channel page's strip.
    Arr<Label>& GainCaptions = A<Label>("Label2");  // 0..6 "Level [dB]" under the level page's faders
    Arr<Label>& LabelVoltage = A<Label>("LabelVoltage");
    Arr<Label>& LabelAct = A<Label>("LabelAct");
    Arr<Label>& LabelActivity = A<Label>("LabelActivity");  // gain reduction in dB
    Arr<Label>& LampCaptions = A<Label>("Label15");  // 0..6 dynamics lamp captions, 8..15 "Sgn/Clip"
    Arr<ui::Shape>& ShapeLedLim = A<ui::Shape>("ShapeLedLim");    // dynamics lamps
    Arr<ui::Shape>& ShapeLedClip = A<ui::Shape>("ShapeLedClip");  // signal/clip lamps
    Arr<Frame>& MeterFrames = A<Frame>("Frame5");  // meter boxes 0..7
    Arr<Frame>& MeterBarFrames = A<Frame>("Frame3");  // bars 0..21
    Arr<Label>& MeterScaleLabels = A<Label>("Label4");  // 9 x strip + LED: the dBV scale
    Arr<ui::Shape>& ShapeLed = A<ui::Shape>("ShapeLed");  // 0..197

    // ---- Life: load, activation, size, closing (editor_860r_window_life.cpp) ---------------------------
    void Form_Load();
    void Form_Activate();
    void Form_GotFocus();
    void Form_Resize();
    void Form_QueryUnload(int16_t& cancel, int16_t reason);
    // The lock and password captions and what they enable (pages, buttons, link boxes and the
    // standby settings), and the input trigger boxes, from the slot's image and device data.
    void ShowLockState();
    void ShowInputTrigger();
    // Shows again what was read anew from the slot's device (see ShowReadAgain, editor_window.h).
    void ShowReadAgain();

    // ---- Pages and tabs --------------------------------------------------------------------------
    // Selects tab 0..6 (the channel page of that channel), 8 (delays) or 9 (levels) for its slot;
    // the tab already selected and any other value do nothing. Sends nothing.
    // `afresh`: the load's first page, put in front whatever CurTab held before.
    void SetPageTab(int16_t tab, bool afresh = false);
    void SetPageChannel();
    void SetPageDelays();
    void SetPageGains();
    void ImgNameTab_Click(int16_t index);
    void LblImgNameTab_Click(int16_t index);
    void BlockLabels_Click(int16_t index);
    void InputPlusLabels_Click(int16_t index);
    void ImgViewAll_Click();
    void LblViewAll_Click();

    // ---- Meters (editor_860r_window_meters.cpp) ---------------------------------------------------------
    void MeterTimer_Timer(int16_t index);
    // Brings bar ch (0..6), or the channel page's bar, to `level` (dB).
    void ShowMeterLeds(int16_t ch, double level);
    void ShowPageMeterLeds(double level);

    // ---- Device-wide settings, toolbar, meter points (editor_860r_window_settings.cpp) ------------------
    void InputTriggerCheck_Click();
    void CoverInputTriggerCheck_Click();
    void StandbyMirrorChecks_Click(int16_t index);
    void CheckLinkOut_Click(int16_t index);
    void LabelTrigger_Click();
    void LblBtnIP_Click();
    void ImageStandBy_Click();
    void ImageBtn_Click(int16_t index);
    // Opens the meter point popup of label `index` (0..6 a channel's strip, 7 the channel page's).
    void LabelMeterSel_Click(int16_t index);
    // The popup's item `index` (0..2) chosen: the meter point of the channel of the popup opened
    // last; the label shows it. Sends nothing.
    void SendMeterSelItem(int16_t index);

protected:
    void Design() override;

private:
    void WireHandlers();
    void WireSettingsHandlers();
    // Brings bar `bar` to `level` (dB).
    void PaintBar(int16_t bar, double level);
    // The input trigger box `from` (CoverInputTriggerCheck or InputTriggerCheck) clicked: the other shows the same.
    void InputTriggerClicked(ui::CheckBox& from, ui::CheckBox& other);
    // The channel a strip's meter-point label stands for (7: the channel on the page).
    int16_t MeterSelTarget(int16_t label) const;

    // The label whose popup opened last (0..7), this window's own.
    int16_t meterSelChannel_ = 0;
};

}  // namespace sonvela
