#pragma once
// One standard editor window on the headless backend, its slot linked to a simulated device over
// loopback TCP: a sender's frames are read from the device's request record, its effect on the
// window, DevData and the image from the program state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"
#include "ui/runtime.h"

namespace sonvela {

using Bytes = std::vector<uint8_t>;

// Records the editor closes the device link asks for (as the main window would, later).
struct ClosingWindows : WindowHooks {
    MsgAnswer MsgBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override {
        ++boxes;
        return MsgAnswer::Ok;
    }
    void SetDeviceListRow(int, const std::string&) override {}
    void CloseEditor(int slot) override { closed.push_back(slot); }
    int boxes = 0;
    std::vector<int> closed;
};

class CommandFixture : public testing::Test {
protected:
    static constexpr int16_t kSlot = 5;

    explicit CommandFixture(int type = 0) : sim_(type) {}

    void SetUp() override {
        Shared& s = *s_;
        s.Windows = &windows_;
        s.DevType[kSlot] = static_cast<int16_t>(sim_.WithDevice([](devsim::Device& d) { return d.Type(); }));
        s.LinkState[kSlot].Connected = kTrue;
        s.LinkState[kSlot].EditorOpen = kTrue;
        s.LinkEnabled = kTrue;
        s.LinkIdle = kTrue;
        s.OfflineOnError = kTrue;
        ASSERT_TRUE(sim_.ListenTcp("127.0.0.1", 0));
        s.LinkMode = 1;
        s.LinkState[kSlot].IpAddress = "127.0.0.1";
        s.LinkState[kSlot].ViaTcp = 1;
        s.TcpLink = std::make_unique<transport::TcpLink>();
        ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
        ASSERT_EQ(s.TcpLink->TcpConnect(kSlot, "127.0.0.1", sim_.Port(), 5000), 0);
        const auto& factory = DefaultImageStd();
        std::copy(factory.begin(), factory.end(), s.ParamImageStd[kSlot].Dsp.begin());
        s.CurDevice = kSlot;
        editors_ = std::make_unique<EditorsStd>(rt_, s);
        form_ = &editors_->Form(kSlot);
        form_->Load();
        s.CurDevice = kSlot;
        s.EditorBusy = kFalse;
        s.UiUpdating = kFalse;
        sim_.ClearRequests();
    }

    void TearDown() override {
        editors_.reset();
        s_->TcpLink.reset();
    }

    Shared& S() { return *s_; }
    FrmNorvik& F() { return *form_; }
    ImageStdRec& Image() { return s_->ParamImageStd[kSlot]; }
    DevRec& Data() { return s_->DevData[kSlot]; }
    void ShowChannel(int16_t ch) { s_->CurChannel[kSlot] = ch; }

    std::vector<Bytes> Requests() const { return sim_.Requests(); }
    Bytes LastRequest() const {
        const auto r = sim_.Requests();
        return r.empty() ? Bytes{} : r.back();
    }
    // The 13-byte command frame of `code` with p1..p8.
    static Bytes Frame(uint8_t code, std::initializer_list<uint8_t> p) {
        Bytes f = {0x8D, 0x1F, 0x00, code};
        f.insert(f.end(), p.begin(), p.end());
        f.resize(12, 0);
        f.push_back(0xF7);
        return f;
    }
    // Working memory of the simulated device.
    Bytes DeviceWork() {
        return sim_.WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    }
    // The slot's image bytes the device also holds.
    Bytes ImageWork() const {
        const auto& dsp = s_->ParamImageStd[kSlot].Dsp;
        return Bytes(dsp.begin(), dsp.begin() + kDspStdUsed);
    }

    devsim::Simulator sim_;
    ClosingWindows windows_;
    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    std::unique_ptr<EditorsStd> editors_;
    FrmNorvik* form_ = nullptr;
};

}  // namespace sonvela
