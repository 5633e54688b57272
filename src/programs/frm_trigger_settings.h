#pragma once
// FrmTriggerSettings, "Trigger Settings": the trigger lines of its editor's slot, read from its image
// (device memory copy: byte 21 the trigger bits, byte 47 standby mirroring) and, on Confirm,
// written back and sent (TQ4-860 and 860R; the TQ4-240 and TQ2-5400 keep them in the image only).
// Settings the device did not take are not kept.

#include <cstddef>
#include <cstdint>

#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct EditorControls;
struct Shared;

class FrmTriggerSettings : public ui::Form {
public:
    // `editor`: the controls of the editor that opens it (nullptr: none).
    FrmTriggerSettings(ui::Runtime& rt, Shared& s, SlotId slot, const EditorControls* editor);

    ui::Frame FrameIn{*this, "FrameIn"};    // "Input Trigger"
    ui::Frame FrameOut{*this, "FrameOut"};  // "Output Trigger"
    ui::CheckBox TriggerEnableCheck{*this, "Check1", &FrameIn};  // "Enable Trigger"
    ui::ComboBox InputPolarityCombo{*this, "Combo1", &FrameIn};  // input line polarity
    ui::ComboBox UnusedCombo{*this, "Combo2", &FrameIn};  // never used
    ui::CheckBox StandbyMirrorCheck{*this, "Check4", &FrameOut};  // "Standby Mirroring"
    ui::ComboBox OutputPolarityCombo{*this, "Combo3", &FrameOut};  // output line polarity
    ui::ControlArray<ui::Label> ModeCaptions{*this, "Label1", {0, 1}};  // "Configure Mode" of each frame
    ui::Label LabelProgram{*this, "LabelProgram", &FrameIn};  // "Assigned program", never used
    ui::ControlArray<ui::Label> LabelHelp{*this, "LabelHelp", {{0, 5}}};
    ui::ControlArray<ui::Image> ImageButton{*this, "ImageButton", {0, 1}};
    ui::ControlArray<ui::Label> LabelCancel{*this, "LabelCancel", {0, 1}};  // Cancel, Confirm

    void Form_Load();
    void TriggerEnableCheck_Click();
    void StandbyMirrorCheck_Click();
    void LabelCancel_Click(int16_t index);

protected:
    void Design() override;

private:
    void Confirm();
    void ShowEditorInputTrigger();

    Shared& s_;
    const SlotId slot_;  // the slot of the editor that opened the dialog
    const EditorControls* const editor_;  // that editor, handed at the opening; the dialog draws on it
    int16_t InTrigOn = 0;
    int16_t InLinePolarity = 0;
    int16_t OutLinePolarity = 0;
    int16_t StbyMirrorOn = 0;
};

}  // namespace sonvela
