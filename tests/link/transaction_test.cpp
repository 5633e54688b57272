#include "link/transaction.h"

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

namespace sonvela {
namespace {

using devsim::Failure;
using devsim::Simulator;
using Bytes = std::vector<uint8_t>;

// A channel's one-byte value (a gain, a mute) as its strip row sends it.
Request ChannelByte(uint8_t code, uint8_t ch, uint8_t v) { return req::ChannelValue(code, ch, std::array<uint8_t, 1>{v}); }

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
        // Time-outs and delayed replies pass on this clock, not in real seconds.
        clock_.emplace(std::vector<Simulator*>{sim_.get()});
        s_ = std::make_unique<Shared>();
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
            s.TcpLink = std::make_unique<transport::TcpLink>();
            ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
            Reconnect();
        } else {
            const std::string path = sim_->OpenPty();
            ASSERT_FALSE(path.empty());
            ptyPath_ = path;
            s.Session.LinkMode = 0;
            s.InitCfg.ComPort = kComPort;
            s.UsbLink = std::make_unique<transport::SerialLink>();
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

Bytes WithBlock(Bytes head, size_t n) {
    for (size_t i = 0; i < n; ++i) head.push_back(static_cast<uint8_t>(3 * i + 1));
    head.push_back(0xF7);
    return head;
}

TEST_P(LinkTest, RequestBytesAndReplyLengths) {
    const RequestCase cases[] = {
        {"gain ch2 byte 120", CmdSetGain, {2, 0, 0, 0, 0, 0, 0, 120}, false,
         {0x8D, 0x1F, 0x00, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0x78, 0xF7}, 13},
        {"delay 850 ms + 7 steps", CmdSetDelay, {1, 0, 0, 0, 0, 0x03, 0x52, 7}, false,
         {0x8D, 0x1F, 0x00, 0x02, 0x01, 0, 0, 0, 0, 0x03, 0x52, 0x07, 0xF7}, 13},
        {"eq band", CmdSetEqBand, {0, 3, 1, 5, 0x03, 0xE8, 9, 31}, false,
         {0x8D, 0x1F, 0x00, 0x05, 0, 3, 1, 5, 0x03, 0xE8, 9, 31, 0xF7}, 13},
        {"eq bypass (20 s row)", CmdSetEqBypass, {4, 0, 0, 0, 0, 0, 0, 1}, false,
         {0x8D, 0x1F, 0x00, 0x06, 4, 0, 0, 0, 0, 0, 0, 1, 0xF7}, 13},
        {"image block write 32 at 0x0140", CmdWriteImageBlock, {0x01, 0x40, 32, 9, 9, 9, 9, 9}, true,
         WithBlock({0xA8, 0x1F, 0x00, 0x5C, 0x01, 0x40, 0x20}, 32), 13},
        {"mem block write 16 at 0x0200", CmdWriteMemBlock, {0x02, 0x00, 16, 0, 0, 0, 0, 0}, true,
         WithBlock({0x98, 0x1F, 0x00, 0x5E, 0x02, 0x00, 0x10}, 16), 13},
        {"image block read 32 at 0x0140", CmdReadImageBlock, {0x01, 0x40, 32, 0, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x5D, 0x01, 0x40, 0x20, 0, 0, 0, 0, 0, 0xF7}, 37},
        {"mem block read 8 at 40", CmdReadMemBlock, {0, 40, 8, 0, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x5F, 0x00, 0x28, 0x08, 0, 0, 0, 0, 0, 0xF7}, 13},
        {"mem block read 64 at 0", CmdReadMemBlock, {0, 0, 64, 0, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x5F, 0, 0, 0x40, 0, 0, 0, 0, 0, 0xF7}, 69},
        {"meters of a type 0", CmdReadMeters, {}, false,
         {0x8D, 0x1F, 0x00, 0x39, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}, 33},
        {"ip address", CmdSetIpAddress, {10, 1, 2, 3, 0, 0, 0, 0}, false,
         {0x8D, 0x1F, 0x00, 0x78, 10, 1, 2, 3, 0, 0, 0, 0, 0xF7}, 13},
    };
    Shared& s = *s_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->ClearRequests();
        Request r{c.code, c.p, {}};
        if (c.blockData)
            for (size_t i = 0; i < c.p[2]; ++i) r.Data.push_back(static_cast<uint8_t>(3 * i + 1));
        const SendResult sent = SendCommand(s, Id(), r);
        EXPECT_TRUE(sent.Answered());
        EXPECT_EQ(LastRequest(), c.request);
        ExpectReplyLength(sent, c.replyLen);
        EXPECT_EQ(sent.Reply.at(3), c.code);
        EXPECT_TRUE(s.LinkIdle);
        EXPECT_TRUE(LinkOpen());
    }
}

// The hello carries the link kind and returns the type byte 8 names; the link leaves the slot's
// type to its caller, however the hello is sent.
TEST_P(LinkTest, HelloCarriesLinkKindAndReturnsTheTypeOfByte8) {
    Shared& s = *s_;
    const uint8_t kind = medium_ == Medium::Tcp ? 1 : 0;
    s.Slots[slot_].DevType = 0;

    sim_->WithDevice([](devsim::Device& d) { d.SetReportedType(3); });
    Request hello = req::Hello();
    hello.P[7] = 0x55;  // replaced by the link kind
    EXPECT_TRUE(SendCommand(s, Id(), hello).Answered());
    EXPECT_EQ(LastRequest(), (Bytes{0x8D, 0x1F, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, kind, 0xF7}));
    const Answer<HelloReply> named = SendHello(s, Id());
    EXPECT_EQ(LastRequest(), (Bytes{0x8D, 0x1F, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, kind, 0xF7}));
    EXPECT_EQ(named.Value.Type, std::optional<int16_t>(3));
    EXPECT_EQ(s.Slots[slot_].DevType, 0);

    // A type byte outside the table names none.
    sim_->WithDevice([](devsim::Device& d) { d.SetReportedType(9); });
    const Answer<HelloReply> unknown = SendHello(s, Id());
    EXPECT_EQ(unknown.Reply.at(8), 9);
    EXPECT_FALSE(unknown.Value.Type.has_value());

    sim_->WithDevice([](devsim::Device& d) { d.SetReportedType(1); });
    EXPECT_EQ(SendCommandQuiet(s, Id(), req::Hello()).Reply.at(8), 1);
    EXPECT_EQ(LastRequest()[11], 0);  // the quiet variant sends p8 as given
    EXPECT_EQ(s.Slots[slot_].DevType, 0);
}

TEST_P(LinkTest, SetCommandReachesTheDevice) {
    Shared& s = *s_;
    EXPECT_TRUE(SendCommand(s, Id(), ChannelByte(CmdSetGain, 2, 120)).Applied());
    EXPECT_EQ(sim_->WithDevice([](devsim::Device& d) { return d.WorkMem()[GainOfsStd[2]]; }), 120);
    EXPECT_TRUE(SendCommand(s, Id(), ChannelByte(CmdSetGain, 2, 97)).Applied());
    EXPECT_EQ(sim_->WithDevice([](devsim::Device& d) { return d.WorkMem()[GainOfsStd[2]]; }), 97);
    EXPECT_EQ(sim_->Requests().size(), 2u);
}

TEST_P(LinkTest, BlockWriteThenReadBack) {
    Shared& s = *s_;
    struct Space {
        Request (*write)(int32_t, std::span<const uint8_t>);
        Request (*read)(int32_t, uint8_t);
        int address;
    };
    for (const Space sp : {Space{req::WriteImageBlock, req::ReadImageBlock, 0x0140},
                           Space{req::WriteMemBlock, req::ReadMemBlock, 832}}) {
        SCOPED_TRACE(sp.address);
        Bytes data(32);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xC0 ^ (i * 5) ^ sp.address);
        EXPECT_TRUE(SendCommand(s, Id(), sp.write(sp.address, data)).Answered());
        const SendResult back = SendCommand(s, Id(), sp.read(sp.address, 32));
        ExpectReplyLength(back, 37);
        EXPECT_EQ(Part(back, 4, 32), data);
    }
}

