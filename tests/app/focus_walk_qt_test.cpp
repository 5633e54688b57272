// The keyboard in an editor opened from the device list by a double-click, with Qt's own key events:
// Tab and Shift+Tab walk every page's whole cycle, each stop on screen and showing its focus; a
// digit, Enter and Down at each stop reach only that control: the device receives no frame of a
// page out of sight or of another channel, and no message box or handler error comes up. A value
// box entered by Tab takes what is typed in place of its value; a gain fader reads to assistive
// technology as its box does, in dB, and moves the way its keys move the gain.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_controls.h"
#include "link/commands.h"
#include "link_windows/frm_search_net.h"
#include "list_editor_qt_fixture.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "ui/qt/qt_accessible.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int16_t kTabDelayPage = 8;
constexpr int16_t kTabLevelPage = 9;

// Commands that carry their channel in the first parameter byte.
const std::set<uint8_t> kChannelCommands = {CmdSetGain, CmdSetXover, CmdSetEqBand, CmdSetEqBypass,
                                            CmdSetDynamics, CmdSetMute, CmdSetNoiseGate};
// What only the channel pages send, and what only the delay page sends.
const std::set<uint8_t> kChannelPageOnly = {CmdSetXover, CmdSetEqBand, CmdSetEqBypass, CmdSetDynamics, CmdSetNoiseGate};
const std::set<uint8_t> kDelayPage = {CmdSetDelay, CmdSetPolarity};

class FocusWalkOnQt : public test::ListEditorOnQt {
protected:
    // The stop is on screen: its face (itself, or the thumb it stands for) shown, wholly within the
    // editor's client area, in sight of the model, and showing the focus.
    void ExpectShown(const ui::Control& c) {
        ASSERT_EQ(&c.Owner(), editor) << c.Name();
        const ui::Control& face = c.Face() != nullptr ? *c.Face() : c;
        QWidget* w = ui::QtBackend::WidgetOf(face);
        QWidget* client = ui::QtBackend::ClientOf(*editor);
        ASSERT_NE(w, nullptr) << c.Name();
        EXPECT_TRUE(w->isVisible()) << c.Name();
        EXPECT_TRUE(client->rect().contains(QRect(w->mapTo(client, QPoint(0, 0)), w->size()))) << c.Name() << c.Index();
        EXPECT_TRUE(c.FocusInSight()) << c.Name() << c.Index();
        EXPECT_TRUE(face.ShowsFocus()) << c.Name() << c.Index();
    }

    // The frames a key at the stop sent (the meter poll's left out).
    std::vector<Bytes> Sent() {
        std::vector<Bytes> out;
        for (const Bytes& r : sims[0]->Requests()) {
            if (r.size() > 4 && r[3] != CmdReadMeters && r[3] != CmdPing) out.push_back(r);
        }
        sims[0]->ClearRequests();
        return out;
    }

    void ExpectFramesOfPage(int16_t tab, const ui::Control& c, const std::vector<Bytes>& frames) {
        for (const Bytes& r : frames) {
            const uint8_t code = r[3];
            const std::string where = "tab " + std::to_string(tab) + " at " + c.Name() + "(" + std::to_string(c.Index()) +
                                      ") sent command " + std::to_string(code) + " channel " + std::to_string(r[4]);
            if (tab == kTabDelayPage) {
                EXPECT_EQ(kDelayPage.count(code), 1u) << where;
            } else if (tab == kTabLevelPage) {
                EXPECT_EQ(kChannelPageOnly.count(code), 0u) << where;
                EXPECT_EQ(kDelayPage.count(code), 0u) << where;
            } else {
                EXPECT_EQ(kDelayPage.count(code), 0u) << where;
                if (kChannelCommands.count(code) != 0) {
                    EXPECT_EQ(r[4], tab) << where;
                }
            }
        }
    }
};

TEST_P(FocusWalkOnQt, TabWalksWhatIsShownAndKeysReachOnlyTheControlAtTheStop) {
    std::vector<int16_t> tabs = {kTabLevelPage, kTabDelayPage, 0, 1};
    if (GetParam() == 3) {
        tabs.insert(tabs.end(), {2, 3, 4, 5, 6});
    } else {
        tabs.insert(tabs.end(), {2, 3, 4});
    }
    for (int16_t tab : tabs) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        ShowTab(tab);
        const std::vector<const ui::Control*> forward = Cycle();
        ASSERT_GT(forward.size(), 5u);
        size_t frames = 0;
        for (const ui::Control* c : forward) {
            // Each stop again, reached as the user reaches it, with the keys a person types there.
            for (size_t i = 0; i <= forward.size() && Focused() != c; ++i) Key(Qt::Key_Tab);
            ASSERT_EQ(Focused(), c) << c->Name();
            ExpectShown(*c);
            sims[0]->ClearRequests();
            Key(Qt::Key_7);
            // Enter would press a picture or a caption that acts as a button.
            if (!ui::StaticControl::IsButton(*c)) Key(Qt::Key_Return);
            Key(Qt::Key_Down);
            QTest::qWait(1);
            const std::vector<Bytes> sent = Sent();
            frames += sent.size();
            ExpectFramesOfPage(tab, *c, sent);
            ASSERT_EQ(test::FoundEditorControls(app->State(), *SlotId::Of(0))->CurTab, tab);
        }
        // The level and delay pages' boxes and faders take what is typed there.
        if (tab == kTabLevelPage || tab == kTabDelayPage) {
            EXPECT_GT(frames, 0u) << "the keys changed nothing";
        }
        // Shift+Tab walks the same cycle backwards (the arrows above may have chosen another option of
        // a group, whose stop is its choice: the cycle is taken again).
        for (size_t i = 0; i <= forward.size() && Focused() != forward.front(); ++i) Key(Qt::Key_Tab);
        const std::vector<const ui::Control*> now = Cycle();
        std::vector<const ui::Control*> backward = Cycle(Qt::ShiftModifier);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, now);
    }
    EXPECT_TRUE(backend.Seen().empty()) << testing::PrintToString(backend.Seen());
}

