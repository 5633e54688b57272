#include <functional>
#include <string>
#include <vector>

#include "connect_fixture.h"
#include "link/commands.h"
#include "transport/line_wait.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Loopback(int last) { return "127.0.0." + std::to_string(last); }

// TCP/IP discovery against simulators on 127.0.0.2 and up, all on one port that the program's TCP
// setting gives every TCP object. The PC has no network (host 127.0.0.1): loopback scans need none.
class TcpDiscoveryTest : public ConnectFixture {
protected:
    // Simulators of `types` on 127.0.0.first, first + 1, ...
    void StartSimulators(int first, const std::vector<int>& types) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            sims_.clear();
            uint16_t port = 0;
            bool ok = true;
            for (std::size_t i = 0; i < types.size() && ok; ++i) {
                auto sim = std::make_unique<devsim::Simulator>(types[i]);
                ok = sim->ListenTcp(Loopback(first + static_cast<int>(i)), port);
                if (port == 0) port = sim->Port();
                sims_.push_back(std::move(sim));
            }
            if (ok) {
                tcpOnBuild_.devicePort = port;
                return;
            }
        }
        FAIL() << "no common free port";
    }
    // A port nothing listens on, for scans that must find nothing.
    void UseClosedPort() {
        devsim::Simulator probe(0);
        ASSERT_TRUE(probe.ListenTcp("127.0.0.1", 0));
        tcpOnBuild_.devicePort = probe.Port();
    }  // closed again here

    // Connect > TCP/IP with the single address or the range 127.0.0.first .. last.
    void RunTcp(int first, int last, bool several) {
        SetHost("127.0.0.1");
        Build();
        Connect(
            [&](FrmSelPort& d) {
                ChooseTcp(d, several);
                SetBoxes(d.TextSngIP, {"127", "0", "0", std::to_string(first)});
                SetBoxes(d.TextSeveralIP,
                         {"127", "0", "0", std::to_string(first), "127", "0", "0", std::to_string(last)});
            },
            true, RunUntilClosed());
        EXPECT_FALSE(road_->ConnectTcp.Loaded());
        EXPECT_EQ(road_->ConnectTcp.TCP1(), nullptr) << "TCP1 closes with its window";
    }
    std::vector<uint8_t> Codes(std::size_t sim) const {
        std::vector<uint8_t> codes;
        for (const auto& r : sims_[sim]->Requests()) codes.push_back(r[3]);
        return codes;
    }

    std::vector<std::unique_ptr<devsim::Simulator>> sims_;
};

TEST_F(TcpDiscoveryTest, ScanListCoversTheSingleAddressOrTheRangeWithOctetsKeptIn0To255) {
    Build();
    Shared& s = *s_;
    using List = std::vector<std::string>;
    s.ScanSeveral = false;
    s.InitCfg.SingleIp = {192, 168, 0, 100};
    EXPECT_EQ(FrmConnectTCP::ScanList(s), List{"192.168.0.100"});
    s.InitCfg.SingleIp = {300, -4, 0, 1};
    EXPECT_EQ(FrmConnectTCP::ScanList(s), List{"255.0.0.1"});
    s.ScanSeveral = true;
    s.InitCfg.ScanFrom = {192, 168, 1, 10};
    s.InitCfg.ScanTo = {192, 168, 1, 12};
    EXPECT_EQ(FrmConnectTCP::ScanList(s), (List{"192.168.1.10", "192.168.1.11", "192.168.1.12"}));
    s.InitCfg.ScanTo[3] = 10;
    EXPECT_EQ(FrmConnectTCP::ScanList(s), List{"192.168.1.10"});
    s.InitCfg.ScanFrom = {10, 0, 999, 254};
    s.InitCfg.ScanTo[3] = 300;
    EXPECT_EQ(FrmConnectTCP::ScanList(s), (List{"10.0.255.254", "10.0.255.255"}));
}

