#pragma once
// StdEditorWindow: the editor window of a standard device (types 0, 1 and 2), an MDI child, one per
// device slot. Its controls are built from tables (std_editor_window_rows.cpp); every named control and
// control array is reachable through a typed reference member named for what it holds, its own below or
// one of the control structs it derives from:
//
//   f.GainSliders[ch].Value();  f.GainText[ch].SetText("0");  f.PolarityChecks[ch].SetValue(1);
//   f.TxtEqFreq[row].Text();  f.FrameNG.SetEnabled(false);
//
// Controls lying beyond the right edge of the fixed client area (FrameHolder, the slider frames,
// DebugFrame) are alive but never seen: picture holders, focus sinks and the sliders behind the
// drawn thumbs.

#include <cstdint>

#include "editor/editor_form.h"
#include "editor/meter_leds.h"
#include "shell/editor_constants.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;
struct DeviceType;

// The fixed client area in pixels at 96 dpi (times DpiScale).
inline constexpr int32_t kEditorClientWPx = 1012;
inline constexpr int32_t kEditorClientHPx = 589;

// StdEditorWindow's control tree, written as rows (std_editor_window_rows.cpp); made first, so that the
// window's controls are there when it binds them.
class StdEditorRows : private FormRows {
protected:
    explicit StdEditorRows(ui::Form& f);

private:
    void BuildWindow();
    void BuildChannelPage();
    void BuildEqRows();
    void BuildDelayPage();
    void BuildLevelPage();
    void BuildGainStrips();
};

// The controls the layers below the window reach are its EditorControls and EditorControlsStd
// (editor/editor_controls.h), bound there once; the rest are bound below.
class StdEditorWindow : public EditorForm, private StdEditorRows, public EditorControlsStd, public EditorControls {
    using EditorForm::A;
    using EditorForm::C;

public:
    StdEditorWindow(ui::Runtime& rt, Shared& s, SlotId slot);
    ~StdEditorWindow() override;

    // ---- Window level: toolbar, link strip, tab strip, standby ----------------------------------
    Arr<Label>& LblBtn = A<Label>("LblBtn");        // 0..13
    Arr<Image>& ImgNameTab = A<Image>("ImgNameTab");        // 0..9
    Arr<Label>& LblImgNameTab = A<Label>("LblImgNameTab");  // 0..9
    Image& TabOff = C<Image>("TabOff");
    Image& TabOn = C<Image>("TabOn");
    Arr<TextBox>& TextSetFocus = A<TextBox>("TextSetFocus");  // 0..9
    TextBox& TextFocus = C<TextBox>("TextFocus");
    Label& LblInputLink = C<Label>("LblInputLink");
    Label& LblOutputLink = C<Label>("LblOutputLink");
    Image& ImgStandByCover = C<Image>("ImgStandByCover");
    Arr<ui::Timer>& MeterTimer = A<ui::Timer>("Timer1");  // design 35; one run-time element per slot
    Frame& PagesFrame = C<Frame>("Frame1");
    Frame& FrameHolder = C<Frame>("FrameHolder");   // beyond the right edge

    // ---- Debug frame (beyond the right edge) ---------------------------------------------------
    Frame& DebugFrame = C<Frame>("Frame4");
    Arr<Label>& DebugLevelLabels = A<Label>("Label16");  // 0..20
    Arr<Shape>& DebugPanelLeds = A<Shape>("Shape2");  // 0..2, front-panel LEDs
    Arr<Label>& LblDebug = A<Label>("LblDebug");

    // ---- Channel page: FramePage(0) ------------------------------------------------------------
    Frame& FrameCursor = C<Frame>("FrameCursor");
    Label& LblViewAll = C<Label>("LblViewAll");
    Image& ImgViewAll = C<Image>("ImgViewAll");
    Frame& FrameNGByp = C<Frame>("FrameNGByp");
    Frame& FrameEqBtn = C<Frame>("FrameEqBtn");
    Frame& FrameCmpByp = C<Frame>("FrameCmpByp");
    Frame& FrameLimByp = C<Frame>("FrameLimByp");
    Arr<Frame>& GraphFrame = A<Frame>("Frame10");                // 0
    Frame& FrameIn0 = C<Frame>("FrameIn0");
    Frame& FrameOut = C<Frame>("FrameOut");

