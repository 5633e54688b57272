#pragma once
// What the whole run shares about how devices are reached: the medium and demo mode. Set by start-up,
// the connect dialogs and the demo choice; read by the link, the editors and the main window.

#include <cstdint>

namespace sonvela {

struct SessionRec {
    int16_t LinkMode = 0;     // 1 TCP/IP, 0 USB
    bool DemoMode = false;
    int16_t DemoDevType = 0;  // the demo device's type, 0..3 as DevType
};

}  // namespace sonvela
