// The program on the Qt backend with two editors opened from the device list, each on a simulated
// device over loopback TCP. Link supervision finds the device of the editor behind silent: that
// editor stays open, and the user's drag, typed value and click, sent as Qt's own events, change
// nothing and reach no device until the device list has reconnected it.
//
// With several editors open, a device that stops answering costs the window one reply's time-out,
// no more: it is asked once, the user is told once, and the devices that still answer are asked
// again while the silent one is not. The silent line's clock runs ahead, so its time-out is over at
// once instead of taking real seconds, and the runtime's clock skips supervision's periods.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "../ui/qt/skipping_clock.h"
#include "devsim.h"
#include "editor/editor_form.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/commands.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "silent_clock.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kSilentText =
    "The system will be close the communication with the device. \r\n"
    "To reconnect with device, please select device from the Device List window.";

// Answers the reconnect question with Yes and every other box with OK, noting each. With
// ShowBoxes, the boxes are shown for the test to close.
class AnsweringBackend : public ui::QtBackend {
public:
    ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
        {
            const std::lock_guard<std::mutex> lock(mu_);
            seen_.push_back(request.text);
        }
        if (showBoxes) return QtBackend::ShowMessageBox(request);
        return request.title == "Connect device" ? ui::MsgResult::Yes : ui::MsgResult::OK;
    }
    bool showBoxes = false;
    size_t Count(const std::string& text) {
        const std::lock_guard<std::mutex> lock(mu_);
        size_t n = 0;
        for (const auto& t : seen_) n += t == text ? 1 : 0;
        return n;
    }

private:
    std::mutex mu_;
    std::vector<std::string> seen_;
};

// The requests of command `code` the device has received, in order.
std::vector<Bytes> RequestsOf(const devsim::Simulator& sim, uint8_t code) {
    std::vector<Bytes> out;
    for (const Bytes& r : sim.Requests())
        if (r.size() > 3 && r[3] == code) out.push_back(r);
    return out;
}

