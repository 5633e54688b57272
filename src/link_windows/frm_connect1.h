#pragma once
// USB discovery. FrmConnect1 looks for one device on the COM port of init.cfg, trying the rates and
// probe codes of the device families in a fixed order, reads its name into slot 0 and hands over to
// the device list; when nothing answers the user may go on in demo mode with a device type chosen
// in FrmSelDevice.

#include <cstdint>

#include "link_windows/discovery.h"
#include "ui/ui.h"

namespace sonvela {

// The demo device type chooser; its result is DemoDevType.
class FrmSelDevice : public ui::Form {
public:
    FrmSelDevice(ui::Runtime& rt, Shared& s);

    ui::ControlArray<ui::OptionButton> DevTypeOptions{*this, "Option1", {0, 1, 2, 3}};
    ui::Label LblBtnIP{*this, "LblBtnIP"};

    void Form_Load();
    void DevTypeOptions_Click(int16_t index);
    void LblBtnIP_Click();

protected:
    void Design() override;

private:
    Shared& s_;
};

class FrmConnect1 : public ui::Form {
public:
    FrmConnect1(ui::Runtime& rt, Shared& s, FrmSelDevice& chooser, const DiscoveryHooks& hooks);

    ui::Image SearchPicture{*this, "Image1"};
    ui::Label StatusLabel{*this, "Label1"};
    ui::Timer SearchDelayTimer{*this, "Timer1"};

    void Form_Load();
    void SearchDelayTimer_Timer();
    // Probes the COM port of init.cfg; true when a device answered (it is then slot 0, the port
    // stays open at the found rate).
    bool SearchNumCom();

protected:
    void Design() override;

private:
    // Two probes at most; `type` gets the type byte of the one answered.
    bool ProbeTwice(uint8_t& type);
    bool ReadName(SlotId slot);
    void Finish(ConnectOutcome outcome);

    Shared& s_;
    FrmSelDevice& chooser_;
    const DiscoveryHooks& hooks_;
};

}  // namespace sonvela
