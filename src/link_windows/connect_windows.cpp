/*
 * Leads one connection attempt from the set-up dialog to the USB or TCP/IP discovery window. The
 * discovery windows hold a reference to Hooks, so callbacks set after construction still reach
 * them.
 */
#include "link_windows/connect_windows.h"

#include <utility>

#include "link/demo.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// The demo could not be set up; the program ends.
constexpr const char* kDemoNotFoundText = "      Devices not found!";
constexpr const char* kDemoNotFoundTitle = "Exit";

}  // namespace

ConnectWindows::ConnectWindows(ui::Runtime& rt, Shared& s)
    : SelPort(rt, s), SelDevice(rt, s), Connect1(rt, s, SelDevice, Hooks), ConnectTcp(rt, s, Hooks), s_(s) {
    Hooks.SetupDemoDevices = [](Shared& s) {
        if (SetupDemoDevices(s)) return true;
        if (s.Windows) s.Windows->MsgBox(kDemoNotFoundText, MsgButtons::Ok, MsgIcon::Critical, kDemoNotFoundTitle);
        return false;
    };
}

bool ConnectWindows::Busy() const {
    return SelPort.Loaded() || SelDevice.Loaded() || Connect1.Loaded() || ConnectTcp.Loaded();
}

void ConnectWindows::Run(std::function<void(ConnectOutcome)> done) {
    if (Busy()) return;
    // Stored before any window opens, because the TCP/IP discovery is modal and reports its
    // outcome before its Show returns.
    Hooks.Finished = std::move(done);
    SelPort.Show(ui::ShowMode::Modal);
    // The dialog was modal, so the user's choice is final here.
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
