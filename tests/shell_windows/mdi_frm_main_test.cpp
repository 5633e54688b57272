/*
 * Drives the main window on a headless backend: its state after loading, the Connect menu, the
 * release of devices on closing, and the Connect command with the device list open. Devices are
 * simulators reached over loopback TCP or a pseudo-terminal, so the tests can read the requests
 * that arrived. The usual path is to start the program, set up links and slot state, queue answers
 * and scripts, and then trigger the menu or the close. Answers must be queued first, because a box
 * or dialog is handled inside the call that opens it.
 */
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../link_windows/device_list_fixture.h"
#include "devsim.h"
#include "editor/editor_window.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "link/commands.h"
#include "link/device_text.h"
#include "link/transaction.h"
#include "link_windows/connect_windows.h"
#include "program_fixture.h"
#include "shell/factory_images.h"
#include "shell/tables.h"
#include "silent_clock.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

constexpr uint8_t kByeCode = 15;
const std::string kExitQuestion = "               Are you sure ? ";

using MainWindow = ProgramFixture;

// The windows of slots 0 .. open - 1 made and taken as open editors, those of slots open .. 2 not.
void MarkEditorsOpen(App& app, int open) {
    // Only slots 0 to 2 are touched. A slot counts as open while EditorHwnd holds a value, so the
    // window need not be shown; clearing the rest lets a test step from three open editors to
    // none.
    for (int16_t i = 0; i < 3; ++i) {
        StdEditorWindow& f = app.Editors().Form(*SlotId::Of(i));
        if (i < open)
            f.Ctl().EditorHwnd = f.Handle();
        else
            f.Ctl().EditorHwnd.reset();
    }
}

