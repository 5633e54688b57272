// The standard editor on the Qt backend (offscreen platform), opened as the program opens it: the
// main window loaded, the slot's program in place, the editor an MDI child of the main window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_look.h"
#include "editor/editor_window.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"
#include "editor/editor_window.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

constexpr SlotId kSlot = *SlotId::Of(5);

// Every picture key the window's controls show.
std::set<std::string> PictureKeys(const StdEditorWindow& f) {
    std::set<std::string> keys;
    const auto add = [&keys](const ui::Picture& p) {
        if (!p.Empty()) keys.insert(p.key);
    };
    add(f.MouseIcon());
    for (const ui::Control* c : f.Controls()) {
        add(c->MouseIcon());
        if (const auto* img = dynamic_cast<const ui::Image*>(c)) add(img->Picture());
        if (const auto* box = dynamic_cast<const ui::PictureBox*>(c)) add(box->Picture());
        if (const auto* btn = dynamic_cast<const ui::CommandButton*>(c)) add(btn->Picture());
    }
    return keys;
}

// The centre of a control's widget in the client area's coordinates.
QPoint CentreIn(const ui::Control& c, QWidget* client) {
    QWidget* w = ui::QtBackend::WidgetOf(c);
    return w != nullptr ? w->mapTo(client, w->rect().center()) : QPoint(-1, -1);
}

class EditorOnQt : public testing::TestWithParam<int16_t> {
protected:
    void SetUp() override {
        // Twips become pixels at the display's dpi; the fixed size below holds at 96 dpi.
        ASSERT_EQ(rt.LogicalDpi(), 96);
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(app->Main().Loaded());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The slot as the device list leaves it when it opens an editor: program 0 in the working
    // image, the device type known, then the window shown.
    StdEditorWindow& Open(int16_t type) {
        Shared& s = S();
        s.DpiScale = 1.0;
        s.Slot(kSlot).DevType = type;
        s.Slot(kSlot).ParamImageStd.Dsp = s.Slot(kSlot).ProgImageStd[0].Dsp;
        s.Slot(kSlot).DevData.CurProgName = "Hall A";
        StdEditorWindow& f = EditFormStd(s, kSlot);
        f.Show();
        s.Slot(kSlot).LinkState.EditorOpen = true;
        return f;
    }
    Shared& S() { return app->State(); }
    QMdiArea* Area() {
        QWidget* client = ui::QtBackend::ClientOf(app->Main());
        return qobject_cast<QMdiArea*>(client);
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app = std::make_unique<App>(rt);
};

TEST_P(EditorOnQt, ShowsAtItsFixedSizeDrawnAndClosesCleanlyWhenConfirmed) {
    const int16_t type = GetParam();
    StdEditorWindow& f = Open(type);
    ASSERT_TRUE(f.Loaded());
    QPointer<QWidget> outer = ui::QtBackend::WindowOf(f);
    QWidget* client = ui::QtBackend::ClientOf(f);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(client, nullptr);
    ASSERT_NE(Area(), nullptr);
    EXPECT_TRUE(outer->isVisible());
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(outer.data()), Area()->activeSubWindow());
    EXPECT_EQ(client->size(), QSize(kEditorClientWPx, kEditorClientHPx));
    ui::PixelRect r;
    ASSERT_TRUE(rt.GetClientRect(f.Handle(), r));
    EXPECT_EQ(r.right - r.left, kEditorClientWPx);
    EXPECT_EQ(r.bottom - r.top, kEditorClientHPx);
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->EditorHwnd, f.Handle());

    const QImage shot = client->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(kEditorClientWPx, kEditorClientHPx));
    const QColor back(0x40, 0x40, 0x40);
    // The gap between the toolbar and the input link frame shows the window's own background.
    EXPECT_EQ(shot.pixelColor(352, 30), back);
    // Drawn pictures, not the background and not the light placeholder: the standby button, the
    // selected level tab and an unselected tab beside it.
    const QColor placeholder(225, 225, 225);
    for (const ui::Image* c : {&f.ImageStandBy, &f.ImgNameTab[9], &f.ImgNameTab[8]}) {
        const QPoint at = CentreIn(*c, client);
        ASSERT_TRUE(shot.rect().contains(at)) << c->Name();
        EXPECT_NE(shot.pixelColor(at), back) << c->Name();
        EXPECT_NE(shot.pixelColor(at), placeholder) << c->Name();
    }
    EXPECT_NE(shot.pixelColor(CentreIn(f.ImgNameTab[9], client)), shot.pixelColor(CentreIn(f.ImgNameTab[8], client)));
    // The level page shows its controls: a good share of the window is not background.
    int content = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) content += shot.pixelColor(x, y) != back ? 1 : 0;
    }
    EXPECT_GT(content, shot.width() * shot.height() / 16 / 10);

    // The close box asks; "Yes" closes.
    QString question, title;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        question = box->text();
        title = box->windowTitle();
        answer.stop();
        box->button(QMessageBox::Yes)->click();
    });
    answer.start();
    QTimer::singleShot(0, outer, [outer] { outer->close(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Loaded(); }, test::kWatchdogMs));
    EXPECT_EQ(question.toStdString(), kCloseEditorText);
    EXPECT_EQ(title.toStdString(), kCloseEditorTitle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(outer.isNull());
    EXPECT_EQ(ui::QtBackend::WindowOf(f), nullptr);
    EXPECT_TRUE(Area()->subWindowList().isEmpty());
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->EditorHwnd, std::nullopt);
    EXPECT_EQ(OpenEditorCount(S()), 0u);
    EXPECT_FALSE(S().Slot(kSlot).LinkState.EditorOpen);
    EXPECT_TRUE(app->Main().Loaded());
}

INSTANTIATE_TEST_SUITE_P(Types, EditorOnQt, testing::Values(0, 1, 2));

TEST_F(EditorOnQt, EveryPictureTheWindowShowsIsDrawnByItsOwnPainter) {
    // An off-line slot closes without asking.
    S().Slot(kSlot).DevOffline = true;
    StdEditorWindow& f = Open(0);
    const std::vector<std::string> listed = ui::BuiltInPictureKeys();
    const std::set<std::string> builtIn(listed.begin(), listed.end());
    const std::set<std::string> keys = PictureKeys(f);
    // The window's own pictures (the tab pictures are copied from TabOn / TabOff at load).
    for (const char* key : {kPicThumb, kPicThumbFocus, kPicTabOn, kPicTabOff, kPicMuteOn, kPicMuteOff,
                            kPicStandbyOn, kPicStandbyOff, kPicButton, kPicBlock, kPicStandbyCover}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
    for (const std::string& key : keys) {
        EXPECT_TRUE(builtIn.contains(key)) << key << " has no drawing of its own";
    }
    ASSERT_TRUE(f.Unload());
}

}  // namespace
}  // namespace sonvela
