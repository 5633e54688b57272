// The store and recall dialogs as the editors open them (kept from one opening to the next), on the
// Qt backend with Qt's own input: a reopened dialog shows what a fresh one would, pixel for pixel,
// to assistive technology too. Demo mode: nothing is sent, the store completes for the program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor_std/editors_std.h"
#include "programs/dialogs.h"
#include "programs/frm_read.h"
#include "programs/frm_store.h"
#include "shell/state.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "../ui/qt/watchdog.h"
#include "../ui/qt/while_modal.h"

namespace sonvela {
namespace {

// What a person and assistive technology meet in a dialog just opened.
struct Seen {
    QImage pixels;
    std::string focus;                  // the control with the focus
    bool toolkitFocus = false;          // the toolkit's focus is on that control's widget
    std::vector<std::string> readOut;   // role, name and value of every accessible object, in tree order
    std::vector<std::string> controls;  // caption, text, visibility and choice of every control
};

void ReadOut(QAccessibleInterface* a, std::vector<std::string>& out) {
    if (a == nullptr) return;
    out.push_back(std::to_string(a->role()) + "|" + a->text(QAccessible::Name).toStdString() + "|" +
                  a->text(QAccessible::Value).toStdString() + (a->state().focused ? "|focused" : ""));
    for (int i = 0; i < a->childCount(); ++i) ReadOut(a->child(i), out);
}

Seen Look(ui::Form& f) {
    Seen seen;
    QWidget* window = ui::QtBackend::WindowOf(f);
    seen.pixels = window->grab().toImage();
    if (ui::Control* c = f.ActiveControl()) {
        seen.focus = c->Name() + "(" + std::to_string(c->Index()) + ")";
        seen.toolkitFocus = QApplication::focusWidget() == ui::QtBackend::WidgetOf(*c);
    }
    ReadOut(QAccessible::queryAccessibleInterface(window), seen.readOut);
    for (const ui::Control* c : f.Controls()) {
        std::string v = c->Name() + "|" + c->Caption() + (c->Visible() ? "|shown" : "|hidden");
        if (const auto* t = dynamic_cast<const ui::TextBox*>(c)) v += "|" + t->Text();
        if (const auto* l = dynamic_cast<const ui::ListControl*>(c)) {
            v += "|" + std::to_string(l->ListIndex()) + "/" + std::to_string(l->ListCount()) + "|" + l->Text();
        }
        if (const auto* p = dynamic_cast<const ui::ProgressBar*>(c)) v += "|" + std::to_string(static_cast<int>(p->Value()));
        seen.controls.push_back(std::move(v));
    }
    return seen;
}

class KeptDialogsOnQt : public ::testing::Test {
protected:
    void SetUp() override {
        s->Session.DemoMode = true;
        s->Slots[0].DevType = 0;  // 64 programs
        for (auto& name : s->Slots[0].DevData.ProgName) name = "Program Empty   ";
        s->Slots[0].DevData.ProgState.fill(255);
        s->Slots[0].DevData.ProgName[1] = "Stage Left Mon 2";
        s->Slots[0].DevData.ProgState[1] = 1;
        // The program goes on after a dialog closes while a window of it is still open.
        behind.Show();
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        EXPECT_FALSE(rt.Ended()) << "a dialog did not close";
        dialogs.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a dialog through `open`; once its window is shown, `act` runs on it (returning false
    // when it should be closed by its close box). A message box that comes meanwhile is answered
    // with its `answer` button by a click.
    void WhileOpen(const std::function<void()>& open, const std::function<bool(ui::Form&)>& act,
                   QMessageBox::StandardButton answer = QMessageBox::Yes) {
        QTimer box;
        QObject::connect(&box, &QTimer::timeout, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (b == nullptr || !b->isVisible() || b->button(answer) == nullptr) return;
            Click(b->button(answer));
        });
        box.start(10);
        test::WhileModal(rt, open, act);
    }

    // The dialog as its editor's button opens it.
    Seen LookAt(ProgramDialog which) {
        Seen seen;
        WhileOpen([&] { ShowProgramDialog(which, *s, slot); }, [&](ui::Form& f) {
            seen = Look(f);
            return false;
        });
        return seen;
    }
    // Its first opening after start-up: the dialogs made anew.
    Seen LookAtFresh(ProgramDialog which) {
        dialogs.reset();
        dialogs = MakeProgramDialogOpener(rt, *s);
        return LookAt(which);
    }

    // A person's input at `at` of `w` (its middle by default), through its window.
    static QWindow* WindowOf(QWidget* w) { return w->window()->windowHandle(); }
    static QPoint InWindow(QWidget* w, std::optional<QPoint> at) {
        return w->mapTo(w->window(), at.value_or(w->rect().center()));
    }
    static void Click(QWidget* w, std::optional<QPoint> at = std::nullopt) {
        QTest::mouseMove(WindowOf(w), InWindow(w, at));
        QTest::mouseClick(WindowOf(w), Qt::LeftButton, {}, InWindow(w, at));
    }
    static void DoubleClick(QWidget* w, QPoint at) {
        QTest::mouseMove(WindowOf(w), InWindow(w, at));
        QTest::mouseDClick(WindowOf(w), Qt::LeftButton, {}, InWindow(w, at));
    }
    static void Type(QWidget* w, const std::string& text) {
        for (char ch : text) QTest::keyClick(WindowOf(w), ch);
    }

    static void ExpectSame(const Seen& kept, const Seen& fresh) {
        EXPECT_EQ(kept.focus, fresh.focus);
        EXPECT_TRUE(kept.toolkitFocus);
        EXPECT_EQ(kept.toolkitFocus, fresh.toolkitFocus);
        EXPECT_EQ(kept.controls, fresh.controls);
        EXPECT_EQ(kept.readOut, fresh.readOut);
        ASSERT_FALSE(fresh.pixels.isNull());
        EXPECT_TRUE(kept.pixels == fresh.pixels) << "the reopened window is drawn otherwise than a fresh one";
    }

    ui::QtBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
    ui::Form behind{rt, "Behind"};
    std::unique_ptr<ProgramDialogs> dialogs = MakeProgramDialogOpener(rt, *s);  // as start-up makes them
    const SlotId slot = SlotId::Of(0).value();
};

// A store of "Hall" as program 3, typed and clicked: the next opening lists it, offers position 1
// with program 1's name, and is in every other respect the dialog a first opening shows.
TEST_F(KeptDialogsOnQt, AfterAStoreTheStoreDialogOpensAsAFreshOneWithTheNewList) {
    WhileOpen([&] { ShowProgramDialog(ProgramDialog::Store, *s, slot); }, [&](ui::Form& f) {
        auto& store = dynamic_cast<FrmStore&>(f);
        // Position 3 chosen by a double click on its item, which also copies its name; the name
        // then retyped.
        auto* list = dynamic_cast<ui::ListWidget*>(ui::QtBackend::WidgetOf(store.ProgramList));
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return false;
        DoubleClick(list, list->ItemRect(2, 0).center());
        QWidget* name = ui::QtBackend::WidgetOf(store.ProgramNameText);
        Click(name);
        QTest::keyClick(WindowOf(name), Qt::Key_End);
        for (int i = 0; i < 16; ++i) QTest::keyClick(WindowOf(name), Qt::Key_Backspace);
        Type(name, "Hall");
        EXPECT_EQ(store.ProgramNameText.Text(), "Hall");
        EXPECT_EQ(store.PositionCombo.Text(), "3");
        Click(ui::QtBackend::WidgetOf(store.LblShowCursor[1]));  // "Store", then "Yes"
        return true;
    });
    ASSERT_EQ(rt.TopModal(), nullptr);
    EXPECT_EQ(s->Slots[0].DevData.ProgName[2], "Hall            ");

    const Seen kept = LookAt(ProgramDialog::Store);
    const Seen fresh = LookAtFresh(ProgramDialog::Store);
    ExpectSame(kept, fresh);
    const std::vector<std::string> expected = {
        "Combo1||shown|0/64|1",
        "Text1||shown|Program Empty   ",
        "List1||shown|0/64|01: Program Empty   ",
    };
    for (const std::string& want : expected) {
        EXPECT_NE(std::find(kept.controls.begin(), kept.controls.end(), want), kept.controls.end()) << want;
    }
    EXPECT_NE(std::find_if(kept.readOut.begin(), kept.readOut.end(),
                           [](const std::string& a) { return a.find("|03: Hall            |") != std::string::npos; }),
              kept.readOut.end())
        << "the stored program is listed";
}

// A recall of program 2, its row clicked: the next opening starts again on the first row, with the
// reading label and the bar hidden, as a first opening does.
TEST_F(KeptDialogsOnQt, AfterARecallTheRecallDialogOpensAsAFreshOne) {
    WhileOpen([&] { ShowProgramDialog(ProgramDialog::Read, *s, slot); }, [&](ui::Form& f) {
        auto& read = dynamic_cast<FrmRead&>(f);
        auto* list = dynamic_cast<ui::ListWidget*>(ui::QtBackend::WidgetOf(read.ProgramList));
        EXPECT_NE(list, nullptr);
        if (list == nullptr) return false;
        Click(list, list->ItemRect(1, 0).center());
        EXPECT_EQ(read.ProgramList.ListIndex(), 1);
        Click(ui::QtBackend::WidgetOf(read.LblShowCursor[1]));  // "Recall", then "Yes"
        return true;
    });
    ASSERT_EQ(rt.TopModal(), nullptr);

    const Seen kept = LookAt(ProgramDialog::Read);
    const Seen fresh = LookAtFresh(ProgramDialog::Read);
    ExpectSame(kept, fresh);
    for (const std::string& want : {std::string("List1||shown|0/64|01: Program Empty   "),
                                    std::string("Label2|Please wait: reading program.........|hidden"),
                                    std::string("ProgressBar1||hidden|0")}) {
        EXPECT_NE(std::find(kept.controls.begin(), kept.controls.end(), want), kept.controls.end()) << want;
    }
}

// Cancelled with the focus moved to the name box and its text half typed: the next opening has
// the focus and the name where a first opening puts them.
TEST_F(KeptDialogsOnQt, ACancelledStoreLeavesNothingForTheNextOpening) {
    WhileOpen([&] { ShowProgramDialog(ProgramDialog::Store, *s, slot); }, [&](ui::Form& f) {
        auto& store = dynamic_cast<FrmStore&>(f);
        QWidget* name = ui::QtBackend::WidgetOf(store.ProgramNameText);
        Click(name);
        Type(name, "xy");
        Click(ui::QtBackend::WidgetOf(store.ImgBtnCursor[0]));  // "Cancel"
        return true;
    });
    ASSERT_EQ(rt.TopModal(), nullptr);
    const Seen kept = LookAt(ProgramDialog::Store);
    ExpectSame(kept, LookAtFresh(ProgramDialog::Store));
}

}  // namespace
}  // namespace sonvela
