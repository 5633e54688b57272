#pragma once
// FrmSelPort: the modal connection set-up dialog shown before every discovery. The user picks USB
// (with its COM port) or TCP/IP (one address or a range); OK stores the choice in init.cfg and in
// LinkMode / ScanSeveral, Exit (or the close box) leaves the dialog's SelPortCancelled set.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

namespace transport {
class SerialLink;
class TcpLink;
}  // namespace transport

// The value a text box holds: its number taken to the nearest whole number (halves to even), or
// nothing when the text (blanks around it aside) is no decimal number.
std::optional<double> BoxNumber(const std::string& text);

class FrmSelPort : public ui::Form {
public:
    FrmSelPort(ui::Runtime& rt, Shared& s);
    ~FrmSelPort() override;

    ui::Frame LinkFrame{*this, "Frame5"};
    ui::ControlArray<ui::OptionButton> LinkOptions{*this, "Option2", {0, 1}, &LinkFrame};
    ui::Frame DeviceCountFrame{*this, "Frame1"};
    ui::ControlArray<ui::OptionButton> DeviceCountOptions{*this, "Option1", {0, 1, 2, 3}, &DeviceCountFrame};
    ui::Frame ComPortFrame{*this, "Frame3"};
    ui::CommandButton BtnSearchCom{*this, "BtnSearchCom", &ComPortFrame};
    ui::ComboBox ComPortCombo{*this, "Combo1", &ComPortFrame};
    ui::ControlArray<ui::Frame> FrameIp{*this, "FrameIp", {0, 1}};
    ui::Label LblSngHostCap{*this, "LblSngHostCap", &FrameIp[0]};  // "Host Address:"
    ui::Label LblSngHost{*this, "LblSngHost", &FrameIp[0]};         // the host address
    ui::Label LblSngIP{*this, "LblSngIP", &FrameIp[0]};
    ui::ControlArray<ui::TextBox> TextSngIP{*this, "TextSngIP", {{0, 3}}, &FrameIp[0]};
    ui::ControlArray<ui::Label> LblSngDot{*this, "LblSngDot", {{0, 2}}, &FrameIp[0]};
    ui::Label LblRangeHostCap{*this, "LblRangeHostCap", &FrameIp[1]};
    ui::Label LblRangeHost{*this, "LblRangeHost", &FrameIp[1]};
    ui::Label LblFrom{*this, "LblFrom", &FrameIp[1]};
    ui::Label LblTo{*this, "LblTo", &FrameIp[1]};
    ui::ControlArray<ui::TextBox> TextSeveralIP{*this, "TextSeveralIP", {{0, 7}}, &FrameIp[1]};
    ui::ControlArray<ui::Label> LblSeveralDot{*this, "LblSeveralDot", {{0, 5}}, &FrameIp[1]};
    ui::Frame ButtonFrame{*this, "Frame4"};
    ui::ControlArray<ui::CommandButton> OkExitButtons{*this, "Command1", {0, 1}, &ButtonFrame};

    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t reason);
    void LinkOptions_Click(int16_t index);
    void DeviceCountOptions_Click(int16_t index);
    void ComPortCombo_Click();
    void BtnSearchCom_Click();
    void TextSeveralIP_Change(int16_t index);
    void OkExitButtons_Click(int16_t index);

    // The dialog's own transport objects, created at each load.
    transport::SerialLink* Serial() const { return serial_.get(); }
    transport::TcpLink* Tcp() const { return tcp_.get(); }
    // true unless the last opening ended with OK; set from the load on.
    bool SelPortCancelled() const { return selPortCancelled_; }

protected:
    void Design() override;

private:
    // Sets box `index` of the range and runs its rule when the text changed, as a change the user
    // makes does.
    void SetRangeBox(int16_t index, const std::string& text);
    void ApplyLayout();
    bool ChosenBoxesValid();

    Shared& s_;
    std::unique_ptr<transport::SerialLink> serial_;
    std::unique_ptr<transport::TcpLink> tcp_;
    bool selPortCancelled_ = false;
};

}  // namespace sonvela
