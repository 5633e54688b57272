#pragma once
// The editor windows' controls as the layers below the windows reach them: the parameter layer,
// the curves, the channel links and the handlers both editors share. Each window binds these
// once, from its own typed members of the same names, so a misspelt name fails to compile instead
// of at the user's click:
//
//   const EditorControls& c = fam.Ctl();
//   c.Slider1[ch].Value();  c.GainText[ch].SetText("0");  c.Only860R().Line4[idx].SetVisible(false);
//
// References rather than pointers: a window binds every member it has, and none of them can be
// re-seated or left empty. A window's controls live as long as the window, and the registries
// keep every window for the rest of the run.

#include <cstdint>
#include <stdexcept>

#include "ui/ui.h"

namespace sonvela {

struct Shared;

template <class T>
using CtlArray = ui::ControlArray<T>;

// The controls only the standard window has.
struct EditorControlsStd {
    template <class W>
    explicit EditorControlsStd(W& w)
        : LblLinkIn(w.LblLinkIn),
          ComboRout(w.ComboRout),
          LineRoutL(w.LineRoutL),
          LineRoutR(w.LineRoutR),
          Option2(w.Option2),
          OptionAnalMode(w.OptionAnalMode) {}

    ui::Label& LblLinkIn;
    ui::ComboBox& ComboRout;
    CtlArray<ui::Line>& LineRoutL;  // 0..2 delay page, 3..5 block diagram
    CtlArray<ui::Line>& LineRoutR;
    CtlArray<ui::OptionButton>& Option2;  // input source: analog, digital, noise
    CtlArray<ui::OptionButton>& OptionAnalMode;
};

// The controls only the 860R window has: its trigger boxes, meter point labels, mixer, routing
// cells and noise generator switch.
struct EditorControls860R {
    template <class W>
    explicit EditorControls860R(W& w)
        : Check1(w.Check1),
          Check3(w.Check3),
          Check4(w.Check4),
          LabelMeterSel(w.LabelMeterSel),
          LabelCmpLimFix(w.LabelCmpLimFix),
          LabelOutRout(w.LabelOutRout),
          CheckRoutOut(w.CheckRoutOut),
          UpDownRoutOut(w.UpDownRoutOut),
          TextRoutOut(w.TextRoutOut),
          LineRoutOut(w.LineRoutOut),
          LineRoutDly(w.LineRoutDly),
          LineRoutRout(w.LineRoutRout),
          Line4(w.Line4),
          Line5(w.Line5),
          ImgCheckRoutIn(w.ImgCheckRoutIn),
          ImgRoutOn(w.ImgRoutOn),
          ImgRoutOff(w.ImgRoutOff),
          TextRoutIn(w.TextRoutIn),
          SliderRoutIn(w.SliderRoutIn),
          CheckNoiseGenEn(w.CheckNoiseGenEn) {}