TEST_F(MainWindow, LoadBuildsMenusTimersAndSharedState) {
    StartToMain();
    const MDIFrmMain& m = app->Main();
    const Shared& s = S();

    EXPECT_EQ(m.Kind(), ui::FormKind::MdiMain);
    EXPECT_EQ(m.Caption(), "Sonvela");
    EXPECT_TRUE(m.ConnectionMode.Visible());
    EXPECT_TRUE(m.ConnectionMode.Enabled());
    // Shown as "Connect", C underlined as the access key.
    for (const ui::Menu* menu : {&m.ConnectionMode, &m.ModeConnect}) {
        EXPECT_EQ(menu->Caption(), "&Connect");
        EXPECT_EQ(ui::ShownCaption(menu->Caption()), "Connect");
    }
    EXPECT_FALSE(m.ShapeEq.Visible());
    EXPECT_EQ(m.ShapeEq.Caption(), "Filter Type");
    const std::vector<std::string> filters = {"Bell",        "Hi-Shelving Q", "Lo-Shelving Q",
                                              "High Pass Q", "Low Pass Q",    "Notch Filter"};
    ASSERT_EQ(m.ShapeEq.Items().size(), filters.size());
    for (int16_t i = 0; i < 6; ++i) EXPECT_EQ(m.ShapeEqFilter[i].Caption(), filters[static_cast<std::size_t>(i)]);
    EXPECT_FALSE(m.MeterSel.Visible());
    EXPECT_EQ(m.MeterSel.Caption(), "MeterSel");
    EXPECT_EQ(m.MeterSel.Items().size(), 3u);

    EXPECT_TRUE(m.ConnectMenuTimer.Running());
    EXPECT_EQ(m.ConnectMenuTimer.Interval(), 1000);
    EXPECT_FALSE(m.SpareTimer.Running());
    EXPECT_FALSE(m.SupervisionTimer.Running());

    EXPECT_EQ(OpenEditorCount(s), 0u);
    EXPECT_EQ(ModelName[3], ModelName[0]);
    // Program memory: 0..63 of every slot from the factory image, entry 64 and the 860R store empty.
    const auto& def = DefaultImageStd();
    // Slot 32 and image 63 are the last to be filled, so a fill loop that stops one short fails
    // here.
    const auto& last = s.Slots[32].ProgImageStd[63].Dsp;
    EXPECT_TRUE(std::equal(def.begin(), def.end(), last.begin()));
    EXPECT_EQ(last[352], 0);
    const auto zero = [](const auto& rec) {
        return std::all_of(rec.Dsp.begin(), rec.Dsp.end(), [](uint8_t b) { return b == 0; });
    };
    EXPECT_TRUE(zero(s.Slots[0].ProgImageStd[64]));
    EXPECT_TRUE(zero(s.Slots[0].ProgImage860R[0]));
    EXPECT_TRUE(zero(s.Slots[32].ProgImage860R[55]));

    ASSERT_TRUE(s.UsbLink);
    ASSERT_TRUE(s.TcpLink);
    EXPECT_FALSE(s.UsbLink->SerialIsOpen());
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

TEST_F(MainWindow, ConnectMenuIsEnabledOnlyWhileNoEditorIsOpen) {
    StartToMain();
    const ui::Menu& connect = app->Main().ConnectionMode;
    // {editors open, menu enabled within one second}
    const std::vector<std::pair<int16_t, bool>> steps = {{1, false}, {3, false}, {0, true}, {1, false}, {0, true}};
    // One second covers a full period of ConnectMenuTimer, which runs at 1000 ms. The steps go
    // both ways, so the menu must be enabled again once no editor is open as well as disabled.
    for (const auto& [open, enabled] : steps) {
        MarkEditorsOpen(*app, open);
        hb.Advance(1000);
        EXPECT_EQ(connect.Enabled(), enabled) << "editors open: " << open;
    }
}

// The shared TCP object has one connection per slot: index 32 reaches a device, 33 does not exist.
TEST_F(MainWindow, SharedTcpLinkHasAConnectionForEverySlot) {
    devsim::Simulator sim(0);
    const std::string address = "127.0.0.32";
    // Port 0 lets the system pick a free port, and sim.Port() then gives the one chosen.
    ASSERT_TRUE(sim.ListenTcp(address, 0));
    StartToMain();
    Shared& s = S();
    constexpr int16_t kLastSlot = 32;

    // A return value of 0 is success. Index 33 must be refused although a device is listening at
    // that address, so the failure comes from the index.
    EXPECT_NE(s.TcpLink->TcpConnect(kLastSlot + 1, address, sim.Port(), 5000), 0);
    ASSERT_EQ(s.TcpLink->TcpConnect(kLastSlot, address, sim.Port(), 5000), 0);
    // No discovery has run, so the test sets the state for SendCommand by hand: TCP as the medium,
    // the link enabled and the slot connected.
    s.Session.LinkMode = 1;
    s.LinkEnabled = true;
    s.Slots[kLastSlot].LinkState.Connected = true;
    EXPECT_TRUE(SendCommand(s, *SlotId::Of(kLastSlot), req::Ping()).Answered());
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0][3], CmdPing);
}

