#pragma once
// FrmVersion: the About box. Shows the program version and the DSP and firmware versions of
// the device whose editor is current; it only displays.

#include <optional>

#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

class App;

inline constexpr const char* kAboutPictureKey = "about";
inline constexpr const char* kOkButtonPictureKey = "button";

class FrmVersion : public ui::Form {
public:
    explicit FrmVersion(App& app);

    ui::ControlArray<ui::Label> RowCaptions{*this, "Label1", {0, 1, 2}};  // row captions
    ui::Label SoftwareVersionLabel{*this, "Label2"};  // software version
    ui::Label DspVersionLabel{*this, "Label3"};  // DSP version
    ui::Label FirmwareVersionLabel{*this, "Label4"};  // firmware version
    ui::Image AboutPicture{*this, "Image1"};
    ui::Image ImgBtn1{*this, "ImgBtn1"};
    ui::Label LblBtn1{*this, "LblBtn1"};
    ui::Line TopEdge{*this, "Line1"};
    ui::Line BottomEdge{*this, "Line2"};
    ui::Line LeftEdge{*this, "Line3"};
    ui::Line RightEdge{*this, "Line4"};
    ui::Line DividerLine{*this, "Line5"};

    // Opens the box for `slot`; the texts are taken now and stay while it is open.
    void ShowAbout(SlotId slot, ui::ShowMode mode = ui::ShowMode::Modal);

    void Form_Load();
    void ImgBtn1_Click();
    void LblBtn1_Click();

protected:
    void Design() override;

private:
    App& app_;
    std::optional<SlotId> slot_;  // set by ShowAbout; a load without one shows no device
};

}  // namespace sonvela
