// The 860R editor on the Qt backend (offscreen platform), an MDI child of the program's main
// window: every control gets its widget and every picture it shows has a drawing of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

TEST(Window860ROnQt, OpensForAn860RSlotWithAWidgetForEveryControlAndADrawingForEveryPicture) {
    ui::QtBackend backend;
    ui::Runtime rt{backend};
    // The program sits on the heap so that the test can destroy it while the runtime and the
    // backend are still alive.
    auto app = std::make_unique<App>(rt);
    {
        Shared& s = app->State();
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main()), test::kWatchdogMs));
        s.Slots[3].DevType = 3;
        // A fixed scale keeps the layout independent of the screen the test runs on.
        s.DpiScale = 1.0;
        s.Slots[3].DevData.CurProgName = "Stage";
        Editor860RWindow& f = app->Editors860().Form(*SlotId::Of(3));
        f.Show();
        ASSERT_TRUE(f.Loaded());
        EXPECT_EQ(f.Caption(), "USB  TQ4-860  - program loaded: Stage");
        EXPECT_EQ(test::FoundEditorControls(s, *SlotId::Of(3))->CurTab, 9);
        ASSERT_NE(ui::QtBackend::ClientOf(f), nullptr);
        for (const ui::Control* c : f.Controls()) {
            // A timer has nothing to show and so has no widget.
            if (c->Kind() == ui::ControlKind::Timer) continue;
            EXPECT_NE(ui::QtBackend::WidgetOf(*c), nullptr) << c->Name() << "(" << c->Index() << ")";
            // An image control without a picture is allowed. One with a picture needs a drawing
            // under its key, or it would stay blank on screen.
            if (const auto* img = dynamic_cast<const ui::Image*>(c); img != nullptr && !img->Picture().Empty()) {
                EXPECT_TRUE(ui::HasPicture(img->Picture().key)) << c->Name() << ": " << img->Picture().key;
            }
        }
        // An on-line close would open a question that nobody answers here.
        s.Slots[3].DevOffline = true;  // closes unasked
        f.Unload();
        EXPECT_FALSE(f.Loaded());
        EXPECT_TRUE(rt.HandlerErrors().empty());
    }
    app.reset();
    // Qt carries out deferred deletions from an event loop, and none runs at this point. They are
    // pushed through by hand while the backend still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace sonvela