TEST_F(MainWindow, TcpInitFailureEndsTheProgramBeforeConnectMenuTimerStarts) {
    Start();
    // The hook must be in place before the clock moves: the main window, and with it the links,
    // comes 2000 ms after Start().
    app->OnTransportsCreated = [](Shared& s) { s.TcpLink->SetInitFailure(true); };
    // Still empty at the end if the box did not come up, which a plain bool could not tell from a
    // stopped timer. The timer is read while the box is open because the main window is unloaded
    // afterwards.
    std::optional<bool> timerRunning;
    hb.QueueMsgBoxAnswer(ui::MsgResult::OK, [&] { timerRunning = app->Main().ConnectMenuTimer.Running(); });
    hb.Advance(2000);

    ASSERT_EQ(hb.MessageBoxes().size(), 1u);
    const auto& box = hb.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Wrong TCP initialization!");
    EXPECT_EQ(box.title, "TCPLibDemo");
    EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
    EXPECT_EQ(box.buttons, ui::MsgButtons::OK);
    ASSERT_TRUE(timerRunning.has_value());
    EXPECT_FALSE(*timerRunning);
    EXPECT_TRUE(rt->Ended());
    EXPECT_TRUE(hb.ProgramHasEnded());
    EXPECT_FALSE(app->Main().Loaded());
    EXPECT_FALSE(app->Splash().Loaded());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

TEST_F(MainWindow, ClosingAnsweredNoKeepsEverythingRunning) {
    StartToMain();
    MDIFrmMain& m = app->Main();
    // Loading leaves this timer off, so the test starts it; otherwise the check that No keeps
    // supervision running would have nothing to show.
    m.SupervisionTimer.SetInterval(1000);  // supervision running
    m.SupervisionTimer.SetEnabled(true);
    hb.QueueMsgBoxAnswer(ui::MsgResult::No);
    rt->UserCloseForm(m);

    ASSERT_EQ(hb.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb.MessageBoxes()[0].text, kExitQuestion);
    EXPECT_EQ(hb.MessageBoxes()[0].title, "Exit");
    EXPECT_EQ(hb.MessageBoxes()[0].buttons, ui::MsgButtons::YesNo);
    EXPECT_FALSE(rt->Ended());
    EXPECT_TRUE(m.Visible());
    EXPECT_TRUE(m.SupervisionTimer.Running());
    EXPECT_EQ(m.SupervisionTimer.Interval(), 1000);
    EXPECT_TRUE(m.ConnectMenuTimer.Running());
}

TEST_F(MainWindow, ClosingAnsweredYesEndsTheProgram) {
    StartToMain();
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    rt->UserCloseForm(app->Main());
    EXPECT_EQ(hb.MessageBoxes().size(), 1u);
    EXPECT_TRUE(rt->Ended());
    EXPECT_TRUE(hb.ProgramHasEnded());
    EXPECT_FALSE(app->Main().Loaded());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// Closing releases the connected devices on the medium they use; the simulator answers on
// loopback TCP or a pseudo-terminal. The first and the last slot are released as any other.
struct ReleaseCase {
    const char* name;
    bool viaTcp;
    int16_t slot;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ClosingReleasesDevices : public ProgramFixture, public testing::WithParamInterface<ReleaseCase> {};

// Connects one slot by hand, closes the main window with Yes and reads what reached the simulator.
// Exactly one request of 13 bytes must arrive, with the bye code at index 3.
TEST_P(ClosingReleasesDevices, SendsByeToEachConnectedSlotAndClosesTheLink) {
    const bool viaTcp = GetParam().viaTcp;
    devsim::Simulator sim(0);
    StartToMain();
    Shared& s = S();
    s.LinkEnabled = true;
    const int16_t slot = GetParam().slot;
    if (viaTcp) {
        ASSERT_TRUE(sim.ListenTcp("127.0.0.1", 0));
        s.Session.LinkMode = 1;
        ASSERT_EQ(s.TcpLink->TcpConnect(slot, "127.0.0.1", sim.Port(), 10000), 0);
        s.Slots[slot].LinkState.ViaTcp = 1;
        s.Slots[4].LinkState.ViaTcp = 1;  // found but not connected: left alone
    } else {
        const std::string pty = sim.OpenPty();
        ASSERT_FALSE(pty.empty());
        s.Session.LinkMode = 0;
        s.InitCfg.ComPort = 1;
        // Maps port number 1, the one in ComPort and in COM1, to the pseudo-terminal; other
        // numbers resolve to nothing. The path is captured by value because the resolver outlives
        // this block.
        s.UsbLink->SetPortResolver([pty](int n) -> std::optional<std::string> {
            if (n == 1) return pty;
            return std::nullopt;
        });
        ASSERT_EQ(s.UsbLink->SerialOpen("COM1", BaudRate[0]), 0);
    }
    s.Slots[slot].LinkState.Connected = true;
    s.Slots[slot].LinkState.InUse = true;

    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    rt->UserCloseForm(app->Main());

    // Waits up to 10 s, since the request travels through a real socket or terminal and not on the
    // backend's clock.
    ASSERT_TRUE(sim.WaitForRequests(1, 10000));
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].size(), 13u);
    EXPECT_EQ(requests[0][3], kByeCode);
    EXPECT_TRUE(rt->Ended());
    EXPECT_TRUE(sim.WaitForReplies(1, 10000));  // the bye was answered before the link closed
    EXPECT_FALSE(s.Slots[slot].LinkState.Connected);
    if (viaTcp)
        EXPECT_FALSE(s.TcpLink->TcpIsConnected(slot));
    else
        EXPECT_FALSE(s.UsbLink->SerialIsOpen());
    // Only the one message box: closing's own question.
    EXPECT_EQ(hb.MessageBoxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Media, ClosingReleasesDevices,
                         testing::Values(ReleaseCase{"Tcp", true, 2}, ReleaseCase{"Usb", false, 2},
                                         ReleaseCase{"TcpLastSlot", true, 32}, ReleaseCase{"UsbFirstSlot", false, 0}),
                         [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonvela

// The Connect command and link supervision, with the device list open on simulated devices.
namespace sonvela {
namespace {

using devsim::Failure;
using Connect = DeviceListFixture;

const std::string kConnectQuestion = "Check all connected devices , do you want to continue?";

// The set-up dialog, left with Exit.
void QueueSetUpExit(ui::HeadlessBackend& hb, ui::Runtime& rt, std::string& shown) {
    // The script keeps references to rt and shown, so both must outlive the dialog. shown stays
    // empty if no dialog opens, which makes the later comparison with the form's name fail.
    hb.QueueModal([&](ui::Form& f) {
        shown = f.Name();
        rt.UserClick(dynamic_cast<FrmSelPort&>(f).OkExitButtons[1]);
    });
}

TEST_F(Connect, WithoutADeviceListItShowsTheSetUpDialogAtOnce) {
    // A device has been found, but ShowList() is not called, so there is no list to ask about and
    // no request goes out.
    StartFound({0});
    std::string shown;
    QueueSetUpExit(hb, *rt, shown);
    rt->UserChooseMenu(app->Main().ModeConnect);
    EXPECT_EQ(shown, "FrmSelPort");
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(sims[0]->Requests().empty());
    EXPECT_TRUE(app->Main().ConnectMenuTimer.Running());
    EXPECT_EQ(app->Main().ConnectMenuTimer.Interval(), 1000);
    EXPECT_TRUE(hb.Errors().empty());
}

TEST_F(Connect, AnsweredNoLeavesDevicesLinksListAndSupervisionAlone) {
    StartFound({0, 3});
    ShowList();
    hb.Advance(4000);
    // Supervision sends requests of its own during the four seconds; clearing them means that what
    // is recorded from here on comes from the command.
    for (auto& sim : sims) sim->ClearRequests();
    hb.QueueMsgBoxAnswer(ui::MsgResult::No);
    rt->UserChooseMenu(app->Main().ModeConnect);

    ASSERT_EQ(hb.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb.MessageBoxes()[0].text, kConnectQuestion);
    EXPECT_EQ(hb.MessageBoxes()[0].title, "Connect");
    EXPECT_EQ(hb.MessageBoxes()[0].buttons, ui::MsgButtons::YesNo);
    for (auto& sim : sims) EXPECT_TRUE(sim->Requests().empty());
    const Shared& s = S();
    EXPECT_TRUE(app->DeviceList().Loaded());
    EXPECT_TRUE(s.DevListOpen);
    EXPECT_TRUE(app->Main().SupervisionTimer.Running());
    EXPECT_TRUE(s.Slots[1].LinkState.Connected);
    EXPECT_TRUE(s.TcpLink->TcpIsConnected(1));
    EXPECT_FALSE(app->Connection().SelPort.Loaded());
    EXPECT_TRUE(hb.Errors().empty());
}

TEST_F(Connect, AnsweredYesReleasesEveryDeviceClosesTheListAndStartsANewConnection) {
    StartFound({0, 3, 1});
    ShowList();
    Shared& s = S();
    s.Slots[2].LinkState.Connected = false;  // off-line: no Bye
    for (auto& sim : sims) sim->ClearRequests();
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    std::string shown;
    int16_t listOpenAtDialog = 0;
    hb.QueueModal([&](ui::Form& f) {
        shown = f.Name();
        // Read inside the dialog because the order matters: the list has to be closed before the
        // new connection starts. The variable begins at 0, so the check on shown is what proves
        // that this script ran.
        listOpenAtDialog = s.DevListOpen;
        rt->UserClick(dynamic_cast<FrmSelPort&>(f).OkExitButtons[1]);
    });
    rt->UserChooseMenu(app->Main().ModeConnect);

    for (size_t i : {0u, 1u}) {
        ASSERT_EQ(sims[i]->Requests().size(), 1u) << i;
        EXPECT_EQ(sims[i]->Requests()[0][3], CmdBye);
        EXPECT_FALSE(s.Slots[i].LinkState.Connected);
    }
    EXPECT_TRUE(sims[2]->Requests().empty());
    // Goes over the whole range of connections, so the link of slot 2 must be down too, although
    // that slot was off-line and got no Bye.
    for (int32_t i = 0; i < kTcpConnections; ++i) EXPECT_FALSE(s.TcpLink->TcpIsConnected(i));
    EXPECT_FALSE(app->DeviceList().Loaded());
    EXPECT_FALSE(s.DevListOpen);
    EXPECT_FALSE(s.ClosingDevList);
    // The last argument projects a slot to its DevDataValid, so the predicate sees the field and
    // not the slot.
    EXPECT_TRUE(std::ranges::all_of(s.Slots, [](int16_t v) { return v == 0; }, &DeviceSlot::DevDataValid));
    EXPECT_FALSE(app->Main().SupervisionTimer.Enabled());
    EXPECT_EQ(shown, "FrmSelPort");
    EXPECT_EQ(listOpenAtDialog, false);
    EXPECT_TRUE(app->Main().ConnectMenuTimer.Running());
    EXPECT_TRUE(hb.Errors().empty());
}

// While an editor or a discovery window is open the command does nothing at all.
TEST_F(Connect, DoesNothingWhileAnEditorOrADiscoveryWindowIsOpen) {
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor" : "discovery");
        // app is destroyed before the runtime it works with, and StartFound() then makes both
        // anew. The backend stays, which is why boxes are counted against a starting value.
        app.reset();
        rt.reset();
        StartFound({0});
        ShowList();
        if (editor)
            MarkEditorsOpen(*app, 1);
        else
            app->Connection().SelDevice.Show();
        const size_t boxes = hb.MessageBoxes().size();
        sims[0]->ClearRequests();
        // Calls the handler directly, so the result rests on the handler's own check and not on
        // the menu being disabled by its timer.
        app->Main().ModeConnect_Click();
        EXPECT_EQ(hb.MessageBoxes().size(), boxes);
        EXPECT_TRUE(sims[0]->Requests().empty());
        EXPECT_TRUE(app->DeviceList().Loaded());
        EXPECT_TRUE(S().Slots[0].LinkState.Connected);
        EXPECT_FALSE(app->Connection().SelPort.Loaded());
        sims.clear();
    }
}

// A Bye that fails over USB ends the command: no further slot, the list stays, supervision stays off.
TEST_F(Connect, FailedUsbByeStopsTheCommandWithSupervisionOff) {
    StartFoundUsb(0, 2);
    Shared& s = S();
    devsim::Simulator& sim = *sims[0];
    ShowList();
    ASSERT_TRUE(s.UsbLink->SerialIsOpen());
    ASSERT_TRUE(app->Main().SupervisionTimer.Running());
    s.OfflineOnError = true;  // an editor was opened since
    sim.SetFailure(Failure::Silent);
    sim.ClearRequests();
    // Stays in scope to the end of the test, so it is in force while the command waits for an
    // answer that does not come.
    const devsim::SilentClock clock(S().Wait, sims);
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    rt->UserChooseMenu(app->Main().ModeConnect);

    ASSERT_TRUE(sim.WaitForRequests(1, 1000));
    const auto requests = sim.Requests();
    // One request in all: slot 1 was still connected, but the failure at the first slot kept its
    // Bye from being sent.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][3], CmdBye);
    ASSERT_EQ(hb.MessageBoxes().size(), 2u);
    EXPECT_EQ(hb.MessageBoxes()[1].title, "Communication problem");
    EXPECT_TRUE(s.Slots[1].LinkState.Connected);
    EXPECT_FALSE(app->Main().SupervisionTimer.Enabled());
    EXPECT_TRUE(app->DeviceList().Loaded());
    EXPECT_TRUE(s.DevListOpen);
    EXPECT_FALSE(app->Connection().SelPort.Loaded());
    EXPECT_TRUE(hb.Errors().empty());
}

}  // namespace
}  // namespace sonvela

namespace sonvela {
namespace {

using ConnectRoad = DeviceListFixture;

// The list needs at least one entry, since back() and size() - 1 have no meaning on an empty one.
// With the eight texts used below, box 7 gets "3" first, then boxes 0 to 7 are filled in order and
// box 7 is written again.
void SetBoxes(ui::ControlArray<ui::TextBox>& boxes, const std::vector<std::string>& texts) {
    boxes[static_cast<int16_t>(texts.size() - 1)].SetText(texts.back());  // the range end first
    for (size_t k = 0; k < texts.size(); ++k) boxes[static_cast<int16_t>(k)].SetText(texts[k]);
}

// Connect > TCP/IP with several devices, 127.0.0.2 to 3: init.cfg written, the search, the device
// list with both devices on-line, supervision, and a double-click to a filled standard editor.
TEST_F(ConnectRoad, FromConnectToAFilledEditorOverTcp) {
    StartSims({0, 3});
    // Replaces the machine's own address list, so the search does not depend on the network the
    // test runs on.
    tcp.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
    // Planted before start-up so that the editor can be checked against it: with 120 in the
    // device, gain slider 0 must stand at 25.
    sims[0]->WithDevice([](devsim::Device& d) { d.WorkMem()[GainOfsStd[0]] = 120; });
    StartToMain();

    hb.QueueModal([&](ui::Form& f) {
        auto& d = dynamic_cast<FrmSelPort&>(f);
        rt->UserClick(d.LinkOptions[1]);  // TCP/IP
        rt->UserClick(d.DeviceCountOptions[3]);  // with several devices
        SetBoxes(d.TextSeveralIP, {"127", "0", "0", "2", "127", "0", "0", "3"});
        rt->UserClick(d.OkExitButtons[0]);  // OK
    });
    std::string searching;
    // Second in the queue, so it serves the window that follows the set-up dialog. It moves the
    // clock in 100 ms steps for up to 20 s and stops once the search window has closed itself.
    hb.QueueModal([&](ui::Form& f) {
        searching = f.Name();
        for (int i = 0; i < 200 && f.Loaded(); ++i) hb.Advance(100);
    });
    rt->UserChooseMenu(app->Main().ModeConnect);

    EXPECT_TRUE(std::filesystem::exists(Folder() / "init.cfg"));
    EXPECT_EQ(searching, "FrmConnectTCP");
    FrmSearchNet& list = app->DeviceList();
    ASSERT_TRUE(list.Loaded());
    hb.Advance(kDeviceListRefreshMs);
    EXPECT_EQ(Row(0), "IP:127.0.0.2 - TQ4-860 - On-line");
    EXPECT_EQ(Row(1), "IP:127.0.0.3 - TQ4-860 - On-line");
    hb.Advance(4000);
    for (const auto& sim : sims) {
        const std::vector<int> codes = Codes(*sim);
        // Both devices must have had these five requests in this order; a repeated or missing one
        // fails the comparison.
        EXPECT_EQ(codes, (std::vector<int>{0x77, CmdHello, CmdReadMemBlock, CmdHello, CmdPing}));
        EXPECT_EQ(sim->Requests()[1][11], 1);
    }

    DoubleClick(0);
    StdEditorWindow* editor = app->Editors().Find(*SlotId::Of(0));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Loaded());
    EXPECT_EQ(editor->GainSliders[0].Value(), 25);
    EXPECT_EQ(OpenEditorCount(S()), 1u);
    hb.Advance(1000);
    // The editor from the double-click counts as open, so one second later the menu must be off.
    EXPECT_FALSE(app->Main().ConnectionMode.Enabled());
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(hb.Errors().empty());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

}  // namespace
}  // namespace sonvela
