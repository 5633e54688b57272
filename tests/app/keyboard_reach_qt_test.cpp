// What a mouse reaches in an editor, keys reach too: in an editor opened from the device list, with
// Qt's own key events, Tab stops at the captions and pictures a click uses (an EQ band's "Byp" and
// filter type, "EQ Flat", the Cursor, the "Setting" buttons, the block diagram's shortcuts, the
// 860R's meter points), Space presses them, and what they do reaches the device as a click's would.
// A caption that opens a popup menu opens it at itself, and the menu takes the keys.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "list_editor_qt_fixture.h"
#include "link/commands.h"
#include "ui/controls.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int16_t kTabInL = 0;
constexpr int16_t kTabLevelPage = 9;

class KeyboardReachQt : public test::ListEditorOnQt {
protected:
    ui::Control& Ctl(const char* name, int16_t index = -1) {
        ui::Control* c = editor->FindControl(name, index);
        EXPECT_NE(c, nullptr) << name << "(" << index << ")";
        return *c;
    }

    // Tab on until the focus stands on `c`, as a person reaches it.
    void TabTo(const ui::Control& c) {
        for (int i = 0; i < 400 && Focused() != &c; ++i) Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), &c) << c.Name() << "(" << c.Index() << ") is no Tab stop";
        EXPECT_TRUE(c.ShowsFocus());
    }

    // The frames of command `code` the device received.
    std::vector<Bytes> Frames(uint8_t code) const {
        std::vector<Bytes> out;
        for (const Bytes& r : sims[0]->Requests()) {
            if (r.size() > 3 && r[3] == code) out.push_back(r);
        }
        return out;
    }

    // The factory image bypasses every channel's EQ: the person switches the channel's EQ on first,
    // with the keys, at its "Bypass" box.
    void SwitchEqOn() {
        TabTo(Ctl("CheckEqByp"));
        Key(Qt::Key_Space);
        ASSERT_EQ(Frames(CmdSetEqBypass).size(), 1u);
        sims[0]->ClearRequests();
    }

    // Once the next popup menu is open, `act` runs on it (which closes it); the menu and the
    // control's place are noted.
    void OnNextPopup(std::function<void(QMenu&)> act) {
        auto* poll = new QTimer(&watch_);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            poll->stop();
            popupAt_ = menu->geometry().topLeft();
            popupWidth_ = menu->width();
            for (QAction* a : menu->actions()) popupItems_.push_back(a->text().toStdString());
            act(*menu);
        });
        poll->start();
    }
    // Keys typed while a menu is open: to the editor's window, where the system sends them; the menu
    // has them only if it took the keyboard.
    void KeyWhileOpen(Qt::Key key) { QTest::keyClick(ui::QtBackend::WindowOf(*editor)->window()->windowHandle(), key); }
    // The arrow keys down to the item captioned `caption`, then Enter.
    void ChooseByKeys(QMenu& menu, const std::string& caption) {
        for (int k = 0; k < 8 && (menu.activeAction() == nullptr || menu.activeAction()->text().toStdString() != caption); ++k) {
            KeyWhileOpen(Qt::Key_Down);
        }
        KeyWhileOpen(Qt::Key_Return);
    }
    // The menu opened dropping from the control: its top at the control's foot, its left edge at
    // the control's, or as near as the screen's right edge lets it.
    void ExpectPopupBelow(const ui::Control& c) const {
        QWidget* w = ui::QtBackend::WidgetOf(c);
        const QPoint foot = w->mapToGlobal(QPoint(0, w->height()));
        const int right = w->screen()->availableGeometry().right() + 1;
        EXPECT_EQ(popupAt_.y(), foot.y());
        EXPECT_EQ(popupAt_.x(), std::min(foot.x(), right - popupWidth_));
    }

    QObject watch_;
    QPoint popupAt_;
    int popupWidth_ = 0;
    std::vector<std::string> popupItems_;
};

// Band 3 of InL (row 3): Bell at 200 Hz, Q index 9, 0 dB in the factory image.
const Bytes kBand3Bypassed = {0x8D, 0x1F, 0x00, 0x05, 0x00, 0x03, 0x01, 0x00, 0x00, 0xC8, 0x09, 0x1E, 0xF7};
const Bytes kBand3HiShelving = {0x8D, 0x1F, 0x00, 0x05, 0x00, 0x03, 0x00, 0x01, 0x00, 0xC8, 0x09, 0x1E, 0xF7};

TEST_P(KeyboardReachQt, TabReachesABandsBypassAndSpaceBypassesIt) {
    ShowTab(kTabInL);
    SwitchEqOn();  // the 860R's "Byp" lies in the EQ section, greyed while the channel's EQ is off
    ui::Control& byp = Ctl("LblEQsByp", 3);
    TabTo(byp);
    // Assistive technology meets a switch it can toggle, called by its band.
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(ui::QtBackend::WidgetOf(byp));
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->role(), QAccessible::CheckBox);
    EXPECT_FALSE(ai->text(QAccessible::Name).isEmpty());
    ASSERT_NE(ai->actionInterface(), nullptr);
    EXPECT_TRUE(ai->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    Key(Qt::Key_Space);
    EXPECT_EQ(Frames(CmdSetEqBand), std::vector<Bytes>{kBand3Bypassed});
    EXPECT_TRUE(backend.Seen().empty()) << testing::PrintToString(backend.Seen());
}

