#pragma once
// A standard editor on the headless backend whose slot is linked over loopback TCP to a simulated
// device: the senders' frames are read back from the simulator's request record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../commands/slot_fixture.h"
#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "programs/dialogs.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

// Control writes made as the editor's refresh makes them: set by code, they raise no handler, so a
// test can drive a sender on its own.
template <class Write>
void Refreshing(Write write) {
    write();
}

class SenderFixture : public testing::Test {
protected:
    static constexpr SlotId kSlot = *SlotId::Of(4);

    // A fresh editor of device `type` on a fresh simulator, its image the factory image. Called
    // again, it closes the editor and the link of the previous device first.
    void Open(int type) {
        if (f_ != nullptr && f_->Loaded()) f_->Unload();
        s_->TcpLink.reset();
        sim_ = std::make_unique<devsim::Simulator>(type);
        ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
        Shared& s = *s_;
        const auto& img = DefaultImageStd();
        std::copy(img.begin(), img.end(), s.Slot(kSlot).ParamImageStd.Dsp.begin());
        ConnectSlot(s, windows_, kSlot, type, sim_->Port());
        f_ = &editors_.Form(kSlot);
        f_->Load();
        sim_->ClearRequests();
    }

    Shared& S() { return *s_; }
    StdEditorWindow& F() { return *f_; }
    ImageStdRec& Img() { return s_->Slot(kSlot).ParamImageStd; }
    DevRec& Dev() { return s_->Slot(kSlot).DevData; }
    std::vector<Bytes> Sent() const { return sim_->Requests(); }
    void ClearSent() { sim_->ClearRequests(); }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    RecordingWindows windows_;
    EditorsStd editors_{rt_, *s_};
    std::unique_ptr<ProgramDialogs> dialogs_ = MakeProgramDialogOpener(rt_, *s_);  // as start-up makes them
    StdEditorWindow* f_ = nullptr;
    std::unique_ptr<devsim::Simulator> sim_;
};

}  // namespace sonvela::testing_support