    // Input section: noise gate and compressor.
    Arr<Frame>& NGFrame = A<Frame>("NGFrame");  // 0..2
    Arr<Label>& LblNGPar = A<Label>("LblNGPar");
    Frame& FrameNGSl = C<Frame>("FrameNGSl");
    Arr<Frame>& FrameCmpPar = A<Frame>("FrameCmpPar");  // 0..5 compressor, 11, 14, 15 limiter
    Arr<Label>& LblCmpPar = A<Label>("LblCmpPar");      // 0..5
    Frame& FrameCmpSl = C<Frame>("FrameCmpSl");

    // EQ band rows: 0..11 on inputs (FrameEq(0)), 12..16 on outputs (FrameEq(1)).
    Arr<Frame>& FrameEqsl = A<Frame>("FrameEqsl");
    Arr<Frame>& EqBandFrames = A<Frame>("Frame280");
    Arr<Image>& ImgEQType = A<Image>("ImgEQType");
    Arr<Image>& ImgEQSByps = A<Image>("ImgEQSByps");

    // Output section: routing, crossover, limiter.
    Frame& FrameRout = C<Frame>("FrameRout");
    Arr<Frame>& FrameHpLp = A<Frame>("FrameHpLp");  // 0 high pass, 1 low pass
    Arr<Label>& LblHpLpS = A<Label>("LblHpLpS");
    Arr<Label>& LblHpLpF = A<Label>("LblHpLpF");
    Arr<Label>& LblLimPar = A<Label>("LblLimPar");  // 1, 4, 5
    Frame& FrameLimSl = C<Frame>("FrameLimSl");

    // ---- Delay page: FramePage(1) --------------------------------------------------------------
    Arr<Label>& LblAdj = A<Label>("LblAdj");
    Arr<Label>& LblFine = A<Label>("LblFine");
    Arr<Frame>& FramePhase = A<Frame>("FramePhase");
    Arr<Line>& DelayRowLines = A<Line>("Line2");  // 0..2
    Frame& FrameDlyUnit = C<Frame>("FrameDlyUnit");

    // ---- Level page: FramePage(2) --------------------------------------------------------------
    Frame& FrameBlock = C<Frame>("FrameBlock");
    Arr<Label>& BlockLabels = A<Label>("Label100");  // 0..5, 10..15, 100..105, 200..205, 300..305
    Arr<Image>& ImgBlock = A<Image>("ImgBlock");
    Arr<Label>& MeterPointMarks = A<Label>("Label11");  // 0..14, three per row
    Arr<Line>& BlockRowLines = A<Line>("Line100");  // 10..14, one per row

    Frame& FrameInSource = C<Frame>("FrameInSource");
    Frame& FrameAnalMode = C<Frame>("FrameAnalMode");
    Frame& FrameDigMode = C<Frame>("FrameDigMode");
    Frame& FrameNoiseGen = C<Frame>("FrameNoiseGen");
    Frame& FrameNoiseSl = C<Frame>("FrameNoiseSl");
    Label& LblNoiseLev = C<Label>("LblNoiseLev");

    Arr<Frame>& MeterFrames = A<Frame>("Frame5");   // meter area per channel
    Arr<Frame>& MeterBarFrames = A<Frame>("Frame3");  // one ladder: 3 * ch + point
    Arr<Shape>& ShapeLed = A<Shape>("ShapeLed");    // 27 * ch + 9 * point + step (0 top)
    Arr<Label>& MeterScaleLabels = A<Label>("Label4");  // 9 * ch + step: the dBV scale
    Arr<Label>& LadderHeaders = A<Label>("Label12");
    Arr<Shape>& ShapeLedClip = A<Shape>("ShapeLedClip");
    Arr<Shape>& ShapeLedLim = A<Shape>("ShapeLedLim");
    Arr<Label>& LabelAct = A<Label>("LabelAct");
    Arr<Label>& LabelActivity = A<Label>("LabelActivity");
    Arr<Label>& LabelVoltage = A<Label>("LabelVoltage");

