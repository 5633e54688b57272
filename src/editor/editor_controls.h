#pragma once
// The editor windows' controls as the handlers both editors share, the program dialogs and the
// main window reach them, through the window's family (EditorFamily). Each window derives from the
// structs of its family, so these members, bound here once by name, are the window's own typed
// members too (f.GainSliders in the window is c.GainSliders here); a name that is not the window's fails
// at its making, in every test that makes it:
//
//   const EditorControls& c = fam.Ctl();
//   c.GainSliders[ch].Value();  c.GainText[ch].SetText("0");  c.Only860R().MixerLines[idx].SetVisible(false);
//
// References rather than pointers: a window binds every member it has, and none of them can be
// re-seated or left empty. A window's controls live as long as the window, and the registries
// keep every window for the rest of the run.

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "shell/graph_scale.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct ModelChange;

struct Shared;

template <class T>
using CtlArray = ui::ControlArray<T>;

// Binds the controls of a built window by their names, for the structs below; each window is made
// from its struct, so a name is bound once per family and a misspelt one fails at the window's
// making, in every test that makes it.
class FormControls {
protected:
    explicit FormControls(ui::Form& w) : form_(w) {}
    template <class T>
    T& C(const char* name) const {
        return form_.Get<T>(name);
    }
    template <class T>
    CtlArray<T>& A(const char* name) const {
        return form_.Array<T>(name);
    }

private:
    ui::Form& form_;
};

// The controls only the standard window has.
struct EditorControlsStd : protected FormControls {
    explicit EditorControlsStd(ui::Form& w) : FormControls(w) {}

    ui::Label& LblLinkIn = C<ui::Label>("LblLinkIn");
    ui::ComboBox& ComboRout = C<ui::ComboBox>("ComboRout");
    ui::Image& ImgBtnCursor = C<ui::Image>("ImgBtnCursor");  // the Cursor switch, LblShowCursor its caption
    CtlArray<ui::Line>& LineRoutL = A<ui::Line>("LineRoutL");  // 0..2 delay page, 3..5 block diagram
    CtlArray<ui::Line>& LineRoutR = A<ui::Line>("LineRoutR");
    CtlArray<ui::OptionButton>& InputSourceOptions = A<ui::OptionButton>("Option2");  // input source: analog, digital, noise
    CtlArray<ui::OptionButton>& OptionAnalMode = A<ui::OptionButton>("OptionAnalMode");
};

// The controls only the 860R window has: its trigger boxes, meter point labels, mixer, routing
// cells and noise generator switch.
struct EditorControls860R : protected FormControls {
    explicit EditorControls860R(ui::Form& w) : FormControls(w) {}

    ui::CheckBox& CoverInputTriggerCheck = C<ui::CheckBox>("Check1");  // input trigger on the standby cover
    ui::CheckBox& InputTriggerCheck = C<ui::CheckBox>("Check3");  // input trigger in the trigger frame
    CtlArray<ui::CheckBox>& StandbyMirrorChecks = A<ui::CheckBox>("Check4");  // standby mirroring: 0 on the cover, 1 in the trigger frame
    CtlArray<ui::Label>& LabelMeterSel = A<ui::Label>("LabelMeterSel");  // 0..6 the strips, 7 the channel page
    ui::Label& LabelCmpLimFix = C<ui::Label>("LabelCmpLimFix");
    ui::Label& LabelOutRout = C<ui::Label>("LabelOutRout");
    CtlArray<ui::CheckBox>& CheckRoutOut = A<ui::CheckBox>("CheckRoutOut");  // 0..3, one per input
    CtlArray<ui::UpDown>& UpDownRoutOut = A<ui::UpDown>("UpDownRoutOut");
    CtlArray<ui::TextBox>& TextRoutOut = A<ui::TextBox>("TextRoutOut");
    CtlArray<ui::Line>& LineRoutOut = A<ui::Line>("LineRoutOut");
    CtlArray<ui::Line>& LineRoutDly = A<ui::Line>("LineRoutDly");   // 4 * output + input
    CtlArray<ui::Line>& LineRoutRout = A<ui::Line>("LineRoutRout");  // 4 * output + input
    CtlArray<ui::Line>& MixerLines = A<ui::Line>("Line4");    // 0..15 mixer cells
    CtlArray<ui::Line>& NoiseGenLines = A<ui::Line>("Line5");  // 0..3 noise generator to the inputs
    CtlArray<ui::Image>& ImgCheckRoutIn = A<ui::Image>("ImgCheckRoutIn");
    ui::Image& ImgRoutOn = C<ui::Image>("ImgRoutOn");
    ui::Image& ImgRoutOff = C<ui::Image>("ImgRoutOff");
    CtlArray<ui::TextBox>& TextRoutIn = A<ui::TextBox>("TextRoutIn");  // 4 * row + source
    CtlArray<ui::Slider>& SliderRoutIn = A<ui::Slider>("SliderRoutIn");
    ui::CheckBox& CheckNoiseGenEn = C<ui::CheckBox>("CheckNoiseGenEn");
};

