#pragma once
// FrmIPSetting, "IP Settings (only USB mode)": gives its editor's slot a new IP address. Each octet box
// is checked as it is typed; Save sends the four octets (CmdSetIpAddress).

#include <cstddef>
#include <cstdint>

#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

class FrmIPSetting : public ui::Form {
public:
    FrmIPSetting(ui::Runtime& rt, Shared& s, SlotId slot);

    ui::Frame FrameCurrent{*this, "FrameCurrent"};
    ui::Frame FrameNew{*this, "FrameNew"};
    ui::ControlArray<ui::Label> LabelIP{*this, "LabelIP", {{0, 3}}, &FrameCurrent};
    ui::ControlArray<ui::Label> LabelGateway{*this, "LabelGateway", {{0, 3}}, &FrameCurrent};
    ui::ControlArray<ui::Label> LabelNetMask{*this, "LabelNetMask", {{0, 3}}, &FrameCurrent};
    ui::ControlArray<ui::TextBox> TextIPnew{*this, "TextIPnew", {{0, 3}}, &FrameNew};
    ui::ControlArray<ui::TextBox> TextGatewaynew{*this, "TextGatewaynew", {{0, 3}}, &FrameNew};
    ui::ControlArray<ui::TextBox> TextNetMasknew{*this, "TextNetMasknew", {{0, 3}}, &FrameNew};
    // Row captions and the dots between the octets: rows 0..2 current, 3..5 new.
    ui::ControlArray<ui::Label> LabelRow{*this, "LabelRow", {{0, 5}}};
    ui::ControlArray<ui::Label> LabelDot{*this, "LabelDot", {{0, 17}}};
    ui::ControlArray<ui::Image> ImgBtn{*this, "ImgBtn", {0, 1}};
    ui::ControlArray<ui::Label> LblBtn{*this, "LblBtn", {0, 1}};  // Save, Cancel

    void Form_Load();
    void TextIPnew_Change(int16_t index);
    void LblBtn_Click(int16_t index);

protected:
    void Design() override;

private:
    Shared& s_;
    const SlotId slot_;  // the slot of the editor that opened the dialog
};

}  // namespace sonvela