// The gain byte of channel ch in the last gain frame the device received (-1: none).
int LastGainByte(const std::vector<Bytes>& frames, uint8_t ch) {
    int byte = -1;
    for (const Bytes& r : frames) {
        if (r.size() > 11 && r[3] == CmdSetGain && r[4] == ch) byte = r[11];
    }
    return byte;
}

TEST_P(FocusWalkOnQt, AValueBoxEnteredByTabTakesWhatIsTypedInPlaceOfItsValue) {
    ShowTab(kTabLevelPage);
    ui::TextBox& box = editor->Ctl().GainText[0];
    for (int i = 0; i < 500 && Focused() != &box; ++i) Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), &box);
    ASSERT_FALSE(box.Text().empty());
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), static_cast<int32_t>(box.Text().size()));
    sims[0]->ClearRequests();
    QTest::keyClicks(QApplication::focusWidget(), "-6");
    EXPECT_EQ(box.Text(), "-6");
    Key(Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_EQ(LastGainByte(Sent(), 0), 108);  // -6 dB
    // Out and back in with Shift+Tab: the new value is replaced in turn.
    Key(Qt::Key_Tab);
    ASSERT_NE(Focused(), &box);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Focused(), &box);
    QTest::keyClicks(QApplication::focusWidget(), "-60");
    EXPECT_EQ(box.Text(), "-60");
    Key(Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_EQ(LastGainByte(Sent(), 0), 0);  // -60 dB
    EXPECT_TRUE(backend.Seen().empty()) << testing::PrintToString(backend.Seen());
}

// What assistive technology was told of one control's value.
std::vector<double>* g_toldValues = nullptr;
const QObject* g_toldOf = nullptr;
void NoteValue(QAccessibleEvent* e) {
    if (g_toldValues != nullptr && e->object() == g_toldOf && e->type() == QAccessible::ValueChanged) {
        g_toldValues->push_back(static_cast<QAccessibleValueChangeEvent*>(e)->value().toDouble());
    }
}

TEST_P(FocusWalkOnQt, AGainFaderReadsItsBoxsValueInDbAndMovesAsTheGainMoves) {
    ShowTab(kTabLevelPage);
    ui::Slider& fader = editor->Ctl().GainSliders[0];
    ui::TextBox& box = editor->Ctl().GainText[0];
    for (int i = 0; i < 500 && Focused() != &fader; ++i) Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), &fader);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ui::QtBackend::WidgetOf(fader));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->valueInterface(), nullptr);
    const auto reads = [&] { return a->text(QAccessible::Value).toStdString(); };
    const auto value = [&] { return a->valueInterface()->currentValue().toDouble(); };
    // The program's gain: 0 dB.
    ASSERT_EQ(box.Text(), "0");
    EXPECT_EQ(reads(), "0 dB");
    EXPECT_DOUBLE_EQ(value(), 0.0);
    EXPECT_DOUBLE_EQ(a->valueInterface()->minimumValue().toDouble(), -60.0);
    EXPECT_DOUBLE_EQ(a->valueInterface()->maximumValue().toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(a->valueInterface()->minimumStepSize().toDouble(), 0.5);

    std::vector<double> told;
    g_toldValues = &told;
    g_toldOf = ui::QtBackend::WidgetOf(fader);
    backend.SetAccessibilityListener(&NoteValue);
    struct Step {
        std::function<void()> act;
        std::string box;
        double db;
    };
    const Step steps[] = {
        {[&] { Key(Qt::Key_Up); }, "0.5", 0.5},
        {[&] { Key(Qt::Key_Down); }, "0", 0.0},
        {[&] { Key(Qt::Key_Down); }, "-0.5", -0.5},
        {[&] { a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction()); }, "0", 0.0},
        {[&] { a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction()); }, "-0.5", -0.5},
        {[&] { a->valueInterface()->setCurrentValue(-6.0); }, "-6", -6.0},
    };
    std::vector<double> expectedTold;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.box);
        step.act();
        EXPECT_EQ(box.Text(), step.box);
        EXPECT_EQ(reads(), step.box + " dB");
        EXPECT_DOUBLE_EQ(value(), step.db);
        expectedTold.push_back(step.db);
    }
    backend.SetAccessibilityListener(nullptr);
    g_toldValues = nullptr;
    // Each move was told, as the value read.
    EXPECT_EQ(told, expectedTold);
    QTest::qWait(1);
    EXPECT_EQ(LastGainByte(Sent(), 0), 108);
    EXPECT_TRUE(backend.Seen().empty()) << testing::PrintToString(backend.Seen());
}

INSTANTIATE_TEST_SUITE_P(Families, FocusWalkOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

}  // namespace
}  // namespace sonvela