TEST_P(KeyboardReachQt, EqFlatByKeysSendsWhatTheMouseSends) {
    ShowTab(kTabInL);
    SwitchEqOn();
    ui::Control& flat = Ctl("BtnFlatEQ");
    QWidget* w = ui::QtBackend::WidgetOf(flat);
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
    const std::vector<Bytes> byMouse = Frames(CmdSetEqBand);
    sims[0]->ClearRequests();
    TabTo(flat);
    Key(Qt::Key_Space);
    const std::vector<Bytes> byKeys = Frames(CmdSetEqBand);
    EXPECT_EQ(byMouse.size(), 12u);  // one per band of an input
    EXPECT_EQ(byKeys, byMouse);
    EXPECT_EQ(backend.Seen().size(), 2u);
}

TEST_P(KeyboardReachQt, SpaceOpensTheFilterTypeMenuAtTheBandAndItsArrowsAndEnterChooseAType) {
    ShowTab(kTabInL);
    SwitchEqOn();
    ui::Control& type = Ctl("LblEQType", 3);
    TabTo(type);
    OnNextPopup([this](QMenu& menu) { ChooseByKeys(menu, "Hi-Shelving Q"); });
    Key(Qt::Key_Space);
    EXPECT_EQ(popupItems_, (std::vector<std::string>{"Bell", "Hi-Shelving Q", "Lo-Shelving Q", "High Pass Q",
                                                     "Low Pass Q", "Notch Filter"}));
    ExpectPopupBelow(type);
    EXPECT_EQ(Frames(CmdSetEqBand), std::vector<Bytes>{kBand3HiShelving});
    EXPECT_EQ(type.Caption(), "HiShQ");
}

// The other captions and pictures a click uses: each a Tab stop that Space presses.
TEST_P(KeyboardReachQt, TheCursorTheSettingButtonsAndTheBlockShortcutsAreStopsThatAct) {
    const bool r860 = GetParam() == 3;
    Shared& s = app->State();
    struct Case {
        const char* name;
        int16_t index;
        int16_t tab;
        std::function<void()> prepare;  // before the key
        std::function<void()> expect;
        QAccessible::Role role = QAccessible::Button;  // the Cursor is a switch
    };
    std::string dialogSeen;
    int16_t cursorBefore = 0;
    const std::vector<Case> cases = {
        {r860 ? "LblShowCursor" : "ImgBtnCursor", -1, kTabInL, [&] { cursorBefore = s.Slots[0].DevData.EqCursor[0]; },
         [&] { EXPECT_EQ(s.Slots[0].DevData.EqCursor[0], cursorBefore == 0 ? 1 : 0); }, QAccessible::CheckBox},
        {"LabelTrigger", -1, kTabLevelPage,
         [&] {
             auto* poll = new QTimer(&watch_);
             poll->setInterval(10);
             QObject::connect(poll, &QTimer::timeout, poll, [this, poll, &dialogSeen] {
                 ui::Form* front = rt.ActiveForm();
                 if (front == nullptr || front == editor || front == &app->Main()) return;
                 poll->stop();
                 dialogSeen = front->Name();
                 front->Unload();
             });
             poll->start();
         },
         [&] { EXPECT_EQ(dialogSeen, "FrmTriggerSettings"); }},
        // Over TCP/IP the IP dialog says it is for USB only.
        {"LblBtnIP", -1, kTabLevelPage, [] {},
         [&] { EXPECT_EQ(backend.Seen(), std::vector<std::string>{"IP Setting: Function available only in USB Mode"}); }},
        // The input's "PEQ" block leads to its channel page.
        {"Label100", 2, kTabLevelPage, [] {}, [&] { EXPECT_EQ(test::FoundEditorControls(s, *SlotId::Of(0))->CurTab, kTabInL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.index) + ")");
        ShowTab(c.tab);
        ui::Control& stop = Ctl(c.name, c.index);
        TabTo(stop);
        QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(ui::QtBackend::WidgetOf(stop));
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->role(), c.role);
        EXPECT_FALSE(ai->text(QAccessible::Name).isEmpty());
        c.prepare();
        Key(Qt::Key_Space);
        c.expect();
    }
    EXPECT_TRUE(rt.HandlerErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Families, KeyboardReachQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

// The 860R's meter point of a strip: Space opens its menu at the caption, and the arrows and Enter
// choose the point the caption then shows.
using MeterPointReachQt = KeyboardReachQt;

TEST_P(MeterPointReachQt, SpaceOpensTheMeterPointMenuAtTheCaptionAndTheKeysChooseAPoint) {
    ShowTab(kTabLevelPage);
    ui::Control& point = Ctl("LabelMeterSel", 2);  // In2L
    TabTo(point);
    OnNextPopup([this](QMenu& menu) { ChooseByKeys(menu, "AG"); });
    Key(Qt::Key_Space);
    EXPECT_EQ(popupItems_, (std::vector<std::string>{"BG", "AG", "AC"}));
    ExpectPopupBelow(point);
    EXPECT_EQ(point.Caption(), "AG");
}

INSTANTIATE_TEST_SUITE_P(The860R, MeterPointReachQt, testing::Values(3),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

}  // namespace
}  // namespace sonvela
