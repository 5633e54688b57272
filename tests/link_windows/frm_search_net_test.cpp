// The device list on the headless backend, against simulated devices over loopback TCP.
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "device_list_fixture.h"
#include "editor/editor_window.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/commands.h"
#include "link/device_text.h"
#include "link_windows/connect_windows.h"
#include "shell/tables.h"
#include "shell_windows/mdi_frm_main.h"
#include "silent_clock.h"

namespace sonvela {
namespace {

using devsim::Failure;
using DeviceList = DeviceListFixture;

TEST_F(DeviceList, RefreshConnectsAndGreetsEachDeviceAndListsTheUnreachableOneOffLine) {
    StartFound({0, 1, 3});
    sims[1]->SetFailure(Failure::RefuseConnections);
    FrmSearchNet& list = app->DeviceList();
    list.Show();
    const Shared& s = S();
    EXPECT_EQ(list.Caption(), "Device List");
    EXPECT_EQ(list.Kind(), ui::FormKind::MdiChild);
    EXPECT_TRUE(s.DevListOpen);
    EXPECT_EQ(OpenEditorCount(s), 0u);
    EXPECT_TRUE(list.SearchingLabel.Visible());
    EXPECT_EQ(list.SearchingLabel.Caption(), "Please wait, searching device......");
    EXPECT_FALSE(list.LoadingLabel.Visible());
    EXPECT_FALSE(list.LoadProgress.Visible());
    EXPECT_EQ(list.DeviceGrid.Rows(), 3);
    EXPECT_EQ(list.DeviceGrid.Cols(), 1);
    EXPECT_FALSE(app->Main().SupervisionTimer.Running());

    hb.Advance(kDeviceListRefreshMs);

    EXPECT_EQ(Row(0), "IP:127.0.0.2 - TQ4-860 - On-line");
    EXPECT_EQ(Row(1), "IP:127.0.0.3 - TQ4-240 - Off-line");
    EXPECT_EQ(Row(2), "IP:127.0.0.4 - TQ4-860 - On-line");
    EXPECT_FALSE(s.Slots[0].DevOffline);
    EXPECT_TRUE(s.Slots[1].DevOffline);
    EXPECT_FALSE(s.Slots[2].DevOffline);
    EXPECT_EQ(s.Slots[0].DevName, "TQ4-860");  // trimmed
    EXPECT_EQ(s.Slots[1].DevName, "TQ4-240");
    // One hello per reachable device, marked as coming over TCP/IP.
    for (size_t i : {0u, 2u}) {
        const auto requests = sims[i]->Requests();
        ASSERT_EQ(requests.size(), 1u) << i;
        EXPECT_EQ(requests[0][3], CmdHello);
        EXPECT_EQ(requests[0][11], 1);
    }
    EXPECT_TRUE(sims[1]->Requests().empty());
    EXPECT_TRUE(S().TcpLink->TcpIsConnected(0));
    EXPECT_FALSE(S().TcpLink->TcpIsConnected(1));

    const MDIFrmMain& m = app->Main();
    EXPECT_TRUE(m.SupervisionTimer.Running());
    EXPECT_EQ(m.SupervisionTimer.Interval(), 4000);
    EXPECT_TRUE(m.ConnectMenuTimer.Running());
    EXPECT_FALSE(list.RefreshTimer.Running());
    EXPECT_FALSE(list.SearchingLabel.Visible());
    EXPECT_TRUE(list.DeviceGrid.Enabled());
    EXPECT_EQ(list.Left(), 100);
    EXPECT_EQ(list.Top(), 100);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

TEST_F(DeviceList, RefreshGreetsNobodyInDemoModeAndListsTheModelsOffLine) {
    StartFound({0, 2});
    S().Session.DemoMode = true;
    ShowList();
    EXPECT_EQ(Row(0), "IP:127.0.0.2 - TQ4-860 - Off-line");
    EXPECT_EQ(Row(1), "IP:127.0.0.3 - TQ2-5400 - Off-line");
    EXPECT_FALSE(S().Slots[0].DevOffline);
    EXPECT_TRUE(sims[0]->Requests().empty());
    EXPECT_TRUE(sims[1]->Requests().empty());
}

// Supervision pings once a second from 4 s on; two silent devices give two boxes in slot order,
// each box shown before the next slot is pinged, and no tick while a box is up.
TEST_F(DeviceList, SupervisionMarksEachSilentDeviceOffLine) {
    StartFound({0, 0, 3});
    ShowList();
    Shared& s = S();
    hb.Advance(3999);
    EXPECT_EQ(sims[0]->Requests().size(), 1u);
    hb.Advance(1);
    for (const auto& sim : sims) EXPECT_EQ(Codes(*sim), (std::vector<int>{CmdHello, CmdPing}));

    sims[0]->SetFailure(Failure::Silent);
    sims[2]->SetFailure(Failure::Silent);
    const devsim::SilentClock clock(S().Wait, sims);  // the pings' time-outs pass without their real seconds
    size_t thirdDuringFirstBox = 0, middleAfterWaiting = 0;
    std::string row0DuringFirstBox;
    hb.QueueMsgBoxAnswer(ui::MsgResult::OK, [&] {
        thirdDuringFirstBox = sims[2]->Requests().size();
        row0DuringFirstBox = Row(0);
        hb.Advance(5000);
        middleAfterWaiting = sims[1]->Requests().size();
    });
    hb.Advance(1000);

    ASSERT_EQ(hb.MessageBoxes().size(), 2u);
    for (const auto& box : hb.MessageBoxes()) {
        EXPECT_EQ(box.text, kOfflineText);
        EXPECT_EQ(box.title, "Communication problem");
        EXPECT_EQ(box.icon, ui::MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, ui::MsgButtons::OK);
    }
    EXPECT_EQ(thirdDuringFirstBox, 2u);  // not pinged yet
    EXPECT_EQ(row0DuringFirstBox, "IP:127.0.0.2 - TQ4-860 - On-line");
    EXPECT_EQ(middleAfterWaiting, 2u);  // neither this tick's ping yet nor another tick
    EXPECT_EQ(Row(0), "IP:127.0.0.2 -  TQ4-860  - Off-line");
    EXPECT_EQ(Row(1), "IP:127.0.0.3 - TQ4-860 - On-line");
    EXPECT_EQ(Row(2), "IP:127.0.0.4 -  TQ4-860  - Off-line");
    const std::vector<std::pair<bool, bool>> connectedOffline = {{false, true}, {true, false}, {false, true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Slots[i].LinkState.Connected, connectedOffline[i].first) << i;
        EXPECT_EQ(s.Slots[i].DevOffline, connectedOffline[i].second) << i;
        EXPECT_TRUE(s.Slots[i].LinkState.InUse) << i;
    }
    EXPECT_FALSE(s.Slots[0].DevDataValid);
    EXPECT_EQ(app->Main().SupervisionTimer.Interval(), 1000);

    // The silent slots are left alone from now on.
    const size_t before0 = sims[0]->Requests().size(), before1 = sims[1]->Requests().size();
    hb.Advance(1000);
    EXPECT_EQ(sims[0]->Requests().size(), before0);
    EXPECT_EQ(sims[1]->Requests().size(), before1 + 1);
    EXPECT_EQ(hb.MessageBoxes().size(), 2u);
}

TEST_F(DeviceList, SupervisionSkipsTicksWhileAModalDialogIsOpenOrTheListIsClosed) {
    StartFound({0});
    ShowList();
    hb.Advance(4000);
    ASSERT_EQ(Codes(*sims[0]), (std::vector<int>{CmdHello, CmdPing}));
    // {ModalOpen, DevListOpen, pinged}
    const std::vector<std::tuple<int16_t, int16_t, bool>> cases = {
        {true, true, false}, {false, false, false}, {false, true, true}};
    for (const auto& [modal, listOpen, pinged] : cases) {
        S().ModalOpen = modal;
        S().DevListOpen = listOpen;
        const size_t before = sims[0]->Requests().size();
        hb.Advance(1000);
        EXPECT_EQ(sims[0]->Requests().size(), before + (pinged ? 1 : 0)) << modal << " " << listOpen;
    }
}

TEST_F(DeviceList, UsbRowIsOnLineWhetherOrNotTheDeviceAnswersTheHello) {
    StartFoundUsb(1);
    sims[0]->SetFailure(Failure::Silent);
    {
        const devsim::SilentClock clock(S().Wait, sims);  // the hello's time-out passes without its real seconds
        ShowList();
    }
    EXPECT_EQ(Row(0), "USB - TQ4-240 - On-line");
    EXPECT_EQ(Codes(*sims[0]), (std::vector<int>{CmdHello}));
    EXPECT_FALSE(S().Slots[0].DevOffline);
}

TEST_F(DeviceList, DoubleClickOnAListWithoutRowsDoesNothing) {
    StartFound({});
    ShowList();
    ASSERT_EQ(app->DeviceList().DeviceGrid.Rows(), 0);
    rt->UserDblClick(app->DeviceList().DeviceGrid);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_EQ(OpenEditorCount(S()), 0u);
    EXPECT_FALSE(S().ModalOpen);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// A row number that names no slot, and a stored connection index that names none (255, as a new
// search leaves it), reach no slot: nothing is asked, sent, shown or opened, and slots 0 and 32,
// onto which a clamped number would fall, stay as they were.
TEST_F(DeviceList, ANumberThatNamesNoSlotReachesNoSlot) {
    StartFound({0});
    ShowList();
    Shared& s = S();
    s.Slots[32].DevType = 3;
    s.Slots[32].LinkState.Connected = true;
    s.Slots[32].DevIdentified = true;
    sims[0]->ClearRequests();
    for (int16_t row : {int16_t{-1}, int16_t{33}, int16_t{255}, int16_t{32767}, int16_t{-32768}}) {
        app->DeviceList().ConnectAndOpenEditor(row);
    }
    // The device of slot 0 has a stored connection index that names no slot.
    s.Slots[0].LinkState.LinkId = std::nullopt;
    DoubleClick(0);

    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(sims[0]->Requests().empty());
    EXPECT_FALSE(s.Slots[0].DevIdentified);
    EXPECT_FALSE(s.Slots[0].LinkState.EditorOpen);
    EXPECT_FALSE(s.Slots[32].LinkState.EditorOpen);
    EXPECT_FALSE(s.Slots[32].DevDataValid);
    EXPECT_FALSE(Opened(app->Editors().Find(*SlotId::Of(0))));
    EXPECT_FALSE(Opened(app->Editors860().Find(*SlotId::Of(32))));
    EXPECT_EQ(OpenEditorCount(s), 0u);
    EXPECT_EQ(Row(0), "IP:127.0.0.2 - TQ4-860 - On-line");
    EXPECT_FALSE(app->DeviceList().LoadingLabel.Visible());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

TEST_F(DeviceList, ClosingTheListMinimisesAndRestoresIt) {
    StartFound({0});
    FrmSearchNet& list = ShowList();
    rt->UserCloseForm(list);
    EXPECT_TRUE(list.Loaded());
    EXPECT_EQ(list.WindowState(), ui::kStateMinimized);
    rt->UserCloseForm(list);
    EXPECT_TRUE(list.Loaded());
    EXPECT_EQ(list.WindowState(), ui::kStateNormal);
}

TEST_F(DeviceList, OffLineRowAsksBeforeReconnecting) {
    StartFound({0, 2});
    sims[1]->SetFailure(Failure::RefuseConnections);
    ShowList();
    sims[1]->SetFailure(Failure::None);
    hb.QueueMsgBoxAnswer(ui::MsgResult::No);
    DoubleClick(1);

    ASSERT_EQ(hb.MessageBoxes().size(), 1u);
    const auto& box = hb.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Do you want to connect this device, are you sure ? ");
    EXPECT_EQ(box.title, "Connect device");
    EXPECT_EQ(box.buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(box.icon, ui::MsgIcon::None);
    EXPECT_TRUE(sims[1]->Requests().empty());
    EXPECT_EQ(Row(1), "IP:127.0.0.3 - TQ2-5400 - Off-line");
    EXPECT_EQ(OpenEditorCount(S()), 0u);
    EXPECT_FALSE(S().ModalOpen);
    EXPECT_TRUE(app->DeviceList().DeviceGrid.Enabled());
}

TEST_F(DeviceList, ReconnectFailsWhenTheDeviceCannotBeReached) {
    StartFound({0});
    sims[0]->SetFailure(Failure::RefuseConnections);
    ShowList();
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    DoubleClick(0);
    ASSERT_EQ(hb.MessageBoxes().size(), 2u);
    EXPECT_EQ(hb.MessageBoxes()[1].text, "Device disconnected");
    EXPECT_EQ(hb.MessageBoxes()[1].title, "Communication problem");
    EXPECT_EQ(hb.MessageBoxes()[1].icon, ui::MsgIcon::Exclamation);
    EXPECT_TRUE(S().Slots[0].DevOffline);
    EXPECT_EQ(OpenEditorCount(S()), 0u);
}

TEST_F(DeviceList, AnOpenEditorIsNotOpenedAgain) {
    StartFound({0});
    ShowList();
    S().Slots[0].DevIdentified = true;
    S().Slots[0].LinkState.EditorOpen = true;
    sims[0]->ClearRequests();
    DoubleClick(0);
    ASSERT_EQ(hb.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb.MessageBoxes()[0].text, "The window is already open");
    EXPECT_EQ(hb.MessageBoxes()[0].title, "Edit window");
    EXPECT_EQ(hb.MessageBoxes()[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_TRUE(sims[0]->Requests().empty());
    EXPECT_FALSE(app->DeviceList().LoadingLabel.Visible());
}

TEST_F(DeviceList, DemoDeviceOpensItsEditorAtOnceWithTheDemoVersions) {
    StartFound({2});
    Shared& s = S();
    s.Session.DemoMode = true;
    s.Slots[0].LinkState.Connected = false;
    ShowList();
    DoubleClick(0);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(sims[0]->Requests().empty());
    EXPECT_EQ(s.Slots[0].DspVersion, s.DemoDspVersion);
    EXPECT_EQ(s.Slots[0].FwVersion, s.DemoFwVersion);
    ASSERT_NE(app->Editors().Find(*SlotId::Of(0)), nullptr);
    EXPECT_TRUE(app->Editors().Find(*SlotId::Of(0))->Loaded());
    EXPECT_EQ(OpenEditorCount(s), 1u);
    EXPECT_TRUE(s.Slots[0].LinkState.EditorOpen);
    EXPECT_FALSE(app->DeviceList().LoadProgress.Visible());
}

// An 860R opens its own editor window, never the standard one, and counts as open.
TEST_F(DeviceList, EditorCountsChangeOnlyWhenAWindowOpened) {
    StartFound({3});
    S().Session.DemoMode = true;
    ShowList();
    DoubleClick(0);
    EXPECT_EQ(OpenEditorCount(S()), 1u);
    EXPECT_TRUE(S().Slots[0].LinkState.EditorOpen);
    EXPECT_FALSE(Opened(app->Editors().Find(*SlotId::Of(0))));
    ASSERT_NE(app->Editors860().Find(*SlotId::Of(0)), nullptr);
    EXPECT_TRUE(app->Editors860().Find(*SlotId::Of(0))->Loaded());
    EXPECT_NE(app->Editors860().Find(*SlotId::Of(0))->Caption().find(" TQ4-860  - program loaded: "), std::string::npos);
    EXPECT_FALSE(app->DeviceList().LoadingLabel.Visible());
}

}  // namespace
}  // namespace sonvela

namespace sonvela {
namespace {

using devsim::Failure;
using DeviceListRoad = DeviceListFixture;

constexpr int kProbe860 = 0x77;

// Double-click on an on-line row: identification, the whole read, two hellos, and the standard
// editor shows the device's stored settings; once closed it opens again without a read.
TEST_F(DeviceListRoad, DoubleClickReadsTheDeviceAndOpensItsEditorThenReopensWithoutReading) {
    StartFound({0});
    sims[0]->WithDevice([](devsim::Device& d) {
        d.WorkMem()[GainOfsStd[0]] = 100;
        const std::string name = "Evening show    ";
        std::copy(name.begin(), name.end(), d.DevMem().begin() + 384);
    });
    ShowList();
    sims[0]->ClearRequests();
    // What the list shows at each repaint while it works: the pause between the hellos has one.
    struct Shown {
        bool label, progress;
        double value;
        int16_t pointer;
    };
    std::vector<Shown> passes;
    hb.SetOnPaintOnly([&] {
        const FrmSearchNet& l = app->DeviceList();
        passes.push_back({l.LoadingLabel.Visible(), l.LoadProgress.Visible(), l.LoadProgress.Value(), l.MousePointer()});
    });
    DoubleClick(0);
    hb.SetOnPaintOnly({});

    // Loading, the whole read counted on the bar; the busy pointer while reading, the default one
    // from the hellos on.
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes.back().value, 87);
    for (const Shown& p : passes) {
        SCOPED_TRACE(p.value);
        EXPECT_TRUE(p.label);
        EXPECT_TRUE(p.progress);
        EXPECT_EQ(p.pointer, p.value < 87 ? ui::kPointerArrowHourglass : ui::kPointerDefault);
    }

    std::vector<int> expected = {kProbe860};
    expected.insert(expected.end(), 11, CmdReadImageBlock);
    expected.push_back(CmdReadVersions);
    expected.insert(expected.end(), 4, CmdReadMemBlock);  // 0, 16, 32 and the IP address at 40
    expected.insert(expected.end(), 8, CmdReadProgramStates);
    expected.insert(expected.end(), 2, CmdReadMemBlock);  // current program name, sleep settings
    expected.insert(expected.end(), 2, CmdHello);
    EXPECT_EQ(Codes(*sims[0]), expected);

    const Shared& s = S();
    FrmSearchNet& list = app->DeviceList();
    StdEditorWindow* editor = app->Editors().Find(*SlotId::Of(0));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Loaded());
    EXPECT_EQ(editor->GainSliders[0].Value(), 45);
    EXPECT_NE(editor->Caption().find("program loaded: Evening show"), std::string::npos);
    EXPECT_EQ(OpenEditorCount(s), 1u);
    EXPECT_TRUE(s.Slots[0].LinkState.EditorOpen);
    EXPECT_TRUE(s.Slots[0].DevIdentified);
    EXPECT_TRUE(s.Slots[0].DevDataValid);
    EXPECT_FALSE(s.ModalOpen);
    EXPECT_EQ(list.LoadProgress.Max(), 90);
    EXPECT_EQ(list.LoadProgress.Value(), 87);
    EXPECT_FALSE(list.LoadProgress.Visible());
    EXPECT_FALSE(list.LoadingLabel.Visible());
    EXPECT_EQ(list.LoadingLabel.Caption(), "Please wait, loading controls ......");
    EXPECT_EQ(list.MousePointer(), ui::kPointerDefault);
    EXPECT_TRUE(list.DeviceGrid.Enabled());
    EXPECT_TRUE(hb.MessageBoxes().empty());

    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    rt->UserCloseForm(*editor);
    ASSERT_FALSE(editor->Loaded());
    EXPECT_EQ(OpenEditorCount(s), 0u);
    sims[0]->ClearRequests();
    DoubleClick(0);
    EXPECT_EQ(Codes(*sims[0]), (std::vector<int>{CmdHello, CmdHello}));
    EXPECT_TRUE(editor->Loaded());
    EXPECT_EQ(OpenEditorCount(s), 1u);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// Connect > USB on COM1, where an 860R answers: the search window probes and reads the name, the
// list's refresh greets the device and shows the name, which was read once.
TEST_F(DeviceListRoad, FromConnectOverUsbTheNameIsReadOnceAndListed) {
    sims.push_back(std::make_unique<devsim::Simulator>(3));
    sims[0]->WithDevice([](devsim::Device& d) { d.SetName(" Hall Left"); });
    const std::string pty = sims[0]->OpenPty();
    ASSERT_FALSE(pty.empty());
    StartToMain();
    test::MapComPort(*S().UsbLink, 1, pty);

    hb.QueueModal([&](ui::Form& f) {
        auto& d = dynamic_cast<FrmSelPort&>(f);
        rt->UserClick(d.LinkOptions[0]);  // USB
        rt->UserSelectItem(d.ComPortCombo, 1);
        EXPECT_EQ(d.ComPortCombo.Text(), "COM 1");
        rt->UserClick(d.OkExitButtons[0]);  // OK
    });
    rt->UserChooseMenu(app->Main().ModeConnect);
    FrmConnect1& search = app->Connection().Connect1;
    ASSERT_TRUE(search.Loaded());
    EXPECT_EQ(search.StatusLabel.Caption(), "Searching COM, please wait.....");
    hb.Advance(100);
    EXPECT_FALSE(search.Loaded());
    EXPECT_EQ(S().Slots[0].DevName, " Hall Left      ");

    FrmSearchNet& list = app->DeviceList();
    ASSERT_TRUE(list.Loaded());
    hb.Advance(kDeviceListRefreshMs);
    EXPECT_EQ(Row(0), "USB - Hall Left - On-line");
    EXPECT_EQ(Codes(*sims[0]), (std::vector<int>{kProbe860, CmdReadMemBlock, CmdHello}));
    EXPECT_EQ(S().Slots[0].DevType, 3);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// The device goes away after `answered` requests of the read: no editor, the data stay invalid, and
// the user hears of it once: from the transaction while an editor armed its off-line handling,
// else from the list.
TEST_F(DeviceListRoad, DeviceLostDuringTheReadOpensNoEditor) {
    // {requests answered, off-line handling armed}
    const std::vector<std::pair<size_t, bool>> cases = {{1, false}, {20, false}, {1, true}, {20, true}};
    for (const auto& [answered, armed] : cases) {
        SCOPED_TRACE(std::to_string(answered) + (armed ? " armed" : " unarmed"));
        app.reset();
        rt.reset();
        hb.ClearErrors();
        StartFound({0});
        ShowList();
        const size_t boxesBefore = hb.MessageBoxes().size();
        S().OfflineOnError = armed;
        sims[0]->ClearRequests();
        sims[0]->FallSilentAfter(answered, Failure::DropConnection);
        DoubleClick(0);

        const Shared& s = S();
        EXPECT_EQ(sims[0]->Requests().size(), answered + 1);
        ASSERT_EQ(hb.MessageBoxes().size(), boxesBefore + 1);
        EXPECT_EQ(hb.MessageBoxes().back().text, armed ? std::string(kOfflineText) : "Device disconnected");
        EXPECT_EQ(hb.MessageBoxes().back().title, "Communication problem");
        EXPECT_FALSE(Opened(app->Editors().Find(*SlotId::Of(0))));
        EXPECT_EQ(OpenEditorCount(s), 0u);
        EXPECT_FALSE(s.Slots[0].LinkState.EditorOpen);
        EXPECT_FALSE(s.Slots[0].DevDataValid);
        EXPECT_TRUE(s.Slots[0].DevOffline);
        EXPECT_FALSE(s.Slots[0].LinkState.Connected);
        EXPECT_EQ(Row(0), "IP:127.0.0.2 -  TQ4-860  - Off-line");
        EXPECT_FALSE(app->DeviceList().LoadProgress.Visible());
        EXPECT_FALSE(app->DeviceList().LoadingLabel.Visible());
        EXPECT_FALSE(s.ModalOpen);
        sims.clear();
    }
}

// The device answers the whole read and the first hello but not the second, on the user's first
// open and while an editor opened earlier has armed the off-line handling: the user is told once,
// the row reads off-line, and no editor opens that would change nothing on the device. Once the
// device answers again, a double-click reconnects, reads it anew and opens the editor.
TEST_F(DeviceListRoad, ADeviceLostAtTheHellosOpensNoEditorUntilReconnected) {
    struct Case {
        int type;
        const char* name;
        bool armed;  // an editor opened earlier has armed the off-line handling
        Failure how;  // the peer closes the line, or keeps it and never answers
    };
    const Case cases[] = {{0, "Hall A", true, Failure::DropConnection},
                          {3, "Hall B", true, Failure::DropConnection},
                          {0, "Hall C", false, Failure::DropConnection},
                          {3, "Hall D", false, Failure::DropConnection},
                          {0, "Hall E", false, Failure::Silent},
                          {3, "Hall F", true, Failure::Silent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.armed ? " armed" : " first open"));
        app.reset();
        rt.reset();
        hb.ClearErrors();
        StartFound({c.type});
        sims[0]->WithDevice([&c](devsim::Device& d) { d.SetName(c.name); });
        ShowList();
        Shared& s = S();
        s.OfflineOnError = c.armed;
        const size_t boxes = hb.MessageBoxes().size();
        sims[0]->ClearRequests();
        sims[0]->FallSilentAfter(1, c.how, CmdHello);
        std::optional<devsim::SilentClock> clock(std::in_place, S().Wait, sims);
        DoubleClick(0);
        clock.reset();

        const std::vector<int> codes = Codes(*sims[0]);
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(codes[codes.size() - 2], CmdHello);
        EXPECT_EQ(codes.back(), CmdHello);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), CmdHello), 2);
        ASSERT_EQ(hb.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(hb.MessageBoxes().back().text, std::string(kOfflineText));
        EXPECT_EQ(hb.MessageBoxes().back().title, "Communication problem");
        EXPECT_FALSE(Opened(app->Editors().Find(*SlotId::Of(0))));
        EXPECT_FALSE(Opened(app->Editors860().Find(*SlotId::Of(0))));
        EXPECT_EQ(OpenEditorCount(s), 0u);
        EXPECT_FALSE(s.Slots[0].LinkState.EditorOpen);
        EXPECT_FALSE(s.Slots[0].LinkState.Connected);
        EXPECT_TRUE(s.Slots[0].DevOffline);
        EXPECT_FALSE(s.Slots[0].DevDataValid);
        EXPECT_EQ(s.Slots[0].DevType, c.type);
        EXPECT_EQ(Row(0), "IP:127.0.0.2 -  TQ4-860  - Off-line");
        EXPECT_FALSE(app->DeviceList().LoadProgress.Visible());
        EXPECT_FALSE(app->DeviceList().LoadingLabel.Visible());
        EXPECT_EQ(app->DeviceList().MousePointer(), ui::kPointerDefault);
        EXPECT_FALSE(s.ModalOpen);
        // Nothing reaches the device afterwards: no editor polls it, supervision leaves it alone.
        hb.Advance(6000);
        EXPECT_EQ(sims[0]->Requests().size(), codes.size());
        EXPECT_EQ(hb.MessageBoxes().size(), boxes + 1);

        sims[0]->FallSilentAfter(std::nullopt);
        sims[0]->ClearRequests();
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(0);

        ASSERT_EQ(hb.MessageBoxes().size(), boxes + 2);
        EXPECT_EQ(hb.MessageBoxes().back().title, "Connect device");
        const std::vector<int> again = Codes(*sims[0]);
        ASSERT_GE(again.size(), 4u);
        EXPECT_EQ(again[1], CmdReadMemBlock);  // the name
        EXPECT_EQ(again[2], CmdReadImageBlock);
        EXPECT_EQ(again.back(), CmdHello);
        EXPECT_EQ(Row(0), std::string("IP:127.0.0.2 - ") + c.name + " - On-line");
        EXPECT_TRUE(s.Slots[0].LinkState.Connected);
        EXPECT_FALSE(s.Slots[0].DevOffline);
        EXPECT_TRUE(s.Slots[0].LinkState.EditorOpen);
        EXPECT_EQ(OpenEditorCount(s), 1u);
        const ui::Form* editor = c.type == 3 ? static_cast<const ui::Form*>(app->Editors860().Find(*SlotId::Of(0)))
                                             : static_cast<const ui::Form*>(app->Editors().Find(*SlotId::Of(0)));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->Loaded());
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// An off-line row answered Yes: the link is made again, the device probed and its name read, and
// the editor opens after a fresh read.
TEST_F(DeviceListRoad, OffLineRowReconnectsAndReadsTheDeviceAnew) {
    StartFound({0});
    sims[0]->WithDevice([](devsim::Device& d) { d.SetName("Stage left"); });
    ShowList();
    Shared& s = S();
    sims[0]->SetFailure(Failure::Silent);
    {
        const devsim::SilentClock clock(S().Wait, sims);  // the ping's time-out passes without its real seconds
        hb.Advance(4000);                       // supervision finds it silent
    }
    ASSERT_EQ(Row(0), "IP:127.0.0.2 -  TQ4-860  - Off-line");
    ASSERT_TRUE(s.Slots[0].DevOffline);
    sims[0]->SetFailure(Failure::None);
    sims[0]->ClearRequests();
    const size_t boxes = hb.MessageBoxes().size();

    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    DoubleClick(0);

    ASSERT_EQ(hb.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(hb.MessageBoxes().back().title, "Connect device");
    const std::vector<int> codes = Codes(*sims[0]);
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes[0], kProbe860);
    EXPECT_EQ(codes[1], CmdReadMemBlock);  // the name
    EXPECT_EQ(codes[2], kProbe860);        // identification
    EXPECT_EQ(codes[3], CmdReadImageBlock);
    EXPECT_EQ(Row(0), "IP:127.0.0.2 - Stage left - On-line");
    EXPECT_FALSE(s.Slots[0].DevOffline);
    EXPECT_TRUE(s.Slots[0].LinkState.Connected);
    EXPECT_EQ(OpenEditorCount(s), 1u);
    ASSERT_NE(app->Editors().Find(*SlotId::Of(0)), nullptr);
    EXPECT_TRUE(app->Editors().Find(*SlotId::Of(0))->Loaded());
}

}  // namespace
}  // namespace sonvela
