// The dialogs on the Qt backend (offscreen platform): each opens modally with real widgets, shows
// only pictures that have a drawing, and closes again. Demo mode: nothing is sent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "editor_std/editors_std.h"
#include "programs/dialogs.h"
#include "shell/state.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

using ShowFn = void (*)(ui::Runtime&, Shared&);

struct DialogCase {
    const char* name;
    ShowFn show;
    const char* caption;
};

class DialogsOnQt : public testing::TestWithParam<DialogCase> {
protected:
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
};

TEST_P(DialogsOnQt, OpensModallyWithDrawnPicturesAndCloses) {
    s->DemoMode = kTrue;
    s->DevType[0] = 0;
    for (auto& name : s->DevData[0].ProgName) name = "Program Empty   ";
    s->DevData[0].ProgState.fill(255);
    bool seen = false;
    std::string caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ui::Form* f = rt.TopModal();
        QWidget* w = f != nullptr ? ui::QtBackend::WindowOf(*f) : nullptr;
        if (w == nullptr || !w->isVisible()) return;
        seen = true;
        caption = f->Caption();
        for (const ui::Control* c : f->Controls()) {
            const auto* img = dynamic_cast<const ui::Image*>(c);
            if (img != nullptr && !img->Picture().Empty()) {
                EXPECT_TRUE(ui::HasPicture(img->Picture().key)) << img->Picture().key;
            }
        }
        rt.UserCloseForm(*f);
    });
    poll.start(20);
    QTimer::singleShot(20000, [this] { rt.End(); });
    GetParam().show(rt, *s);
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, GetParam().caption);
    EXPECT_FALSE(rt.Ended());
    EXPECT_EQ(rt.TopModal(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Each, DialogsOnQt,
                         testing::Values(DialogCase{"Store", ShowFrmStore, "Store Program"},
                                         DialogCase{"Recall", ShowFrmRead, "Recall Program"},
                                         DialogCase{"Project", ShowFrmUserSavePrj, "Save Project"},
                                         DialogCase{"Sleep", ShowFrmSleepEdit, "Edit Sleep mode"},
                                         DialogCase{"Ip", ShowFrmIPSetting, "IP Settings (only USB mode)"},
                                         DialogCase{"Trigger", ShowFrmTriggerSettings, "Trigger Settings"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonvela
