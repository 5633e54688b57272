#pragma once
// An 860R editor on the headless backend whose slot is linked over loopback TCP to a simulated
// 860R; the senders' frames are read back from the simulator's request record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "devsim.h"
#include "editor_860r/editors_860r.h"
#include "editor_860r/frm_tq4_860.h"
#include "editor_std/editors_std.h"
#include "../editor_std/sender_fixture.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

class Sender860RFixture : public testing::Test {
protected:
    static constexpr int16_t kSlot = 6;
    static constexpr size_t kMixerAddr = 608;

    void SetUp() override {
        sim_ = std::make_unique<devsim::Simulator>(3);
        ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
        Shared& s = *s_;
        const auto& img = DefaultImage860R();
        std::copy(img.begin(), img.end(), Img().Dsp.begin());
        const auto& mixer = DefaultMixer860R();
        std::copy(mixer.begin(), mixer.end(), Img().Data.begin() + kMixerAddr);
        ConnectSlot(s, windows_, kSlot, 3, sim_->Port());
        f_ = &editors_.Form(kSlot);
        f_->Load();
        sim_->ClearRequests();
    }

    void ShowChannel(int16_t ch) { F().CurChannel = ch; }

    Shared& S() { return *s_; }
    FrmTQ4_860& F() { return *f_; }
    Image860RRec& Img() { return s_->Slots[kSlot].ParamImage860R; }
    DevRec& Dev() { return s_->Slots[kSlot].DevData; }
    std::vector<Bytes> Sent() const { return sim_->Requests(); }
    void ClearSent() { sim_->ClearRequests(); }
    Bytes DeviceWork() {
        return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    }
    Bytes DeviceMem() {
        return sim_->WithDevice([](devsim::Device& d) { return d.DevMem(); });
    }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = NewShared();
    RecordingWindows windows_;
    EditorsStd stdEditors_{rt_, *s_};
    Editors860R editors_{rt_, *s_};
    FrmTQ4_860* f_ = nullptr;
    std::unique_ptr<devsim::Simulator> sim_;
};

}  // namespace sonvela::testing_support