    ui::CheckBox& Check1;             // input trigger on the standby cover
    ui::CheckBox& Check3;             // input trigger in the trigger frame
    CtlArray<ui::CheckBox>& Check4;   // standby mirroring: 0 on the cover, 1 in the trigger frame
    CtlArray<ui::Label>& LabelMeterSel;  // 0..6 the strips, 7 the channel page
    ui::Label& LabelCmpLimFix;
    ui::Label& LabelOutRout;
    CtlArray<ui::CheckBox>& CheckRoutOut;  // 0..3, one per input
    CtlArray<ui::UpDown>& UpDownRoutOut;
    CtlArray<ui::TextBox>& TextRoutOut;
    CtlArray<ui::Line>& LineRoutOut;
    CtlArray<ui::Line>& LineRoutDly;   // 4 * output + input
    CtlArray<ui::Line>& LineRoutRout;  // 4 * output + input
    CtlArray<ui::Line>& Line4;         // 0..15 mixer cells
    CtlArray<ui::Line>& Line5;         // 0..3 noise generator to the inputs
    CtlArray<ui::Image>& ImgCheckRoutIn;
    ui::Image& ImgRoutOn;
    ui::Image& ImgRoutOff;
    CtlArray<ui::TextBox>& TextRoutIn;  // 4 * row + source
    CtlArray<ui::Slider>& SliderRoutIn;
    ui::CheckBox& CheckNoiseGenEn;
};

// The controls both windows have, with the window itself (caption, pointer, loading, closing).
struct EditorControls {
    template <class W>
    EditorControls(W& w, const EditorControlsStd* std, const EditorControls860R* only860R)
        : Window(w),
          ImageBtn(w.ImageBtn),
          LblNameTab(w.LblNameTab),
          CheckLinkIn(w.CheckLinkIn),
          CheckLinkOut(w.CheckLinkOut),
          LblLinkOut(w.LblLinkOut),
          FrameBtnPage(w.FrameBtnPage),
          FrameInLink(w.FrameInLink),
          FrameOutLink(w.FrameOutLink),
          FrameBtnIcon(w.FrameBtnIcon),
          ImageStandBy(w.ImageStandBy),
          ImgStandbyOn(w.ImgStandbyOn),
          ImgStandbyOff(w.ImgStandbyOff),
          FrameStandByON(w.FrameStandByON),
          FramePage(w.FramePage),
          Image12(w.Image12),
          ImgMuteON(w.ImgMuteON),
          ImgMuteOFF(w.ImgMuteOFF),
          ProgressBar1(w.ProgressBar1),
          LblShowCursor(w.LblShowCursor),
          CheckNGByp(w.CheckNGByp),
          CheckEqByp(w.CheckEqByp),
          LblFlatEQ(w.LblFlatEQ),
          BtnFlatEQ(w.BtnFlatEQ),
          CheckCmp(w.CheckCmp),
          CheckLimByp(w.CheckLimByp),
          Picture1(w.Picture1),
          Label5(w.Label5),
          LblFreqGain(w.LblFreqGain),
          LblFreqGraph(w.LblFreqGraph),
          LblAmpGraph(w.LblAmpGraph),
          FrameNG(w.FrameNG),
          NGSl(w.NGSl),
          NGText(w.NGText),
          SliderNG(w.SliderNG),
          FrameCmp(w.FrameCmp),
          CmpSl(w.CmpSl),
          CmpText(w.CmpText),
          SliderCmp(w.SliderCmp),
          FrameEq(w.FrameEq),
          LblEQType(w.LblEQType),
          ImgEQGain(w.ImgEQGain),
          Slider2(w.Slider2),
          TxtEqGain(w.TxtEqGain),
          TxtEqFreq(w.TxtEqFreq),
          TxtEqQ(w.TxtEqQ),
          UDEqQ(w.UDEqQ),
          LblEQsByp(w.LblEQsByp),
          ComboHpLpS(w.ComboHpLpS),
          TextHpLpF(w.TextHpLpF),
          FrameLim(w.FrameLim),
          LimSl(w.LimSl),
          LimText(w.LimText),
          SliderLim(w.SliderLim),
          FrameDly(w.FrameDly),
          Text2(w.Text2),
          UpDown2(w.UpDown2),
          UpDown1(w.UpDown1),
          Check2(w.Check2),
          LblWinDly(w.LblWinDly),
          Option1(w.Option1),
          Label300(w.Label300),
          ImgMute(w.ImgMute),
          OptionDigMode(w.OptionDigMode),
          OptionNoiseLev(w.OptionNoiseLev),
          SlNoiseLev(w.SlNoiseLev),
          SliderNoiseLev(w.SliderNoiseLev),
          TextNoiseLev(w.TextNoiseLev),
          FrameGain(w.FrameGain),
          GainSl(w.GainSl),
          Slider1(w.Slider1),
          GainText(w.GainText),
          ComboVoltage(w.ComboVoltage),
          CheckLineOut(w.CheckLineOut),
          CheckSleepMode(w.CheckSleepMode),
          OptionMeterMode(w.OptionMeterMode),
          std_(std),
          only860R_(only860R) {}

    // The controls of the one window kind; std::logic_error on the other kind's window.
    const EditorControlsStd& Std() const {
        if (std_ == nullptr) throw std::logic_error("not a standard editor window");
        return *std_;
    }
    const EditorControls860R& Only860R() const {
        if (only860R_ == nullptr) throw std::logic_error("not an 860R editor window");
        return *only860R_;
    }

    ui::Form& Window;

    // Top strip: toolbar, links, tabs, standby.
    CtlArray<ui::Image>& ImageBtn;  // 0..13
    CtlArray<ui::Label>& LblNameTab;
    ui::CheckBox& CheckLinkIn;
    CtlArray<ui::CheckBox>& CheckLinkOut;
    CtlArray<ui::Label>& LblLinkOut;
    ui::Frame& FrameBtnPage;
    ui::Frame& FrameInLink;
    ui::Frame& FrameOutLink;
    ui::Frame& FrameBtnIcon;
    ui::Image& ImageStandBy;
    ui::Image& ImgStandbyOn;
    ui::Image& ImgStandbyOff;
    ui::Frame& FrameStandByON;
    CtlArray<ui::Frame>& FramePage;  // 0 channel, 1 delays, 2 levels
    CtlArray<ui::Image>& Image12;    // 0 thumb at rest, 1 pressed or focused thumb
    ui::Image& ImgMuteON;
    ui::Image& ImgMuteOFF;
    ui::ProgressBar& ProgressBar1;  // a preset load's progress

