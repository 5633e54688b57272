// The delay page against the simulator: typed delays by device type, unit and locale, the
// up-downs' limits on the smaller models and the unit options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_sim_fixture.h"

namespace sonvela::testing_support {
namespace {

// Drives the delay page with simulated typing, pasting and clicking, then compares the box text,
// the up-downs, the stored image and the frames received by the simulated device. A delay is held
// as whole milliseconds plus a count of fine steps, and a device type and channel set its upper
// limit. The tests open an editor first and count frames afterwards, so frames caused by setup
// have to be cleared or not arise. The last test runs two editors on two simulators to show that
// losing one device leaves the other usable.
constexpr int16_t kDelayTab = 8;

struct TypedDelayCase {
    const char* name;
    int type;
    int16_t ch;
    bool metres, comma, paste;
    const char* typed;
    const char* shown;
    int32_t whole, fine;
};

class TypedDelayEntry : public EditorSim, public testing::WithParamInterface<TypedDelayCase> {};

TEST_P(TypedDelayEntry, SnapsLimitsShowsAndSendsOnce) {
    const TypedDelayCase& c = GetParam();
    Open(c.type, kDelayTab, [&](ImageStdRec& img) { img.Data[18] = c.metres ? 1 : 0; });
    S().DecimalIsComma = c.comma;
    ui::TextBox& box = F().DelayTextBoxes[c.ch];
    box.SetText("");
    // Typed keys pass the box's key filter, which turns a minus into a blank; a paste brings the
    // text in whole, so a negative number can only be tested this way.
    if (c.paste) {
        rt_.UserFocus(box);
        rt_.UserPaste(box, c.typed);
    } else {
        rt_.UserType(box, c.typed);
    }
    rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    EXPECT_EQ(box.Text(), c.shown);
    EXPECT_EQ(F().DelayAdjUpDown[c.ch].Value(), c.whole);
    EXPECT_EQ(F().DelayFineUpDown[c.ch].Value(), c.fine);
    // Return may move both up-downs, yet exactly one frame may go out. The two cases that end at
    // zero need their frame as well.
    const auto sent = SentOf(2);
    ASSERT_EQ(sent.size(), 1u);
    // The channel comes first, then the whole milliseconds high byte first, then the fine steps:
    // 960 goes out as 3 and 192, followed by 48.
    EXPECT_EQ(sent[0], Frame(2, {static_cast<uint8_t>(c.ch), 0, 0, 0, 0, static_cast<uint8_t>(c.whole >> 8),
                                 static_cast<uint8_t>(c.whole & 0xFF), static_cast<uint8_t>(c.fine)}));
    const auto ofs = static_cast<size_t>(DelayOfsStd[static_cast<size_t>(c.ch)]);
    EXPECT_EQ(Img().Dsp[ofs] * 256 + Img().Dsp[ofs + 1], c.whole);
    EXPECT_EQ(Img().Dsp[ofs + 2], c.fine);
    EXPECT_EQ(Boxes(), 0u);
}

const TypedDelayCase kTypedDelays[] = {
    {"Type0InputTop", 0, 0, false, false, false, "960.999", "960.998", 960, 48},
    {"Type0InputAbove", 0, 1, false, false, false, "1000", "960.998", 960, 48},
    {"Type0OutputAbove", 0, 3, false, false, false, "600", "540.998", 540, 48},
    {"Type1InputAbove", 1, 0, false, false, false, "100", "80.998", 80, 48},
    {"Type2OutputAbove", 2, 4, false, false, false, "60", "50.998", 50, 48},
    {"HalfMs", 0, 2, false, false, false, "10.5", "10.499", 10, 24},
    {"BelowHalfAStep", 0, 0, false, false, false, "0.01", "0", 0, 0},
    {"AboveHalfAStep", 0, 0, false, false, false, "0.011", "0.02", 0, 1},
    {"OneMetre", 0, 0, true, false, false, "1", "0.99824", 2, 45},
    {"MetresAbove", 0, 0, true, false, false, "400", "326.73932", 960, 48},
    {"OnlyBeforeTheBlank", 0, 0, false, false, false, "12.5 99", "12.499", 12, 24},
    {"CommaLocale", 0, 1, false, true, false, "10.5", "10,499", 10, 24},
    {"PastedNegative", 0, 0, false, false, true, "-0.5", "0", 0, 0},
    {"PastedFullStopOnCommaLocale", 0, 0, false, true, true, "3.5", "3,499", 3, 24},
};
INSTANTIATE_TEST_SUITE_P(Delay, TypedDelayEntry, testing::ValuesIn(kTypedDelays),
                         [](const testing::TestParamInfo<TypedDelayCase>& i) { return std::string(i.param.name); });

TEST_F(EditorSim, UnreadableDelayWarnsAndKeepsEverything) {
    Open(0, kDelayTab);
    ui::TextBox& box = F().DelayTextBoxes[0];
    // 1e999 and the 400 nines are made of digits but exceed the range of a double, so they must be
    // refused like the words, not limited to the maximum.
    const std::vector<std::string> unreadable = {"", "   ", "abc", "-", "1e999", "inf", "nan", std::string(400, '9')};
    for (const std::string& pasted : unreadable) {
        box.SetText("");
        rt_.UserFocus(box);
        rt_.UserPaste(box, pasted);
        // Counted after the paste, so the one extra box has to come from Return.
        const size_t before = Boxes();
        rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
        ASSERT_EQ(Boxes(), before + 1) << pasted;
        EXPECT_EQ(hb_.MessageBoxes().back().text, "  Incorrect value");
        EXPECT_EQ(hb_.MessageBoxes().back().title, "Warning");
        EXPECT_EQ(box.Text(), pasted);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(F().DelayAdjUpDown[0].Value(), 0);
}

TEST_F(EditorSim, SmallerModelsStopTheWholeMillisecondsAtTheirLimit) {
    Open(1, kDelayTab);
    for (const int16_t ch : {0, 3}) {
        const int32_t limit = ch < 2 ? 80 : 50;
        F().DelayAdjUpDown[ch].SetValue(limit);
        // Drops whatever setting the start value may have sent, so that the two frames below
        // belong to the two user steps.
        ClearSent();
        // The step past the limit leaves the value alone but still sends a frame, which repeats
        // the limit with fine steps 0.
        rt_.UserUpDown(F().DelayAdjUpDown[ch], +1);
        EXPECT_EQ(F().DelayAdjUpDown[ch].Value(), limit);
        // The fine up-down's change sends too, the whole milliseconds limited as well.
        rt_.UserUpDown(F().DelayFineUpDown[ch], +1);
        const auto sent = SentOf(2);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0], Frame(2, {static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, static_cast<uint8_t>(limit), 0}));
        EXPECT_EQ(sent[1], Frame(2, {static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, static_cast<uint8_t>(limit), 1}));
    }
}

TEST_F(EditorSim, TheUnitOptionsRewriteEveryBoxAndSendNothing) {
    Open(0, kDelayTab);
    F().DelayAdjUpDown[2].SetValue(5);
    F().DelayFineUpDown[2].SetValue(10);
    rt_.UserClick(F().DelayUnitOptions[1]);
    EXPECT_EQ(Img().Data[18], 1);
    // 5 ms and 10 steps are 5.208 ms, and 5.208 x 0.34 = 1.77072. Going back must give 5.208
    // again, with no loss from the conversion.
    EXPECT_EQ(F().DelayTextBoxes[2].Text(), "1.77072");
    EXPECT_EQ(F().FrameDly[4].Caption(), "Delay [ m ]");
    EXPECT_EQ(F().DelayUnitOptions[1].ForeColor(), kEdOn);
    rt_.UserClick(F().DelayUnitOptions[0]);
    EXPECT_EQ(F().DelayTextBoxes[2].Text(), "5.208");
    EXPECT_EQ(F().FrameDly[0].Caption(), "Delay [ ms ]");
    // Covers the two SetValue calls as well: up-downs set by code send nothing here.
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
// The device is lost by the typed delay's own send: that editor closes, the user is told once, and
// the code-filling guard is down again, so another device's editor still takes what is typed.
TEST_F(EditorSim, ADelayTypedToALostDeviceLeavesOtherEditorsTakingInput) {
    constexpr int16_t kOtherSlot = 5;
    Open(0, kDelayTab);
    devsim::Simulator other(0);
    // Port 0 lets the system pick a free port, so the test doesn't depend on a fixed one.
    ASSERT_TRUE(other.ListenTcp("127.0.0.1", 0));
    StdEditorWindow* second = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenOn(*SlotId::Of(kOtherSlot), 0, other, kDelayTab, {}, second));
    Shared& s = S();
    ASSERT_TRUE(s.OfflineOnError);  // armed by the editors' load
    // Opening the second editor talks to its device too; those requests must go before the single
    // delay frame is counted.
    other.ClearRequests();
    const size_t boxes = Boxes();

    // With 0 requests allowed, the very next one, the delay frame, is recorded and then breaks the
    // connection.
    sim_->FallSilentAfter(0, devsim::Failure::DropConnection);
    Enter(F().DelayTextBoxes[1], "12.5");
    EXPECT_EQ(SentOf(2).size(), 1u);
    EXPECT_FALSE(F().Loaded());
    EXPECT_FALSE(s.Slot(kSlot).LinkState.Connected);
    ASSERT_EQ(Boxes(), boxes + 1);
    EXPECT_EQ(hb_.MessageBoxes().back().title, "Communication problem");

    Enter(second->DelayTextBoxes[2], "7");
    const auto& sent = other.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Frame(2, {2, 0, 0, 0, 0, 0, 7, 0}));
    EXPECT_EQ(second->DelayTextBoxes[2].Text(), "7");
    EXPECT_TRUE(second->Loaded());
}

}  // namespace sonvela::testing_support
