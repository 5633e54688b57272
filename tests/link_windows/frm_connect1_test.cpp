/*
 * Runs the USB search of the connect windows against a simulated device and checks what it leaves
 * behind: slot 0, the serial port, the message boxes and the reported outcome. Attach starts a
 * simulator and builds the program on it, then RunSearch opens the search window and moves the
 * headless clock until the search is over. Failures, device settings and answers to boxes must be
 * in place before RunSearch, because the search and its questions run inside it. The simulator's
 * request log then shows which probes were sent and in what order.
 */
#include <string>
#include <vector>

#include "../link/line_speed.h"
#include "connect_fixture.h"
#include "link/commands.h"
#include "silent_clock.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

// USB discovery against one simulator on a pseudo-terminal mapped as COM1.
class UsbDiscoveryTest : public ConnectFixture {
protected:
    void Attach(int type) {
        sim_ = std::make_unique<devsim::Simulator>(type);
        // The path has to be in ptyPath_ before Build, which sets up the program under test.
        ptyPath_ = sim_->OpenPty();
        ASSERT_FALSE(ptyPath_.empty());
        Build();
    }
    // Connect > USB > OK, then the search 100 ms after the window's load; `chooser` answers the demo
    // type chooser.
    void RunSearch(std::function<void(ui::Form&)> chooser = {}) {
        Connect(nullptr);
        ASSERT_TRUE(road_->Connect1.Loaded());
        // Queued before the clock moves: the chooser opens, and is answered, inside the Advance
        // below.
        if (chooser) hb_.QueueModal(std::move(chooser));
        EXPECT_EQ(road_->Connect1.StatusLabel.Caption(), "Searching COM, please wait.....");
        hb_.Advance(100);
        EXPECT_FALSE(road_->Connect1.Loaded());
    }
    // Takes the fourth byte of each recorded request, in order of arrival, so repeated probes show
    // up as repeated codes.
    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> codes;
        for (const auto& r : sim_->Requests()) codes.push_back(r[3]);
        return codes;
    }

    std::unique_ptr<devsim::Simulator> sim_;
};

TEST_F(UsbDiscoveryTest, FindsEachFamilyAtItsRateAndReadsTheName) {
    const struct {
        int simType;
        // Type the device claims in place of its own; empty leaves it alone. In {3, 7, 0} a type 3
        // simulator reports 7 and the slot must end up with type 0.
        std::optional<uint8_t> reported;
        int16_t type;
        std::vector<uint8_t> codes;
        // Line rate left on the terminal after the search. Types 0 and 3 answer the first 0x77 at
        // 57600; types 1 and 2 are found by 0x7F at 9600, after two 0x77 probes.
        speed_t speed;
    } cases[] = {
        {3, {}, 3, {0x77, CmdReadMemBlock}, B57600},
        {0, {}, 0, {0x77, CmdReadMemBlock}, B57600},
        {3, 7, 0, {0x77, CmdReadMemBlock}, B57600},  // the 860 family's probe: anything but 3 is type 0
        {1, {}, 1, {0x77, 0x77, 0x7F, CmdReadMemBlock}, B9600},
        {2, {}, 2, {0x77, 0x77, 0x7F, CmdReadMemBlock}, B9600},
        {1, 9, 2, {0x77, 0x77, 0x7F, CmdReadMemBlock}, B9600},  // the 240 family's: anything but 1 is type 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "simulator type " << c.simType);
        Attach(c.simType);
        sim_->WithDevice([&](devsim::Device& d) {
            d.SetName("Hall Left");
            if (c.reported) d.SetReportedType(*c.reported);
        });
        RunSearch();
        const Shared& s = *s_;
        EXPECT_EQ(outcomes_, std::vector<ConnectOutcome>{ConnectOutcome::DeviceList});
        EXPECT_EQ(deviceListShown_, 1);
        EXPECT_EQ(s.Slots[0].DevType, c.type);
        EXPECT_EQ(Codes(), c.codes);
        const auto requests = sim_->Requests();
        for (const auto& r : requests) EXPECT_EQ(r[2], 0) << "bus id";
        // The last request is the name read; its final byte, 16, matches the width of the name
        // checked below.
        EXPECT_EQ(Bytes(requests.back().begin() + 4, requests.back().begin() + 7), (Bytes{0, 0, 16}));
        EXPECT_EQ(LineSpeed(ptyPath_), c.speed);
        EXPECT_TRUE(s.UsbLink->SerialIsOpen());
        EXPECT_EQ(s.LastDevSlot, SlotId::Of(0));
        EXPECT_TRUE(s.Slots[0].LinkState.InUse);
        EXPECT_TRUE(s.Slots[0].LinkState.Connected);
        EXPECT_EQ(s.Slots[0].LinkState.LinkId, 0);
        EXPECT_EQ(s.Slots[0].LinkState.ViaTcp, 0);
        EXPECT_FALSE(s.Slots[0].DevOffline);
        // The name is kept at its full 16 characters here: 9 for "Hall Left" and 7 blanks.
        EXPECT_EQ(s.Slots[0].DevName, "Hall Left       ");
        EXPECT_FALSE(s.Session.DemoMode);
        EXPECT_EQ(s.Slots[1].LinkState.LinkId, std::nullopt);
        EXPECT_TRUE(hb_.MessageBoxes().empty());
        // The next pass compares whole lists and counts, so records left from this one would make
        // it fail.
        road_.reset();
        outcomes_.clear();
        deviceListShown_ = 0;
    }
}