TEST_P(LinkTest, MeterReplyLengthFollowsDeviceType) {
    struct MeterCase {
        int type;
        size_t length;
        size_t subAtPoint2;
    };
    for (const MeterCase c : {MeterCase{0, 33, 18}, MeterCase{1, 33, 18}, MeterCase{3, 42, 24}}) {
        SCOPED_TRACE(c.type);
        Attach(c.type);
        const size_t sub = c.type == 3 ? 6 : 4;
        sim_->WithDevice([&](devsim::Device& d) {
            d.Meters().level[2][sub] = 0x5A;
            d.Meters().gainReduction[sub] = 0x1234;
        });
        const SendResult meters = SendCommand(*s_, Id(), req::ReadMeters());
        ASSERT_EQ(meters.Reply.size(), c.length);
        EXPECT_EQ(meters.Reply.at(c.subAtPoint2), 0x5A);
        // The 860R reply ends with the Sub gain-reduction word; the others carry an end byte.
        EXPECT_EQ(Part(meters, c.length - (c.type == 3 ? 2 : 3), 2), (Bytes{0x12, 0x34}));
    }
}

TEST_P(LinkTest, ProbeAnsweredWrongByteAndSilent) {
    Shared& s = *s_;
    s.LinkIdle = false;  // the probe leaves it alone

    uint8_t type = kUnset;
    EXPECT_TRUE(ProbeDevice(s, Id(), &type));
    const uint8_t id = medium_ == Medium::Tcp ? 0 : static_cast<uint8_t>(slot_);
    EXPECT_EQ(LastRequest(), (Bytes{0x8D, 0x1F, id, 0x77, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}));
    EXPECT_EQ(type, 0);

    sim_->SetFailure(Failure::WrongProbeByte);
    type = kUnset;
    EXPECT_FALSE(ProbeDevice(s, Id(), &type));
    EXPECT_EQ(type, kUnset);  // a reply that is no probe answer names no type

    sim_->SetFailure(Failure::Silent);
    EXPECT_FALSE(ProbeDevice(s, Id(), &type));
    EXPECT_EQ(type, kUnset);
    EXPECT_FALSE(s.LinkIdle);
    EXPECT_TRUE(windows_->boxes.empty());

    // The probe code and rate follow DevType: a type-0 device ignores the other family's probe.
    sim_->SetFailure(Failure::None);
    s.Slots[slot_].DevType = 1;
    EXPECT_FALSE(ProbeDevice(s, Id()));
    EXPECT_EQ(LastRequest()[3], 0x7F);
}

