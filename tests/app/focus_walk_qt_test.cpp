// The keyboard in an editor opened from the device list by a double-click, with Qt's own key events:
// Tab and Shift+Tab walk every page's whole cycle, each stop on screen and showing its focus; a
// digit, Enter and Down at each stop reach only that control: the device receives no frame of a
// page out of sight or of another channel, and no message box or handler error comes up.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "editor_from_list_qt.h"
#include "link/commands.h"
#include "ui/controls.h"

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

class FocusWalkOnQt : public test::EditorFromListQt {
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

    // The stops of the shown page's whole Tab cycle, from the first one after the focus.
    std::vector<const ui::Control*> Cycle(Qt::KeyboardModifiers mods = {}) {
        std::vector<const ui::Control*> stops;
        for (int i = 0; i < 500; ++i) {
            Key(Qt::Key_Tab, mods);
            const ui::Control* c = Focused();
            if (c == nullptr || (!stops.empty() && c == stops.front())) break;
            stops.push_back(c);
        }
        return stops;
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
            ASSERT_EQ(app->State().Slots[0].CurTab, tab);
        }
        // The level and delay pages' boxes and faders take what is typed there.
        if (tab == kTabLevelPage || tab == kTabDelayPage) {
            EXPECT_GT(frames, 0u) << "the keys changed nothing";
        }
        // Shift+Tab walks the same cycle backwards.
        for (size_t i = 0; i <= forward.size() && Focused() != forward.front(); ++i) Key(Qt::Key_Tab);
        std::vector<const ui::Control*> backward = Cycle(Qt::ShiftModifier);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward);
    }
    EXPECT_TRUE(backend.Seen().empty()) << testing::PrintToString(backend.Seen());
}

INSTANTIATE_TEST_SUITE_P(Families, FocusWalkOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

}  // namespace
}  // namespace sonvela