TEST_F(UsbDiscoveryTest, SilentPortAsksForDemoModeAndNoLeavesEverythingCleared) {
    Attach(0);
    sim_->SetFailure(devsim::Failure::Silent);
    const devsim::SilentClock clock(s_->Wait, {sim_.get()});  // the time-outs pass without their real seconds
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
    RunSearch();
    // The program does not wait for a silent device to take its last probe off the line: the
    // simulator may record it after the search has ended.
    EXPECT_TRUE(sim_->WaitForRequests(6, 10000));
    // Two unanswered 0x77 probes and four unanswered 0x7F ones make up the 6 requests waited for
    // above.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{0x77, 0x77, 0x7F, 0x7F, 0x7F, 0x7F}));
    ASSERT_EQ(hb_.MessageBoxes().size(), 1u);
    const auto& box = hb_.MessageBoxes()[0];
    EXPECT_EQ(box.text, "COM not found or device not connected, do you want to continue in demo mode?");
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(outcomes_, std::vector<ConnectOutcome>{ConnectOutcome::NoDevice});
    EXPECT_EQ(deviceListShown_, 0);
    EXPECT_TRUE(demoSetups_.empty());
    EXPECT_EQ(s_->LastDevSlot, std::nullopt);
    EXPECT_FALSE(s_->Slots[0].LinkState.InUse);
    EXPECT_TRUE(s_->Slots[0].DevOffline);
}

// The device answers its probe, then falls silent: nothing half-found is left for the question.
TEST_F(UsbDiscoveryTest, FailedNameReadClearsSlot0AndClosesThePortBeforeTheDemoQuestion) {
    Attach(3);
    // Only the 0x77 probe is answered; the name read that follows gets no reply.
    sim_->FallSilentAfter(1);
    const devsim::SilentClock clock(s_->Wait, {sim_.get()});
    // State copied while the question is still up. Checked after RunSearch alone, it could not
    // show whether the clearing came before the question or after it.
    struct AtQuestion {
        int16_t inUse, connected;
        std::optional<SlotId> lastDevSlot;
        bool portOpen;
    };
    // Stays empty if the question is never asked, which cleared values alone would not reveal.
    std::optional<AtQuestion> seen;
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No, [&] {
        const Shared& s = *s_;
        seen = AtQuestion{s.Slots[0].LinkState.InUse, s.Slots[0].LinkState.Connected, s.LastDevSlot, s.UsbLink->SerialIsOpen()};
    });
    RunSearch();
    // The failed name read is sent once, and the search does not go on to 0x7F.
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{0x77, CmdReadMemBlock}));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->inUse, false);
    EXPECT_EQ(seen->connected, false);
    EXPECT_EQ(seen->lastDevSlot, std::nullopt);
    EXPECT_FALSE(seen->portOpen);
    EXPECT_TRUE(s_->Slots[0].DevOffline);
    EXPECT_EQ(hb_.MessageBoxes().size(), 1u) << "only the demo question";
    EXPECT_EQ(outcomes_, std::vector<ConnectOutcome>{ConnectOutcome::NoDevice});
    EXPECT_EQ(deviceListShown_, 0);
}

// Silence leads to the demo question, Yes to the type chooser. Option 3 is selected when it opens,
// so choice -1 ends with type 3 and choice 1 with type 1.
TEST_F(UsbDiscoveryTest, DemoModeTakesTheChosenType) {
    for (const int16_t choice : {-1, 1}) {  // -1: the chooser left as it opened
        SCOPED_TRACE(choice);
        Attach(0);
        sim_->SetFailure(devsim::Failure::Silent);
        const devsim::SilentClock clock(s_->Wait, {sim_.get()});  // the time-out passes without its real seconds
        hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        RunSearch([&](ui::Form& f) {
            // A cast to a reference throws if some other form opens, so the clicks below cannot
            // land on the wrong window.
            auto& chooser = dynamic_cast<FrmSelDevice&>(f);
            EXPECT_EQ(chooser.Caption(), "Select Device");
            EXPECT_TRUE(chooser.DevTypeOptions[3].Value());
            EXPECT_EQ(chooser.DevTypeOptions[3].ForeColor(), 0x80FFu);
            EXPECT_EQ(chooser.DevTypeOptions[1].ForeColor(), 0xC0C0C0u);
            if (choice >= 0) {
                rt_->UserClick(chooser.DevTypeOptions[choice]);
                EXPECT_EQ(chooser.DevTypeOptions[choice].ForeColor(), 0x80FFu);
                // Selecting one option must also take the highlight colour off the one selected
                // before.
                EXPECT_EQ(chooser.DevTypeOptions[3].ForeColor(), 0xC0C0C0u);
            }
            rt_->UserClick(chooser.LblBtnIP);
        });
        const int16_t type = choice >= 0 ? choice : 3;
        EXPECT_TRUE(s_->Session.DemoMode);
        EXPECT_EQ(s_->Session.DemoDevType, type);
        // Compared as a whole list: one set-up per pass, carrying the chosen type.
        EXPECT_EQ(demoSetups_, (std::vector<DemoSetup>{{0, false, type}}));
        EXPECT_EQ(deviceListShown_, 1);
        EXPECT_EQ(outcomes_, std::vector<ConnectOutcome>{ConnectOutcome::DeviceList});
        road_.reset();
        outcomes_.clear();
        demoSetups_.clear();
        deviceListShown_ = 0;
    }
}

}  // namespace
}  // namespace sonvela
