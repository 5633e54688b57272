// The interface lock on the standard editor, the channel name tabs and the six-character names.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/page_buttons.h"
#include "editor/editor_family.h"
#include "editor_std/editors_std.h"
#include "editor/page_buttons_view.h"
#include "editor_std/std_editor_window.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"
#include "../shell/channel_numbers.h"
#include "found_editor.h"

namespace sonvela {
namespace {

// Checks how a slot's lock flags and channel names reach the standard editor window, on a headless
// backend. A test writes PasswordSet, Locked or ChannelName into the shared state, calls
// ShowPageButtons or ShowNameTabs and reads the controls back. ShowNameTabs also changes its
// source: captions are trimmed, while the stored names are padded to six characters, a step the
// last test checks on CenterName6 alone. A slot of type 3 must leave these controls and names as
// they are.
constexpr SlotId kSlot = *SlotId::Of(5);

class EditorCommands : public testing::Test {
protected:
    EditorCommands() {
        s->DpiScale = 1.0;
        s->CurDevice = kSlot;
        s->Slot(kSlot).DevType = 0;
        f.Load();
    }
    // The order of these members matters: the runtime is built on the backend, the editors on the
    // runtime and the shared state, and f is bound to a window got from the editors. The
    // constructor body runs after them all, so the device type is set before f loads.
    ui::HeadlessBackend hb;
    ui::Runtime rt{hb};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    EditorsStd editors{rt, *s};
    StdEditorWindow& f = editors.Form(kSlot);
};

// isLocked is true when either flag is set. A password disables button 4 and wins over Locked;
// Locked alone disables button 5, so no row expects both to be off.
struct LockCase {
    const char* name;
    bool passwordSet, locked;
    bool isLocked;
    bool lock4, lock5;  // ImageBtn(4) / (5) enabled afterwards, both enabled before
};

class LockTable : public EditorCommands, public testing::WithParamInterface<LockCase> {};

TEST_P(LockTable, DisablesWhatALockedDeviceMustNotChange) {
    const LockCase& c = GetParam();
    s->Slot(kSlot).DevData.PasswordSet = c.passwordSet;
    s->Slot(kSlot).DevData.Locked = c.locked;
    // Start from the opposite state so that every control the routine sets shows it.
    for (int16_t p = 0; p < 3; ++p) f.FramePage[p].SetEnabled(c.isLocked);
    for (int16_t i = 0; i <= 10; ++i) f.ImageBtn[i].SetEnabled(c.isLocked);
    // The lock pair starts enabled in all rows; in the unlocked row the loop above has just
    // disabled both, and the expected values count from enabled.
    f.ImageBtn[4].SetEnabled(true);
    f.ImageBtn[5].SetEnabled(true);
    ShowPageButtons(test::EditorFamilyOf(*s, kSlot));

    const bool on = !c.isLocked;
    for (int16_t p = 0; p < 3; ++p) EXPECT_EQ(f.FramePage[p].Enabled(), on) << p;
    for (int16_t i : {0, 1, 2, 3, 6, 7, 8, 9, 10}) EXPECT_EQ(f.ImageBtn[i].Enabled(), on) << i;
    EXPECT_EQ(f.ImageBtn[4].Enabled(), c.lock4);
    EXPECT_EQ(f.ImageBtn[5].Enabled(), c.lock5);
    EXPECT_EQ(f.ImageBtn[11].Enabled(), on);
    EXPECT_TRUE(f.ImageBtn[12].Enabled());
    EXPECT_EQ(f.ImageBtn[13].Enabled(), on);
    EXPECT_EQ(f.ImageStandBy.Enabled(), on);
    EXPECT_EQ(f.CheckLinkIn.Enabled(), on);
    EXPECT_EQ(f.LblLinkIn.Enabled(), on);
    for (int16_t i = 2; i <= 7; ++i) {
        EXPECT_EQ(f.CheckLinkOut[i].Enabled(), on) << i;
        EXPECT_EQ(f.LblLinkOut[i].Enabled(), on) << i;
    }
    // The tab strip stays usable on a locked device.
    EXPECT_TRUE(f.FrameBtnPage.Enabled());
}

const LockCase kLockCases[] = {
    {"Unlocked", false, false, false, true, true},
    {"PasswordOnly", true, false, true, false, true},
    {"LockedOnly", false, true, true, true, false},
    {"Both", true, true, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Lock, LockTable, testing::ValuesIn(kLockCases),
                         [](const testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

// LockTable enables button 5 beforehand, so a routine that switched it on would pass there.
// Starting it disabled tells the two apart.
TEST_F(EditorCommands, TheOtherLockButtonKeepsItsState) {
    s->Slot(kSlot).DevData.PasswordSet = true;
    f.ImageBtn[5].SetEnabled(false);
    ShowPageButtons(test::EditorFamilyOf(*s, kSlot));
    EXPECT_FALSE(f.ImageBtn[4].Enabled());
    EXPECT_FALSE(f.ImageBtn[5].Enabled());
}

TEST_F(EditorCommands, NameTabsShowTrimmedNamesAndKeepTheCentredOnes) {
    auto& names = s->Slot(kSlot).ChannelName;
    const std::string given[] = {"InL", "", "Left-Outer", " R", "Sub"};
    for (size_t ch = 0; ch < 5; ++ch) names[ch] = given[ch];
    ShowNameTabs(test::EditorFamilyOf(*s, kSlot));
    const std::string centred[] = {"  InL ", "      ", "Left-Outer", "   R  ", "  Sub "};
    const std::string shown[] = {"InL", "", "Left-Outer", "R", "Sub"};
    for (int16_t ch = 0; ch < 5; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(names[static_cast<size_t>(ch)], centred[ch]);
        EXPECT_EQ(f.LblNameTab[ch].Caption(), shown[ch]);
        EXPECT_EQ(f.LblWinDly[ch].Caption(), shown[ch]);
        EXPECT_EQ(f.StripNames[ch].Caption(), shown[ch]);
        EXPECT_EQ(f.FrameGain[ch].Caption(), shown[ch]);
    }
    // Twice gives the same.
    ShowNameTabs(test::EditorFamilyOf(*s, kSlot));
    // A name already six long gets no more blanks, so repeated calls do not widen it.
    EXPECT_EQ(names[0], "  InL ");
    EXPECT_EQ(f.LblNameTab[0].Caption(), "InL");
    // Tabs other than the channels keep their names.
    EXPECT_EQ(f.LblNameTab[8].Caption(), "Delay");
}

TEST_F(EditorCommands, An860RGoesToItsOwnBodies) {
    s->Slot(kSlot).DevType = 3;
    s->Slot(kSlot).DevData.Locked = true;
    s->Slot(kSlot).ChannelName[0] = std::string(1, 'X');
    ShowPageButtons(test::EditorFamilyOf(*s, kSlot));
    ShowNameTabs(test::EditorFamilyOf(*s, kSlot));
    // On a standard slot Locked would disable this page and "X" would be padded to six characters;
    // neither may happen here.
    EXPECT_TRUE(f.FramePage[0].Enabled());
    EXPECT_EQ(s->Slot(kSlot).ChannelName[0], "X");
}

// The blanks needed are 6 minus the length, the odd one going left: "InL" needs 3, so 2 go before
// it and 1 after. Names of six or more stay whole.
TEST(CenterName6, ExtraBlankGoesLeft) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", "      "},         {"A", "   A  "},       {"In", "  In  "},   {" R", "   R  "},
        {"InL", "  InL "},      {"Left", " Left "},    {"In1L", " In1L "}, {"Right", " Right"},
        {"Output", "Output"},   {"Outputs", "Outputs"}, {"      ", "      "},
    };
    for (const auto& c : cases) {
        std::string name = c.in;
        CenterName6(name, Ch(2));
        EXPECT_EQ(name, c.out) << '"' << c.in << '"';
    }
}

}  // namespace
}  // namespace sonvela