// The program on the Qt backend with a simulated device per slot, as TCP/IP discovery leaves them.
template <class Param>
class ProgramOnQt : public testing::TestWithParam<Param> {
protected:
    void StartProgram(const std::vector<int>& types,
                      const std::function<void(size_t, devsim::Simulator&)>& prepare = {}) {
        app = std::make_unique<App>(rt);
        ASSERT_TRUE(test::ListenOnOnePort(sims, types, app->State().Tcp, prepare));
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        test::FillFoundSlots(s, sims);
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        if (app) {
            // The editors close without asking.
            for (size_t slot = 0; slot < sims.size(); ++slot) app->State().Slots[slot].DevOffline = true;
        }
        app.reset();
        sims.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Shared& S() { return app->State(); }
    void DoubleClickRow(int row) {
        ui::Grid& grid = app->DeviceList().DeviceGrid;
        rt.UserSelectCell(grid, row, 0);
        rt.UserDblClick(grid);
    }

    test::Simulators sims;
    AnsweringBackend backend;
    test::SkippingClock clock{backend};  // supervision's first ping comes in a turn of the loop
    ui::Runtime rt{backend};
    std::unique_ptr<App> app;
};

struct Family {
    const char* name;
    int behind;  // the type of the device that falls silent, slot 1
    int front;   // slot 0
};
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class OfflineEditorOnQt : public ProgramOnQt<Family> {
protected:
    static constexpr int16_t kFront = 0;
    static constexpr int16_t kBehind = 1;

    void SetUp() override {
        ASSERT_EQ(rt.LogicalDpi(), 96);
        ASSERT_NO_FATAL_FAILURE(StartProgram({GetParam().front, GetParam().behind}, [](size_t, devsim::Simulator& sim) {
            sim.WithDevice([](devsim::Device& d) { d.WorkMem()[4] = 120; });  // channel 0 at 0 dB
        }));
    }

    EditorForm& Editor(int16_t slot) {
        if (S().Slots[slot].DevType == 3) return app->Editors860().Form(*SlotId::Of(slot));
        return app->Editors().Form(*SlotId::Of(slot));
    }
    // The list shown and refreshed, the editor of the device behind opened, then that of the front
    // one, which is current; channel 0 of the device behind shows 0 dB.
    void OpenBehindThenFront() {
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, test::kWatchdogMs));
        DoubleClickRow(kBehind);
        DoubleClickRow(kFront);
        ASSERT_TRUE(Editor(kBehind).Loaded());
        ASSERT_TRUE(Editor(kFront).Loaded());
        ASSERT_EQ(S().CurDevice, SlotId::Of(kFront));
        ASSERT_EQ(Editor(kBehind).Ctl().GainText[0].Text(), "0");
    }
    // The device list brought to the front, then a double-click with the left button on the row,
    // delivered to its top-level window as the system delivers it.
    void MouseDoubleClickRow(int row) {
        FrmSearchNet& list = app->DeviceList();
        rt.UserActivateForm(list);
        QTest::qWait(50);
        ui::Grid& grid = list.DeviceGrid;
        QWidget* w = ui::QtBackend::WidgetOf(grid);
        ASSERT_NE(w, nullptr);
        // The rows have no height of their own: each is a line of the grid's font and a margin.
        const int rowPx = w->fontMetrics().height() + 4;
        const QPoint inside(8, 2 + rowPx * row + rowPx / 2);
        QWindow* window = w->window()->windowHandle();
        const QPoint at = w->mapTo(w->window(), inside);
        QTest::mouseMove(window, at);
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    }
    // Brings the editor to the front, as the user's click on it does.
    void Activate(EditorForm& e) {
        rt.UserActivateForm(e);
        ASSERT_TRUE(QTest::qWaitFor([&] { return S().CurDevice == e.Slot(); }, test::kWatchdogMs));
        QTest::qWait(50);
    }

    // Mouse input goes to the top-level window at the control's place, as the system delivers it.
    struct At {
        QWindow* window = nullptr;
        QPoint point;
    };
    At Where(const ui::Control& c, QPoint inside) {
        QWidget* w = ui::QtBackend::WidgetOf(c);
        EXPECT_NE(w, nullptr) << c.Name();
        if (w == nullptr) return {};
        return {w->window()->windowHandle(), w->mapTo(w->window(), inside)};
    }
    // The fader of channel 0 dragged 30 pixels down.
    void DragFader(const EditorControls& c) {
        const At a = Where(c.GainSl[0], QPoint(10, 20));
        QTest::mouseMove(a.window, a.point);
        QTest::mousePress(a.window, Qt::LeftButton, {}, a.point);
        QTest::mouseMove(a.window, a.point + QPoint(0, 30));
        QTest::mouseRelease(a.window, Qt::LeftButton, {}, a.point + QPoint(0, 30));
    }
    // A click into channel 0's gain box, its text selected and replaced by "-3", then Enter.
    void TypeGain(const EditorControls& c) {
        const At a = Where(c.GainText[0], QPoint(8, 6));
        QTest::mouseMove(a.window, a.point);
        QTest::mouseClick(a.window, Qt::LeftButton, {}, a.point);
        QTest::keyClick(a.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(a.window, '-');
        QTest::keyClick(a.window, '3');
        QTest::keyClick(a.window, Qt::Key_Return);
    }
    void ClickLinkBox(const EditorControls& c) {
        const At a = Where(c.CheckLinkOut[4], QPoint(6, 6));
        QTest::mouseMove(a.window, a.point);
        QTest::mouseClick(a.window, Qt::LeftButton, {}, a.point);
    }

    std::vector<Bytes> GainFrames(int16_t slot) { return RequestsOf(*sims[static_cast<size_t>(slot)], CmdSetGain); }
};

