// Two editors of one family open under the main window on the Qt backend, A behind B, each on its
// own simulated device over loopback TCP. What a person does in one window acts on that window's
// slot and device and leaves the other's alone: a resize of the window behind chooses nothing, so
// the editor in front goes on polling its meters and its toolbar opens its dialogs for its own slot;
// each window's graph keeps its own scale and each its own marker drag.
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

#include "../commands/model_values.h"
#include "commands/family.h"
#include "devsim.h"
#include "editor/editor_look.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "programs/frm_read.h"
#include "shell/factory_images.h"
#include "shell/tables.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../shell/channel_numbers.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kReadMeters = 0x39;

template <class W>
class TwoEditorsQt : public testing::Test {
protected:
    static constexpr bool k860R = std::is_same_v<W, Editor860RWindow>;
    static constexpr SlotId kA = *SlotId::Of(7);
    static constexpr SlotId kB = *SlotId::Of(9);

    void SetUp() override {
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        s.Session.LinkMode = 1;
        s.LinkEnabled = true;
        for (SlotId slot : {kA, kB}) {
            devsim::Simulator& sim = Sim(slot);
            ASSERT_TRUE(sim.ListenTcp("127.0.0.1", 0));
            DeviceSlot& d = s.Slot(slot);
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
            ASSERT_EQ(s.TcpLink->TcpConnect(slot.Number(), "127.0.0.1", sim.Port(), 5000), 0);
            W& f = Editor(slot);
            f.Show();
            d.LinkState.EditorOpen = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(f), test::kWatchdogMs));
            // The ticks are raised by the tests: none of the clock's may come between.
            f.MeterTimer[slot.Number()].SetEnabled(false);
        }
        ASSERT_EQ(rt.ActiveForm(), &Editor(*SlotId::Of(kB.Number())));
        ASSERT_EQ(s.CurDevice, kB);
        for (SlotId slot : {kA, kB}) Sim(slot).ClearRequests();
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        for (SlotId slot : {kA, kB}) app->State().Slot(slot).DevOffline = true;  // closes without asking
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    W& Editor(SlotId slot) {
        if constexpr (k860R) {
            return app->Editors860().Form(slot);
        } else {
            return EditFormStd(app->State(), slot);
        }
    }
    devsim::Simulator& Sim(SlotId slot) { return slot == kA ? simA : simB; }
    size_t Frames(SlotId slot, uint8_t code) {
        const std::vector<Bytes> sent = Sim(slot).Requests();
        return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [code](const Bytes& r) { return r.size() > 3 && r[3] == code; }));
    }

    // The person drags the border of `slot`'s window: Qt resizes it and delivers its resize event.
    void ResizeByHand(SlotId slot) {
        QWidget* window = ui::QtBackend::WindowOf(Editor(slot));
        ASSERT_NE(window, nullptr);
        window->resize(window->width() - 40, window->height() - 30);
        QCoreApplication::processEvents();
    }
    // One tick of `slot`'s meter timer, raised as the timer raises it.
    void Tick(SlotId slot) {
        rt.Dispatch(Editor(slot).MeterTimer[slot.Number()].OnTimer);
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
        ClickByHand(control);
        // The dialog runs modally inside the click; it has closed again by now.
        const bool closed = QTest::qWaitFor([&] { return seen && rt.TopModal() == nullptr; }, test::kWatchdogMs);
        return seen && closed;
    }

    // A click with the left button in the middle of `control`, to the top-level window as the
    // system delivers it.
    static void ClickByHand(const ui::Control& control) {
        QWidget* w = ui::QtBackend::WidgetOf(control);
        ASSERT_NE(w, nullptr) << control.Name();
        QWindow* top = w->window()->windowHandle();
        const QPoint at = w->mapTo(w->window(), w->rect().center());
        QTest::mouseMove(top, at);
        QTest::mouseClick(top, Qt::LeftButton, {}, at);
    }

    // The first input's page of `slot` from its tabs (InR first, so that the graph is drawn anew), its
    // EQ on and its markers shown, as a person sets them with the mouse.
    void ShowInputMarkers(SlotId slot) {
        W& f = Editor(slot);
        const auto click = [](const ui::Control& c) {
            QWidget* w = ui::QtBackend::WidgetOf(c);
            ASSERT_NE(w, nullptr) << c.Name();
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        };
        click(f.ImgNameTab[1]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.CurChannel == Ch(1); }, test::kWatchdogMs));
        click(f.ImgNameTab[0]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.CurChannel == Ch(0); }, test::kWatchdogMs));
        if (f.CheckEqByp.Value() != 0) click(f.CheckEqByp);
        const Family fam = FamilyOf(app->State(), slot);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ChanEqBypass(fam.L, fam.Dsp(), Ch(0)) == 0; }, test::kWatchdogMs));
        if (!f.BandMarkers[0].Visible()) click(f.LblShowCursor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.BandMarkers[0].Visible(); }, test::kWatchdogMs));
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
    devsim::Simulator simA{k860R ? 3 : 0};
    devsim::Simulator simB{k860R ? 3 : 0};
};