// The fixed waits of the probe (400 ms) and of the supervision ping (3000 ms): a reply inside is
// taken, a later one is not, and it is not taken for the next exchange either.
TEST_P(LinkTest, ProbeAndSupervisionPingWaits) {
    struct Case {
        const char* name;
        int withinMs;
        int lateMs;
        bool (*answered)(Shared&, SlotId);
    };
    const Case cases[] = {
        {"probe", 150, 800, [](Shared& s, SlotId slot) { return ProbeDevice(s, slot); }},
        {"ping", 2500, 3500, [](Shared& s, SlotId slot) { return SendCommandQuiet(s, slot, req::Ping()).Answered(); }},
    };
    Shared& s = *s_;
    std::size_t replies = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->SetFailure(Failure::Delay, c.withinMs);
        EXPECT_TRUE(c.answered(s, Id()));
        sim_->SetFailure(Failure::Delay, c.lateMs);
        EXPECT_FALSE(c.answered(s, Id()));
        ++replies;
        EXPECT_EQ(sim_->RepliesSent(), replies);  // the late reply has not come by the time-out
        clock_->Advance(std::chrono::milliseconds(c.lateMs));
        ++replies;
        ASSERT_TRUE(sim_->WaitForReplies(replies, 5000));  // it came after, before the next exchange
        sim_->SetFailure(Failure::None);
        EXPECT_TRUE(c.answered(s, Id()));
        ++replies;
    }
    EXPECT_TRUE(windows_->boxes.empty());
}

TEST_P(LinkTest, SilentDeviceGoesOfflineOnlyWhenArmed) {
    {
        SCOPED_TRACE("armed");
        Shared& s = *s_;
        s.OfflineOnError = true;
        s.Slots[slot_].LinkState.EditorOpen = true;
        sim_->SetFailure(Failure::Silent);

        const SendResult silent = SendCommand(s, Id(), Request{kCmd2000ms, {}, {}});
        EXPECT_EQ(silent.Outcome, ExchangeOutcome::NoReply);
        EXPECT_TRUE(silent.Lost());
        EXPECT_TRUE(silent.Reply.empty());

        ASSERT_EQ(windows_->boxes.size(), 1u);
        const auto& box = windows_->boxes[0];
        EXPECT_EQ(box.text,
                  "The system will be close the communication with the device. \r\n"
                  "To reconnect with device, please select device from the Device List window.");
        EXPECT_EQ(box.title, "Communication problem");
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.linkIdle, 0);   // the exchange is still running while the box is up
        EXPECT_EQ(box.connected, 0);  // link supervision already leaves the slot alone
        const std::string row = medium_ == Medium::Tcp ? "IP:127.0.0.1 -  TQ4-860  - Off-line"
                                                       : "USB -  TQ4-860  - Off-line";
        EXPECT_EQ(windows_->rows, (std::vector<std::pair<int, std::string>>{{slot_, row}}));
        EXPECT_EQ(windows_->closed, std::vector<int>{slot_});
        EXPECT_FALSE(s.Slots[slot_].LinkState.Connected);
        EXPECT_TRUE(s.Slots[slot_].DevOffline);
        EXPECT_FALSE(s.Slots[slot_].DevDataValid);
        EXPECT_TRUE(s.LinkIdle);
        EXPECT_FALSE(LinkOpen());

        // Off-line now: the next request is refused, reaches nothing and says so.
        sim_->ClearRequests();
        const SendResult next = SendCommand(s, Id(), ChannelByte(CmdSetGain, 0, 1));
        EXPECT_EQ(next.Outcome, ExchangeOutcome::Refused);
        EXPECT_TRUE(next.Failed());
        EXPECT_TRUE(sim_->Requests().empty());
    }
    {
        SCOPED_TRACE("not armed");
        Attach(3);
        Shared& s = *s_;
        s.OfflineOnError = false;
        s.Slots[slot_].LinkState.EditorOpen = true;
        s.Slots[slot_].DevDataValid = true;
        sim_->SetFailure(Failure::Silent);

        // Not armed the device stays on-line; the caller still gets the failure.
        EXPECT_TRUE(SendCommand(s, Id(), Request{kCmd2000ms, {}, {}}).Lost());

        EXPECT_TRUE(windows_->boxes.empty());
        EXPECT_TRUE(windows_->rows.empty());
        EXPECT_TRUE(windows_->closed.empty());
        EXPECT_TRUE(s.Slots[slot_].LinkState.Connected);
        EXPECT_FALSE(s.Slots[slot_].DevOffline);
        EXPECT_TRUE(s.Slots[slot_].DevDataValid);
        EXPECT_TRUE(s.LinkIdle);
        EXPECT_FALSE(LinkOpen());
    }
}

