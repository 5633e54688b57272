// Two editors of one family open under the main window on the Qt backend, A behind B, each on its
// own simulated device over loopback TCP. What a person does in one window acts on that window's
// slot and device and leaves the other's alone: a resize of the window behind chooses nothing, so
// the editor in front goes on polling its meters and its toolbar opens its dialogs for its own slot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "devsim.h"
#include "editor_860r/editors_860r.h"
#include "editor_860r/frm_tq4_860.h"
#include "editor_std/editor_look.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "programs/frm_read.h"
#include "shell/factory_images.h"
#include "shell/tables.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kReadMeters = 0x39;

template <class W>
class TwoEditorsQt : public testing::Test {
protected:
    static constexpr bool k860R = std::is_same_v<W, FrmTQ4_860>;
    static constexpr int16_t kA = 7;
    static constexpr int16_t kB = 9;

    void SetUp() override {
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main())));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        s.Session.LinkMode = 1;
        s.LinkEnabled = true;
        for (int16_t slot : {kA, kB}) {
            devsim::Simulator& sim = Sim(slot);
            ASSERT_TRUE(sim.ListenTcp("127.0.0.1", 0));
            DeviceSlot& d = s.Slots[slot];
            d.DevType = k860R ? 3 : 0;
            if constexpr (k860R) {
                std::copy(DefaultImage860R().begin(), DefaultImage860R().end(), d.ParamImage860R.Dsp.begin());
            } else {
                d.ParamImageStd.Dsp = d.ProgImageStd[0].Dsp;
            }
            // Each device's programs carry its own name, so a program list shows whose it is.
            for (auto& name : d.DevData.ProgName) name = slot == kA ? "Alpha program   " : "Bravo program   ";
            d.DevData.ProgState.fill(255);
            d.LinkState.Connected = true;
            d.LinkState.ViaTcp = 1;
            d.LinkState.IpAddress = "127.0.0.1";
            ASSERT_EQ(s.TcpLink->TcpConnect(slot, "127.0.0.1", sim.Port(), 5000), 0);
            W& f = Editor(slot);
            f.Show();
            s.OpenEditors = static_cast<int16_t>(s.OpenEditors + 1);
            d.LinkState.EditorOpen = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(f)));
            // The ticks are raised by the tests: none of the clock's may come between.
            f.Timer1[slot].SetEnabled(false);
        }
        ASSERT_EQ(rt.ActiveForm(), &Editor(kB));
        ASSERT_EQ(s.CurDevice, kB);
        for (int16_t slot : {kA, kB}) Sim(slot).ClearRequests();
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        for (int16_t slot : {kA, kB}) app->State().Slots[slot].DevOffline = true;  // closes without asking
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    W& Editor(int16_t slot) {
        if constexpr (k860R) {
            return app->Editors860().Form(slot);
        } else {
            return EditFormStd(app->State(), slot);
        }
    }
    devsim::Simulator& Sim(int16_t slot) { return slot == kA ? simA : simB; }
    size_t Frames(int16_t slot, uint8_t code) {
        const std::vector<Bytes> sent = Sim(slot).Requests();
        return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [code](const Bytes& r) { return r.size() > 3 && r[3] == code; }));
    }

    // The person drags the border of `slot`'s window: Qt resizes it and delivers its resize event.
    void ResizeByHand(int16_t slot) {
        QWidget* window = ui::QtBackend::WindowOf(Editor(slot));
        ASSERT_NE(window, nullptr);
        window->resize(window->width() - 40, window->height() - 30);
        QCoreApplication::processEvents();
    }
    // One tick of `slot`'s meter timer, raised as the timer raises it.
    void Tick(int16_t slot) {
        rt.Dispatch(Editor(slot).Timer1[slot].OnTimer);
        QCoreApplication::processEvents();
    }
    // A click with the left button on `control` with Qt's own events, to the top-level window as the
    // system delivers them; `look` runs on the modal dialog the click opens, which is then closed.
    bool ClickOpeningDialog(const ui::Control& control, const std::function<void(ui::Form&)>& look) {
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ui::Form* dialog = rt.TopModal();
            QWidget* w = dialog != nullptr ? ui::QtBackend::WindowOf(*dialog) : nullptr;
            if (w == nullptr || !w->isVisible() || seen) return;
            seen = true;
            look(*dialog);
            rt.UserCloseForm(*dialog);
        });
        poll.start(20);
        QWidget* w = ui::QtBackend::WidgetOf(control);
        EXPECT_NE(w, nullptr) << control.Name();
        if (w == nullptr) return false;
        QWindow* top = w->window()->windowHandle();
        const QPoint at = w->mapTo(w->window(), w->rect().center());
        QTest::mouseMove(top, at);
        QTest::mouseClick(top, Qt::LeftButton, {}, at);
        // The dialog runs modally inside the click; it has closed again by now.
        const bool closed = QTest::qWaitFor([&] { return seen && rt.TopModal() == nullptr; }, 5000);
        return seen && closed;
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
    devsim::Simulator simA{k860R ? 3 : 0};
    devsim::Simulator simB{k860R ? 3 : 0};
};