    // Channel page.
    ui::Label& LblShowCursor;
    ui::CheckBox& CheckNGByp;
    ui::CheckBox& CheckEqByp;
    ui::Label& LblFlatEQ;
    ui::Image& BtnFlatEQ;
    ui::CheckBox& CheckCmp;
    ui::CheckBox& CheckLimByp;
    CtlArray<ui::PictureBox>& Picture1;  // 0: the response graph
    CtlArray<ui::Label>& Label5;         // 0..16 band markers
    ui::Label& LblFreqGain;
    CtlArray<ui::Label>& LblFreqGraph;  // 0..4
    CtlArray<ui::Label>& LblAmpGraph;   // 0..6, 10..16
    ui::Frame& FrameNG;
    CtlArray<ui::Image>& NGSl;
    CtlArray<ui::TextBox>& NGText;
    CtlArray<ui::Slider>& SliderNG;
    ui::Frame& FrameCmp;
    CtlArray<ui::Image>& CmpSl;
    CtlArray<ui::TextBox>& CmpText;
    CtlArray<ui::Slider>& SliderCmp;
    CtlArray<ui::Frame>& FrameEq;  // 0 input bands, 1 output bands
    CtlArray<ui::Label>& LblEQType;
    CtlArray<ui::Image>& ImgEQGain;
    CtlArray<ui::Slider>& Slider2;
    CtlArray<ui::TextBox>& TxtEqGain;
    CtlArray<ui::TextBox>& TxtEqFreq;
    CtlArray<ui::TextBox>& TxtEqQ;
    CtlArray<ui::UpDown>& UDEqQ;
    CtlArray<ui::Label>& LblEQsByp;
    CtlArray<ui::ComboBox>& ComboHpLpS;  // 0 high pass, 1 low pass
    CtlArray<ui::TextBox>& TextHpLpF;
    ui::Frame& FrameLim;
    CtlArray<ui::Image>& LimSl;  // 1, 4, 5
    CtlArray<ui::TextBox>& LimText;
    CtlArray<ui::Slider>& SliderLim;

    // Delay page.
    CtlArray<ui::Frame>& FrameDly;
    CtlArray<ui::TextBox>& Text2;
    CtlArray<ui::UpDown>& UpDown2;  // whole ms
    CtlArray<ui::UpDown>& UpDown1;  // fine steps
    CtlArray<ui::CheckBox>& Check2;
    CtlArray<ui::Label>& LblWinDly;
    CtlArray<ui::OptionButton>& Option1;  // 0 time, 1 metres

    // Level page.
    CtlArray<ui::Label>& Label300;
    CtlArray<ui::Image>& ImgMute;
    CtlArray<ui::OptionButton>& OptionDigMode;
    CtlArray<ui::OptionButton>& OptionNoiseLev;
    ui::Image& SlNoiseLev;
    ui::Slider& SliderNoiseLev;
    ui::TextBox& TextNoiseLev;
    CtlArray<ui::Frame>& FrameGain;
    CtlArray<ui::Image>& GainSl;
    CtlArray<ui::Slider>& Slider1;
    CtlArray<ui::TextBox>& GainText;
    CtlArray<ui::ComboBox>& ComboVoltage;  // 0..2: Left, Right, Sub
    ui::CheckBox& CheckLineOut;
    ui::CheckBox& CheckSleepMode;
    CtlArray<ui::OptionButton>& OptionMeterMode;

private:
    const EditorControlsStd* std_;
    const EditorControls860R* only860R_;
};

// One editor family's windows, one per device slot, for the layers below the windows. The editor
// registries implement it and register themselves in Shared.
class EditorRegistry {
public:
    virtual ~EditorRegistry() = default;
    // The controls of the slot's window, made (not loaded) on first use. Throws std::out_of_range
    // outside 0..32.
    virtual const EditorControls& Made(int16_t slot) = 0;
    // The controls of the slot's window when it was ever made, else nullptr. Never makes one.
    virtual const EditorControls* Found(int16_t slot) const = 0;
};

// The controls of the window of the slot's device type when it was ever made, else nullptr (also
// without a registry, or for a slot outside 0..32). Never makes a window.
const EditorControls* FoundEditorControls(const Shared& s, int16_t slot);

}  // namespace sonvela
