// The dialogs on the Qt backend (offscreen platform): each opens modally with real widgets, shows
// only pictures that have a drawing, and closes again. Demo mode: nothing is sent.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cctype>
#include <functional>
#include <memory>
#include <tuple>
#include <string>

#include "editor_std/editors_std.h"
#include "programs/dialogs.h"
#include "programs/frm_sleep_edit.h"
#include "shell/state.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/ui.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using ShowFn = void (*)(ui::Runtime&, Shared&, SlotId);

// The dialogs as the editors' buttons open them.
template <ProgramDialog which>
void ShowByEditor(ui::Runtime&, Shared& s, SlotId slot) {
    ShowProgramDialog(which, s, slot);
}
template <int16_t mode>
void ShowProjectByEditor(ui::Runtime&, Shared& s, SlotId slot) {
    ShowProjectDialog(s, slot, mode);
}

struct DialogCase {
    const char* name;
    ShowFn show;
    const char* caption;
};

template <class Param>
class OnQt : public testing::TestWithParam<Param> {
protected:
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a dialog through `show`, runs `look` on it once its window is shown, then closes it as
    // the user would. True when `look` ran.
    bool WhileShown(ShowFn show, const std::function<void(ui::Form&)>& look) {
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ui::Form* f = rt.TopModal();
            QWidget* w = f != nullptr ? ui::QtBackend::WindowOf(*f) : nullptr;
            if (w == nullptr || !w->isVisible()) return;
            seen = true;
            look(*f);
            rt.UserCloseForm(*f);
        });
        poll.start(20);
        QTimer watchdog;  // ends with the test, so it cannot fire into a later one
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] { rt.End(); });
        watchdog.start(test::kWatchdogMs);
        show(rt, *s, SlotId::Of(0).value());  // the dialogs work on slot 0 here
        return seen;
    }

    // Slot 0 a demo TQ4-860 whose programs are all empty.
    void EmptyDemoTq4860() {
        s->Session.DemoMode = true;
        s->Slots[0].DevType = 0;
        for (auto& name : s->Slots[0].DevData.ProgName) name = "Program Empty   ";
        s->Slots[0].DevData.ProgState.fill(255);
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
    std::unique_ptr<ProgramDialogs> dialogs = MakeProgramDialogOpener(rt, *s);  // as start-up makes them
};

class DialogsOnQt : public OnQt<DialogCase> {};