using Families = testing::Types<FrmNorvik, FrmTQ4_860>;
TYPED_TEST_SUITE(TwoEditorsQt, Families);

TYPED_TEST(TwoEditorsQt, AResizeOfTheEditorBehindLeavesTheOneInFrontPollingItsOwnDevice) {
    constexpr int16_t kA = TestFixture::kA, kB = TestFixture::kB;
    for (int16_t slot : {kA, kB}) {
        this->Sim(slot).WithDevice([](devsim::Device& d) {
            devsim::MeterValues m;
            for (auto& point : m.level) point.fill(127);  // full scale: every LED of a ladder lit
            d.Meters() = m;
        });
    }
    this->ResizeByHand(kA);
    EXPECT_EQ(this->rt.ActiveForm(), &this->Editor(kB));
    EXPECT_EQ(this->app->State().CurDevice, kB);

    this->Tick(kB);
    this->Tick(kA);  // behind: the window in front alone polls
    EXPECT_EQ(this->Frames(kB, kReadMeters), 1u);
    EXPECT_EQ(this->Frames(kA, kReadMeters), 0u);
    // B's first ladder shows B's reading; A's stays dark.
    EXPECT_NE(this->Editor(kB).ShapeLed[0].BackColor(), kEdOff);
    EXPECT_EQ(this->Editor(kA).ShapeLed[0].BackColor(), kEdOff);
    EXPECT_EQ(this->app->State().Slots[kA].MeterLevel[0][0], 0.0);
}

// The Recall dialog opened from the toolbar of B, in front, lists B's programs after A behind it
// was resized by hand: the resize did not make A's slot the one the dialogs work on.
TYPED_TEST(TwoEditorsQt, TheToolbarOpensTheRecallDialogForItsOwnSlotAfterTheEditorBehindWasResized) {
    constexpr int16_t kA = TestFixture::kA, kB = TestFixture::kB;
    this->ResizeByHand(kA);
    std::string item, caption;
    const bool seen = this->ClickOpeningDialog(this->Editor(kB).ImageBtn[3], [&](ui::Form& dialog) {
        caption = dialog.Caption();
        if (auto* read = dynamic_cast<FrmRead*>(&dialog)) item = read->List1.List(0);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, "Recall Program");
    EXPECT_EQ(item, "01: Bravo program   ");
    EXPECT_EQ(this->rt.ActiveForm(), &this->Editor(kB));
    // Looking at the list sends nothing to either device.
    EXPECT_TRUE(this->Sim(kA).Requests().empty());
    EXPECT_TRUE(this->Sim(kB).Requests().empty());
}

}  // namespace
}  // namespace sonvela
