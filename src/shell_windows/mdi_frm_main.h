#pragma once
// MDIFrmMain: the program's MDI main window. Its load builds the start-up state and the two
// transport objects; its Connect command releases the devices and starts a new connection; it
// pings every supervised device once a second while the device list is open; its Connect menu is
// enabled only while no editor is open; closing it is the only way to end the program.

#include <cstdint>

#include "editor/main_controls.h"
#include "ui/ui.h"

namespace sonvela {

class App;

inline constexpr int32_t kTcpConnections = 33;
inline constexpr int32_t kMenuTimerMs = 1000;
inline constexpr int32_t kSupervisionIdleMs = 10000;
inline constexpr int32_t kSupervisionFirstMs = 4000;
inline constexpr int32_t kSupervisionMs = 1000;

class MDIFrmMain : public ui::Form {
public:
    explicit MDIFrmMain(App& app);

    // Menu bar: "Connect" > "Connect".
    ui::Menu ConnectionMode{*this, "ConnectionMode"};
    ui::Menu ModeConnect{*this, "ModeConnect", &ConnectionMode};
    // Popup menus, never on the menu bar.
    ui::Menu ShapeEq{*this, "ShapeEq"};
    ui::ControlArray<ui::Menu> ShapeEqFilter{*this, "ShapeEqFilter", {0, 1, 2, 3, 4, 5}, &ShapeEq};
    ui::Menu MeterSel{*this, "MeterSel"};
    ui::ControlArray<ui::Menu> MeterSelItem{*this, "MeterSelItem", {0, 1, 2}, &MeterSel};

    ui::Timer ConnectMenuTimer{*this, "Timer1"};  // Connect menu enabling
    ui::Timer SpareTimer{*this, "Timer2"};  // no handler
    ui::Timer SupervisionTimer{*this, "Timer3"};  // link supervision

    ui::CommonDialog PresetFileDialog{*this, "CommonDialog1"};   // preset files
    ui::CommonDialog CommonDialogPrj{*this, "CommonDialogPrj"};  // project files

    void MDIForm_Load();
    void MDIForm_QueryUnload(int16_t& cancel, int16_t reason);
    void ModeConnect_Click();
    void ConnectMenuTimer_Timer();
    void SupervisionTimer_Timer();
    void ShapeEqFilter_Click(int16_t index);

    // The device list's first refresh has ended: supervision starts unless it runs, and the Connect
    // menu follows the editors again.
    void ArmSupervision();

protected:
    void Design() override;

private:
    bool ReleaseDevices(bool stopAtUsbFailure);

    App& app_;
    HeldMainControls mainControls_;
};

}  // namespace sonvela