// The controls both windows have, with the window itself (caption, pointer, loading, closing).
struct EditorControls : protected FormControls {
    EditorControls(ui::Form& w, const EditorControlsStd* std, const EditorControls860R* only860R)
        : FormControls(w), Window(w), std_(std), only860R_(only860R) {}

    // The controls of the one window kind; std::logic_error on the other kind's window.
    const EditorControlsStd& Std() const {
        if (std_ == nullptr) throw std::logic_error("not a standard editor window");
        return *std_;
    }
    const EditorControls860R& Only860R() const {
        if (only860R_ == nullptr) throw std::logic_error("not an 860R editor window");
        return *only860R_;
    }
    // The same, or nullptr on the other kind's window: for a control only one window has.
    const EditorControlsStd* StdIfAny() const { return std_; }
    const EditorControls860R* Only860RIfAny() const { return only860R_; }

    ui::Form& Window;

    // Top strip: toolbar, links, tabs, standby.
    CtlArray<ui::Image>& ImageBtn = A<ui::Image>("ImageBtn");  // 0..13
    CtlArray<ui::Label>& LblNameTab = A<ui::Label>("LblNameTab");
    ui::CheckBox& CheckLinkIn = C<ui::CheckBox>("CheckLinkIn");
    CtlArray<ui::CheckBox>& CheckLinkOut = A<ui::CheckBox>("CheckLinkOut");
    CtlArray<ui::Label>& LblLinkOut = A<ui::Label>("LblLinkOut");
    ui::Frame& FrameBtnPage = C<ui::Frame>("FrameBtnPage");
    ui::Frame& FrameInLink = C<ui::Frame>("FrameInLink");
    ui::Frame& FrameOutLink = C<ui::Frame>("FrameOutLink");
    ui::Frame& FrameBtnIcon = C<ui::Frame>("FrameBtnIcon");
    ui::Image& ImageStandBy = C<ui::Image>("ImageStandBy");
    ui::Image& ImgStandbyOn = C<ui::Image>("ImgStandbyOn");
    ui::Image& ImgStandbyOff = C<ui::Image>("ImgStandbyOff");
    ui::Frame& FrameStandByON = C<ui::Frame>("FrameStandByON");
    CtlArray<ui::Frame>& FramePage = A<ui::Frame>("FramePage");  // 0 channel, 1 delays, 2 levels
    CtlArray<ui::Image>& ThumbPictures = A<ui::Image>("Image12");  // 0 thumb at rest, 1 pressed or focused thumb
    ui::Image& ImgMuteON = C<ui::Image>("ImgMuteON");
    ui::Image& ImgMuteOFF = C<ui::Image>("ImgMuteOFF");
    ui::ProgressBar& PresetProgress = C<ui::ProgressBar>("ProgressBar1");  // a preset load's progress

