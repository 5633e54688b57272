#pragma once
// FrmSearchNet: the device list, one row per device slot found by discovery. Shortly after it opens
// it refreshes every row once (connecting the TCP/IP devices and greeting each device), then link
// supervision starts; a double-click on a row reads the device and opens its editor. The user
// cannot close it: only the Connect command unloads it.

#include <cstdint>
#include <functional>
#include <string>

#include "link/device_open.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

inline constexpr int32_t kDeviceListRefreshMs = 300;
inline constexpr double kDeviceReadSteps = 90;

class FrmSearchNet : public ui::Form {
public:
    FrmSearchNet(ui::Runtime& rt, Shared& s);

    ui::Grid DeviceGrid{*this, "MSFlexGrid1"};   // row r: slot r
    ui::Label SearchingLabel{*this, "Label1"};    // until the first refresh ends
    ui::Label LoadingLabel{*this, "Label2"};      // while an editor is being prepared
    ui::ProgressBar LoadProgress{*this, "ProgressBar1"};
    ui::Timer RefreshTimer{*this, "Timer1"};      // the one-shot refresh

    // Runs at the end of the refresh: the main window arms link supervision.
    std::function<void()> OnRefreshed;
    // The person made another row current (a click, Up / Down).
    std::function<void()> OnRowChosen;

    void Form_Load();
    // In front again (shown, or an editor before it closed): the keys go to the list.
    void Form_Activate();
    // The list takes the keys while this window is in front with nothing focused.
    void TakeKeysIfIdle();
    void Form_QueryUnload(int16_t& cancel, int16_t reason);
    void RefreshTimer_Timer();
    void DeviceGrid_DblClick();
    // Opens the device of slot `row` as OpenDevice has it (a row that names no slot does nothing),
    // showing its progress and asking and telling the user what its outcome calls for.
    void ConnectAndOpenEditor(int16_t row);

    // Writes the slot's row; nothing while the window is not loaded or has no such row.
    void SetRow(SlotId slot, const std::string& text);

protected:
    void Design() override;

private:
    class Opening;

    void ShowRow(SlotId slot, bool online);
    bool OpenEditor(SlotId slot);
    void ShowReadAgain(SlotId slot);

    Shared& s_;
    // The pauses' clock and repaint: the runtime's.
    const Pacer pace_;
    // What the last editor load in the pause between the hellos took (µs); 0 before the first.
    int64_t loadUs_ = 0;
};

}  // namespace sonvela
