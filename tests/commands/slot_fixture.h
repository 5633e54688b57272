#pragma once
// A device slot linked to the simulator, with no window: what the parameter setters, the files and
// the curve arithmetic need. The editor fixtures build on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devsim.h"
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
    void SetDeviceListRow(SlotId, const std::string&) override {}
    void CloseEditor(SlotId slot) override { closed.push_back(slot.Number()); }
    std::vector<std::string> boxes;
    std::vector<int> closed;
};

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

// Links `slot` over loopback TCP to the simulator listening on `port`, on a fresh TCP link, as a
// connected device of that address; `shownIp` is the address the device list and captions show.
inline void LinkSlotOverTcp(Shared& s, SlotId slot, uint16_t port, const std::string& shownIp = "127.0.0.1") {
    s.Session.LinkMode = 1;
    s.LinkEnabled = true;
    LinkRec& link = s.Slot(slot).LinkState;
    link.Connected = true;
    link.ViaTcp = 1;
    link.IpAddress = shownIp;
    s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
    ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
    ASSERT_EQ(s.TcpLink->TcpConnect(slot.Number(), "127.0.0.1", port, 5000), 0);
}

// Makes `slot` of device `type` the current device, with its editor open and linked over loopback
// TCP to the simulator listening on `port`.
inline void ConnectSlot(Shared& s, WindowHooks& windows, SlotId slot, int type, uint16_t port) {
    s.Windows = &windows;
    s.DpiScale = 1.0;
    s.Slot(slot).DevType = static_cast<int16_t>(type);
    s.CurDevice = slot;
    s.LinkIdle = true;
    s.Slot(slot).LinkState.EditorOpen = true;
    LinkSlotOverTcp(s, slot, port);
}

// Slot kSlot of device `type` linked over loopback TCP to a fresh simulator, its image the factory
// image of its family; no editor is made for it.
class SlotFixture : public testing::Test {
protected:
    static constexpr SlotId kSlot = *SlotId::Of(5);
    static constexpr size_t kMixerAddr = 608;  // 860R: the input-source mixer cells in Data

    void Open(int type) {
        s_ = std::make_unique<Shared>();
        sim_ = std::make_unique<devsim::Simulator>(type);
        ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
        Shared& s = *s_;
        if (type == 3) {
            const auto& img = DefaultImage860R();
            std::copy(img.begin(), img.end(), s.Slot(kSlot).ParamImage860R.Dsp.begin());
            const auto& mixer = DefaultMixer860R();
            std::copy(mixer.begin(), mixer.end(), s.Slot(kSlot).ParamImage860R.Data.begin() + kMixerAddr);
        } else {
            const auto& img = DefaultImageStd();
            std::copy(img.begin(), img.end(), s.Slot(kSlot).ParamImageStd.Dsp.begin());
        }
        ConnectSlot(s, windows_, kSlot, type, sim_->Port());
        sim_->ClearRequests();
    }

    Shared& S() { return *s_; }
    ImageStdRec& Img() { return s_->Slot(kSlot).ParamImageStd; }
    Image860RRec& Img860R() { return s_->Slot(kSlot).ParamImage860R; }
    DevRec& Dev() { return s_->Slot(kSlot).DevData; }
    std::vector<Bytes> Sent() const { return sim_->Requests(); }
    void ClearSent() { sim_->ClearRequests(); }

    RecordingWindows windows_;
    std::unique_ptr<Shared> s_;
    std::unique_ptr<devsim::Simulator> sim_;
};

}  // namespace sonvela::testing_support