// Every entry point meets a silent device with its own policy, armed or not: whether the user is
// told and the slot goes off-line, whether its open editor closes or stays shown off-line, and
// whether the link is closed.
TEST_P(LinkTest, EachEntryPointMeetsASilentDeviceWithItsPolicy) {
    using Send = std::function<SendResult(Shared&, SlotId)>;
    const auto plain = [](bool closeEditor) -> Send {
        return [closeEditor](Shared& s, SlotId slot) { return SendCommand(s, slot, Request{kCmd2000ms, {}, {}}, closeEditor); };
    };
    const Send offlineNow = [](Shared& s, SlotId slot) { return SendCommandOfflineNow(s, slot, Request{kCmd2000ms, {}, {}}); };
    const Send ping = [](Shared& s, SlotId slot) { return SendCommandQuiet(s, slot, req::Ping()); };
    struct Case {
        const char* name;
        Send send;
        bool armed;
        bool told;          // message, off-line row, slot off-line
        bool editorClosed;  // else, when told, the editor stays open shown off-line
        bool linkOpen;
    };
    const Case cases[] = {
        {"editor closed, armed", plain(true), true, true, true, false},
        {"editor closed, not armed", plain(true), false, false, false, false},
        {"editor kept, armed", plain(false), true, true, false, false},
        {"editor kept, not armed", plain(false), false, false, false, false},
        {"off-line now, armed", offlineNow, true, true, false, true},
        {"off-line now, not armed", offlineNow, false, true, false, true},
        {"supervision, armed", ping, true, false, false, true},
        {"supervision, not armed", ping, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attach(0);
        Shared& s = *s_;
        s.OfflineOnError = c.armed;
        s.Slots[slot_].LinkState.EditorOpen = true;
        s.Slots[slot_].DevDataValid = true;
        sim_->SetFailure(Failure::Silent);

        EXPECT_EQ(c.send(s, Id()).Outcome, ExchangeOutcome::NoReply);

        const std::vector<int> slot{slot_};
        EXPECT_EQ(windows_->boxes.size(), c.told ? 1u : 0u);
        EXPECT_EQ(windows_->rows.size(), c.told ? 1u : 0u);
        EXPECT_EQ(windows_->closed, c.told && c.editorClosed ? slot : std::vector<int>{});
        EXPECT_EQ(windows_->shownOffline, c.told && !c.editorClosed ? slot : std::vector<int>{});
        EXPECT_EQ(s.Slots[slot_].LinkState.Connected, !c.told);
        EXPECT_EQ(s.Slots[slot_].DevOffline, c.told);
        EXPECT_EQ(s.Slots[slot_].DevDataValid, !c.told);
        EXPECT_TRUE(s.LinkIdle);
        EXPECT_EQ(LinkOpen(), c.linkOpen);
    }
}

TEST_P(LinkTest, LateReplyIsNeverTakenForTheNextExchange) {
    Shared& s = *s_;
    const Bytes ip{10, 20, 30, 40};
    sim_->WithDevice([&](devsim::Device& d) { std::copy(ip.begin(), ip.end(), d.DevMem().begin() + 40); });

    auto nextExchangeGetsItsOwnReply = [&] {
        const SendResult read = SendCommand(s, Id(), req::ReadMemBlock(40, 8));
        EXPECT_EQ(read.Reply.at(3), CmdReadMemBlock);
        EXPECT_EQ(Part(read, 4, 4), ip);
    };

    // SendCommand: the reply comes after its 2000 ms; the link is closed and reopened.
    sim_->SetFailure(Failure::Delay, 2600);
    EXPECT_TRUE(SendCommand(s, Id(), Request{kCmd2000ms, {}, {}}).Lost());
    EXPECT_FALSE(LinkOpen());
    sim_->SetFailure(Failure::None);
    // The late reply leaves the device before the next request goes out.
    clock_->Advance(std::chrono::milliseconds(1000));
    Reconnect();
    nextExchangeGetsItsOwnReply();

    // SendCommandQuiet keeps the link open, so the late reply is waiting on it.
    const std::size_t repliesBefore = sim_->RepliesSent();
    sim_->SetFailure(Failure::Delay, 3500);
    EXPECT_EQ(SendCommandQuiet(s, Id(), req::Ping()).Outcome, ExchangeOutcome::NoReply);
    EXPECT_TRUE(LinkOpen());
    EXPECT_TRUE(s.Slots[slot_].LinkState.Connected);
    EXPECT_TRUE(s.LinkIdle);
    sim_->SetFailure(Failure::None);
    EXPECT_EQ(sim_->RepliesSent(), repliesBefore);  // not come by the time-out
    clock_->Advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(sim_->RepliesSent(), repliesBefore + 1);  // now waiting on the open link
    nextExchangeGetsItsOwnReply();
    EXPECT_TRUE(windows_->boxes.empty());
}

// Nothing goes out while it must not; only demo mode counts as applied, a slot that cannot be
// reached is a failure the caller sees. No editor flag stops a request.
TEST_P(LinkTest, SuppressedRequestsSendNothing) {
    struct Case {
        const char* name;
        void (*apply)(Shared&, SlotId);
        ExchangeOutcome outcome;
        bool applied;
    };
    const Case cases[] = {
        {"demo mode", [](Shared& s, SlotId) { s.Session.DemoMode = true; }, ExchangeOutcome::Suppressed, true},
        {"link disabled", [](Shared& s, SlotId) { s.LinkEnabled = false; }, ExchangeOutcome::Refused, false},
        {"slot not connected", [](Shared& s, SlotId slot) { s.Slot(slot).LinkState.Connected = false; },
         ExchangeOutcome::Refused, false},
    };
    Shared& s = *s_;
    s.OfflineOnError = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply(s, Id());
        s.LinkIdle = false;  // untouched by a request that does not go out
        const SendResult sent = SendCommand(s, Id(), ChannelByte(CmdSetGain, 1, 100));
        EXPECT_EQ(sent.Outcome, c.outcome);
        EXPECT_EQ(sent.Applied(), c.applied);
        EXPECT_TRUE(sent.Reply.empty());
        const SendResult ping = SendCommandQuiet(s, Id(), req::Ping());
        EXPECT_EQ(ping.Outcome, c.outcome);
        EXPECT_FALSE(s.LinkIdle);
        s.Session.DemoMode = false;
        s.LinkEnabled = true;
        s.Slots[slot_].LinkState.Connected = true;
    }
    // Nothing got through: the device's first request is this one.
    s.LinkIdle = true;
    const SendResult mute = SendCommand(s, Id(), ChannelByte(CmdSetMute, 1, 1));
    EXPECT_TRUE(mute.Answered());
    EXPECT_EQ(mute.Reply.at(3), CmdSetMute);
    ASSERT_EQ(sim_->Requests().size(), 1u);
    EXPECT_EQ(sim_->Requests()[0][3], CmdSetMute);
    EXPECT_TRUE(windows_->boxes.empty());

    // A modal dialog open decides nothing: the request goes out and is answered.
    {
        const FlagGuard<bool> modal(s.ModalOpen, true);
        EXPECT_EQ(RequestGate(s, Id()), ExchangeOutcome::None);
        const SendResult gain = SendCommand(s, Id(), ChannelByte(CmdSetGain, 1, 100));
        EXPECT_EQ(gain.Outcome, ExchangeOutcome::Answered);
        ASSERT_EQ(sim_->Requests().size(), 2u);
        EXPECT_EQ(sim_->Requests()[1][3], CmdSetGain);
    }
}

