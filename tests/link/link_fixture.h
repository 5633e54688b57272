#pragma once
// What the link's tests share: a slot linked to the device simulator over loopback TCP or a
// pseudo-terminal, with the program clock injected and the windows' part recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "devsim.h"
#include "silent_clock.h"
#include "line_speed.h"
#include "link/commands.h"
#include "link/exchange.h"
#include "link/frames.h"
#include "link/packing.h"
#include "link/requests.h"
#include "shell/tables.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"
#include "../transport/test_support.h"


namespace sonvela::link_test {

using devsim::Failure;
using devsim::Simulator;
using Bytes = std::vector<uint8_t>;

// A channel's one-byte value (a gain, a mute) as its strip row sends it.
inline Request ChannelByte(uint8_t code, uint8_t ch, uint8_t v) { return req::ChannelValue(code, ch, std::array<uint8_t, 1>{v}); }

enum class Medium { Tcp, Serial };

constexpr int16_t kComPort = 7;
constexpr uint8_t kUnset = 0xEE;  // a value no exchange writes
constexpr uint8_t kCmd2000ms = 18;  // a code with the shortest reply time-out

// Records what the transaction asks of the windows, and the guard state at the message box.
struct FakeWindows : WindowHooks {
    struct Box {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
        int16_t linkIdle;
        int16_t connected;
    };
    FakeWindows(const Shared& s, int16_t slot) : s_(s), slot_(slot) {}
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                     const std::string& title) override {
        boxes.push_back({text, buttons, icon, title, s_.LinkIdle, s_.Slots[slot_].LinkState.Connected});
        return MsgAnswer::Ok;
    }
    void SetDeviceListRow(SlotId slot, const std::string& text) override { rows.emplace_back(slot.Number(), text); }
    void CloseEditor(SlotId slot) override { closed.push_back(slot.Number()); }
    void ShowEditorOffline(SlotId slot, bool offline) override {
        if (offline) shownOffline.push_back(slot.Number());
    }

    const Shared& s_;
    int16_t slot_;
    std::vector<Box> boxes;
    std::vector<std::pair<int, std::string>> rows;
    std::vector<int> closed;
    std::vector<int> shownOffline;
};

// One program state linked to one simulated device over loopback TCP or a pseudo-terminal.
class LinkFixture : public testing::Test {
protected:
    explicit LinkFixture(Medium m) : medium_(m), slot_(m == Medium::Tcp ? 3 : 0) {}

    void SetUp() override { Attach(0); }

    // A fresh program state and a fresh simulator of `type`, linked and ready to send.
    void Attach(int type) {
        clock_.reset();
        s_.reset();
        sim_ = std::make_unique<Simulator>(type);
        s_ = std::make_unique<Shared>();
        // Time-outs and delayed replies pass on this clock, not in real seconds.
        clock_.emplace(s_->Wait, std::vector<Simulator*>{sim_.get()});
        windows_ = std::make_unique<FakeWindows>(*s_, slot_);
        Shared& s = *s_;
        s.Windows = windows_.get();
        s.Slots[slot_].DevType = static_cast<int16_t>(type);
        s.Slots[slot_].LinkState.Connected = true;
        s.LinkEnabled = true;
        s.LinkIdle = true;
        if (medium_ == Medium::Tcp) {
            ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
            s.Session.LinkMode = 1;
            s.Slots[slot_].LinkState.IpAddress = "127.0.0.1";
            s.Slots[slot_].LinkState.ViaTcp = 1;
            s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
            ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
            Reconnect();
        } else {
            const std::string path = sim_->OpenPty();
            ASSERT_FALSE(path.empty());
            ptyPath_ = path;
            s.Session.LinkMode = 0;
            s.InitCfg.ComPort = kComPort;
            s.UsbLink = std::make_unique<transport::SerialLink>(s.Wait);
            s.UsbLink->SetPortResolver([path](int n) -> std::optional<std::string> {
                if (n == kComPort) return path;
                return std::nullopt;
            });
        }
    }

    // What the device list does after a failure closed a TCP link; the serial port reopens itself.
    void Reconnect() {
        if (medium_ == Medium::Tcp) {
            ASSERT_EQ(s_->TcpLink->TcpConnect(slot_, "127.0.0.1", sim_->Port(), 5000), 0);
        }
    }

    bool LinkOpen() const {
        return medium_ == Medium::Tcp ? s_->TcpLink->TcpIsConnected(slot_) : s_->UsbLink->SerialIsOpen();
    }

    // Exactly n reply bytes were taken, the device's end byte last.
    static void ExpectReplyLength(const SendResult& r, size_t n) {
        ASSERT_EQ(r.Reply.size(), n);
        EXPECT_EQ(r.Reply.back(), 0xF7) << "reply length " << n;
    }

    static Bytes Part(const SendResult& r, size_t from, size_t n) {
        return from + n <= r.Reply.size() ? Bytes(r.Reply.begin() + from, r.Reply.begin() + from + n) : Bytes{};
    }

    Bytes LastRequest() const {
        const auto r = sim_->Requests();
        return r.empty() ? Bytes{} : r.back();
    }

    SlotId Id() const { return *SlotId::Of(slot_); }

    Medium medium_;
    int16_t slot_;
    std::unique_ptr<Simulator> sim_;
    std::string ptyPath_;
    std::unique_ptr<Shared> s_;
    std::unique_ptr<FakeWindows> windows_;
    std::optional<devsim::SilentClock> clock_;
};

class LinkTest : public LinkFixture, public testing::WithParamInterface<Medium> {
protected:
    LinkTest() : LinkFixture(GetParam()) {}
};

class SerialLinkTest : public LinkFixture {
protected:
    SerialLinkTest() : LinkFixture(Medium::Serial) {}
};

struct RequestCase {
    const char* name;
    uint8_t code;
    CommandParams p;
    bool blockData;  // the block carries 3 i + 1 at i
    Bytes request;
    size_t replyLen;
};

inline Bytes WithBlock(Bytes head, size_t n) {
    for (size_t i = 0; i < n; ++i) head.push_back(static_cast<uint8_t>(3 * i + 1));
    head.push_back(0xF7);
    return head;
}

}  // namespace sonvela::link_test