TEST_P(OfflineEditorOnQt, TouchesChangeNothingUntilTheDeviceListReconnectsTheDevice) {
    ASSERT_NO_FATAL_FAILURE(OpenBehindThenFront());
    FrmSearchNet& list = app->DeviceList();
    EditorForm& behind = Editor(kBehind);
    const EditorControls& c = behind.Ctl();

    sims[kBehind]->SetFailure(devsim::Failure::Silent);
    {
        const devsim::SilentClock clock(S().Wait, sims);
        ASSERT_TRUE(QTest::qWaitFor([&] { return backend.Count(kSilentText) == 1; }, test::kWatchdogMs));
    }
    EXPECT_EQ(list.DeviceGrid.TextMatrix(kBehind, 0), "IP:127.0.0.3 -  TQ4-860  - Off-line");
    EXPECT_TRUE(behind.Loaded());
    for (const ui::Control* edit : std::vector<const ui::Control*>{&c.GainSl[0], &c.GainText[0], &c.CheckLinkOut[4]})
        EXPECT_FALSE(ui::QtBackend::WidgetOf(*edit)->isEnabled()) << edit->Name();

    Activate(behind);
    sims[kBehind]->SetFailure(devsim::Failure::None);  // answering again changes nothing by itself
    for (auto& sim : sims) sim->ClearRequests();
    const Bytes image = S().Slots[kBehind].DevType == 3
                            ? Bytes(S().Slots[kBehind].ParamImage860R.Dsp.begin(), S().Slots[kBehind].ParamImage860R.Dsp.end())
                            : Bytes(S().Slots[kBehind].ParamImageStd.Dsp.begin(), S().Slots[kBehind].ParamImageStd.Dsp.end());
    const int32_t fader = c.GainSliders[0].Value();
    const int16_t link = c.CheckLinkOut[4].Value();
    DragFader(c);
    TypeGain(c);
    ClickLinkBox(c);
    QTest::qWait(300);
    EXPECT_TRUE(sims[kBehind]->Requests().empty());
    EXPECT_TRUE(GainFrames(kFront).empty());
    EXPECT_EQ(c.GainSliders[0].Value(), fader);
    EXPECT_EQ(c.GainText[0].Text(), "0");
    EXPECT_EQ(c.CheckLinkOut[4].Value(), link);
    const Bytes now = S().Slots[kBehind].DevType == 3
                          ? Bytes(S().Slots[kBehind].ParamImage860R.Dsp.begin(), S().Slots[kBehind].ParamImage860R.Dsp.end())
                          : Bytes(S().Slots[kBehind].ParamImageStd.Dsp.begin(), S().Slots[kBehind].ParamImageStd.Dsp.end());
    EXPECT_EQ(now, image);
    EXPECT_EQ(backend.Count(kSilentText), 1u);

    // Reconnected through the device list, the same touches reach the device.
    DoubleClickRow(kBehind);
    ASSERT_FALSE(S().Slots[kBehind].DevOffline);
    EXPECT_TRUE(ui::QtBackend::WidgetOf(c.GainText[0])->isEnabled());
    Activate(behind);
    sims[kBehind]->ClearRequests();
    TypeGain(c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !GainFrames(kBehind).empty(); }, test::kWatchdogMs));
    // -3 dB: step 25 - 2 x (-3) = 31, byte 145 - 31 = 114.
    EXPECT_EQ(GainFrames(kBehind).front(), (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 114, 0xF7}));
    EXPECT_EQ(c.GainText[0].Text(), "-3");
    DragFader(c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return GainFrames(kBehind).size() > 1; }, test::kWatchdogMs));
    ClickLinkBox(c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.CheckLinkOut[4].Value() != link; }, test::kWatchdogMs));
}

