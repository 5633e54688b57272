// Crossover, speaker drive, routing, input source, noise type, polarity and mute against the
// simulator.
#include <gtest/gtest.h>

#include <string>

#include "../commands/model_values.h"
#include "editor_sim_fixture.h"

namespace sonvela::testing_support {
namespace {

// Page controls are worked as a user would work them, and the results compared are the frames
// sent, the image bytes or model values kept, and what the controls show. ClearSent drops the
// frames of the preparation, so a later count covers just the action under test. In a frame the
// command stands at index 3 and its eight values at 4 to 11, which is how the checks on single
// bytes find them.
constexpr uint8_t kCmdXover = 4;

// The text typed, the text the box must show after Enter, and the whole hertz expected both in the
// frame and in the model.
struct XoverCase {
    const char* name;
    const char* typed;
    const char* shown;
    uint16_t sent;
};

class XoverFrequency : public EditorSim, public testing::WithParamInterface<XoverCase> {};

// Frequency and slope travel in one frame, so the slope expected is read from the list instead of
// fixed here. The frequency goes high byte first: 1000 Hz is 3 * 256 + 232, sent as 3, 232.
TEST_P(XoverFrequency, EnterLimitsCutsAndSends) {
    const XoverCase& c = GetParam();
    Open(0, 3);  // Right
    Enter(F().TextHpLpF[1], c.typed);
    EXPECT_EQ(F().TextHpLpF[1].Text(), c.shown);
    const auto sent = SentOf(kCmdXover);
    ASSERT_EQ(sent.size(), 1u);
    const uint8_t slope = static_cast<uint8_t>(F().ComboHpLpS[1].ListIndex());
    EXPECT_EQ(sent[0], Frame(kCmdXover, {3, 1, 0, 0, 0, static_cast<uint8_t>(c.sent >> 8),
                                         static_cast<uint8_t>(c.sent & 0xFF), slope}));
    EXPECT_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 3), c.sent);
}

// The limits are 20 and 20000 Hz, and a value outside moves to the nearer one. A fraction is cut,
// not rounded: 1000.7 gives 1000. The names become test name suffixes, so they must be unique and
// free of spaces and punctuation.
const XoverCase kXover[] = {
    {"Below", "15", "20", 20},
    {"Above", "25000", "20000", 20000},
    {"FractionCut", "1000.7", "1000", 1000},
    {"Inside", "350", "350", 350},
};
INSTANTIATE_TEST_SUITE_P(Outputs, XoverFrequency, testing::ValuesIn(kXover),
                         [](const testing::TestParamInfo<XoverCase>& i) { return std::string(i.param.name); });

// Choosing a slope also reads the frequency box, even when its text was set without Enter: 2500
// goes out as 0x09, 0xC4 (9 * 256 + 196). If that text is no number, the choice warns, leaves the
// text alone and sends nothing.
TEST_F(EditorSim, SlopeChoiceSendsItsCodeAndAnUnreadableFrequencyStopsIt) {
    Open(0, 3);
    F().TextHpLpF[1].SetText("2500");
    rt_.UserSelectItem(F().ComboHpLpS[1], 7);  // "-24dB/oct LR"
    auto sent = SentOf(kCmdXover);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Frame(kCmdXover, {3, 1, 0, 0, 0, 0x09, 0xC4, 7}));
    EXPECT_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, 3), 7);
    ClearSent();
    F().TextHpLpF[0].SetText("12a");
    // Picks an item other than the current one, so the selection is a real change whatever slope
    // the page opened with.
    rt_.UserSelectItem(F().ComboHpLpS[0], F().ComboHpLpS[0].ListIndex() == 0 ? 1 : 0);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(LastBox(), "  Incorrect frequency value");
    EXPECT_EQ(hb_.MessageBoxes().back().title, "Warning");
    EXPECT_EQ(F().TextHpLpF[0].Text(), "12a");
    EXPECT_TRUE(Sent().empty());
}

