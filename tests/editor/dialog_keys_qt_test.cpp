// The editor's dialogs by keys alone (Qt window, offscreen platform): each opens from the editor as a
// person opens it, with the focus on its first stop; Tab walks every stop, the picture buttons among
// them, which assistive technology reads as push buttons called by their captions; Space and Enter
// press the focused button, Enter elsewhere takes the dialog's default and Esc its Cancel, sending
// nothing; once it closes the focus is back on what opened it, the one focus frame on screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMessageBox>

#include <functional>
#include <string>
#include <vector>

#include "editor_qt_fixture.h"
#include "link/commands.h"
#include "shell/program_dialogs.h"
#include "../ui/qt/watchdog.h"

namespace sonvela::testing_support {
namespace {

constexpr int16_t kNoPicture = -1;

struct DialogKeys {
    const char* name;
    int16_t toolbar;          // the toolbar picture (ImageBtn) that opens it; kNoPicture: its label's click
    ProgramDialog byLabel;    // what that label opens
    std::vector<std::string> stops;    // the Tab cycle from the first stop: "Name" or "Name(index)"
    std::vector<std::string> buttons;  // what assistive technology calls its picture buttons, as made
    std::string cancel;       // the stop of its Cancel button, which Space presses
    std::string enterOn;      // the stop Enter is pressed on
    std::string enterAsks;    // the question Enter brings up (answered No); empty: the dialog closes
};

std::string StopName(const ui::Control& c) {
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

class DialogKeysOnQt : public EditorOnSimQt, public testing::WithParamInterface<DialogKeys> {
protected:
    // Opens the dialog as a person does and runs `script` on it once it is on screen; true when
    // the script ran and the dialog has closed.
    bool WithDialog(const std::function<void(ui::Form&)>& script) {
        const DialogKeys& d = GetParam();
        bool ran = false;
        QTimer poll;
        OnNextModal(poll, rt, ran, script);
        if (d.toolbar != kNoPicture) {
            ui::Control& picture = f->ImageBtn[d.toolbar];
            EXPECT_TRUE(picture.SetFocus());
            QTest::keyClick(ui::QtBackend::WidgetOf(picture), Qt::Key_Space);
        } else {
            ShowProgramDialog(d.byLabel, app->State(), kSlot);  // as the label's click does
        }
        return ran && rt.TopModal() == nullptr;
    }

    // One key to the dialog's window, as the system delivers it to the focused widget.
    void Key(ui::Form& dialog, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        ui::Control* c = rt.FocusedControl();
        QWidget* to = c != nullptr && &c->Owner() == &dialog ? ui::QtBackend::WidgetOf(*c) : ui::QtBackend::ClientOf(dialog);
        QTest::keyClick(to, key, mods);
    }

    std::string Focused() const {
        const ui::Control* c = rt.FocusedControl();
        return c != nullptr ? StopName(*c) : "(none)";
    }

    void TabTo(ui::Form& dialog, const std::string& stop) {
        for (std::size_t i = 0; i <= GetParam().stops.size() && Focused() != stop; ++i) Key(dialog, Qt::Key_Tab);
        ASSERT_EQ(Focused(), stop);
    }

    // Once the next message box is up: its text, then No (or OK where it has no No).
    void AnswerNextBox(std::string& text) {
        auto* watch = new QTimer(&popupWatch_);
        QObject::connect(watch, &QTimer::timeout, watch, [watch, &text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            watch->stop();
            text = box->text().toStdString();
            QAbstractButton* no = box->button(QMessageBox::No);
            (no != nullptr ? no : box->button(QMessageBox::Ok))->click();
        });
        watch->start(10);
    }

    // The frames the device received, the meter poll's aside.
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> out;
        for (const Bytes& r : sim.Requests()) {
            if (r.size() > 3 && r[3] != CmdReadMeters) out.push_back(r);
        }
        return out;
    }

    // After the dialog: the editor in front, the focus on what it had before (the picture that
    // opened it), the only control in sight that shows a focus frame, none left standing elsewhere.
    void ExpectFocusBackOn(const ui::Control* opener) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return rt.ActiveForm() == f; }, test::kWatchdogMs));
        EXPECT_EQ(rt.FocusedControl(), opener);
        QCoreApplication::processEvents();
        int framed = 0;
        for (ui::Control* c : f->Controls()) {
            QWidget* w = ui::QtBackend::WidgetOf(*c);
            if (w == nullptr || !w->isVisible() || !c->InSight()) continue;
            if (c->ShowsFocus()) ++framed;
        }
        EXPECT_EQ(framed, opener != nullptr && &opener->Owner() == f ? 1 : 0);
    }

    const ui::Control* Opener() const {
        const DialogKeys& d = GetParam();
        return d.toolbar != kNoPicture ? &f->ImageBtn[d.toolbar] : rt.FocusedControl();
    }
};

