/*
 * Lets the user view and change the trigger settings of one slot. Form_Load unpacks the slot's
 * image into four fields and sets the controls from them; the click handlers then keep the fields
 * in step with the controls. Confirm works from the fields alone: it packs them into a bit byte
 * and a mirroring byte, sends both and, where the layout has an input trigger, refreshes the
 * opening editor after a successful send. Nothing is written before Confirm, so Cancel has nothing
 * to undo.
 */
#include "programs/frm_trigger_settings.h"

#include <array>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "editor/device_wide_view.h"
#include "editor/editor_controls.h"
#include "editor/editor_family.h"
#include "editor/editor_look.h"
#include "link/transaction.h"
#include "programs/program_support.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr const char* kTriggerTip = "Input Trigger Enabled: Button Disabled";
// The check boxes' captions are orange when on and light grey when off, as on the editors; both
// read only on a dark ground, so the whole dialog has the editors' dark ground, grey texts and dark
// buttons: one look, with no dark patch on a light dialog.
constexpr uint32_t kGround = 0x202020;

}  // namespace

FrmTriggerSettings::FrmTriggerSettings(ui::Runtime& rt, Shared& s, SlotId slot, const EditorControls* editor)
    : ui::Form(rt, "FrmTriggerSettings", ui::FormKind::Dialog), s_(s), slot_(slot), editor_(editor) {
    OnLoad = [this] { Form_Load(); };
    TriggerEnableCheck.OnClick = [this] { TriggerEnableCheck_Click(); };
    StandbyMirrorCheck.OnClick = [this] { StandbyMirrorCheck_Click(); };
    InputPolarityCombo.OnClick = [this] { InLinePolarity = static_cast<int16_t>(InputPolarityCombo.ListIndex()); };
    OutputPolarityCombo.OnClick = [this] { OutLinePolarity = static_cast<int16_t>(OutputPolarityCombo.ListIndex()); };
    LabelCancel.OnClick = [this](int16_t i) { LabelCancel_Click(i); };
    // Picture and caption share one handler, so a click on either part of a button acts the same:
    // index 0 just closes, index 1 confirms first.
    ImageButton.OnClick = [this](int16_t i) { LabelCancel_Click(i); };
}

void FrmTriggerSettings::Design() {
    DesignDialog(*this, "Trigger Settings", 7440, 5040);
    SetBackColor(kGround);
    FrameIn.SetCaption("Input Trigger");
    FrameIn.Move(120, 120, 3540, 1920);
    FrameOut.SetCaption("Output Trigger");
    FrameOut.Move(3780, 120, 3540, 1920);
    TriggerEnableCheck.SetCaption("Enable Trigger");
    StandbyMirrorCheck.SetCaption("Standby Mirroring");
    // One position serves both boxes because each is placed relative to its own frame.
    for (ui::CheckBox* c : {&TriggerEnableCheck, &StandbyMirrorCheck}) c->Move(120, 300, 2040, 255);
    for (int16_t f = 0; f < 2; ++f) {
        ModeCaptions[f].SetContainer(f == 0 ? &FrameIn : &FrameOut);
        ModeCaptions[f].SetCaption("Configure Mode");
        ModeCaptions[f].Move(120, 660, 3000, 255);
    }
    // The order of the items is the stored value: the click handlers save ListIndex as the
    // polarity, so High must stay item 0 and Low item 1, here and in the output list.
    for (ui::ComboBox* c : {&InputPolarityCombo, &UnusedCombo}) {
        c->AddItem("External Input line active High");
        c->AddItem("External Input line active Low");
    }
    InputPolarityCombo.Move(120, 930, 3300, 315);
    LabelProgram.SetCaption("Assigned program");
    LabelProgram.Move(120, 1320, 3300, 255);
    LabelProgram.SetVisible(false);
    UnusedCombo.Move(120, 1560, 3300, 315);
    UnusedCombo.SetVisible(false);
    OutputPolarityCombo.AddItem("External Output line active High");
    OutputPolarityCombo.AddItem("External Output line active Low");
    OutputPolarityCombo.Move(120, 930, 3300, 315);
    static constexpr std::array<const char*, 6> kHelp = {
        "Enable Trigger input:",
        "if enabled then the system check the status of the Trigger-input line",
        "if disabled then the system ignore the status of the Trigger-input Line",
        "Standby Mirroring: ",
        "if enabled then the Trigger-output line is linked with the standby status",
        "if disabled then the Trigger-output Line is linked with the status of the Line-Output Enable "};
    for (int16_t i = 0; i < 6; ++i) {
        LabelHelp[i].SetCaption(kHelp[static_cast<std::size_t>(i)]);
        LabelHelp[i].Move(240, 2160 + 360.0 * i, 6960, 255);
    }
    DesignPictureButton(ImageButton[0], LabelCancel[0], "Cancel", 2040, 4440);
    DesignPictureButton(ImageButton[1], LabelCancel[1], "Confirm", 4200, 4440);
    ImageButton[0].SetCancel(true);
    ImageButton[1].SetDefault(true);
    for (int16_t i = 0; i < 2; ++i) {
        ImageButton[i].SetPicture(ui::Picture{kPicButton, 80, 28});
        LabelCancel[i].SetForeColor(ui::kWhite);
    }
    // Must run after the white is set above. Lists and images keep their own look; the check boxes
    // get the ground but not the grey, since their caption colour shows their state, and the
    // LabelCancel captions keep their white.
    for (ui::Control* c : Controls()) {
        if (c->Kind() == ui::ControlKind::ComboBox || c->Kind() == ui::ControlKind::Image) continue;
        c->SetBackColor(kGround);
        if (c != &TriggerEnableCheck && c != &StandbyMirrorCheck && c->Name() != "LabelCancel") c->SetForeColor(kGrey);
    }
}

