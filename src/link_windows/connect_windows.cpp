#include "link_windows/connect_windows.h"

#include <utility>

#include "link/demo.h"

namespace sonvela {

ConnectWindows::ConnectWindows(ui::Runtime& rt, Shared& s)
    : SelPort(rt, s), SelDevice(rt, s), Connect1(rt, s, SelDevice, Hooks), ConnectTcp(rt, s, Hooks), s_(s) {
    Hooks.SetupDemoDevices = SetupDemoDevices;
}

bool ConnectWindows::Busy() const {
    return SelPort.Loaded() || SelDevice.Loaded() || Connect1.Loaded() || ConnectTcp.Loaded();
}

void ConnectWindows::Run(std::function<void(ConnectOutcome)> done) {
    if (Busy()) return;
    Hooks.Finished = std::move(done);
    SelPort.Show(ui::ShowMode::Modal);
    if (SelPort.SelPortCancelled()) {
        if (Hooks.Finished) Hooks.Finished(ConnectOutcome::Cancelled);
        return;
    }
    if (s_.Session.LinkMode == 1)
        ConnectTcp.Show(ui::ShowMode::Modal);
    else
        Connect1.Show(ui::ShowMode::Modeless);
}

}  // namespace sonvela
