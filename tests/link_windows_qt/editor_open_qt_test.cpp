// The device list on the Qt backend: the user's real double-click on a device's row opens its editor,
// painted, with the device greeted twice at least the pause apart, as the device received them. A
// device that does not take the second hello gets no editor, and no window of it shows, until a
// reconnection opens it. Simulated devices over loopback TCP.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device_list_qt_fixture.h"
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
#include "transport/line_wait.h"
#include "transport/tcp_link.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using devsim::Failure;
using test::AnsweringBackend;
using test::PaintCounter;

class EditorOpenOnQt : public testing::TestWithParam<int>, public test::DeviceListOnQt {
protected:
    void SetUp() override { Open({GetParam()}); }
    void TearDown() override { Close(); }

    ui::Form* EditorFound() { return EditorOf(0); }
    void ExpectPaintedEditor() { DeviceListOnQt::ExpectPaintedEditor(0); }
};

TEST_P(EditorOpenOnQt, DoubleClickGreetsTwiceAPauseApartAndOpensAPaintedEditor) {
    DoubleClickRow0();
    ExpectPaintedEditor();
    // The data read comes first; a supervision ping may come in between on a busy machine.
    const std::vector<Received> hellos = GotOf(CmdHello);
    ASSERT_EQ(hellos.size(), 2u);
    EXPECT_GE(Got().size(), 3u);
    EXPECT_GE(hellos[1].at - hellos[0].at, std::chrono::milliseconds(50));
    EXPECT_TRUE(backend.titles.empty());
}

TEST_P(EditorOpenOnQt, NoWindowShowsForADeviceThatClosesAtTheSecondHelloUntilReconnected) {
    sims[0]->FallSilentAfter(1, Failure::DropConnection, CmdHello);
    DoubleClickRow0();
    QTest::qWait(100);
    const std::vector<Received> got = Got();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.back().code, CmdHello);
    EXPECT_FALSE(Opened(EditorFound()));
    for (QWidget* w : QApplication::allWidgets()) {
        EXPECT_FALSE(w->isVisible() && w->windowTitle().contains("program loaded")) << w->windowTitle().toStdString();
    }
    EXPECT_EQ(backend.titles, (std::vector<std::string>{"Communication problem"}));
    EXPECT_EQ(Got().size(), got.size());

    sims[0]->FallSilentAfter(std::nullopt);
    DoubleClickRow0();
    ExpectPaintedEditor();
    EXPECT_EQ(backend.titles, (std::vector<std::string>{"Communication problem", "Connect device"}));
}

// The device of the open editor drops its connection and is taken off-line (by the meter poll, which
// closes the editor, or by link supervision, which leaves it open off-line); a device of the other
// family then answers at its address. The user's double-click on the row and Yes open the editor of
// the new family, showing what that device holds (channel 0 at +5 dB, byte 130); no window of the old
// family is left (none kept for the slot), and one left open goes with the reason told.
TEST_P(EditorOpenOnQt, ADeviceBackAsTheOtherFamilyOpensTheEditorOfThatFamily) {
    DoubleClickRow0();
    ExpectPaintedEditor();
    ui::Form* old = EditorFound();
    ASSERT_NE(old, nullptr);
    sims[0]->SetFailure(Failure::DropConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->State().Slots[0].DevOffline && !backend.titles.empty(); }, test::kWatchdogMs));
    const bool leftOpen = old->Loaded();
    const int after = GetParam() == 3 ? 0 : 3;
    sims[0]->WithDevice([after](devsim::Device& d) {
        d = devsim::Device(after);
        d.WorkMem()[4] = 130;
    });
    sims[0]->SetFailure(Failure::None);

    DoubleClickRow0();

    EditorForm* now = after == 3 ? static_cast<EditorForm*>(app->Editors860().Find(*SlotId::Of(0)))
                                 : static_cast<EditorForm*>(app->Editors().Find(*SlotId::Of(0)));
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->Loaded());
    EXPECT_TRUE(now->Visible());
    // Nothing of the old family is kept for the slot: its window is gone from the registry.
    const SlotId slot = *SlotId::Of(0);
    EXPECT_EQ(GetParam() == 3 ? static_cast<ui::Form*>(app->Editors860().Find(slot))
                              : static_cast<ui::Form*>(app->Editors().Find(slot)),
              nullptr);
    EXPECT_EQ(now->Ctl().GainText[0].Text(), "5");
    EXPECT_TRUE(now->Ctl().GainText[0].EffectivelyEnabled());
    std::vector<std::string> told = {"Communication problem", "Connect device"};
    if (leftOpen) told.push_back("Edit window");
    EXPECT_EQ(backend.titles, told);
}