using Families = testing::Types<StdEditorWindow, Editor860RWindow>;
TYPED_TEST_SUITE(TwoEditorsQt, Families);

TYPED_TEST(TwoEditorsQt, AResizeOfTheEditorBehindLeavesTheOneInFrontPollingItsOwnDevice) {
    constexpr SlotId kA = TestFixture::kA, kB = TestFixture::kB;
    for (SlotId slot : {kA, kB}) {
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
}

// The Recall dialog opened from the toolbar of B, in front, lists B's programs after A behind it
// was resized by hand: the resize did not make A's slot the one the dialogs work on.
TYPED_TEST(TwoEditorsQt, TheToolbarOpensTheRecallDialogForItsOwnSlotAfterTheEditorBehindWasResized) {
    constexpr SlotId kA = TestFixture::kA, kB = TestFixture::kB;
    this->ResizeByHand(kA);
    std::string item, caption;
    const bool seen = this->ClickOpeningDialog(this->Editor(kB).ImageBtn[3], [&](ui::Form& dialog) {
        caption = dialog.Caption();
        if (auto* read = dynamic_cast<FrmRead*>(&dialog)) item = read->ProgramList.List(0);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, "Recall Program");
    EXPECT_EQ(item, "01: Bravo program   ");
    EXPECT_EQ(this->rt.ActiveForm(), &this->Editor(kB));
    // Looking at the list sends nothing to either device.
    EXPECT_TRUE(this->Sim(kA).Requests().empty());
    EXPECT_TRUE(this->Sim(kB).Requests().empty());
}

// A's graph drawn last, at another size than B's: a marker of B, in front, dragged with the mouse
// stands on B's own graph (two pixels, 30 twips, per dB over B's height), and the band it sends
// carries the gain of where B's graph puts it. A's drag stays at rest, A's markers do not move and
// A's device is sent nothing.
TYPED_TEST(TwoEditorsQt, AMarkerDragStandsOnItsOwnGraphWhateverTheOtherEditorDrew) {
    constexpr SlotId kA = TestFixture::kA, kB = TestFixture::kB;
    constexpr uint8_t kSetEqBand = 5;
    auto& a = this->Editor(kA);
    auto& b = this->Editor(kB);
    Shared& s = this->app->State();
    this->ShowInputMarkers(kB);
    // A's graph twice as tall, drawn anew from its tabs.
    const double height = b.GraphPicture[0].Height();
    a.GraphPicture[0].SetHeight(2 * height);
    this->ShowInputMarkers(kA);
    EXPECT_DOUBLE_EQ(a.Scale.MidY, height);
    // B back in front through its tab on view, which draws nothing.
    QTest::mouseClick(ui::QtBackend::WidgetOf(b.ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->rt.ActiveForm() == &b; }, test::kWatchdogMs));
    ASSERT_EQ(s.CurDevice, kB);
    ASSERT_LE(BandUnit(s, kB, kBandTypeParam, 0), 2);  // a band with a gain
    const double gain0 = BandUnit(s, kB, kBandGainParam, 0);
    ASSERT_GT(gain0, -12.0);
    std::vector<std::pair<double, double>> restA;
    for (int16_t r = 0; r < 12; ++r) restA.emplace_back(a.BandMarkers[r].Left(), a.BandMarkers[r].Top());
    for (SlotId slot : {kA, kB}) this->Sim(slot).ClearRequests();

    // Pressed at its centre and dragged 8 pixels (120 twips) down: 2 dB less.
    QWidget* marker = ui::QtBackend::WidgetOf(b.BandMarkers[0]);
    ASSERT_NE(marker, nullptr);
    QWindow* top = marker->window()->windowHandle();
    const QPoint at = marker->mapTo(marker->window(), marker->rect().center());
    QTest::mouseMove(top, at);
    QTest::mousePress(top, Qt::LeftButton, {}, at);
    // The first pixel: the marker stays under the pointer on B's graph, a quarter dB lower.
    QTest::mouseMove(top, at + QPoint(0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.Drag().MarkerMoved; }, test::kWatchdogMs));
    EXPECT_TRUE(b.Drag().Dragging);
    EXPECT_FALSE(a.Drag().Dragging);
    const double restTop = height / 2 - 60 * (gain0 + 0.1) + 60;
    EXPECT_NEAR(b.BandMarkers[0].Top(), restTop + 15, 15);
    EXPECT_NEAR(std::stod(b.TxtEqGain[0].Text()), gain0 - 0.25, 0.3);
    for (int i = 2; i <= 8; ++i) QTest::mouseMove(top, at + QPoint(0, i));
    QTest::mouseRelease(top, Qt::LeftButton, {}, at + QPoint(0, 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return this->Frames(kB, kSetEqBand) == 1; }, test::kWatchdogMs));
    EXPECT_FALSE(b.Drag().Dragging);

    const std::vector<Bytes> sent = this->Sim(kB).Requests();
    const auto band = std::find_if(sent.begin(), sent.end(), [](const Bytes& r) { return r.size() > 11 && r[3] == kSetEqBand; });
    ASSERT_NE(band, sent.end());
    EXPECT_EQ((*band)[4], 0);  // InL
    EXPECT_EQ((*band)[5], 0);  // its first band
    const double gainSent = (*band)[11] / 2.0 - 15;
    EXPECT_NEAR(gainSent, gain0 - 2, 0.5);
    // The marker where B's graph puts that gain: 60 twips per dB about the middle of B's height.
    EXPECT_FLOAT_EQ(static_cast<float>(b.BandMarkers[0].Top()), static_cast<float>(height / 2 - 60 * (gainSent + 0.1) + 60));

    for (int16_t r = 0; r < 12; ++r) {
        EXPECT_EQ(a.BandMarkers[r].Left(), restA[static_cast<size_t>(r)].first) << r;
        EXPECT_EQ(a.BandMarkers[r].Top(), restA[static_cast<size_t>(r)].second) << r;
    }
    EXPECT_DOUBLE_EQ(a.Scale.MidY, height);
    EXPECT_EQ(this->Frames(kA, kSetEqBand), 0u);
}