    Frame& FrameTriggerSetting = C<Frame>("FrameTriggerSetting");
    Label& LblLineOut = C<Label>("LblLineOut");
    Label& LabelTrigger = C<Label>("LabelTrigger");
    Frame& FrameIPConfig = C<Frame>("FrameIPConfig");
    Label& LblBtnIP = C<Label>("LblBtnIP");
    Frame& LedModeFrame = C<Frame>("Frame15");
    Frame& SleepFrame = C<Frame>("Frame14");
    Label& LabelSleep = C<Label>("LabelSleep");
    ui::CommandButton& SleepEditButton = C<ui::CommandButton>("Command2");

    // ---- Pages and tabs ------------------------------------------------------------------------
    // Selects tab 0..4 (the channel page of that channel), 8 (delays) or 9 (levels) for its slot;
    // selecting the tab already selected does nothing. Any other tab ends it silently.
    // `afresh`: the load's first page, put in front whatever CurTab held before.
    void SetPageTab(int16_t tab, bool afresh = false);
    // Arranges the channel page for CurChannel and brings it to the front.
    void SetPageChannel();
    void SetPageDelays();
    void SetPageGains();

    // The lock and password captions and the pages, buttons and link boxes they enable, from the
    // slot's device data.
    void ShowLockState();
    // Shows again what was read anew from the slot's device (see ShowReadAgain, editor_window.h).
    void ShowReadAgain();

    // ---- Handlers ------------------------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_GotFocus();
    void Form_Resize();
    void Form_QueryUnload(int16_t& cancel, int16_t reason);
    void ImgNameTab_Click(int16_t index);
    void LblImgNameTab_Click(int16_t index);
    void BlockLabels_Click(int16_t index);
    void ImgViewAll_Click();
    void LblViewAll_Click();
    void MeterTimer_Timer(int16_t index);

protected:
    void Design() override;

private:
    void WireHandlers();
    // On activation: makes this window's slot CurDevice while the window is its open editor.
    void SlotLookup();
    // The fixed client area: 1012 x 589 pixels times DpiScale.
    void ApplyClientSize();
    // Three outputs (types 0 and 1) or the Sub output alone (type 2).
    void ApplyOutputLayout(const DeviceType& type);

};

// ---- The window's own handlers (std_editor_window_handlers.cpp) ----------------------------------
// Device-wide value controls: each calls its sender (editor/ctl_device_wide.h).
void CheckLinkIn_Click(StdEditorWindow& f);
void CheckLinkOut_Click(StdEditorWindow& f, int16_t index);
// The trigger dialog, with ModalOpen held while it is open.
void LabelTrigger_Click(StdEditorWindow& f);
// Over TCP/IP only the message kUsbOnlyText; over USB the IP dialog with ModalOpen held.
void LblBtnIP_Click(StdEditorWindow& f);
// Toggles the device's standby and shows it (StandbyClicked), the busy arrow over the button
// meanwhile.
void ImageStandBy_Click(StdEditorWindow& f);
void InputSourceOptions_Click(StdEditorWindow& f, int16_t index);
void OptionAnalMode_Click(StdEditorWindow& f, int16_t index);
void ComboRout_Click(StdEditorWindow& f);
// Runs the Tool of `index` (ToolbarClick, editor/toolbar.h) for the page this window shows.
void ImageBtn_Click(StdEditorWindow& f, int16_t index);

// Hook the handlers above, and those both windows share, to their controls.
void WireDeviceWideHandlers(StdEditorWindow& f);
void WireInputHandlers(StdEditorWindow& f);
void WireOutputHandlers(StdEditorWindow& f);
void WireToolbarHandlers(StdEditorWindow& f);

// ---- The level page's LED ladders (std_editor_window_meters.cpp) --------------------------------
// Brings the ladder of channel `ch` (0..4) and meter point `point` (0..2) on `f` to `level` (dB), as
// PaintLadder does. Arguments outside the ranges are ignored.
void ShowLadder(StdEditorWindow& f, int16_t ch, int16_t point, double level, const LedThresholds& thresholds);
// The TQ4-860 thresholds.
void ShowMeterLedsType0(StdEditorWindow& f, int16_t ch, int16_t point, double level);
// The TQ4-240 and TQ2-5400 thresholds.
void ShowMeterLedsType12(StdEditorWindow& f, int16_t ch, int16_t point, double level);

}  // namespace sonvela
