// The program on the Qt backend: the user opens an editor from the device list, clicks "Load" with
// Qt's own mouse events and chooses a preset file in the file dialog; the device stops taking the
// blocks half-way. Simulated devices over loopback TCP.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "../commands/preset_parts.h"
#include "../link_windows/found_over_tcp.h"
#include "devsim.h"
#include "editor/editor_form.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/commands.h"
#include "link/device_text.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/file_dialog_choice.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

// Answers every box with OK, noting its title.
class TitleBackend : public ui::QtBackend {
public:
    ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
        const std::lock_guard<std::mutex> lock(mu_);
        titles_.push_back(request.title);
        return ui::MsgResult::OK;
    }
    size_t Count(const std::string& title) {
        const std::lock_guard<std::mutex> lock(mu_);
        size_t n = 0;
        for (const auto& t : titles_) n += t == title ? 1 : 0;
        return n;
    }

private:
    std::mutex mu_;
    std::vector<std::string> titles_;
};

struct Family {
    const char* name;
    int type;
    const char* folder;  // the dialog's starting folder under the program folder
    const char* file;
    size_t record;
};
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class PresetLoadOnQt : public testing::TestWithParam<Family> {
protected:
    static constexpr int16_t kSlot = 0;
    static constexpr SlotId kId = *SlotId::Of(kSlot);

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("sonvela_preset_qt_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / GetParam().folder);
        app = std::make_unique<App>(rt);
        ASSERT_TRUE(test::ListenOnOnePort(sims, {GetParam().type}, app->State().Tcp));
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
        Shared& s = app->State();
        s.DpiScale = 1.0;
        s.AppFolder = folder_.string();
        test::FillFoundSlots(s, sims);
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        if (app) app->State().Slots[kSlot].DevOffline = true;  // the editor closes without asking
        app.reset();
        sims.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::filesystem::remove_all(folder_);
    }

    Shared& S() { return app->State(); }
    EditorForm& Editor() {
        if (S().Slots[kSlot].DevType == 3) return app->Editors860().Form(kId);
        return app->Editors().Form(kId);
    }
    std::vector<uint8_t> Taken() { return testing_support::PresetParts(S().Slots[kSlot]); }
    // Picks `name` in the file dialog once it is open, as a person does, and opens it.
    void ChooseInDialog(const std::string& name) {
        auto* t = new QTimer(&owner_);
        t->setInterval(10);
        QObject::connect(t, &QTimer::timeout, t, [t, name] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dlg != nullptr && test::TypeNameAndAccept(*dlg, QString::fromStdString(name))) t->stop();
        });
        t->start();
    }

    std::filesystem::path folder_;
    test::Simulators sims;
    TitleBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app;
    QObject owner_;
};

// The fourth block goes unanswered: no further block and no apply command go out, the image keeps
// what the device had, the user is told once and the editor closes.
TEST_P(PresetLoadOnQt, ABlockTheDeviceDoesNotTakeEndsTheLoadAndClosesTheEditor) {
    const Family& f = GetParam();
    FrmSearchNet& list = app->DeviceList();
    list.Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, test::kWatchdogMs));
    ui::Grid& grid = list.DeviceGrid;
    rt.UserSelectCell(grid, kSlot, 0);
    rt.UserDblClick(grid);
    EditorForm& editor = Editor();
    ASSERT_TRUE(editor.Loaded());
    rt.UserActivateForm(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return S().CurDevice == SlotId::Of(kSlot); }, test::kWatchdogMs));

    std::vector<uint8_t> file(f.record);
    for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>((i + 23) % 251);
    std::ofstream(folder_ / f.folder / f.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    const std::vector<uint8_t> before = Taken();
    sims[0]->ClearRequests();
    sims[0]->FallSilentAfter(3, devsim::Failure::DropConnection, CmdWriteImageBlock);

    ChooseInDialog(f.file);
    QWidget* button = ui::QtBackend::WidgetOf(editor.Ctl().ImageBtn[0]);
    ASSERT_NE(button, nullptr);
    const QPoint at = button->mapTo(button->window(), QPoint(10, 10));
    QTest::mouseMove(button->window()->windowHandle(), at);
    QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.Loaded(); }, test::kWatchdogMs));

    // The meter poll and supervision's pings go on beside the load; on a busy machine one may come
    // before the first block. The load's own frames are the others.
    std::vector<int> codes;
    for (const auto& r : sims[0]->Requests()) {
        const int code = r.size() > 3 ? r[3] : -1;
        if (code != CmdReadMeters && code != CmdPing) codes.push_back(code);
    }
    EXPECT_EQ(codes, std::vector<int>(4, CmdWriteImageBlock));
    EXPECT_EQ(Taken(), before);
    EXPECT_EQ(backend.Count(kOfflineTitle), 1u);
    EXPECT_TRUE(S().Slots[kSlot].DevOffline);
    EXPECT_FALSE(S().ModalOpen);
}

const Family kFamilies[] = {{"standard", 0, "preset_860", "hall.860", 1203},
                            {"860R", 3, "preset_860R", "hall.86r", 1363}};
INSTANTIATE_TEST_SUITE_P(Families, PresetLoadOnQt, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name) == "860R" ? "R860" : "Standard"; });

}  // namespace
}  // namespace sonvela
