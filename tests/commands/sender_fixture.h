#pragma once
// A standard editor on the headless backend whose slot is linked over loopback TCP to a simulated
// device: the senders' frames are read back from the simulator's request record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "programs/dialogs.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

using Bytes = std::vector<uint8_t>;

// Records what the device link asks of the windows.
struct RecordingWindows : WindowHooks {
    MsgAnswer MsgBox(const std::string& text, MsgButtons, MsgIcon, const std::string&) override {
        boxes.push_back(text);
        return MsgAnswer::Ok;
    }
    void SetDeviceListRow(int, const std::string&) override {}
    void CloseEditor(int slot) override { closed.push_back(slot); }
    std::vector<std::string> boxes;
    std::vector<int> closed;
};

// A fresh Shared with the program dialogs registered, as start-up registers them.
inline std::unique_ptr<Shared> NewShared() {
    auto s = std::make_unique<Shared>();
    s->Dialogs = &ProgramDialogOpener();
    return s;
}

// The message boxes shown after the first `before` ones: none when `text` is nullptr, else one
// "Warning" box showing `text`.
inline void ExpectWarning(const ui::HeadlessBackend& hb, size_t before, const char* text) {
    const auto& boxes = hb.MessageBoxes();
    if (text == nullptr) {
        EXPECT_EQ(boxes.size(), before);
        return;
    }
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, text);
    EXPECT_EQ(boxes.back().title, "Warning");
}

// The 13-byte command frame of `code` with p1..p8.
inline Bytes Frame(uint8_t code, std::initializer_list<uint8_t> p) {
    Bytes f(13, 0);
    f[0] = 0x8D;
    f[1] = 0x1F;
    f[3] = code;
    std::size_t at = 4;
    for (auto it = p.begin(); it != p.end() && at < 12; ++it) f[at++] = *it;
    f[12] = 0xF7;
    return f;
}

// Control writes made as the editor's refresh makes them, with EditorBusy and UiUpdating set:
// whatever handler a write raises sends nothing, so a test can drive a sender on its own.
template <class Write>
void Refreshing(Shared& s, Write write) {
    const FlagGuard<int16_t> busy(s.EditorBusy, kTrue, kFalse);
    const FlagGuard<int16_t> updating(s.UiUpdating, kTrue, kFalse);
    write();
}

// Links `slot` over loopback TCP to the simulator listening on `port`, on a fresh TCP link, as a
// connected device of that address; `shownIp` is the address the device list and captions show.
inline void LinkSlotOverTcp(Shared& s, int16_t slot, uint16_t port, const std::string& shownIp = "127.0.0.1") {
    s.LinkMode = 1;
    s.LinkEnabled = kTrue;
    LinkRec& link = s.LinkState[static_cast<size_t>(slot)];
    link.Connected = kTrue;
    link.ViaTcp = 1;
    link.IpAddress = shownIp;
    s.TcpLink = std::make_unique<transport::TcpLink>();
    ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
    ASSERT_EQ(s.TcpLink->TcpConnect(slot, "127.0.0.1", port, 5000), 0);
}

// Makes `slot` of device `type` the current device, with its editor open and linked over loopback
// TCP to the simulator listening on `port`.
inline void ConnectSlot(Shared& s, WindowHooks& windows, int16_t slot, int type, uint16_t port) {
    s.Windows = &windows;
    s.DpiScale = 1.0;
    s.DevType[static_cast<size_t>(slot)] = static_cast<int16_t>(type);
    s.CurDevice = slot;
    s.LinkIdle = kTrue;
    s.LinkState[static_cast<size_t>(slot)].EditorOpen = kTrue;
    LinkSlotOverTcp(s, slot, port);
}

class SenderFixture : public testing::Test {
protected:
    static constexpr int16_t kSlot = 4;

    // A fresh editor of device `type` on a fresh simulator, its image the factory image. Called
    // again, it closes the editor and the link of the previous device first.
    void Open(int type) {
        if (f_ != nullptr && f_->Loaded()) f_->Unload();
        s_->TcpLink.reset();
        sim_ = std::make_unique<devsim::Simulator>(type);
        ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
        Shared& s = *s_;
        const auto& img = DefaultImageStd();
        std::copy(img.begin(), img.end(), s.ParamImageStd[kSlot].Dsp.begin());
        ConnectSlot(s, windows_, kSlot, type, sim_->Port());
        f_ = &editors_.Form(kSlot);
        f_->Load();
        s.EditorBusy = kFalse;
        s.UiUpdating = kFalse;
        sim_->ClearRequests();
    }

    // Control writes made the way code fills the window: with UiUpdating set, so that the
    // window's own handlers stay quiet while the senders are driven directly.
    [[nodiscard]] FlagGuard<int16_t> Filling() { return {s_->UiUpdating, kTrue, kFalse}; }

    Shared& S() { return *s_; }
    FrmNorvik& F() { return *f_; }
    ImageStdRec& Img() { return s_->ParamImageStd[kSlot]; }
    DevRec& Dev() { return s_->DevData[kSlot]; }
    std::vector<Bytes> Sent() const { return sim_->Requests(); }
    void ClearSent() { sim_->ClearRequests(); }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = NewShared();
    RecordingWindows windows_;
    EditorsStd editors_{rt_, *s_};
    FrmNorvik* f_ = nullptr;
    std::unique_ptr<devsim::Simulator> sim_;
};

}  // namespace sonvela::testing_support