TEST_P(DialogsOnQt, OpensModallyWithDrawnPicturesAndCloses) {
    EmptyDemoTq4860();
    std::string caption;
    const bool seen = WhileShown(GetParam().show, [&](ui::Form& f) {
        caption = f.Caption();
        for (const ui::Control* c : f.Controls()) {
            const auto* img = dynamic_cast<const ui::Image*>(c);
            if (img != nullptr && !img->Picture().Empty()) {
                EXPECT_TRUE(ui::HasPicture(img->Picture().key)) << img->Picture().key;
            }
        }
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, GetParam().caption);
    EXPECT_FALSE(rt.Ended());
    EXPECT_EQ(rt.TopModal(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Each, DialogsOnQt,
                         testing::Values(DialogCase{"Store", ShowByEditor<ProgramDialog::Store>, "Store Program"},
                                         DialogCase{"Recall", ShowByEditor<ProgramDialog::Read>, "Recall Program"},
                                         DialogCase{"Project", ShowProjectByEditor<kProjectSave>, "Save Project"},
                                         DialogCase{"ProjectStore", ShowProjectByEditor<kProjectStore>, "Store Project"},
                                         DialogCase{"Sleep", ShowFrmSleepEdit, "Edit Sleep mode"},
                                         DialogCase{"Ip", ShowByEditor<ProgramDialog::IPSetting>, "IP Settings (only USB mode)"},
                                         DialogCase{"Trigger", ShowByEditor<ProgramDialog::TriggerSettings>, "Trigger Settings"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store and recall lists of a TQ4-860 (64 programs) as a user sees them: each item, "NN: " and a
// 16-character name, lies whole in the list and its text fits the item's room in the list's font.
class ProgramListOnQt : public OnQt<std::tuple<DialogCase, const char*>> {};

TEST_P(ProgramListOnQt, SixteenCharacterNamesShowWhole) {
    const auto& [dialog, name] = GetParam();
    s->Session.DemoMode = true;
    s->Slots[0].DevType = 0;
    for (auto& n : s->Slots[0].DevData.ProgName) n = name;
    s->Slots[0].DevData.ProgState.fill(0);
    int checked = 0;
    WhileShown(dialog.show, [&](ui::Form& f) {
        for (const ui::Control* c : f.Controls()) {
            if (c->Name() != "List1") continue;
            QWidget* list = ui::QtBackend::WidgetOf(*c);
            QAccessibleInterface* items = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(items, nullptr);
            ASSERT_EQ(items->childCount(), 64);
            const QRect inside = QRect(list->mapToGlobal(QPoint(0, 0)), list->size()).adjusted(2, 2, -2, -2);
            const QFontMetrics fm(list->font());
            for (int i = 0; i < items->childCount(); ++i) {
                QAccessibleInterface* item = items->child(i);
                const QString text = item->text(QAccessible::Name);
                EXPECT_EQ(text.size(), 20) << text.toStdString();
                EXPECT_TRUE(inside.contains(item->rect())) << "item " << i << " lies outside the list";
                EXPECT_LE(fm.horizontalAdvance(text) + 4, item->rect().width()) << text.toStdString();
                ++checked;
            }
        }
    });
    EXPECT_EQ(checked, 64);
}

INSTANTIATE_TEST_SUITE_P(StoreAndRecall, ProgramListOnQt,
                         testing::Combine(testing::Values(DialogCase{"Store", ShowByEditor<ProgramDialog::Store>, "Store Program"},
                                                          DialogCase{"Recall", ShowByEditor<ProgramDialog::Read>, "Recall Program"}),
                                          testing::Values("Main Hall Wide1 ", "MAIN HALL WIDE 1", "Stage Left Mon 2",
                                                          "MAXIMUM WARM MIX", "WWWWWWWWWWWWWWWW")),
                         [](const auto& info) {
                             std::string n = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                             for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// The program list of the store and recall dialogs is read by the caption over it, "Memory Program",
// with its tool tip as the description (it was called by its tool tip, an instruction).
struct ListNaming {
    DialogCase dialog;
    const char* description;
};

class ProgramListNameOnQt : public OnQt<ListNaming> {};

TEST_P(ProgramListNameOnQt, IsItsCaptionWithTheToolTipAsDescription) {
    EmptyDemoTq4860();
    QString name, description;
    const bool seen = WhileShown(GetParam().dialog.show, [&](ui::Form& f) {
        for (const ui::Control* c : f.Controls()) {
            if (c->Name() != "List1") continue;
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(ui::QtBackend::WidgetOf(*c));
            ASSERT_NE(list, nullptr);
            name = list->text(QAccessible::Name);
            description = list->text(QAccessible::Description);
        }
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(name.toStdString(), "Memory Program");
    EXPECT_EQ(description.toStdString(), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(StoreAndRecall, ProgramListNameOnQt,
                         testing::Values(ListNaming{{"Store", ShowByEditor<ProgramDialog::Store>, "Store Program"}, "Double click to copy name"},
                                         ListNaming{{"Recall", ShowByEditor<ProgramDialog::Read>, "Recall Program"}, "Select a program"}),
                         [](const auto& info) { return std::string(info.param.dialog.name); });

// A sleep slider the user clicks while the device cannot be reached springs back to the value the
// device holds, on the screen too.
class SleepOnQt : public OnQt<int> {};

TEST_F(SleepOnQt, AClickTheDeviceDidNotTakeSpringsBack) {
    s->Slots[0].DevType = 0;
    s->LinkEnabled = true;
    s->Slots[0].LinkState.Connected = false;  // as link supervision leaves a lost slot
    s->Slots[0].SleepCfg = {1, 2, 3, 10, 20, 30};
    int before = -1, after = -1;
    std::string text;
    WhileShown(ShowFrmSleepEdit, [&](ui::Form& f) {
        auto& sleep = dynamic_cast<FrmSleepEdit&>(f);
        QWidget* slider = ui::QtBackend::WidgetOf(sleep.SleepSliders[4]);
        ASSERT_NE(slider, nullptr);
        before = sleep.SleepSliders[4].Value();
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, 4));  // the track, far from the thumb
        after = sleep.SleepSliders[4].Value();
        text = sleep.ByteTexts[4].Text();
    });
    EXPECT_EQ(before, 235);
    EXPECT_EQ(after, 235);
    EXPECT_EQ(text, "14");
    EXPECT_EQ(s->Slots[0].SleepCfg[4], 20);
}

}  // namespace
}  // namespace sonvela