// The device behind drops its connection (noticed at once, so no reply's time-out is waited) and
// comes back with channel 0 at +5 dB (byte 130). The user double-clicks its row with the mouse and
// answers the question: the open editor shows +5 and takes the typed value. Lost again while it
// is read, the editor stays off-line and the user is told once.
TEST_P(OfflineEditorOnQt, AReconnectedEditorShowsTheDeviceOrStaysOffLine) {
    ASSERT_NO_FATAL_FAILURE(OpenBehindThenFront());
    FrmSearchNet& list = app->DeviceList();
    EditorForm& behind = Editor(kBehind);
    const EditorControls& c = behind.Ctl();

    const auto goneAndBack = [&](size_t silentBoxes) {
        sims[kBehind]->SetFailure(devsim::Failure::DropConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return backend.Count(kSilentText) == silentBoxes; }, test::kWatchdogMs));
        ASSERT_FALSE(ui::QtBackend::WidgetOf(c.GainText[0])->isEnabled());
        sims[kBehind]->SetFailure(devsim::Failure::None);
        sims[kBehind]->WithDevice([](devsim::Device& d) { d.WorkMem()[4] = 130; });
    };

    // Lost while its working memory is read: one more message, the editor open, off-line, as it was.
    goneAndBack(1);
    sims[kBehind]->FallSilentAfter(3, devsim::Failure::DropConnection, CmdReadImageBlock);
    MouseDoubleClickRow(kBehind);
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.Count(kSilentText) == 2; }, test::kWatchdogMs));
    QTest::qWait(100);
    EXPECT_EQ(backend.Count(kSilentText), 2u);
    EXPECT_EQ(backend.Count("Device disconnected"), 0u);
    EXPECT_TRUE(behind.Loaded());
    EXPECT_TRUE(S().Slots[kBehind].DevOffline);
    EXPECT_EQ(c.GainText[0].Text(), "0");
    EXPECT_FALSE(ui::QtBackend::WidgetOf(c.GainText[0])->isEnabled());
    EXPECT_EQ(list.DeviceGrid.TextMatrix(kBehind, 0), "IP:127.0.0.3 -  TQ4-860  - Off-line");

    // Read whole: the editor shows the device's +5 dB, then takes the typed -3.
    sims[kBehind]->FallSilentAfter(std::nullopt);
    MouseDoubleClickRow(kBehind);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !S().Slots[kBehind].DevOffline; }, test::kWatchdogMs));
    EXPECT_EQ(c.GainText[0].Text(), "5");
    // What the screen reader reads in the box, as the widget shows it.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(ui::QtBackend::WidgetOf(c.GainText[0]));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(QAccessible::Value).toStdString(), "5");
    EXPECT_TRUE(ui::QtBackend::WidgetOf(c.GainText[0])->isEnabled());
    EXPECT_EQ(backend.Count(kSilentText), 2u);
    Activate(behind);
    sims[kBehind]->ClearRequests();
    TypeGain(c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !GainFrames(kBehind).empty(); }, test::kWatchdogMs));
    EXPECT_EQ(GainFrames(kBehind).front(), (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 114, 0xF7}));
}

// While the user is told that the device behind fell silent, the editor in front goes on reading
// its meters; supervision, whose tick raised the box, pings no one until the box is closed.
TEST_P(OfflineEditorOnQt, TheEditorInFrontReadsItsMetersWhileTheSilentDeviceIsReported) {
    ASSERT_NO_FATAL_FAILURE(OpenBehindThenFront());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RequestsOf(*sims[kFront], CmdReadMeters).empty(); }, test::kWatchdogMs));
    backend.showBoxes = true;

    // Notes what the devices were asked while the box was open, then closes it with Enter.
    size_t metersWhileOpen = 0, pingsWhileOpen = 0;
    bool boxSeen = false;
    int looks = 0;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (!boxSeen) {
            boxSeen = true;
            for (auto& sim : sims) sim->ClearRequests();
        }
        metersWhileOpen = RequestsOf(*sims[kFront], CmdReadMeters).size();
        // A few meter requests are enough; a box that sees none is closed after some 500 looks.
        if (metersWhileOpen < 3 && ++looks < 500) return;
        pingsWhileOpen = RequestsOf(*sims[kFront], CmdPing).size() + RequestsOf(*sims[kBehind], CmdPing).size();
        closer.stop();
        QTest::keyClick(box, Qt::Key_Return);
    });
    closer.start();

    sims[kBehind]->SetFailure(devsim::Failure::Silent);
    {
        const devsim::SilentClock clock(S().Wait, sims);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxSeen && !closer.isActive(); }, test::kWatchdogMs));
    }
    EXPECT_EQ(backend.Count(kSilentText), 1u);
    EXPECT_GE(metersWhileOpen, 3u);
    EXPECT_EQ(pingsWhileOpen, 0u);
    EXPECT_TRUE(sims[kBehind]->Requests().empty());
    // Closed, the box lets supervision go on with the device that answers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RequestsOf(*sims[kFront], CmdPing).empty(); }, test::kWatchdogMs));
    EXPECT_EQ(backend.Count(kSilentText), 1u);
    EXPECT_TRUE(S().Slots[kBehind].DevOffline);
}

INSTANTIATE_TEST_SUITE_P(Families, OfflineEditorOnQt,
                         testing::Values(Family{"Standard", 0, 3}, Family{"Type860R", 3, 0}),
                         [](const testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

// ---- One device of several falls silent ----

struct Case {
    const char* name;
    int16_t silent;  // the slot whose device stops answering
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr int16_t kDevices = 4;
constexpr int16_t kLastOpened = kDevices - 1;  // opened last, so its editor is in front and current

class SilentDeviceOnQt : public ProgramOnQt<Case> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartProgram(std::vector<int>(kDevices, 0))); }

    // The list shown and refreshed, then one editor per device opened by a double-click on its row.
    void OpenAllEditors() {
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, test::kWatchdogMs));
        for (int16_t row = 0; row < kDevices; ++row) {
            DoubleClickRow(row);
            ASSERT_TRUE(S().Slots[row].LinkState.EditorOpen) << row;
        }
        ASSERT_EQ(S().CurDevice, SlotId::Of(kLastOpened));
    }

    // Every look at the clock of the slot's line is ten seconds on from the one before: a wait
    // for a reply is over by the time it is measured.
    void RunClockAhead(int16_t slot) {
        auto* line = dynamic_cast<transport::TcpConnection*>(S().TcpLink->Connection(slot));
        ASSERT_NE(line, nullptr);
        auto looks = std::make_shared<int>(0);
        const auto start = std::chrono::steady_clock::now();
        line->SetClock([looks, start] { return start + std::chrono::seconds(10) * ++*looks; });
    }
};

TEST_P(SilentDeviceOnQt, TheSilentDeviceIsAskedOnceAndTheOthersAreAskedOn) {
    const int16_t silent = GetParam().silent;
    ASSERT_NO_FATAL_FAILURE(OpenAllEditors());
    // Supervision has started pinging (it pings every device in use once a second).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RequestsOf(*sims[0], CmdPing).empty(); }, test::kWatchdogMs));

    // No exchange runs between these: they are on the window's own thread.
    for (auto& sim : sims) sim->ClearRequests();
    sims[static_cast<size_t>(silent)]->SetFailure(devsim::Failure::Silent);
    ASSERT_NO_FATAL_FAILURE(RunClockAhead(silent));

    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.Count(kSilentText) == 1; }, test::kWatchdogMs));
    EXPECT_TRUE(S().Slots[silent].DevOffline);
    EXPECT_FALSE(S().Slots[silent].LinkState.Connected);
    // One request went unanswered before the message: the ping, or for the device in front the
    // meter request when its poll asked first. The wait ran on a clock far ahead, so the device's
    // own thread may read the request only after the message.
    const auto& silentSim = *sims[static_cast<size_t>(silent)];
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silentSim.Requests().empty(); }, test::kWatchdogMs));
    const auto asked = silentSim.Requests();
    ASSERT_EQ(asked.size(), 1u);
    if (silent != kLastOpened) {
        EXPECT_EQ(asked[0][3], CmdPing);
    }

    // Each device that answers is pinged again after the message; the silent one is not asked again.
    for (auto& sim : sims) sim->ClearRequests();
    for (int16_t slot = 0; slot < kDevices; ++slot) {
        if (slot == silent) continue;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !RequestsOf(*sims[static_cast<size_t>(slot)], CmdPing).empty(); }, test::kWatchdogMs)) << slot;
    }
    EXPECT_TRUE(sims[static_cast<size_t>(silent)]->Requests().empty());
    EXPECT_EQ(backend.Count(kSilentText), 1u);
}

// A device behind is found by supervision's ping; the one in front by its editor's meter poll (or
// the ping, whichever asks first).
INSTANTIATE_TEST_SUITE_P(Slots, SilentDeviceOnQt,
                         testing::Values(Case{"DeviceBehind", 1}, Case{"DeviceInFront", kLastOpened}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonvela
