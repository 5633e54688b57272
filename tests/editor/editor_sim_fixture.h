#pragma once
// The program's main window and one standard editor on the headless backend, the editor's slot
// linked over loopback TCP to a simulated device; what the handlers send is read back from the
// simulator's request record. Input goes through the runtime's user entry points.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "sender_fixture.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

class EditorSim : public testing::Test {
protected:
    static constexpr SlotId kSlot = *SlotId::Of(3);

    void SetUp() override {
        app_->Main().Show();
        ASSERT_TRUE(app_->Main().Loaded());
    }
    void TearDown() override {
        EXPECT_TRUE(rt_.HandlerErrors().empty()) << rt_.HandlerErrors().front().message;
    }

    // An editor of device `type` shown on the factory image; `prepare` may change the image first.
    // The page shown is `tab` (a channel 0..4, 8 delays, 9 levels).
    void Open(int type, int16_t tab = 9, const std::function<void(ImageStdRec&)>& prepare = {}) {
        sim_ = std::make_unique<devsim::Simulator>(type);
        ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
        ASSERT_NO_FATAL_FAILURE(OpenOn(kSlot, type, *sim_, tab, prepare, f_));
        sim_->ClearRequests();
        hb_.ClearErrors();
    }

    // The same for `slot`, linked to `sim`: a further editor beside the first one.
    void OpenOn(SlotId slot, int type, devsim::Simulator& sim, int16_t tab,
                const std::function<void(ImageStdRec&)>& prepare, StdEditorWindow*& out) {
        Shared& s = S();
        const auto i = slot.Index();
        s.DpiScale = 1.0;
        s.Slots[i].DevType = static_cast<int16_t>(type);
        s.Session.LinkMode = 1;
        s.LinkEnabled = true;
        s.LinkIdle = true;
        LinkRec& link = s.Slots[i].LinkState;
        link.Connected = true;
        link.EditorOpen = true;
        link.InUse = true;
        link.ViaTcp = 1;
        link.IpAddress = "127.0.0.1";
        ImageStdRec& image = s.Slots[i].ParamImageStd;
        const auto& img = DefaultImageStd();
        std::copy(img.begin(), img.end(), image.Dsp.begin());
        // The factory image bypasses the channels' EQ; the tests work on the bands.
        image.Dsp[EqBypassByteStd] = 0;
        if (prepare) prepare(image);
        ASSERT_EQ(s.TcpLink->TcpConnect(slot.Number(), "127.0.0.1", sim.Port(), 5000), 0);
        out = &EditFormStd(s, slot);
        out->Show();
        ASSERT_TRUE(out->Loaded());
        if (tab != 9) out->SetPageTab(tab);
    }

    // Types `text` into `box` and presses Enter.
    void Enter(ui::TextBox& box, const std::string& text) {
        box.SetText("");
        rt_.UserType(box, text);
        rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    }
    // The frames of command `code` sent since the last ClearSent.
    std::vector<Bytes> SentOf(uint8_t code) const {
        std::vector<Bytes> out;
        for (const Bytes& b : sim_->Requests()) {
            if (b.size() == 13 && b[3] == code) out.push_back(b);
        }
        return out;
    }
    std::vector<Bytes> Sent() const { return sim_->Requests(); }
    void ClearSent() { sim_->ClearRequests(); }
    size_t Boxes() const { return hb_.MessageBoxes().size(); }
    std::string LastBox() const { return hb_.MessageBoxes().empty() ? "" : hb_.MessageBoxes().back().text; }

    Shared& S() { return app_->State(); }
    StdEditorWindow& F() { return *f_; }
    ImageStdRec& Img() { return S().Slot(kSlot).ParamImageStd; }
    DevRec& Dev() { return S().Slot(kSlot).DevData; }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<App> app_ = std::make_unique<App>(rt_);
    StdEditorWindow* f_ = nullptr;
    std::unique_ptr<devsim::Simulator> sim_;
};

}  // namespace sonvela::testing_support
