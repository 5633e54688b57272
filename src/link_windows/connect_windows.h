#pragma once
// The connection road that the main window's Connect command starts once the old devices are
// released: the set-up dialog, then USB or TCP/IP discovery, which ends with the device list or the
// demo question.
//
//   ConnectWindows road(rt, shared);
//   road.Hooks.ShowDeviceList = [&] { deviceList.Show(); };
//   road.Run([&](ConnectOutcome o) { if (o == ConnectOutcome::Cancelled) RearmMenuTimer(); });

#include <functional>

#include "link_windows/discovery.h"
#include "link_windows/frm_connect1.h"
#include "link_windows/frm_connect_tcp.h"
#include "link_windows/frm_sel_port.h"
#include "ui/ui.h"

namespace sonvela {

class ConnectWindows {
public:
    // `rt` and `s` must outlive the windows.
    ConnectWindows(ui::Runtime& rt, Shared& s);

    // ShowDeviceList must be set by the owner; SetupDemoDevices starts as the device link's.
    // Finished is Run's callback.
    DiscoveryHooks Hooks;

    FrmSelPort SelPort;
    FrmSelDevice SelDevice;
    FrmConnect1 Connect1;
    FrmConnectTCP ConnectTcp;

    // Shows the set-up dialog modal, then the chosen discovery: TCP/IP modal, USB modeless (its search
    // starts 100 ms later from the window's timer). `done` runs exactly once, when the road ends:
    // Cancelled right after an Exit of the dialog, DeviceList or NoDevice once the discovery window
    // has closed (before Run returns for TCP/IP, later for USB). Does nothing while a window of the
    // road is open.
    void Run(std::function<void(ConnectOutcome)> done = {});

    // True while the dialog or a discovery window is open.
    bool Busy() const;

private:
    Shared& s_;
};

}  // namespace sonvela