    // Channel page.
    ui::Label& LblShowCursor = C<ui::Label>("LblShowCursor");
    ui::CheckBox& CheckNGByp = C<ui::CheckBox>("CheckNGByp");
    ui::CheckBox& CheckEqByp = C<ui::CheckBox>("CheckEqByp");
    ui::Label& LblFlatEQ = C<ui::Label>("LblFlatEQ");
    ui::Image& BtnFlatEQ = C<ui::Image>("BtnFlatEQ");
    ui::CheckBox& CheckCmp = C<ui::CheckBox>("CheckCmp");
    ui::CheckBox& CheckLimByp = C<ui::CheckBox>("CheckLimByp");
    CtlArray<ui::PictureBox>& GraphPicture = A<ui::PictureBox>("Picture1");  // 0: the response graph
    // The scale GraphPicture(0) was last drawn with; the window's own drawing state, beside its controls.
    mutable GraphScale Scale;
    // The window's own page state: the tab on view (0..7 channels, 8 delays, 9 levels) and
    // the channel of its channel page. The layers below never read them: a command takes its
    // channel from the editor that calls it; a window above the editors asks the slot's editor here.
    mutable int16_t CurTab = 0;
    mutable ChannelId CurChannel = kAllChannels[0];
    // The window's handle while it is its slot's open editor (MarkEditorOpen), else none.
    mutable std::optional<int32_t> EditorHwnd;
    CtlArray<ui::Label>& BandMarkers = A<ui::Label>("Label5");    // 0..16 band markers
    ui::Label& LblFreqGain = C<ui::Label>("LblFreqGain");
    CtlArray<ui::Label>& LblFreqGraph = A<ui::Label>("LblFreqGraph");  // 0..4
    CtlArray<ui::Label>& LblAmpGraph = A<ui::Label>("LblAmpGraph");   // 0..6, 10..16
    ui::Frame& FrameNG = C<ui::Frame>("FrameNG");
    CtlArray<ui::Image>& NGSl = A<ui::Image>("NGSl");
    CtlArray<ui::TextBox>& NGText = A<ui::TextBox>("NGText");
    CtlArray<ui::Slider>& SliderNG = A<ui::Slider>("SliderNG");
    ui::Frame& FrameCmp = C<ui::Frame>("FrameCmp");
    CtlArray<ui::Image>& CmpSl = A<ui::Image>("CmpSl");
    CtlArray<ui::TextBox>& CmpText = A<ui::TextBox>("CmpText");
    CtlArray<ui::Slider>& SliderCmp = A<ui::Slider>("SliderCmp");
    CtlArray<ui::Frame>& FrameEq = A<ui::Frame>("FrameEq");  // 0 input bands, 1 output bands
    CtlArray<ui::Label>& LblEQType = A<ui::Label>("LblEQType");
    CtlArray<ui::Image>& ImgEQGain = A<ui::Image>("ImgEQGain");
    CtlArray<ui::Slider>& EqGainSliders = A<ui::Slider>("Slider2");
    CtlArray<ui::TextBox>& TxtEqGain = A<ui::TextBox>("TxtEqGain");
    CtlArray<ui::TextBox>& TxtEqFreq = A<ui::TextBox>("TxtEqFreq");
    CtlArray<ui::TextBox>& TxtEqQ = A<ui::TextBox>("TxtEqQ");
    CtlArray<ui::UpDown>& UDEqQ = A<ui::UpDown>("UDEqQ");
    CtlArray<ui::Label>& LblEQsByp = A<ui::Label>("LblEQsByp");
    CtlArray<ui::ComboBox>& ComboHpLpS = A<ui::ComboBox>("ComboHpLpS");  // 0 high pass, 1 low pass
    CtlArray<ui::TextBox>& TextHpLpF = A<ui::TextBox>("TextHpLpF");
    ui::Frame& FrameLim = C<ui::Frame>("FrameLim");
    CtlArray<ui::Image>& LimSl = A<ui::Image>("LimSl");  // 1, 4, 5
    CtlArray<ui::TextBox>& LimText = A<ui::TextBox>("LimText");
    CtlArray<ui::Slider>& SliderLim = A<ui::Slider>("SliderLim");

    // Delay page.
    CtlArray<ui::Frame>& FrameDly = A<ui::Frame>("FrameDly");
    CtlArray<ui::TextBox>& DelayTextBoxes = A<ui::TextBox>("Text2");
    CtlArray<ui::UpDown>& DelayAdjUpDown = A<ui::UpDown>("UpDown2");  // whole ms
    CtlArray<ui::UpDown>& DelayFineUpDown = A<ui::UpDown>("UpDown1");  // fine steps
    CtlArray<ui::CheckBox>& PolarityChecks = A<ui::CheckBox>("Check2");
    CtlArray<ui::Label>& LblWinDly = A<ui::Label>("LblWinDly");
    CtlArray<ui::OptionButton>& DelayUnitOptions = A<ui::OptionButton>("Option1");  // 0 time, 1 metres

    // Level page.
    CtlArray<ui::Label>& StripNames = A<ui::Label>("Label300");
    CtlArray<ui::Image>& ImgMute = A<ui::Image>("ImgMute");
    CtlArray<ui::OptionButton>& OptionDigMode = A<ui::OptionButton>("OptionDigMode");
    CtlArray<ui::OptionButton>& OptionNoiseLev = A<ui::OptionButton>("OptionNoiseLev");
    ui::Image& SlNoiseLev = C<ui::Image>("SlNoiseLev");
    ui::Slider& SliderNoiseLev = C<ui::Slider>("SliderNoiseLev");
    ui::TextBox& TextNoiseLev = C<ui::TextBox>("TextNoiseLev");
    CtlArray<ui::Frame>& FrameGain = A<ui::Frame>("FrameGain");
    CtlArray<ui::Image>& GainSl = A<ui::Image>("GainSl");
    // 0..4 the gain sliders of the standard window's channels (Max 145); there 5..7 stand for
    // channel pages the standard models do not have: Max 301, unseen in FrameHolder, no fader moves
    // them and no routine reads them.
    CtlArray<ui::Slider>& GainSliders = A<ui::Slider>("Slider1");
    CtlArray<ui::TextBox>& GainText = A<ui::TextBox>("GainText");
    CtlArray<ui::ComboBox>& ComboVoltage = A<ui::ComboBox>("ComboVoltage");  // 0..2: Left, Right, Sub
    ui::CheckBox& CheckLineOut = C<ui::CheckBox>("CheckLineOut");
    ui::CheckBox& CheckSleepMode = C<ui::CheckBox>("CheckSleepMode");
    CtlArray<ui::OptionButton>& OptionMeterMode = A<ui::OptionButton>("OptionMeterMode");

private:
    const EditorControlsStd* std_;
    const EditorControls860R* only860R_;
};

}  // namespace sonvela
