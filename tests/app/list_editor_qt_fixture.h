#pragma once
// An editor as a person meets it: the program's main window, the device list of simulated devices
// over loopback TCP (one per type given, row by row) and the first device's editor opened by a
// double-click on its row; keys go to the widget with the toolkit's focus, as the system sends them.
// The backend notes every message box and answers it as a person going on would (OK, Yes).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "devsim.h"
#include "editor/editor_form.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"
#include "../editor/found_editor.h"

namespace sonvela::test {

// Notes every message box and answers it with its first button.
class NotingBackend : public ui::QtBackend {
public:
    ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
        const std::lock_guard<std::mutex> lock(mu_);
        seen_.push_back(request.title + ": " + request.text);
        return request.buttons == ui::MsgButtons::YesNo ? ui::MsgResult::Yes : ui::MsgResult::OK;
    }
    std::vector<std::string> Seen() {
        const std::lock_guard<std::mutex> lock(mu_);
        return seen_;
    }

private:
    std::mutex mu_;
    std::vector<std::string> seen_;
};

// The parameter is the type of the first device; Types() may list more devices after it.
class ListEditorOnQt : public testing::TestWithParam<int> {
protected:
    virtual std::vector<int> Types() const { return {GetParam()}; }
    virtual bool OpensEditor() const { return true; }
    // Sets device `i` up before it listens.
    virtual void PrepareDevice(size_t /*i*/, devsim::Simulator& /*sim*/) {}

    void SetUp() override {
        ASSERT_EQ(rt.LogicalDpi(), 96);
        app = std::make_unique<App>(rt);
        ASSERT_TRUE(ListenOnOnePort(sims, Types(), app->State().Tcp,
                                    [this](size_t i, devsim::Simulator& sim) { PrepareDevice(i, sim); }));
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
        // Room for the whole editor, as on the 1280 x 1024 screen of a person trying it.
        app->Main().SetWindowState(ui::kStateNormal);
        app->Main().Move(0, 0, 1280 * 15, 1000 * 15);
        app->State().DpiScale = 1.0;
        FillFoundSlots(app->State(), sims);
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, test::kWatchdogMs));
        if (!OpensEditor()) return;
        editor = OpenEditor(0);
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        if (app) {
            for (size_t i = 0; i < sims.size(); ++i) app->State().Slots[i].DevOffline = true;  // closes without asking
        }
        app.reset();
        sims.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The user's double-click on the device's row; the editor it opened, shown (null: none).
    EditorForm* OpenEditor(int16_t row) {
        FrmSearchNet& list = app->DeviceList();
        rt.UserSelectCell(list.DeviceGrid, row, 0);
        rt.UserDblClick(list.DeviceGrid);
        EditorForm* opened = EditorOf(row);
        if (opened == nullptr || !opened->Loaded()) return nullptr;
        if (!QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(*opened), test::kWatchdogMs)) return nullptr;
        return opened;
    }
    // The editor of the device in `row`, if one was made.
    EditorForm* EditorOf(int16_t row) const {
        if (app->State().Slots[static_cast<size_t>(row)].DevType == 3) return app->Editors860().Find(*SlotId::Of(row));
        return app->Editors().Find(*SlotId::Of(row));
    }

    // Keys go where the system sends them: to the widget with the toolkit's focus.
    void Key(int key, Qt::KeyboardModifiers mods = {}) {
        QWidget* to = QApplication::focusWidget();
        if (to == nullptr) to = ui::QtBackend::WindowOf(app->Main());
        QTest::keyClick(to, static_cast<Qt::Key>(key), mods);
    }
    const ui::Control* Focused() const { return rt.FocusedControl(); }

    // A click on the tab picture, as the user gives it.
    void ShowTab(int16_t tab) {
        ui::Image& picture = editor->Array<ui::Image>("ImgNameTab")[tab];
        QWidget* w = ui::QtBackend::WidgetOf(picture);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(app->State(), *SlotId::Of(0))->CurTab == tab; }, test::kWatchdogMs));
    }

    // The stops of the shown page's whole Tab cycle, from the first one after the focus.
    std::vector<const ui::Control*> Cycle(Qt::KeyboardModifiers mods = {}) {
        std::vector<const ui::Control*> stops;
        for (int i = 0; i < 500; ++i) {
            Key(Qt::Key_Tab, mods);
            const ui::Control* c = Focused();
            if (c == nullptr || (!stops.empty() && c == stops.front())) break;
            stops.push_back(c);
        }
        return stops;
    }

    Simulators sims;
    NotingBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app;
    EditorForm* editor = nullptr;
};

}  // namespace sonvela::test
