// The line itself: a serial port opened at the rate of the device's type, a request that cannot be
// written, and a peer that closes, resets or babbles mid-reply.
#include "link/transaction.h"

#include <gtest/gtest.h>

#include "link_fixture.h"

namespace sonvela {
namespace {

using namespace link_test;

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
        s_.TcpLink = std::make_unique<transport::TcpLink>(s_.Wait, s_.Tcp);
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

}  // namespace
}  // namespace sonvela
