#pragma once
// Devices as TCP/IP discovery leaves them: a simulator per device on 127.0.0.2, .3, ..., all on one
// port, which the program's TCP setting gives as the device port, and the program's slots filled
// for them. Shared by the device list's tests and its benchmark, so it needs no test framework.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "shell/state.h"
#include "transport/tcp_link.h"

namespace sonvela::test {

using Simulators = std::vector<std::unique_ptr<devsim::Simulator>>;

// The address of the i-th device.
inline std::string FoundAddress(size_t i) { return "127.0.0." + std::to_string(2 + i); }

// A simulator of each of `types` listening on its address, all on one port, which becomes `tcp`'s
// device port; `prepare` sets each up before it listens. False when no common port was found.
inline bool ListenOnOnePort(Simulators& sims, const std::vector<int>& types, transport::TcpSetting& tcp,
                            const std::function<void(size_t, devsim::Simulator&)>& prepare = {}) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        sims.clear();
        uint16_t port = 0;
        bool ok = true;
        for (size_t i = 0; i < types.size() && ok; ++i) {
            sims.push_back(std::make_unique<devsim::Simulator>(types[i]));
            if (prepare) prepare(i, *sims.back());
            ok = sims.back()->ListenTcp(FoundAddress(i), port);
            port = sims.front()->Port();
        }
        if (ok) {
            tcp.devicePort = port;
            return true;
        }
    }
    return false;
}

// Slots 0 .. sims.size() - 1 as TCP/IP discovery leaves them for the simulators: in use,
// connected, on-line, with each device's type and name.
inline void FillFoundSlots(Shared& s, const Simulators& sims) {
    s.Session.LinkMode = 1;
    s.Session.DemoMode = false;
    s.LinkEnabled = true;
    s.LastDevSlot = SlotId::Of(static_cast<int16_t>(sims.size()) - 1);
    for (size_t i = 0; i < sims.size(); ++i) {
        LinkRec& link = s.Slots[i].LinkState;
        link.InUse = true;
        link.Connected = true;
        link.EditorOpen = false;
        link.ViaTcp = 1;
        link.LinkId = static_cast<int16_t>(i);
        link.IpAddress = FoundAddress(i);
        s.Slots[i].DevType = static_cast<int16_t>(sims[i]->WithDevice([](devsim::Device& d) { return d.Type(); }));
        s.Slots[i].DevName = sims[i]->WithDevice([](devsim::Device& d) { return d.Name(); });
        s.Slots[i].DevOffline = false;
    }
}

}  // namespace sonvela::test
