#pragma once
// An editor in the Qt window (offscreen platform) under the program's main window, its slot linked
// over loopback TCP to a simulated device (the standard window on type 0, showing program 0, or the
// 860R window on its factory image), the channels' EQ not bypassed; tests drive it with Qt's own key
// and mouse events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "shell/factory_images.h"
#include "shell/tables.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela::testing_support {

template <class W>
class EditorOnSimQtOf : public testing::Test {
protected:
    static constexpr bool k860R = std::is_same_v<W, Editor860RWindow>;
    static constexpr SlotId kSlot = *SlotId::Of(7);
    using Bytes = std::vector<uint8_t>;

    void SetUp() override {
        ASSERT_EQ(rt.LogicalDpi(), 96);
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
        ASSERT_TRUE(sim.ListenTcp("127.0.0.1", 0));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        s.Session.LinkMode = 1;
        s.LinkEnabled = true;
        if constexpr (k860R) {
            s.Slot(kSlot).DevType = 3;
            std::copy(DefaultImage860R().begin(), DefaultImage860R().end(), s.Slot(kSlot).ParamImage860R.Dsp.begin());
            s.Slot(kSlot).ParamImage860R.Dsp[EqBypassByte860R] = 0;
        } else {
            s.Slot(kSlot).DevType = 0;
            s.Slot(kSlot).ParamImageStd.Dsp = s.Slot(kSlot).ProgImageStd[0].Dsp;
            s.Slot(kSlot).ParamImageStd.Dsp[EqBypassByteStd] = 0;
        }
        s.Slot(kSlot).LinkState.Connected = true;
        s.Slot(kSlot).LinkState.ViaTcp = 1;
        s.Slot(kSlot).LinkState.IpAddress = "127.0.0.1";
        ASSERT_NE(s.TcpLink, nullptr);
        ASSERT_EQ(s.TcpLink->TcpConnect(kSlot.Number(), "127.0.0.1", sim.Port(), 5000), 0);
        if constexpr (k860R) {
            f = &app->Editors860().Form(kSlot);
        } else {
            f = &EditFormStd(s, kSlot);
        }
        f->Show();
        s.Slot(kSlot).LinkState.EditorOpen = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(*f), test::kWatchdogMs));
        sim.ClearRequests();
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        app->State().Slot(kSlot).DevOffline = true;  // closes without asking
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A press with the left button at `at` inside `control`'s widget. Mouse input goes to the
    // top-level window, as the system delivers it: moves and the release go to `window` at `at` plus
    // an offset.
    struct Press {
        QWindow* window = nullptr;
        QPoint at;
        void MoveBy(QPoint d) const { QTest::mouseMove(window, at + d); }
        void ReleaseBy(QPoint d) const { QTest::mouseRelease(window, Qt::LeftButton, {}, at + d); }
    };
    Press PressOn(const ui::Control& control, QPoint at) {
        QWidget* w = ui::QtBackend::WidgetOf(control);
        EXPECT_NE(w, nullptr) << control.Name();
        if (w == nullptr) return {};
        Press p{w->window()->windowHandle(), w->mapTo(w->window(), at)};
        QTest::mouseMove(p.window, p.at);
        QTest::mousePress(p.window, Qt::LeftButton, {}, p.at);
        return p;
    }

    // What a person types into the text box `box` in place of its text: a click into it, Ctrl+A,
    // Backspace, `text`, then Enter.
    void TypeAndEnter(const ui::Control& box, const char* text) {
        QWidget* w = ui::QtBackend::WidgetOf(box);
        ASSERT_NE(w, nullptr) << box.Name();
        QTest::mouseClick(w, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.HasFocus(); }, test::kWatchdogMs)) << box.Name();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }

    // What a popup menu showed: its items' captions and which of them were ticked.
    struct PopupShown {
        std::vector<std::string> captions;
        std::vector<bool> ticked;
    };
    // Once the next popup menu is open, the user picks the item captioned `caption` in it: a click
    // with the mouse, or with `byKeys` the arrow keys down to it and Enter. Escape when no item has
    // that caption.
    void PickInNextPopup(const std::string& caption, PopupShown& shown, bool byKeys = false) {
        auto* poll = new QTimer(&popupWatch_);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, caption, &shown, byKeys] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            poll->stop();
            QAction* item = nullptr;
            for (QAction* a : menu->actions()) {
                shown.captions.push_back(a->text().toStdString());
                shown.ticked.push_back(a->isChecked());
                if (a->text().toStdString() == caption) item = a;
            }
            if (item == nullptr) {
                QTest::keyClick(menu, Qt::Key_Escape);
            } else if (byKeys) {
                for (int k = 0; k < 8 && menu->activeAction() != item; ++k) QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                const QPoint at = menu->actionGeometry(item).center();
                QTest::mouseMove(menu, at);
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            }
        });
        poll->start();
    }

    // The frames of command `code` the simulator received (the meter poll sends its own).
    std::vector<Bytes> Frames(uint8_t code) const {
        std::vector<Bytes> out;
        for (const Bytes& r : sim.Requests()) {
            if (r.size() > 3 && r[3] == code) out.push_back(r);
        }
        return out;
    }

    QObject popupWatch_;
    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
    devsim::Simulator sim{k860R ? 3 : 0};
    W* f = nullptr;
};

using EditorOnSimQt = EditorOnSimQtOf<StdEditorWindow>;

// Once the next modal window of `rt` is on screen, runs `script` on it (once); `ran` tells it did.
inline void OnNextModal(QTimer& poll, ui::Runtime& rt, bool& ran, std::function<void(ui::Form&)> script) {
    QObject::connect(&poll, &QTimer::timeout, [&poll, &rt, &ran, script = std::move(script)] {
        ui::Form* dialog = rt.TopModal();
        QWidget* w = dialog != nullptr ? ui::QtBackend::WindowOf(*dialog) : nullptr;
        if (ran || w == nullptr || !w->isVisible()) return;
        ran = true;
        poll.stop();
        script(*dialog);
    });
    poll.start(10);
}

}  // namespace sonvela::testing_support