// Inside an event's work a silent device is taken off-line at once (so nothing more is sent to it)
// and told to the user once, when the work has returned.
TEST_P(LinkTest, ASilentDeviceIsToldOnceWhenTheEventsWorkEnds) {
    Shared& s = *s_;
    s.OfflineOnError = true;
    s.Slots[slot_].LinkState.EditorOpen = true;
    {
        DeviceWork work(s);
        sim_->SetFailure(Failure::Silent);
        const SendResult first = SendCommand(s, Id(), Request{kCmd2000ms, {}, {}});
        EXPECT_TRUE(first.Lost());
        EXPECT_TRUE(first.Failed());
        EXPECT_FALSE(s.Slots[slot_].LinkState.Connected);
        EXPECT_TRUE(s.Slots[slot_].DevOffline);
        EXPECT_TRUE(windows_->boxes.empty());
        EXPECT_TRUE(windows_->closed.empty());

        sim_->SetFailure(Failure::None);
        sim_->ClearRequests();
        EXPECT_EQ(SendCommand(s, Id(), ChannelByte(CmdSetGain, 0, 3)).Outcome, ExchangeOutcome::Refused);
        TakeSlotOffline(s, Id());  // found silent twice in one event: still one message
        EXPECT_TRUE(sim_->Requests().empty());
        work.Decide();
    }
    ASSERT_EQ(windows_->boxes.size(), 1u);
    EXPECT_EQ(windows_->boxes[0].title, "Communication problem");
    EXPECT_EQ(windows_->rows.size(), 1u);
    EXPECT_EQ(windows_->closed, std::vector<int>{slot_});
    EXPECT_TRUE(s.OfflinePending.empty());
}

// The user's side of a lost device, without a device: the slot is taken off-line as the transaction
// takes it, with its editor open.
class OfflineDecision : public testing::Test {
protected:
    static constexpr int16_t kSlot = 2;
    static constexpr SlotId kId = *SlotId::Of(kSlot);
    OfflineDecision() : windows_(s_, kSlot) {
        s_.Windows = &windows_;
        s_.Slots[kSlot].LinkState.Connected = true;
        s_.Slots[kSlot].LinkState.EditorOpen = true;
    }
    Shared s_;
    FakeWindows windows_;
};

// A work inside another (an event of a modal dialog run inside the event that opened it) decides
// nothing: the editor is not closed under the dialog, which is still running; the outer work tells
// the user once and closes it.
TEST_F(OfflineDecision, OnlyTheOutermostWorkDecides) {
    {
        DeviceWork outer(s_);
        {
            DeviceWork inner(s_);
            TakeSlotOffline(s_, kId);
            inner.Decide();
        }
        EXPECT_TRUE(windows_.boxes.empty());
        EXPECT_TRUE(windows_.closed.empty());
        EXPECT_TRUE(s_.Slots[kSlot].DevOffline);
        outer.Decide();
    }
    ASSERT_EQ(windows_.boxes.size(), 1u);
    EXPECT_EQ(windows_.boxes[0].title, "Communication problem");
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot});
    EXPECT_TRUE(s_.OfflinePending.empty());
}