// Opened, it has the focus on its first stop; Tab walks the stops in order and comes back to the
// first; its picture buttons are push buttons called by their captions, pressed by the press
// action. Esc from the first stop closes it and sends nothing.
TEST_P(DialogKeysOnQt, TabWalksEveryStopAndEscCloses) {
    const DialogKeys& d = GetParam();
    const ui::Control* opener = Opener();
    std::vector<std::string> walked, buttons;
    const bool closed = WithDialog([&](ui::Form& dialog) {
        walked.push_back(Focused());
        for (std::size_t i = 0; i < d.stops.size(); ++i) {
            Key(dialog, Qt::Key_Tab);
            walked.push_back(Focused());
        }
        for (ui::Control* c : dialog.Controls()) {
            QWidget* w = ui::QtBackend::WidgetOf(*c);
            QAccessibleInterface* a = w != nullptr ? QAccessible::queryAccessibleInterface(w) : nullptr;
            if (a == nullptr || a->role() != QAccessible::Button || !c->InSight()) continue;
            buttons.push_back(a->text(QAccessible::Name).toStdString());
            QAccessibleActionInterface* act = a->actionInterface();
            EXPECT_TRUE(act != nullptr && act->actionNames().contains(QAccessibleActionInterface::pressAction()))
                << buttons.back();
            EXPECT_TRUE(a->state().focusable) << buttons.back();
        }
        Key(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(closed);
    std::vector<std::string> cycle = d.stops;
    cycle.push_back(d.stops.front());
    EXPECT_EQ(walked, cycle);
    EXPECT_EQ(buttons, d.buttons);
    EXPECT_TRUE(Sent().empty());
    ExpectFocusBackOn(opener);
}

// Space on the focused Cancel button closes the dialog, sending nothing.
TEST_P(DialogKeysOnQt, SpaceOnCancelCloses) {
    const DialogKeys& d = GetParam();
    const ui::Control* opener = Opener();
    ASSERT_TRUE(WithDialog([&](ui::Form& dialog) {
        TabTo(dialog, d.cancel);
        Key(dialog, Qt::Key_Space);
    }));
    EXPECT_TRUE(Sent().empty());
    ExpectFocusBackOn(opener);
}

// Enter on a stop that is no button takes the dialog's default button, whose own question still
// comes first; a No to it leaves the dialog open and nothing sent, and Esc then closes it. On a
// button Enter presses that button.
TEST_P(DialogKeysOnQt, EnterTakesTheDefaultOrTheFocusedButton) {
    const DialogKeys& d = GetParam();
    const ui::Control* opener = Opener();
    std::string asked;
    bool openAfterAnswer = false;
    ASSERT_TRUE(WithDialog([&](ui::Form& dialog) {
        TabTo(dialog, d.enterOn);
        if (!d.enterAsks.empty()) AnswerNextBox(asked);
        Key(dialog, Qt::Key_Return);
        openAfterAnswer = dialog.Loaded();
        if (openAfterAnswer) Key(dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(asked, d.enterAsks);
    EXPECT_EQ(openAfterAnswer, !d.enterAsks.empty());
    if (!d.enterAsks.empty()) {
        EXPECT_TRUE(Sent().empty());
    }
    ExpectFocusBackOn(opener);
}

// What top-level windows went through, in the order it came: their Show and Hide events, and their
// blocking and unblocking by a modal window.
class WindowShowings : public QObject {
public:
    WindowShowings() { qApp->installEventFilter(this); }
    ~WindowShowings() override { qApp->removeEventFilter(this); }
    WindowShowings(const WindowShowings&) = delete;
    WindowShowings& operator=(const WindowShowings&) = delete;
    // "show" and "hide" of `w`.
    std::vector<std::string> Showings(const QWidget* w) const { return Of(showings_, w); }
    // "blocked" and "unblocked" of `w`.
    std::vector<std::string> Blockings(const QWidget* w) const { return Of(blockings_, w); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow()) return false;
        switch (e->type()) {
            case QEvent::Show: showings_.emplace_back(o, "show"); break;
            case QEvent::Hide: showings_.emplace_back(o, "hide"); break;
            case QEvent::WindowBlocked: blockings_.emplace_back(o, "blocked"); break;
            case QEvent::WindowUnblocked: blockings_.emplace_back(o, "unblocked"); break;
            default: break;
        }
        return false;
    }

private:
    using Events = std::vector<std::pair<const QObject*, std::string>>;
    static std::vector<std::string> Of(const Events& events, const QWidget* w) {
        std::vector<std::string> out;
        for (const auto& [to, what] : events) {
            if (to == w) out.push_back(what);
        }
        return out;
    }
    Events showings_, blockings_;
};

// Opened by its button, the dialog's window is modal from its first showing and shown once: on
// the X window system a window hidden and shown again to become modal is mapped twice. The editor
// behind takes no input meanwhile. The question its default button asks is modal over it, shown
// once too.
TEST_P(DialogKeysOnQt, OpensModalInOneShowing) {
    const DialogKeys& d = GetParam();
    const WindowShowings showings;
    const QWidget* window = nullptr;
    std::vector<std::string> whileOpen, editorWhileOpen;
    bool modal = false;
    std::string asked;
    const QWidget* box = nullptr;
    bool boxModal = false;
    ASSERT_TRUE(WithDialog([&](ui::Form& dialog) {
        window = ui::QtBackend::WindowOf(dialog);
        whileOpen = showings.Showings(window);
        modal = window->isModal() && QApplication::activeModalWidget() == window;
        editorWhileOpen = showings.Blockings(ui::QtBackend::WindowOf(*f)->window());
        if (!d.enterAsks.empty()) {
            auto* watch = new QTimer(&popupWatch_);
            QObject::connect(watch, &QTimer::timeout, watch, [watch, &box, &boxModal, &asked] {
                auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (b == nullptr) return;
                watch->stop();
                box = b;
                boxModal = b->isModal();
                asked = b->text().toStdString();
                QAbstractButton* no = b->button(QMessageBox::No);
                (no != nullptr ? no : b->button(QMessageBox::Ok))->click();
            });
            watch->start(10);
            TabTo(dialog, d.enterOn);
            Key(dialog, Qt::Key_Return);
        }
        if (dialog.Loaded()) Key(dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(whileOpen, std::vector<std::string>{"show"});
    EXPECT_EQ(showings.Showings(window), (std::vector<std::string>{"show", "hide"}));
    EXPECT_TRUE(modal);
    ASSERT_FALSE(editorWhileOpen.empty());
    EXPECT_EQ(editorWhileOpen.back(), "blocked");
    EXPECT_EQ(asked, d.enterAsks);
    if (!d.enterAsks.empty()) {
        EXPECT_TRUE(boxModal);
        EXPECT_EQ(showings.Showings(box), (std::vector<std::string>{"show", "hide"}));
    }
    ExpectFocusBackOn(Opener());
}

const DialogKeys kDialogs[] = {
    {"Store", 2, ProgramDialog::Store,
     {"Combo1", "Text1", "List1", "ImgBtnCursor(0)", "ImgBtnCursor(1)"}, {"Cancel", "Store"},
     "ImgBtnCursor(0)", "Text1", "Please input the Name !"},  // program 1 has no name yet
    {"Recall", 3, ProgramDialog::Read, {"List1", "ImgBtnCursor(0)", "ImgBtnCursor(1)"}, {"Cancel", "Recall"},
     "ImgBtnCursor(0)", "List1", "Overwrite current editing, are you sure ? "},
    {"OutputCopy", 8, ProgramDialog::Store, {"Combo1(0)", "Combo1(1)", "ImgBtnCursor(1)", "ImgBtnCursor(0)"},
     {"Confirm", "Cancel"}, "ImgBtnCursor(1)", "Combo1(1)", "               Are you sure ? "},
    {"SaveProject", 12, ProgramDialog::Store, {"ImageButton(1)", "ImageButton(0)"}, {"No", "Yes"},
     "ImageButton(0)", "ImageButton(0)", ""},
    {"About", 6, ProgramDialog::Store, {"ImgBtn1"}, {"OK"}, "ImgBtn1", "ImgBtn1", ""},
    {"IpSetting", kNoPicture, ProgramDialog::IPSetting,
     {"TextIPnew(0)", "TextIPnew(1)", "TextIPnew(2)", "TextIPnew(3)", "TextGatewaynew(0)", "TextGatewaynew(1)",
      "TextGatewaynew(2)", "TextGatewaynew(3)", "TextNetMasknew(0)", "TextNetMasknew(1)", "TextNetMasknew(2)",
      "TextNetMasknew(3)", "ImgBtn(0)", "ImgBtn(1)"},
     {"Save", "Cancel"}, "ImgBtn(1)", "TextIPnew(3)", "       Are you sure?"},
    {"Trigger", kNoPicture, ProgramDialog::TriggerSettings,
     {"Check1", "Combo1", "Check4", "Combo3", "ImageButton(0)", "ImageButton(1)"}, {"Cancel", "Confirm"},
     "ImageButton(0)", "Combo1", ""},
};

INSTANTIATE_TEST_SUITE_P(Each, DialogKeysOnQt, testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonvela::testing_support