TEST_F(TcpDiscoveryTest, ProbesGreetsAndNamesEachDeviceAndSkipsAWrongProbeReply) {
    StartSimulators(2, {0, 3, 3});
    sims_[0]->WithDevice([](devsim::Device& d) { d.SetName("Stage"); });
    sims_[1]->SetFailure(devsim::Failure::WrongProbeByte);
    sims_[2]->WithDevice([](devsim::Device& d) { d.SetName("Foyer"); });
    RunTcp(2, 4, true);
    const Shared& s = *s_;

    EXPECT_TRUE(hb_.MessageBoxes().empty());
    EXPECT_EQ(outcomes_, std::vector<ConnectOutcome>{ConnectOutcome::DeviceList});
    EXPECT_EQ(deviceListShown_, 1);
    EXPECT_EQ(s.LastDevSlot, SlotId::Of(1));
    const struct {
        std::size_t sim;
        int16_t type;
        const char* name;
    } found[] = {{0, 0, "Stage           "}, {2, 3, "Foyer           "}};
    for (int16_t slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        const auto& f = found[slot];
        const LinkRec& link = s.Slots[static_cast<std::size_t>(slot)].LinkState;
        EXPECT_EQ(link.IpAddress, Loopback(2 + static_cast<int>(f.sim)));
        EXPECT_EQ(link.LinkId, slot);
        EXPECT_TRUE(link.InUse);
        EXPECT_TRUE(link.Connected);
        EXPECT_EQ(link.ViaTcp, 1);
        EXPECT_EQ(s.Slots[static_cast<std::size_t>(slot)].DevType, f.type);
        EXPECT_EQ(s.Slots[static_cast<std::size_t>(slot)].DevName, f.name);
        EXPECT_FALSE(s.Slots[static_cast<std::size_t>(slot)].DevOffline);
        EXPECT_EQ(Codes(f.sim), (std::vector<uint8_t>{0x77, CmdHello, CmdReadMemBlock}));
        const auto requests = sims_[f.sim]->Requests();
        EXPECT_EQ(requests[1][11], 1) << "hello p8: TCP/IP";
        EXPECT_EQ(Bytes(requests[2].begin() + 4, requests[2].begin() + 7), (Bytes{0, 0, 16}));
        for (const auto& r : requests) EXPECT_EQ(r[2], 0);
    }
    EXPECT_EQ(Codes(1), (std::vector<uint8_t>{0x77, 0x77})) << "checked twice, then skipped";
    EXPECT_FALSE(s.Slots[2].LinkState.InUse);
    EXPECT_EQ(s.Slots[2].LinkState.LinkId, std::nullopt);
}

