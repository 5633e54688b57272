#pragma once
// An editor as a person meets it: the program's main window on the Qt backend (offscreen) with room
// for the whole editor, the device list showing one simulated device over loopback TCP, and the
// editor opened by the user's double-click on its row. Keys go where the system sends them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "devsim.h"
#include "editor_860r/editors_860r.h"
#include "editor_860r/frm_tq4_860.h"
#include "editor_std/editor_form.h"
#include "editor_std/editors_std.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela::test {

// Notes every message box and gives it `answer`.
class NotingBackend : public ui::QtBackend {
public:
    ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
        const std::lock_guard<std::mutex> lock(mu_);
        seen_.push_back(request.title + ": " + request.text);
        return answer;
    }
    std::vector<std::string> Seen() {
        const std::lock_guard<std::mutex> lock(mu_);
        return seen_;
    }
    ui::MsgResult answer = ui::MsgResult::OK;

private:
    std::mutex mu_;
    std::vector<std::string> seen_;
};

// The parameter is the device type.
class EditorFromListQt : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_EQ(rt.LogicalDpi(), 96);
        ASSERT_TRUE(ListenOnOnePort(sims, {GetParam()}));
        app = std::make_unique<App>(rt);
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main())));
        // Room for the whole editor, as on the 1280 x 1024 screen of a person trying it.
        app->Main().SetWindowState(ui::kStateNormal);
        app->Main().Move(0, 0, 1280 * 15, 1000 * 15);
        app->State().DpiScale = 1.0;
        FillFoundSlots(app->State(), sims);
        // The user's first double-click on the device's row.
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.Label1.Visible(); }, 10000));
        rt.UserSelectCell(list.MSFlexGrid1, 0, 0);
        rt.UserDblClick(list.MSFlexGrid1);
        editor = GetParam() == 3 ? static_cast<EditorForm*>(&app->Editors860().Form(0))
                                 : static_cast<EditorForm*>(&app->Editors().Form(0));
        ASSERT_TRUE(editor->Loaded());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(*editor)));
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        if (app) app->State().Slots[0].DevOffline = true;  // closes without asking
        app.reset();
        sims.clear();
        transport::ProgramTcpSetting() = saved;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->State().Slots[0].CurTab == tab; }, 5000));
    }

    transport::TcpSetting saved = transport::ProgramTcpSetting();
    Simulators sims;
    NotingBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app;
    EditorForm* editor = nullptr;
};

}  // namespace sonvela::test