// A slot found lost twice in one work, once by a routine that closes its editor and once by one that
// keeps it: the editor is closed, whichever came first; kept only when neither closes it.
TEST_F(OfflineDecision, AClosingDecisionIsNotOverwrittenByAKeepingOne) {
    struct Case {
        bool first;
        bool second;
        bool closed;
    };
    const Case cases[] = {{true, false, true}, {false, true, true}, {false, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        windows_.boxes.clear();
        windows_.closed.clear();
        windows_.shownOffline.clear();
        {
            DeviceWork work(s_);
            TakeSlotOffline(s_, kId, c.first);
            TakeSlotOffline(s_, kId, c.second);
            work.Decide();
        }
        EXPECT_EQ(windows_.boxes.size(), 1u);
        EXPECT_EQ(windows_.closed, c.closed ? std::vector<int>{kSlot} : std::vector<int>{});
        EXPECT_EQ(windows_.shownOffline, c.closed ? std::vector<int>{} : std::vector<int>{kSlot});
    }
}

// An exchange that keeps the editor open tells its lost device at once, inside the work; when a
// routine of the same work already decided to close the editor, that waits for the work's end, so
// no window closes under the routine still running.
TEST_F(OfflineDecision, TakenOffLineNowTellsAtOnceUnlessAnEarlierCloseWaits) {
    for (const bool closedBefore : {false, true}) {
        SCOPED_TRACE(closedBefore ? "a close decided before" : "nothing decided before");
        windows_.boxes.clear();
        windows_.closed.clear();
        windows_.shownOffline.clear();
        {
            DeviceWork work(s_);
            if (closedBefore) TakeSlotOffline(s_, kId, true);
            TakeSlotOfflineNow(s_, kId);
            EXPECT_TRUE(s_.Slots[kSlot].DevOffline);
            EXPECT_TRUE(windows_.closed.empty());
            if (closedBefore) {
                EXPECT_TRUE(windows_.boxes.empty());
                EXPECT_TRUE(windows_.shownOffline.empty());
            } else {
                EXPECT_EQ(windows_.boxes.size(), 1u);
                EXPECT_EQ(windows_.shownOffline, std::vector<int>{kSlot});
            }
            work.Decide();
        }
        ASSERT_EQ(windows_.boxes.size(), 1u);
        EXPECT_EQ(windows_.boxes[0].title, "Communication problem");
        EXPECT_EQ(windows_.closed, closedBefore ? std::vector<int>{kSlot} : std::vector<int>{});
        EXPECT_EQ(windows_.shownOffline, closedBefore ? std::vector<int>{} : std::vector<int>{kSlot});
        EXPECT_TRUE(s_.OfflinePending.empty());
    }
}

TEST_P(LinkTest, NoReplyCodeIsWrittenAndNotAwaited) {
    Shared& s = *s_;
    s.OfflineOnError = true;
    const SendResult sent = SendCommand(s, Id(), Request{CmdNoReply, {1, 2, 0, 0, 0, 0, 0, 0}, {}});
    EXPECT_EQ(sent.Outcome, ExchangeOutcome::SentNoReply);
    EXPECT_TRUE(sent.Applied());
    EXPECT_TRUE(sent.Reply.empty());
    ASSERT_TRUE(sim_->WaitForRequests(1, 10000));
    EXPECT_EQ(LastRequest(), (Bytes{0x8D, 0x1F, 0, 143, 1, 2, 0, 0, 0, 0, 0, 0, 0xF7}));
    EXPECT_TRUE(s.LinkIdle);
    EXPECT_TRUE(LinkOpen());  // no read was attempted, so none failed
    const SendResult mute = SendCommand(s, Id(), ChannelByte(CmdSetMute, 0, 1));
    EXPECT_TRUE(mute.Answered());
    EXPECT_EQ(mute.Reply.at(3), CmdSetMute);
}

// The link takes a slot, never a bare number: a number outside 0..32 is stopped where it becomes a
// SlotId, before any line is chosen by it.
template <class N>
concept SendsToNumber = requires(Shared& s, N n) { SendCommand(s, n, req::Ping()); } ||
                        requires(Shared& s, N n) { SendCommandQuiet(s, n, req::Ping()); } ||
                        requires(Shared& s, N n) { ProbeDevice(s, n); } ||
                        requires(Shared& s, N n) { TakeSlotOffline(s, n); };
static_assert(!SendsToNumber<int16_t> && !SendsToNumber<int> && SendsToNumber<SlotId>);

TEST_P(LinkTest, BlockBeyondAFrameFailsWithoutSending) {
    Shared& s = *s_;
    // A block longer than a frame carries takes the missing-reply road.
    EXPECT_EQ(SendCommand(s, Id(), req::WriteImageBlock(0, Bytes(66, 1))).Outcome, ExchangeOutcome::NoReply);
    EXPECT_TRUE(s.LinkIdle);
    EXPECT_FALSE(LinkOpen());
    Reconnect();
    s.OfflineOnError = true;
    EXPECT_TRUE(SendCommand(s, Id(), req::WriteMemBlock(0, Bytes(200, 1))).Lost());
    EXPECT_TRUE(s.Slots[slot_].DevOffline);
    EXPECT_EQ(windows_->boxes.size(), 1u);
    EXPECT_TRUE(sim_->Requests().empty());
}

// The exchange hands its caller the whole reply; a failed one none.
TEST_P(LinkTest, ExchangeReturnsTheWholeReply) {
    struct Case {
        const char* name;
        uint8_t code;
        CommandParams p;
        size_t replyLen;
    };
    const Case cases[] = {
        {"gain", CmdSetGain, {2, 0, 0, 0, 0, 0, 0, 120}, 13},
        {"image block read 32", CmdReadImageBlock, {0x01, 0x40, 32, 0, 0, 0, 0, 0}, 37},
        {"meters of a type 0", CmdReadMeters, {}, 33},
    };
    Shared& s = *s_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SendResult r = Exchange(s, Id(), ask::Plain(Request{c.code, c.p, {}}, s.Slots[slot_].DevType));
        EXPECT_EQ(r.Outcome, ExchangeOutcome::Answered);
        ASSERT_EQ(r.Reply.size(), c.replyLen);
        EXPECT_EQ(r.Reply[3], c.code);
        EXPECT_EQ(r.Reply.back(), 0xF7);
    }

    sim_->SetFailure(Failure::Silent);
    const SendResult silent = Exchange(s, Id(), ask::Plain(Request{kCmd2000ms, {}, {}}, s.Slots[slot_].DevType));
    EXPECT_EQ(silent.Outcome, ExchangeOutcome::NoReply);
    EXPECT_TRUE(silent.Reply.empty());
}