void FrmTriggerSettings::Form_Load() {
    // The bit byte holds the input polarity in bit 0, the output polarity in bit 1 and the enable
    // in bit 2. With bits = 6 the input line is active High (0), the output line active Low (1)
    // and the trigger on (1).
    const TriggerValues image = TriggerValuesOf(FamilyOf(s_, slot_));
    StbyMirrorOn = image.mirroring;
    InLinePolarity = image.bits & 1;
    OutLinePolarity = (image.bits >> 1) & 1;
    InTrigOn = (image.bits >> 2) & 1;
    // Copies are needed because the click handlers called below write InTrigOn and StbyMirrorOn
    // again: with a mirroring byte of 2, mirror stays 2 while the click turns StbyMirrorOn into 1.
    const int16_t inTrig = InTrigOn, inPol = InLinePolarity, outPol = OutLinePolarity, mirror = StbyMirrorOn;
    // A box that changes runs its click, which takes its value again: StandbyMirrorCheck's takes any mirroring
    // byte but 0 as 1. The lists' polarities are those read above.
    if (TriggerEnableCheck.SetValue(inTrig)) TriggerEnableCheck_Click();
    TriggerEnableCheck.SetForeColor(inTrig == 1 ? kOrange : kGrey);
    if (StandbyMirrorCheck.SetValue(mirror != 0 ? 1 : 0)) StandbyMirrorCheck_Click();
    StandbyMirrorCheck.SetForeColor(mirror == 1 ? kOrange : kGrey);
    InputPolarityCombo.SetListIndex(inPol);
    OutputPolarityCombo.SetListIndex(outPol);
    // Mirroring ties the output line to standby, so its polarity cannot be chosen meanwhile; the
    // value read stays in OutLinePolarity and Confirm still sends it.
    OutputPolarityCombo.SetEnabled(mirror == 0);
    ModeCaptions[1].SetEnabled(mirror == 0);
}

void FrmTriggerSettings::TriggerEnableCheck_Click() {
    InTrigOn = TriggerEnableCheck.Value();
    TriggerEnableCheck.SetForeColor(InTrigOn == 1 ? kOrange : kGrey);
}

void FrmTriggerSettings::StandbyMirrorCheck_Click() {
    StbyMirrorOn = StandbyMirrorCheck.Value();
    OutputPolarityCombo.SetEnabled(StbyMirrorOn == 0);
    ModeCaptions[1].SetEnabled(StbyMirrorOn == 0);
}

void FrmTriggerSettings::LabelCancel_Click(int16_t index) {
    // Confirm reports nothing back, so the dialog closes whether the device took the settings or
    // not.
    if (index == 1) Confirm();
    Unload();
}

void FrmTriggerSettings::ShowEditorInputTrigger() {
    Shared& s = s_;
    const SlotId slot = slot_;
    const EditorControls* editor = LoadedEditorControls(editor_);
    if (editor == nullptr) return;
    // The state comes from the image, not from the dialog's fields, so this must run after
    // SetTriggerLines has succeeded.
    const bool on = InputTriggerOn(FamilyOf(s, slot));
    const EditorControls860R& only = editor->Only860R();
    for (ui::CheckBox* box : {&only.CoverInputTriggerCheck, &only.InputTriggerCheck}) {
        box->SetValue(on ? 1 : 0);
        box->SetForeColor(on ? kOrange : kGrey);
    }
    editor->ImageStandBy.SetToolTipText(on ? kTriggerTip : "");
}

void FrmTriggerSettings::Confirm() {
    Shared& s = s_;
    // Reverses the unpacking in Form_Load: enable 1, output 1 and input 0 give 4 + 2 + 0 = 6.
    const auto bits = static_cast<uint8_t>((InTrigOn * 4 + OutLinePolarity * 2 + InLinePolarity) & 0xFF);
    const auto mirroring = static_cast<uint8_t>(StbyMirrorOn);
    const SendResult r = SetTriggerLines(s, slot_, bits, mirroring);
    if (r.Failed()) {
        // A device lost on the way keeps what was confirmed; otherwise the device's settings stand.
        if (EditorLost(s, r)) StoreTriggerLines(s, slot_, bits, mirroring);
        return;
    }
    // Without an input trigger in the layout, the editor has nothing to refresh.
    if (!LayoutOf(s, slot_).inputTrigger) return;
    ShowEditorInputTrigger();
    // The device has the settings; this shows them in the editor and sends them again, and a loss
    // here is the off-line decision's to tell.
    if (editor_ != nullptr) (void)ResendDeviceRow(EditorFamily(FamilyOf(s, slot_), editor_), kLineOutParam);
}

}  // namespace sonvela
