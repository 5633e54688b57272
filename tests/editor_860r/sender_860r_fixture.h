/*
 * Gives a test a loaded editor, the image behind it and a device to talk to. SetUp starts the
 * simulator, fills the image, connects the slot and then loads the form, so the form never shows
 * an empty image; the request record is cleared last. A test sets controls through F(), calls a
 * sender, and compares the image, the frames from Sent() and the device's memory.
 */
#pragma once
// An 860R editor on the headless backend whose slot is linked over loopback TCP to a simulated
// 860R; the senders' frames are read back from the simulator's request record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../editor/sender_fixture.h"
#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"
#include "../shell/channel_numbers.h"

namespace sonvela::testing_support {

class Sender860RFixture : public testing::Test {
protected:
    static constexpr SlotId kSlot = *SlotId::Of(6);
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

    // Sets the page's channel directly. Senders that take no channel argument work on this one, so
    // call it before them.
    void ShowChannel(int16_t ch) { F().CurChannel = Ch(ch); }

    Shared& S() { return *s_; }
    Editor860RWindow& F() { return *f_; }
    Image860RRec& Img() { return s_->Slot(kSlot).ParamImage860R; }
    DevRec& Dev() { return s_->Slot(kSlot).DevData; }
    std::vector<Bytes> Sent() const { return sim_->Requests(); }
    void ClearSent() { sim_->ClearRequests(); }
    // The lambda returns by value, so the test gets a copy that later frames do not change.
    Bytes DeviceWork() {
        return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    }
    Bytes DeviceMem() {
        return sim_->WithDevice([](devsim::Device& d) { return d.DevMem(); });
    }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    RecordingWindows windows_;
    EditorsStd stdEditors_{rt_, *s_};
    Editors860R editors_{rt_, *s_};
    std::unique_ptr<ProgramDialogs> dialogs_ = MakeProgramDialogOpener(rt_, *s_);  // as start-up makes them
    // Borrowed from editors_, which must outlive its use; null until SetUp has run.
    Editor860RWindow* f_ = nullptr;
    std::unique_ptr<devsim::Simulator> sim_;
};

}  // namespace sonvela::testing_support
