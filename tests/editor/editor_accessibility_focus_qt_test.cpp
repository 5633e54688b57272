// Where assistive technology finds the editors' focus and sliders: a keyboard slider lies on its
// thumb, only the window in front has a focused control, and each close of the copy dialog tells
// the focus back on its opener.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/editor_window.h"
#include "editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"
#include "editor_accessibility_qt_fixture.h"

namespace sonvela::testing_support {
namespace {

using namespace a11y_test;

// A keyboard slider is read where its thumb is, in its thumb's group, and shows while its thumb
// does: a magnifier or a reader's look at the screen goes to the fader a person sees (the hidden
// slider was read as not showing, at a place of its own below or beside the editor).
// The slider reads as lying on `thumb` and showing.
void ExpectOnThumb(const ui::Slider& slider, const ui::Control& thumb) {
    SCOPED_TRACE(slider.Name() + "(" + std::to_string(slider.Index()) + ")");
    QAccessibleInterface* fader = Of(slider);
    QWidget* seen = ui::QtBackend::WidgetOf(thumb);
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(fader->rect(), QRect(seen->mapToGlobal(QPoint(0, 0)), seen->size()));
    EXPECT_FALSE(fader->state().invisible);
    // In the thumb's group, which lists it once: a screen reader moving from a band's filter type
    // to its fader says no group, not the equalizer's and then the band's again.
    QAccessibleInterface* group = fader->parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->object(), seen->parentWidget());
    int listed = 0;
    for (int i = 0; i < group->childCount(); ++i) {
        if (group->child(i) != nullptr && group->child(i)->object() == fader->object()) {
            ++listed;
            EXPECT_EQ(group->indexOfChild(fader), i);
        }
    }
    EXPECT_EQ(listed, 1);
    QWidget* kept = ui::QtBackend::WidgetOf(slider)->parentWidget();
    if (kept != seen->parentWidget()) {
        QAccessibleInterface* keeper = QAccessible::queryAccessibleInterface(kept);
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->indexOfChild(fader), -1);
    }
}

template <class W>
void ExpectSlidersLieOnTheirThumbs(App& app, W& f, int16_t levelTab) {
    OpenPage(app, f.ImgNameTab[levelTab]);
    for (int16_t ch : {0, 1}) ExpectOnThumb(f.GainSliders[ch], f.GainSl[ch]);
    OpenPage(app, f.ImgNameTab[0]);  // the first input's page: its EQ faders in sight, the gains not
    EXPECT_TRUE(Of(f.GainSliders[0])->state().invisible);
    for (int16_t band : {0, 3}) ExpectOnThumb(f.EqGainSliders[band], f.ImgEQGain[band]);
}

TEST_F(StdAccessibility, AKeyboardSliderLiesOnItsThumb) { ExpectSlidersLieOnTheirThumbs(*app, *f, 9); }

// While a message box is in front of the editor, the control that keeps the editor's focus does not
// read as focused (a reader found two focused objects, the editor's and the box's button); once the
// box is answered the editor is the window in front again, so its focus is read again.
template <class W>
void ExpectFocusOnlyInTheWindowInFront(App& app, ui::Runtime& rt, W& f, int16_t levelTab, QObject& watchParent) {
    OpenPage(app, f.ImgNameTab[levelTab]);
    ui::Control* focused = rt.FocusedControl();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(&focused->Owner(), &f);
    QWidget* at = ui::QtBackend::WidgetOf(*focused);
    ASSERT_NE(at, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return at->isActiveWindow(); }, test::kWatchdogMs));
    EXPECT_TRUE(Of(*focused)->state().focused);
    bool seen = false, editorFocused = true, boxFocused = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watchParent, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (seen || box == nullptr || !box->isActiveWindow()) return;
        seen = true;
        watch.stop();
        editorFocused = Of(*focused)->state().focused;
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        boxFocused = button != nullptr && button->state().focused;
        QTest::keyClick(box, Qt::Key_Escape);  // No: the editor stays
    });
    watch.start(10);
    QTest::keyClick(at, Qt::Key_F4, Qt::ControlModifier);  // "Close edit window"
    ASSERT_TRUE(seen);
    EXPECT_FALSE(editorFocused);
    EXPECT_TRUE(boxFocused);
    ASSERT_EQ(rt.FocusedControl(), focused);
    EXPECT_TRUE(QTest::qWaitFor([&] { return at->isActiveWindow(); }, test::kWatchdogMs));
    EXPECT_TRUE(Of(*focused)->state().focused);
}

TEST_F(StdAccessibility, OnlyTheWindowInFrontHasAFocusedControl) {
    ExpectFocusOnlyInTheWindowInFront(*app, rt, *f, 9, popupWatch_);
}

// The channel copy dialog opened by Space on the toolbar's copy picture and closed by Esc, again
// and again: while it is open only its focus shows a frame; each time it closes the focus is back on
// the picture and the screen reader is told so, the picture's name with it (before, the second close
// told nothing and the reader fell silent).
TEST_F(R860Accessibility, EachTimeTheCopyDialogClosesTheFocusNoticeNamesTheOpener) {
    app->Main().SetWindowState(ui::kStateNormal);
    app->Main().Move(0, 0, 1280 * 15, 1000 * 15);
    for (int16_t picture : {11, 8}) {
        ui::Control& opener = f->ImageBtn[picture];
        QWidget* openerWidget = ui::QtBackend::WidgetOf(opener);
        ASSERT_NE(openerWidget, nullptr);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(std::to_string(picture) + " round " + std::to_string(round));
            ASSERT_TRUE(opener.SetFocus());
            ScreenReader reader(rt);
            bool closed = false;
            QTimer poll;
            OnNextModal(poll, rt, closed, [&](ui::Form& dialog) {
                reader.Forget();
                // One focus frame on screen, the dialog's: the picture keeps its focus, not its frame.
                EXPECT_TRUE(opener.HasFocus());
                EXPECT_FALSE(opener.ShowsFocus());
                int framed = 0;
                for (const ui::Control* c : dialog.Controls()) framed += c->ShowsFocus() ? 1 : 0;
                EXPECT_EQ(framed, 1);
                ui::Control* in = rt.FocusedControl();
                QTest::keyClick(in != nullptr ? ui::QtBackend::WidgetOf(*in) : ui::QtBackend::ClientOf(dialog), Qt::Key_Escape);
            });
            QTest::keyClick(openerWidget, Qt::Key_Space);
            ASSERT_TRUE(closed);
            ASSERT_TRUE(QTest::qWaitFor([&] { return rt.TopModal() == nullptr && rt.ActiveForm() == f; }, test::kWatchdogMs));
            QCoreApplication::processEvents();
            EXPECT_EQ(rt.FocusedControl(), &opener);
            std::vector<std::string> focus;
            for (const Heard& h : reader.All()) {
                if (h.type == QAccessible::Focus) focus.push_back(h.name);
            }
            ASSERT_FALSE(focus.empty());
            EXPECT_EQ(focus.back(), QAccessible::queryAccessibleInterface(openerWidget)->text(QAccessible::Name).toStdString());
        }
    }
}

TEST_F(R860Accessibility, AKeyboardSliderLiesOnItsThumb) { ExpectSlidersLieOnTheirThumbs(*app, *f, 9); }

TEST_F(R860Accessibility, OnlyTheWindowInFrontHasAFocusedControl) {
    ExpectFocusOnlyInTheWindowInFront(*app, rt, *f, 9, popupWatch_);
}

}  // namespace
}  // namespace sonvela::testing_support