// A form of the test's own, with a timer that comes due while the program waits for a device.
class TickForm : public ui::Form {
public:
    explicit TickForm(ui::Runtime& rt) : ui::Form(rt, "FrmTicks") {}
    ui::Timer Tick{*this, "Tick"};
};

// Notes the key and mouse events a window receives, in their order.
class InputSeen : public QObject {
public:
    explicit InputSeen(std::function<void(const std::string&)> note) : note_(std::move(note)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) note_("key press");
        if (e->type() == QEvent::MouseMove) note_("mouse move");
        if (e->type() == QEvent::KeyRelease) note_("key release");
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void(const std::string&)> note_;
};

// The device of an open editor falls silent. While the meter poll waits for the reply that does not
// come, a repaint of the editor is painted, and the user's keys and mouse, a posted callback and a
// timer that comes due wait until the exchange is over and its outcome told; then they come in their
// order. The device sees only the one request it leaves unanswered.
TEST_P(EditorOpenOnQt, WhileASilentDeviceIsAwaitedTheEditorPaintsAndInputAndTimersWaitForTheOutcome) {
    DoubleClickRow0();
    ExpectPaintedEditor();
    ui::Form* editor = EditorFound();
    ASSERT_NE(editor, nullptr);
    QPointer<QWidget> window = ui::QtBackend::WindowOf(*editor);
    QWidget* main = ui::QtBackend::WindowOf(app->Main());
    ASSERT_TRUE(window && main);
    TickForm ticks(rt);
    ticks.Load();

    std::vector<std::string> order;
    const auto note = [&](const std::string& what) {
        order.push_back(what + (backend.titles.empty() ? " before the outcome" : ""));
    };
    // The user's input reaches the main window's system window, as the window system delivers it.
    QWindow* mainWindow = main->windowHandle();
    ASSERT_NE(mainWindow, nullptr);
    InputSeen seen(note);
    mainWindow->installEventFilter(&seen);
    PaintCounter paints;
    int paintedInWait = 0;
    int passes = 0;
    auto& wait = app->State().Wait;
    const std::function<void()> program = wait.whileWaiting;
    ASSERT_TRUE(program);
    wait.whileWaiting = [&] {
        if (++passes == 1) {
            window->installEventFilter(&paints);
            window->update();
            const QPoint at(main->width() / 2, main->height() / 2);
            QCoreApplication::postEvent(mainWindow, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
            QCoreApplication::postEvent(mainWindow, new QMouseEvent(QEvent::MouseMove, QPointF(at), main->mapToGlobal(QPointF(at)),
                                                                    Qt::NoButton, Qt::NoButton, Qt::NoModifier));
            QCoreApplication::postEvent(mainWindow, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier));
            rt.Post([&] { note("posted"); });
            ticks.Tick.OnTimer = [&] {
                ticks.Tick.SetEnabled(false);
                note("timer");
            };
            ticks.Tick.SetInterval(1);
            QTest::qSleep(5);  // the timer is due
        }
        program();
        if (window) paintedInWait = paints.paints;
    };
    std::optional<devsim::SilentClock> clock(std::in_place, wait, sims);
    sims[0]->ClearRequests();
    sims[0]->SetFailure(Failure::Silent);
    const bool all = QTest::qWaitFor([&] { return order.size() >= 5; }, test::kWatchdogMs);
    clock.reset();
    wait.whileWaiting = program;
    mainWindow->removeEventFilter(&seen);
    if (window) window->removeEventFilter(&paints);
    std::string seenText;
    for (const auto& o : order) seenText += o + "; ";
    ASSERT_TRUE(all) << "passes " << passes << ", boxes " << backend.titles.size() << ", requests "
                     << sims[0]->Requests().size() << ", seen: " << seenText;

    EXPECT_GT(passes, 0);
    EXPECT_GT(paintedInWait, 0) << "the repaint asked for during the wait was not painted in it";
    EXPECT_EQ(order, (std::vector<std::string>{"key press", "mouse move", "key release", "posted", "timer"}));
    EXPECT_EQ(backend.titles, (std::vector<std::string>{"Communication problem"}));
    EXPECT_EQ(sims[0]->Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, EditorOpenOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 3 ? "family860R" : "standard"; });

}  // namespace
}  // namespace sonvela