INSTANTIATE_TEST_SUITE_P(Media, LinkTest, testing::Values(Medium::Tcp, Medium::Serial),
                         [](const testing::TestParamInfo<Medium>& i) {
                             return i.param == Medium::Tcp ? "Tcp" : "Serial";
                         });

// A request with no reply to wait for that cannot be written is a failure like a missing reply,
// never a request that went out.
TEST_F(SerialLinkTest, ANoReplyCodeThatCannotBeWrittenFailsAsAMissingReplyWould) {
    Shared& s = *s_;
    s.OfflineOnError = true;
    ASSERT_TRUE(SendCommand(s, Id(), ChannelByte(CmdSetMute, 0, 1)).Answered());  // the port is open
    sim_->Stop();  // the device's end of the line is gone; the port stays open on this side
    EXPECT_TRUE(SendCommand(s, Id(), Request{CmdNoReply, {1, 2, 0, 0, 0, 0, 0, 0}, {}}).Lost());
    EXPECT_FALSE(LinkOpen());
}

TEST_F(SerialLinkTest, PortThatCannotBeOpenedFailsWithoutMarkingOffline) {
    Shared& s = *s_;
    s.InitCfg.ComPort = kComPort + 1;  // resolves to no device
    s.OfflineOnError = true;
    s.Slots[slot_].LinkState.EditorOpen = true;

    EXPECT_EQ(SendCommand(s, Id(), ChannelByte(CmdSetGain, 0, 5)).Outcome, ExchangeOutcome::PortNotOpened);
    EXPECT_TRUE(s.LinkIdle);
    EXPECT_EQ(SendCommandQuiet(s, Id(), req::Ping()).Outcome, ExchangeOutcome::PortNotOpened);
    EXPECT_TRUE(s.LinkIdle);
    EXPECT_FALSE(ProbeDevice(s, Id()));

    EXPECT_TRUE(windows_->boxes.empty());
    EXPECT_TRUE(windows_->closed.empty());
    EXPECT_TRUE(s.Slots[slot_].LinkState.Connected);
    EXPECT_FALSE(s.Slots[slot_].DevOffline);
    EXPECT_TRUE(sim_->Requests().empty());
}

// Line rate and probe code of each device type, and a slot other than 0 to probe it on.
struct TypeLine {
    int type;
    speed_t speed;
    uint8_t probe;
    int16_t probeSlot;
};
constexpr TypeLine kTypeLines[] = {
    {0, B57600, 0x77, 5}, {1, B9600, 0x7F, 32}, {2, B9600, 0x7F, 17}, {3, B57600, 0x77, 1}};

TEST_F(SerialLinkTest, OpensAtTheRateOfTheTypeAndReusesAnOpenPort) {
    for (const auto& [type, speed, probe, probeSlot] : kTypeLines) {
        SCOPED_TRACE(type);
        Attach(type);
        Shared& s = *s_;
        EXPECT_FALSE(s.UsbLink->SerialIsOpen());
        EXPECT_TRUE(SendCommand(s, Id(), ChannelByte(CmdSetMute, 0, 1)).Answered());
        EXPECT_TRUE(s.UsbLink->SerialIsOpen());
        EXPECT_EQ(LineSpeed(ptyPath_), speed);
        // An open port is used as it is: pointing COM elsewhere changes nothing until it closes.
        s.InitCfg.ComPort = kComPort + 1;
        s.Slots[slot_].DevType = static_cast<int16_t>(speed == B9600 ? 0 : 1);  // the other rate
        EXPECT_TRUE(SendCommand(s, Id(), ChannelByte(CmdSetMute, 0, 0)).Answered());
        EXPECT_EQ(LineSpeed(ptyPath_), speed);
        EXPECT_EQ(sim_->Requests().size(), 2u);
    }
}