// Enter has its own warning text and, unlike the slope choice, marks the box: the empty text
// becomes "?".
TEST_F(EditorSim, UnreadableFrequencyOnEnterWarnsAndAddsAQuestionMark) {
    Open(0, 2);
    ui::TextBox& box = F().TextHpLpF[0];
    box.SetText("");
    // The key stroke names no control, so the box needs the focus first.
    rt_.UserFocus(box);
    rt_.UserKeyStroke(ui::kKeyReturn, 0, 13);
    EXPECT_EQ(LastBox(), "  Incorrect f value");
    EXPECT_EQ(box.Text(), "?");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(EditorSim, SpeakerDriveByteAndRoutingOfOneOutput) {
    Open(0, 4);
    // The image byte and the three lists are brought into agreement, so the byte expected below
    // starts from a known state.
    Img().Dsp[VoltageByteStd] = 1;  // Left on item 1, as the lists show it
    F().ComboVoltage[0].SetListIndex(1);
    F().ComboVoltage[1].SetListIndex(0);
    F().ComboVoltage[2].SetListIndex(0);
    F().ComboRout.SetListIndex(0);
    ClearSent();
    rt_.UserSelectItem(F().ComboVoltage[2], 1);
    auto sent = SentOf(25);
    ASSERT_EQ(sent.size(), 1u);
    // One byte holds the drive of all three outputs: 1 for the first list on item 1 plus 16 for
    // the third makes 17.
    EXPECT_EQ(sent[0], Frame(25, {0, 0, 0, 0, 0, 0, 0, 17}));
    // Kept to show that routing the Sub page, channel 4 and output index 2, leaves the first
    // output's byte alone.
    const uint8_t leftRouting = Img().Dsp[OutBaseStd[0]];
    rt_.UserSelectItem(F().ComboRout, 2);  // "Input L+R" on the Sub page
    sent = SentOf(8);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Frame(8, {4, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(Img().Dsp[OutBaseStd[2]], 2);
    EXPECT_EQ(Img().Dsp[OutBaseStd[0]], leftRouting);
}

// A choice for a source that is not active is still stored and sent, but its option keeps the off
// colour until that source is selected. Optical is picked under the analog source here and lights
// up once the digital one is chosen.
TEST_F(EditorSim, InputChoicesStoreAlwaysAndColourOnlyTheActiveSource) {
    Open(0);
    rt_.UserClick(F().InputSourceOptions[0]);  // "Analog Input"
    ClearSent();
    rt_.UserClick(F().OptionDigMode[1]);  // "Optical"
    EXPECT_EQ(Img().Dsp[342], 1);
    ASSERT_EQ(SentOf(28).size(), 1u);
    EXPECT_EQ(SentOf(28)[0][10], 1);  // p7
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOff);
    rt_.UserClick(F().InputSourceOptions[1]);  // "Digital Input"
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionDigMode[0].ForeColor(), kEdOff);
    rt_.UserClick(F().OptionAnalMode[1]);  // "Input 1 L/R"
    EXPECT_EQ(Img().Dsp[341], 1);
    rt_.UserClick(F().InputSourceOptions[2]);
    ClearSent();
    rt_.UserClick(F().OptionNoiseLev[1]);  // "Pink Noise"
    const auto noise = SentOf(29);
    ASSERT_EQ(noise.size(), 1u);
    EXPECT_EQ(noise[0][10], 1);
    // The noise level from the device data goes along with the type, so changing the type repeats
    // the current level.
    EXPECT_EQ(noise[0][11], Img().Data[33]);
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOn);
}

TEST_F(EditorSim, MuteTwiceReturnsToItsFirstStateAndPolarityFollowsItsBox) {
    Open(0);
    const uint8_t bits = Img().Dsp[344];
    rt_.UserClick(F().ImgMute[2]);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 2), 1);
    // Each channel has one bit in this byte, and channel 2 has the value 4. Comparing with the
    // byte read at the start also shows that the other channels' bits stay as they were.
    EXPECT_EQ(Img().Dsp[344], bits | 4);
    EXPECT_EQ(F().ImgMute[2].Picture(), F().ImgMuteON.Picture());
    rt_.UserClick(F().ImgMute[2]);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 2), 0);
    EXPECT_EQ(Img().Dsp[344], bits);
    EXPECT_EQ(F().ImgMute[2].Picture(), F().ImgMuteOFF.Picture());
    const auto mutes = SentOf(9);
    ASSERT_EQ(mutes.size(), 2u);
    // The frame carries the new state, 1 and then 0, not a request to toggle.
    EXPECT_EQ(mutes[0], Frame(9, {2, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(mutes[1], Frame(9, {2, 0, 0, 0, 0, 0, 0, 0}));
    F().SetPageTab(8);
    rt_.UserClick(F().PolarityChecks[0]);
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 0), 1);
    EXPECT_EQ(F().PolarityChecks[0].ForeColor(), kEdOn);
    ASSERT_EQ(SentOf(3).size(), 1u);
    EXPECT_EQ(SentOf(3)[0], Frame(3, {0, 0, 0, 0, 0, 0, 0, 1}));
}

}  // namespace
}  // namespace sonvela::testing_support
