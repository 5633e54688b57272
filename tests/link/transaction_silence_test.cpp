// A device that does not answer: probes and pings, the policy of each entry point, a late reply never
// taken for the next one, and the user told once, by the outermost work, what became of the device.
#include "link/transaction.h"

#include <gtest/gtest.h>

#include "link_fixture.h"

namespace sonvela {
namespace {

using namespace link_test;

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


}  // namespace
}  // namespace sonvela