// The middle one of three answering addresses accepts the connection and then fails in its own way.
// Silent or gone at the presence check: checked twice and skipped, the next device takes its slot.
// Gone once it has answered the check: listed all the same, with no name and the type its slot had.
TEST_F(TcpDiscoveryTest, ADeviceThatStopsAnsweringIsSkippedAtTheCheckAndListedAfterIt) {
    const struct Case {
        const char* what;
        std::function<void(devsim::Simulator&)> fail;
        std::vector<uint8_t> codes;  // what the failing device received
        bool listed;
    } cases[] = {
        {"silent", [](devsim::Simulator& sim) { sim.SetFailure(devsim::Failure::Silent); }, {0x77, 0x77}, false},
        {"drops the connection at the check",
         [](devsim::Simulator& sim) { sim.SetFailure(devsim::Failure::DropConnection); }, {0x77, 0x77}, false},
        // The name read then goes out on a connection that is gone.
        {"drops the connection after the check",
         [](devsim::Simulator& sim) { sim.FallSilentAfter(1, devsim::Failure::DropConnection); },
         {0x77, CmdHello}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartSimulators(2, {0, 3, 3});
        sims_[0]->WithDevice([](devsim::Device& d) { d.SetName("Stage"); });
        c.fail(*sims_[1]);
        sims_[2]->WithDevice([](devsim::Device& d) { d.SetName("Foyer"); });
        SetHost("127.0.0.1");
        Build();
        s_->Slots[1].DevType = 2;  // left from an earlier discovery
        Connect(
            [&](FrmSelPort& d) {
                ChooseTcp(d, true);
                SetBoxes(d.TextSeveralIP, {"127", "0", "0", "2", "127", "0", "0", "4"});
            },
            true, RunUntilClosed());
        const Shared& s = *s_;

        EXPECT_TRUE(hb_.MessageBoxes().empty());
        EXPECT_EQ(outcomes_, std::vector<ConnectOutcome>{ConnectOutcome::DeviceList});
        EXPECT_EQ(Codes(1), c.codes);
        const struct Row {
            int address;
            int16_t type;
            const char* name;
        } one{2, 0, "Stage           "}, failing{3, 2, ""}, three{4, 3, "Foyer           "};
        const std::vector<Row> rows = c.listed ? std::vector<Row>{one, failing, three} : std::vector<Row>{one, three};
        EXPECT_EQ(s.LastDevSlot, SlotId::Of(static_cast<int16_t>(rows.size()) - 1));
        for (std::size_t slot = 0; slot < rows.size(); ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(s.Slots[slot].LinkState.IpAddress, Loopback(rows[slot].address));
            EXPECT_EQ(s.Slots[slot].LinkState.LinkId, static_cast<int16_t>(slot));
            EXPECT_TRUE(s.Slots[slot].LinkState.Connected);
            EXPECT_EQ(s.Slots[slot].DevType, rows[slot].type);
            EXPECT_EQ(s.Slots[slot].DevName, rows[slot].name);
            EXPECT_FALSE(s.Slots[slot].DevOffline);
        }
        EXPECT_FALSE(s.Slots[rows.size()].LinkState.InUse);
        road_.reset();
        outcomes_.clear();
    }
}

// The hello's type byte is taken only when it names a known type; the device is listed and named all
// the same.
// Four devices found, each taking its time on the runtime's clock (given at the first repaint of the
// waits for it). The status line names each address while its device is contacted, and is drawn at
// once at most once a frame: for every address on a slow scan, for the first alone when the scan
// takes no time; in between it is drawn by the waits' repaints.
TEST_F(TcpDiscoveryTest, TheStatusLineNamesEachAddressAndIsDrawnAtOnceAtMostOnceAFrame) {
    struct Case {
        int32_t perDeviceMs;
        std::vector<int> drawnAtOnce;  // the status line's draws by the address contacted, counted
    };
    const Case cases[] = {{0, {2, 2, 2, 2}}, {8, {2, 2, 3, 3}}, {16, {2, 3, 4, 5}}, {40, {2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perDeviceMs);
        StartSimulators(2, {0, 3, 0, 3});
        // Each reply comes late enough that its wait turns at least once even on a loaded machine;
        // the draws are counted on the runtime's clock, which real time does not move.
        for (auto& sim : sims_) sim->SetFailure(devsim::Failure::Delay, 50);
        auto& wait = waitOnBuild_;
        wait.sliceMs = 2;
        wait.whileWaiting = [this] { rt_->PaintWhileWaiting(); };
        std::vector<std::string> captions;
        std::vector<int> drawn;
        hb_.SetOnPaintOnly([&] {
            const ui::Label& line = road_->ConnectTcp.StatusLabel;
            // The waits of the scan come first, under the search's line.
            if (!line.Caption().starts_with("Searching device [") ||
                (!captions.empty() && captions.back() == line.Caption()))
                return;
            captions.push_back(line.Caption());
            drawn.push_back(line.RefreshCount());  // its first draw is the search's
            hb_.Sleep(c.perDeviceMs);
        });
        RunTcp(2, 5, true);
        hb_.SetOnPaintOnly({});
        wait = {};

        EXPECT_EQ(outcomes_.back(), ConnectOutcome::DeviceList);
        std::vector<std::string> addresses;
        for (int last = 2; last <= 5; ++last)
            addresses.push_back("Searching device [IP:" + Loopback(last) + "], please wait.....");
        EXPECT_EQ(captions, addresses);
        EXPECT_EQ(drawn, c.drawnAtOnce);
    }
}

TEST_F(TcpDiscoveryTest, AHelloNamingNoKnownTypeLeavesTheSlotsType) {
    StartSimulators(2, {3});
    sims_[0]->WithDevice([](devsim::Device& d) {
        d.SetReportedType(9);
        d.SetName("Hall");
    });
    SetHost("127.0.0.1");
    Build();
    s_->Slots[0].DevType = 1;  // left from an earlier discovery
    Connect(
        [&](FrmSelPort& d) {
            ChooseTcp(d, false);
            SetBoxes(d.TextSngIP, {"127", "0", "0", "2"});
        },
        true, RunUntilClosed());
    const Shared& s = *s_;
    EXPECT_EQ(Codes(0), (std::vector<uint8_t>{0x77, CmdHello, CmdReadMemBlock}));
    EXPECT_EQ(s.LastDevSlot, SlotId::Of(0));
    EXPECT_EQ(s.Slots[0].DevType, 1);
    EXPECT_EQ(s.Slots[0].DevName, "Hall            ");
    EXPECT_TRUE(s.Slots[0].LinkState.Connected);
}

TEST_F(TcpDiscoveryTest, OverThirtyThreeDevicesFillSlots0To32AndTheRestAreNotContacted) {
    StartSimulators(2, std::vector<int>(35, 0));
    RunTcp(2, 36, true);
    const Shared& s = *s_;
    EXPECT_EQ(s.LastDevSlot, SlotId::Of(32));
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        EXPECT_EQ(s.Slots[slot].LinkState.IpAddress, Loopback(static_cast<int>(slot) + 2)) << slot;
        EXPECT_EQ(s.Slots[slot].LinkState.LinkId, static_cast<int16_t>(slot));
    }
    EXPECT_EQ(Codes(32).size(), 3u);
    EXPECT_TRUE(sims_[33]->Requests().empty());
    EXPECT_TRUE(sims_[34]->Requests().empty());
    EXPECT_EQ(deviceListShown_, 1);
}

TEST_F(TcpDiscoveryTest, NothingAnsweringAsksForDemoMode) {
    UseClosedPort();
    for (const auto answer : {ui::MsgResult::No, ui::MsgResult::Yes}) {
        SCOPED_TRACE(answer == ui::MsgResult::Yes ? "Yes" : "No");
        hb_.QueueMsgBoxAnswer(answer);
        RunTcp(9, 9, false);
        const auto& box = hb_.MessageBoxes().back();
        EXPECT_EQ(box.text, "Device not found, do you want to continue in demo mode?");
        EXPECT_EQ(box.title, "Warning");
        EXPECT_EQ(box.buttons, ui::MsgButtons::YesNo);
        const bool yes = answer == ui::MsgResult::Yes;
        EXPECT_EQ(s_->Session.DemoMode, yes);
        EXPECT_EQ(demoSetups_.size(), yes ? 1u : 0u);
        if (yes) {
            EXPECT_EQ(demoSetups_[0], (DemoSetup{1, false, 0}));
        }
        EXPECT_EQ(deviceListShown_, yes ? 1 : 0);
        EXPECT_EQ(outcomes_.back(), yes ? ConnectOutcome::DeviceList : ConnectOutcome::NoDevice);
        EXPECT_EQ(s_->LastDevSlot, std::nullopt);
    }
    EXPECT_EQ(hb_.MessageBoxes().size(), 2u);
}

// The road's own demo set-up: the devices of the TCP/IP demo, with no traffic.
TEST_F(TcpDiscoveryTest, DemoAfterSeveralDevicesFoundNoneGivesFiveDemoDevices) {
    UseClosedPort();
    SetHost("127.0.0.1");
    Build();
    road_ = std::make_unique<ConnectWindows>(*rt_, *s_);
    road_->Hooks.ShowDeviceList = [this] { ++deviceListShown_; };
    hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    Connect(
        [&](FrmSelPort& d) {
            ChooseTcp(d, true);
            SetBoxes(d.TextSeveralIP, {"127", "0", "0", "9", "127", "0", "0", "10"});
        },
        true, RunUntilClosed());
    EXPECT_EQ(deviceListShown_, 1);
    EXPECT_TRUE(s_->Session.DemoMode);
    EXPECT_EQ(s_->LastDevSlot, SlotId::Of(4));
    for (std::size_t slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(s_->Slots[slot].LinkState.IpAddress, "192.168.0." + std::to_string(slot + 1));
        EXPECT_EQ(s_->Slots[slot].DevType, 3);
    }
}

TEST_F(TcpDiscoveryTest, ExitFillsNothingAndShowsNothing) {
    StartSimulators(2, {0});
    SetHost("127.0.0.1");
    Build();
    Connect(
        [&](FrmSelPort& d) {
            ChooseTcp(d, false);
            SetBoxes(d.TextSngIP, {"127", "0", "0", "2"});
        },
        true,
        [&](ui::Form& f) {
            hb_.Advance(50);
            rt_->UserClick(dynamic_cast<FrmConnectTCP&>(f).LblCancel);
            hb_.Advance(200);
        });
    EXPECT_EQ(outcomes_, std::vector<ConnectOutcome>{ConnectOutcome::NoDevice});
    EXPECT_TRUE(s_->ScanCancelled);
    EXPECT_FALSE(s_->Slots[0].LinkState.InUse);
    EXPECT_EQ(deviceListShown_, 0);
    EXPECT_TRUE(hb_.MessageBoxes().empty());
    EXPECT_TRUE(sims_[0]->Requests().empty());
}

}  // namespace
}  // namespace sonvela