// Over USB the probe names the device by the id it is given, on a port opened at its type's rate.
TEST_F(SerialLinkTest, ProbeCarriesTheDeviceIdAndOpensAtTheRateOfTheType) {
    for (const auto& [type, speed, probe, probeSlot] : kTypeLines) {
        SCOPED_TRACE(type);
        slot_ = probeSlot;
        Attach(type);
        Shared& s = *s_;
        uint8_t answered = kUnset;
        EXPECT_TRUE(ProbeDevice(s, Id(), &answered));
        EXPECT_EQ(LastRequest(),
                  (Bytes{0x8D, 0x1F, static_cast<uint8_t>(slot_), probe, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}));
        EXPECT_EQ(LineSpeed(ptyPath_), speed);
        EXPECT_EQ(answered, type);
    }
}

// A device end driven by the test over loopback TCP, for what the simulator never does: closing
// or resetting in the middle of a reply, and answering with more junk than a reply.
class RawPeerTest : public testing::Test {
protected:
    static constexpr int16_t kSlot = 5;
    static constexpr SlotId kId = *SlotId::Of(kSlot);

    void SetUp() override {
        ASSERT_TRUE(listener_.ok());
        windows_ = std::make_unique<FakeWindows>(s_, kSlot);
        s_.Windows = windows_.get();
        s_.Session.LinkMode = 1;
        s_.LinkEnabled = true;
        s_.LinkIdle = true;
        s_.Slots[kSlot].LinkState.Connected = true;
        s_.Slots[kSlot].LinkState.ViaTcp = 1;
        s_.Slots[kSlot].LinkState.IpAddress = "127.0.0.1";
        s_.TcpLink = std::make_unique<transport::TcpLink>();
        ASSERT_EQ(s_.TcpLink->TcpInit(33), 0);
        s_.TcpLink->SetPortOverride(listener_.port());
    }

    // A fresh connection; the device end is returned.
    transport::testing::UniqueFd Connect() {
        EXPECT_EQ(s_.TcpLink->TcpConnect(kSlot, "127.0.0.1", transport::kDevicePort, 5000), 0);
        return listener_.Accept();
    }

    // Sends one request while the device end reads it and then does `act`.
    SendResult Exchange(int device, const std::function<void(int)>& act, uint8_t code = kCmd2000ms) {
        std::jthread peer([&] {
            if (transport::testing::ReadUpTo(device, 13, 5000).size() == 13) act(device);
        });
        return SendCommand(s_, kId, Request{code, {}, {}});
    }

    transport::testing::Listener listener_{"127.0.0.1"};
    Shared s_;
    std::unique_ptr<FakeWindows> windows_;
};

TEST_F(RawPeerTest, PeerThatClosesOrResetsMidReplyTakesTheMissingReplyRoad) {
    struct Case {
        const char* name;
        bool reset;
        bool armed;
    };
    const Case cases[] = {
        {"closes, armed", false, true},
        {"resets, armed", true, true},
        {"closes, not armed", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_.OfflineOnError = c.armed;
        s_.Slots[kSlot].LinkState.Connected = true;
        windows_->boxes.clear();
        auto device = Connect();
        ASSERT_TRUE(device.valid());
        const SendResult failed = Exchange(device.get(), [&](int fd) {
            transport::testing::WriteAll(fd, Bytes{0x8D, 0x1F, 0x00, kCmd2000ms, 1, 2});
            if (c.reset) {
                const linger hard{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            }
            device.Reset();
        });
        EXPECT_EQ(failed.Outcome, ExchangeOutcome::NoReply);
        EXPECT_TRUE(failed.Reply.empty());
        EXPECT_EQ(windows_->boxes.size(), c.armed ? 1u : 0u);
        EXPECT_EQ(s_.Slots[kSlot].LinkState.Connected, !c.armed);
        EXPECT_TRUE(s_.LinkIdle);
        EXPECT_FALSE(s_.TcpLink->TcpIsConnected(kSlot));
    }
}

// Nothing in a reply is checked, so junk of a reply's length is a reply; what follows it is dropped
// before the next request, which gets its own reply.
TEST_F(RawPeerTest, JunkBeyondTheReplyIsNotTakenForTheNextOne) {
    s_.OfflineOnError = true;
    auto device = Connect();
    ASSERT_TRUE(device.valid());
    Bytes junk(600);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(0xFF - i % 7);
    const SendResult first = Exchange(device.get(), [&](int fd) {
        transport::testing::WriteAll(fd, junk);
        transport::testing::WaitDelivered(fd);
    });
    EXPECT_TRUE(first.Answered());
    EXPECT_EQ(first.Reply, Bytes(junk.begin(), junk.begin() + 13));

    const Bytes reply{0x8D, 0x1F, 0x00, CmdSetMute, 0, 0, 0, 0, 0, 0, 0, 0x33, 0xF7};
    const SendResult second = Exchange(device.get(), [&](int fd) { transport::testing::WriteAll(fd, reply); }, CmdSetMute);
    EXPECT_TRUE(second.Answered());
    EXPECT_EQ(second.Reply, reply);
    EXPECT_TRUE(windows_->boxes.empty());
}

} // namespace
} // namespace sonvela
