// The project transfers' transaction: the same frames and replies as the shared one, its own
// failure policy.
#include <gtest/gtest.h>

#include "silent_clock.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "programs_fixture.h"

namespace sonvela {
namespace {

using testing_support::Cmd;
using testing_support::Medium;

// Parameterised by medium, so each TEST_P here runs once over TCP and once over the
// pseudo-terminal and must give the same frames on both.
class ProjectExchangeTest : public testing_support::ProgramsFixture,
                            public testing::WithParamInterface<Medium> {};

TEST_P(ProjectExchangeTest, BlockReadTakesExactlyItsReply) {
    Open(0, GetParam());
    Sim().WithDevice([](devsim::Device& d) { d.DevMem()[0x0300] = 0x42; });
    const SendResult r = SendCommandOfflineNow(S(), kId, req::ReadMemBlock(0x0300, 32));
    EXPECT_EQ(r.Outcome, ExchangeOutcome::Answered);
    // The frame is 3 leading bytes, the command code at 3, the 32 data bytes at 4 to 35 and the
    // closing 0xF7 at 36: 3 + 1 + 32 + 1 = 37. A reply cut short, or one that swallowed a
    // following byte, fails here before the indexing below.
    ASSERT_EQ(r.Reply.size(), 37u);
    EXPECT_EQ(r.Reply[3], CmdReadMemBlock);
    EXPECT_EQ(r.Reply[4], 0x42);
    EXPECT_EQ(r.Reply[36], 0xF7);
    EXPECT_TRUE(S().LinkIdle);
    // The address goes out high byte first, then the length: 0x0300 becomes 0x03, 0x00.
    EXPECT_EQ(Sent(), (std::vector<testing_support::Bytes>{Cmd(CmdReadMemBlock, {0x03, 0x00, 32})}));
}

INSTANTIATE_TEST_SUITE_P(Media, ProjectExchangeTest, testing::Values(Medium::Tcp, Medium::Pty),
                         [](const auto& info) { return info.param == Medium::Tcp ? "Tcp" : "Pty"; });

class ProjectExchangeFailures : public testing_support::ProgramsFixture {};

TEST_F(ProjectExchangeFailures, ClosedGateSendsNothingAndTouchesNothing) {
    // Demo mode means nothing should go out; an unreachable slot means it could not.
    const struct {
        std::function<void(Shared&)> close;
        ExchangeOutcome outcome;
    } gates[] = {
        {[](Shared& s) { s.Session.DemoMode = true; }, ExchangeOutcome::Suppressed},
        {[](Shared& s) { s.LinkEnabled = false; }, ExchangeOutcome::Refused},
        {[](Shared& s) { s.Slots[kSlot].LinkState.Connected = false; }, ExchangeOutcome::Refused},
    };
    // Every row starts from a newly opened slot, so one closed gate cannot decide the outcome of
    // the next row.
    for (const auto& gate : gates) {
        Open(0);
        // Demo mode lives in the session and not in the slot. It is cleared by hand so that the
        // first row's setting cannot suppress the two that expect Refused.
        S().Session.DemoMode = false;
        gate.close(S());
        S().LinkIdle = false;  // an exchange that ran would leave it as it found it, but lower it meanwhile
        const SendResult r = SendCommandOfflineNow(S(), kId, req::WriteMemByte(21, 0));
        EXPECT_EQ(r.Outcome, gate.outcome);
        EXPECT_TRUE(r.Reply.empty());
        EXPECT_FALSE(S().LinkIdle);
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(hb_.MessageBoxes().empty());
    }
}

TEST_F(ProjectExchangeFailures, MissingReplyTakesTheDeviceOffLineWhateverTheArmingAndLeavesLinkAndEditorOpen) {
    for (const bool armed : {false, true}) {
        SCOPED_TRACE(armed);
        Open(0, Medium::Pty);
        S().OfflineOnError = armed;
        // Raised beforehand so that the false expected below can only come from the failed
        // exchange.
        S().Slots[kSlot].DevDataValid = true;
        Sim().SetFailure(devsim::Failure::Silent);
        const devsim::SilentClock clock(S().Wait, {&Sim()});  // the time-out passes without its real seconds
        // The list of boxes may still hold the first round's message, so each round counts from
        // where it began.
        const std::size_t boxes = hb_.MessageBoxes().size();
        // A code with the shortest reply time-out of the shared table.
        EXPECT_EQ(SendCommandOfflineNow(S(), kId, Request{18, {}, {}}).Outcome, ExchangeOutcome::NoReply);
        ASSERT_EQ(hb_.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(hb_.MessageBoxes().back().text, testing_support::kOfflineBox);
        EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Exclamation);
        EXPECT_EQ(windows_.rows.back(), (std::pair<int, std::string>{kSlot, "USB -  TQ4-860  - Off-line"}));
        EXPECT_FALSE(S().Slots[kSlot].LinkState.Connected);
        EXPECT_FALSE(S().Slots[kSlot].DevDataValid);
        EXPECT_TRUE(S().Slots[kSlot].DevOffline);
        // From here on the checks draw the line of this failure policy: the slot is marked
        // off-line and its row is rewritten, yet the serial port, the editor and the windows stay
        // open, with OfflineOnError set or not.
        EXPECT_TRUE(S().LinkIdle);
        EXPECT_TRUE(S().UsbLink->SerialIsOpen());
        EXPECT_TRUE(EditorLoaded());
        EXPECT_TRUE(windows_.closed.empty());
        // Open, but taking no edits until the device is reconnected.
        const EditorControls& c = EditFormStd(S(), *SlotId::Of(kSlot)).Ctl();
        EXPECT_FALSE(c.GainText[0].EffectivelyEnabled());
        EXPECT_FALSE(c.GainSl[0].EffectivelyEnabled());
    }
}

TEST_F(ProjectExchangeFailures, PortThatWillNotOpenFailsWithoutAMessage) {
    Open(0, Medium::Pty);
    // With no path resolved for the port there is nothing to open, so the exchange ends before any
    // byte is sent.
    S().UsbLink->SetPortResolver([](int) -> std::optional<std::string> { return std::nullopt; });
    EXPECT_EQ(SendCommandOfflineNow(S(), kId, req::WriteMemByte(0, 0)).Outcome, ExchangeOutcome::PortNotOpened);
    EXPECT_TRUE(hb_.MessageBoxes().empty());
    // Unlike a missing reply, a port that does not open says nothing about the device: the slot
    // stays connected and no box is shown.
    EXPECT_TRUE(S().Slots[kSlot].LinkState.Connected);
    EXPECT_TRUE(S().LinkIdle);
}

}  // namespace
}  // namespace sonvela
