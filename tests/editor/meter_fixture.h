#pragma once
// A standard editor on the headless backend whose slot is linked over loopback TCP to a simulated
// device; its meter timer is driven by the backend's virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "sender_fixture.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

// The senders' editor and simulator, opened and shown as the device list does it, or as a demo slot.
class MeterFixture : public SenderFixture {
protected:
    ~MeterFixture() override { s_->TcpLink.reset(); }

    // An editor of device `type` opened as the device list opens it. With `linked` it talks to a
    // fresh simulator over TCP; without, the slot is a demo device (never connected).
    StdEditorWindow& Open(int type, bool linked = true) {
        Shared& s = *s_;
        s.Windows = &windows_;
        s.DpiScale = 1.0;
        s.Slot(kSlot).DevType = static_cast<int16_t>(type);
        s.LinkIdle = true;
        const auto& img = DefaultImageStd();
        std::copy(img.begin(), img.end(), s.Slot(kSlot).ParamImageStd.Dsp.begin());
        if (linked) {
            sim_ = std::make_unique<devsim::Simulator>(type);
            EXPECT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
            LinkSlotOverTcp(s, kSlot, sim_->Port());
        } else {
            s.Session.DemoMode = true;
        }
        f_ = &editors_.Form(kSlot);
        f_->Show();
        s.Slot(kSlot).LinkState.EditorOpen = true;
        if (sim_) sim_->ClearRequests();
        return *f_;
    }

    // The readings the simulator reports from now on.
    void SetMeters(const devsim::MeterValues& m) {
        sim_->WithDevice([&](devsim::Device& d) { d.Meters() = m; });
    }
    // Runs the clock past the first tick (2000 ms after the load).
    void FirstTick() { hb_.Advance(2000); }
    void NextTick() { hb_.Advance(80); }

    int32_t Interval() { return f_->MeterTimer[kSlot.Number()].Interval(); }
    // The colours of the ladder of channel `ch` and meter point `point`, top LED first.
    std::vector<uint32_t> Ladder(int16_t ch, int16_t point) {
        std::vector<uint32_t> out;
        for (int16_t k = 0; k < 9; ++k) out.push_back(f_->ShapeLed[static_cast<int16_t>(27 * ch + 9 * point + k)].BackColor());
        return out;
    }
};

}  // namespace sonvela::testing_support
