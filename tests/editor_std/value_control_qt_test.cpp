// The value controls in the Qt window (offscreen platform): the keys and the mouse reach the gain
// box and the gain thumb through Qt's own events, and the frames reach the device simulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

#include "commands/gain.h"
#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "shell/app.h"
#include "shell/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

constexpr int16_t kSlot = 6;
using Bytes = std::vector<uint8_t>;

// Drives a real editor window against an in-process simulator over TCP. Members die in reverse
// order, so the simulator goes first, then the app, then the runtime it refers to, then the
// backend. The app is built with the fixture rather than in SetUp because TearDown still runs when
// an ASSERT stops SetUp early, and it needs the app's state.
class ValueControlsOnQt : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rt.LogicalDpi(), 96);
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main())));
        // Port 0 lets the system pick a free port; the connect below reads it back through
        // sim.Port().
        ASSERT_TRUE(sim.ListenTcp("127.0.0.1", 0));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        s.LinkMode = 1;
        s.LinkEnabled = kTrue;
        s.DevType[kSlot] = 0;
        s.ParamImageStd[kSlot].Dsp = s.ProgImageStd[kSlot][0].Dsp;
        s.LinkState[kSlot].Connected = kTrue;
        s.LinkState[kSlot].ViaTcp = 1;
        s.LinkState[kSlot].IpAddress = "127.0.0.1";
        ASSERT_NE(s.TcpLink, nullptr);
        ASSERT_EQ(s.TcpLink->TcpConnect(kSlot, "127.0.0.1", sim.Port(), 5000), 0);
        s.OpeningDevice = kSlot;
        f = &EditFormStd(s, kSlot);
        f->Show();
        s.OpenEditors = static_cast<int16_t>(s.OpenEditors + 1);
        s.LinkState[kSlot].EditorOpen = kTrue;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(*f)));
        // Drops whatever connecting and opening sent, so the test counts gain frames from zero.
        sim.ClearRequests();
    }
    void TearDown() override {
        // The message after << is evaluated only on failure, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        app->State().DevOffline[kSlot] = kTrue;  // closes without asking
        app.reset();
        // Deferred deletes normally wait for an event loop, and none runs here, so they are
        // flushed while the backend still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The gain frames the simulator received (the meter poll may send its own).
    std::vector<Bytes> GainFrames() const {
        std::vector<Bytes> out;
        for (const Bytes& r : sim.Requests()) {
            // The length test must come first, as a shorter frame has no byte 3.
            if (r.size() > 3 && r[3] == 1) out.push_back(r);
        }
        return out;
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
    devsim::Simulator sim{0};
    FrmNorvik* f = nullptr;
};

TEST_F(ValueControlsOnQt, TypingInTheGainBoxAndDraggingTheThumbSendTheGain) {
    QWidget* box = ui::QtBackend::WidgetOf(f->GainText[0]);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->GainText[0].HasFocus(); }, 5000));
    // Select all and delete, or the typed digits would join the text already in the box.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "5.3");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return GainFrames().size() == 1; }, 5000));
    // The typed 5.3 lands on the half-dB step 5.5. Byte 4 is the channel and byte 11 the gain, one
    // unit per 0.5 dB: 131 here for 5.5, 141 below for 10.5.
    EXPECT_EQ(GainFrames()[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0x83, 0xF7}));
    EXPECT_EQ(f->GainText[0].Text(), "5.5");

    // Two pixels down from +12 dB: step 4, +10.5 dB.
    f->Slider1[1].SetValue(1);
    SendGain(app->State(), 1);
    const size_t before = GainFrames().size();
    QWidget* thumb = ui::QtBackend::WidgetOf(f->GainSl[1]);
    ASSERT_NE(thumb, nullptr);
    // Mouse input goes to the top-level window, as the system delivers it.
    QWindow* window = thumb->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // The events go to the window, so the grab point inside the thumb is converted to window
    // coordinates.
    const QPoint grab = thumb->mapTo(thumb->window(), QPoint(10, 20));
    QTest::mouseMove(window, grab);
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    QTest::mouseMove(window, grab + QPoint(0, 2));
    // Waits with the button still down: the drag itself must send, not the release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return GainFrames().size() > before; }, 5000));
    QTest::mouseRelease(window, Qt::LeftButton, {}, grab + QPoint(0, 2));
    EXPECT_EQ(f->Slider1[1].Value(), 4);
    EXPECT_EQ(f->GainText[1].Text(), "10.5");
    EXPECT_EQ(GainFrames().back(), (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 141, 0xF7}));
    EXPECT_TRUE(f->Slider1[1].HasFocus());
    // After the release the pointer moves freely.
    const size_t sent = GainFrames().size();
    QTest::mouseMove(window, grab + QPoint(0, 30));
    // A frame that must not come gives no condition to wait for, so events get 50 ms to produce
    // one.
    QTest::qWait(50);
    EXPECT_EQ(GainFrames().size(), sent);
    EXPECT_EQ(app->State().Dragging, 0);
}

}  // namespace
}  // namespace sonvela