// While B's "Store Program" dialog is open, the Store and Recall pictures of both editors take no
// click: the dialog is modal, so no slot's dialog opens again while it is open, nor another over it.
TYPED_TEST(TwoEditorsQt, WhileAStoreDialogIsOpenNoToolbarOpensAnotherDialog) {
    constexpr SlotId kA = TestFixture::kA, kB = TestFixture::kB;
    int opened = 0;
    std::string caption;
    QTimer closeOthers;  // closes a dialog opened over the store dialog, so the test cannot hang
    const bool seen = this->ClickOpeningDialog(this->Editor(kB).ImageBtn[2], [&](ui::Form& dialog) {
        caption = dialog.Caption();
        QObject::connect(&closeOthers, &QTimer::timeout, [&] {
            ui::Form* top = this->rt.TopModal();
            if (top == nullptr || top == &dialog) return;
            ++opened;
            this->rt.UserCloseForm(*top);
        });
        closeOthers.start(10);
        for (const SlotId slot : {kB, kA}) {
            for (const int16_t picture : {2, 3}) this->ClickByHand(this->Editor(slot).ImageBtn[picture]);
        }
        QTest::qWait(50);
        closeOthers.stop();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, "Store Program");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(this->rt.HandlerErrors().empty());

    // The dialog closed, B's toolbar opens it again.
    const bool again = this->ClickOpeningDialog(this->Editor(kB).ImageBtn[2], [&](ui::Form& dialog) { caption = dialog.Caption(); });
    EXPECT_TRUE(again);
    EXPECT_EQ(caption, "Store Program");
}

}  // namespace
}  // namespace sonvela
