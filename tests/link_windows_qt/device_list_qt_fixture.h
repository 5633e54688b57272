#pragma once
// The device list on the Qt backend as a user meets it after a TCP/IP search: the main window shown,
// one simulated device per row on loopback, the list shown and its first refresh over. Notes every
// request the devices receive from then on, with its command and when it came. Message boxes are
// answered (Yes to the reconnect question, OK to any other) and their titles noted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "devsim.h"
#include "dpi.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/commands.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela::test {

class AnsweringBackend : public ui::QtBackend {
public:
    ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
        titles.push_back(request.title);
        return request.title == "Connect device" ? ui::MsgResult::Yes : ui::MsgResult::OK;
    }
    std::vector<std::string> titles;
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, e);
    }
    int paints = 0;
};

class DeviceListOnQt {
public:
    using Clock = std::chrono::steady_clock;
    struct Received {
        int code;
        Clock::time_point at;
    };

    virtual ~DeviceListOnQt() { Close(); }

    // Brings up the main window and the device list for devices of `types` (row r: types[r]).
    void Open(const std::vector<int>& types) {
        app = std::make_unique<App>(rt);
        ASSERT_TRUE(ListenOnOnePort(sims, types, app->State().Tcp));
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
        // The scale the start-up window takes from the display, which sizes the editors.
        app->State().DpiScale = rt.LogicalDpi() / 96.0;
        FillFoundSlots(app->State(), sims);
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, test::kWatchdogMs));  // the refresh ran
        for (size_t i = 0; i < sims.size(); ++i) {
            sims[i]->ClearRequests();
            sims[i]->SetRequestObserver([this, i](const std::vector<uint8_t>& r) {
                const std::lock_guard<std::mutex> lock(mu_);
                received_.push_back({i, {r.size() > 3 ? r[3] : -1, Clock::now()}});
            });
        }
    }

    void Close() {
        if (!app && sims.empty()) return;
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        for (auto& sim : sims) sim->SetRequestObserver({});
        // The editors close without asking.
        if (app) {
            for (size_t i = 0; i < sims.size(); ++i) app->State().Slots[i].DevOffline = true;
        }
        app.reset();
        sims.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ui::Grid& Grid() { return app->DeviceList().DeviceGrid; }
    QWidget* GridWidget() { return ui::QtBackend::WidgetOf(Grid()); }

    // A double-click with the left button on row 0 of the list, delivered to its top-level window.
    void DoubleClickRow0() {
        QWidget* w = GridWidget();
        ASSERT_NE(w, nullptr);
        const QPoint inside(8, static_cast<int>(testing_dpi::PxOf(Grid().RowHeight(0)) / 2));
        QWindow* window = w->window()->windowHandle();
        const QPoint at = w->mapTo(w->window(), inside);
        QTest::mouseMove(window, at);
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    }

    // The editor of the slot, of its device's family; nullptr when none was made.
    ui::Form* EditorOf(size_t slot) {
        const int type = sims[slot]->WithDevice([](devsim::Device& d) { return d.Type(); });
        const SlotId at = SlotId::Of(static_cast<int64_t>(slot)).value();
        if (type == 3) return app->Editors860().Find(at);
        return app->Editors().Find(at);
    }

    // Whether `f` is an open window: one built ahead in idle time but never opened is none.
    static bool Opened(const ui::Form* f) { return f != nullptr && f->Loaded(); }

    // The editor of the slot shows, paints and is the one in front.
    void ExpectPaintedEditor(size_t slot) {
        ui::Form* editor = EditorOf(slot);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->Visible());
        QWidget* w = ui::QtBackend::WindowOf(*editor);
        ASSERT_NE(w, nullptr);
        PaintCounter counter;
        w->installEventFilter(&counter);
        w->update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, test::kWatchdogMs));
        w->removeEventFilter(&counter);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->visibleRegion().isEmpty());
        EXPECT_TRUE(app->State().Slots[slot].LinkState.EditorOpen);
        EXPECT_EQ(app->State().CurDevice, SlotId::Of(slot));
        // Keys act in it at once: its focus is on a control a person sees.
        const ui::Control* focused = editor->ActiveControl();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->FocusInSight()) << focused->Name();
    }

    // Every request the device of `slot` received since the list was up, in order.
    std::vector<Received> Got(size_t slot = 0) {
        const std::lock_guard<std::mutex> lock(mu_);
        std::vector<Received> out;
        for (const auto& [from, r] : received_) {
            if (from == slot) out.push_back(r);
        }
        return out;
    }

    // Those of one command, picked out of whatever else came (a supervision ping on a busy machine).
    std::vector<Received> GotOf(int code, size_t slot = 0) {
        std::vector<Received> out;
        for (const Received& r : Got(slot)) {
            if (r.code == code) out.push_back(r);
        }
        return out;
    }

    // What the device of `slot` received besides the link supervision's pings, which a busy machine
    // may let the main window's timer send in the middle of anything.
    std::vector<Received> GotBesidesPings(size_t slot = 0) {
        std::vector<Received> out;
        for (const Received& r : Got(slot)) {
            if (r.code != CmdPing) out.push_back(r);
        }
        return out;
    }

    Simulators sims;
    AnsweringBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app;

private:
    std::mutex mu_;
    std::vector<std::pair<size_t, Received>> received_;
};

}  // namespace sonvela::test
