#pragma once
// The windows that set up a new connection and find the devices, as the Connect command runs them.

namespace sonvela {

struct Shared;
namespace ui {
class Runtime;
}

// The set-up dialog, modal: on its return SelPortCancelled tells whether the user left with Exit,
// else LinkMode and InitCfg hold the choice.
void ShowSelPort(ui::Runtime& rt, Shared& s);
// TCP/IP discovery, modal; it shows the device list or offers demo mode.
void ShowConnectTcp(ui::Runtime& rt, Shared& s);
// USB discovery, modeless; the same.
void ShowConnectUsb(ui::Runtime& rt, Shared& s);

}  // namespace sonvela
