// Input source, analog and digital input, noise generator: colours, bytes and frames.
#include <gtest/gtest.h>

#include "fired_controls.h"
#include "commands/input_source.h"
#include "editor/input_source_view.h"
#include "link/commands.h"
#include "sender_fixture.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

class InputSourceTest : public testing_support::SenderFixture {
protected:
    void SetUp() override { Open(0); }

    // Orange options of the four groups, as "group:index" texts.
    std::vector<std::string> Lit() {
        // Groups are scanned in the order src, ana, dig, noise, so expected lists must be written
        // in that order. An option that is neither orange nor the off colour fails the test at
        // once.
        std::vector<std::string> lit;
        auto scan = [&](const char* name, ui::ControlArray<ui::OptionButton>& a, int16_t n) {
            for (int16_t i = 0; i < n; ++i) {
                if (a[i].ForeColor() == kEdOn) lit.push_back(std::string(name) + ":" + std::to_string(i));
                else EXPECT_EQ(a[i].ForeColor(), kEdOff) << name << i;
            }
        };
        scan("src", F().InputSourceOptions, 3);
        scan("ana", F().OptionAnalMode, 2);
        scan("dig", F().OptionDigMode, 2);
        scan("noise", F().OptionNoiseLev, 2);
        return lit;
    }
};

TEST_F(InputSourceTest, SourceChoiceLightsTheActiveSourcesMode) {
    struct Case {
        int16_t index;
        std::vector<std::string> lit;
    } const cases[] = {
        {1, {"src:1", "dig:0"}},
        {0, {"src:0", "ana:1"}},
        {2, {"src:2", "noise:1"}},
    };
    // Each mode gets a stored value first, because choosing a source lights the mode already kept
    // in the image: analog 1, digital 0, noise type 1.
    Img().Dsp[AnalogModeByteStd] = 1;
    Img().Dsp[DigitalModeByteStd] = 0;
    Img().Data[NoiseTypeData] = 1;
    for (const auto& c : cases) {
        // Options 0 and 1 of every group start orange, so the choice must also put out those that
        // no longer apply.
        for (auto* a : {&F().InputSourceOptions, &F().OptionAnalMode, &F().OptionDigMode, &F().OptionNoiseLev})
            for (int16_t i = 0; i < 2; ++i) (*a)[i].SetForeColor(kEdOn);
        ClearSent();
        EXPECT_TRUE(SendInputSource(S(), kSlot, c.index).Applied());
        EXPECT_EQ(Lit(), c.lit) << c.index;
        EXPECT_EQ(Img().Dsp[InputSourceByteStd], c.index);
        ASSERT_EQ(Sent().size(), 1u);
        // The last three bytes are analog mode, digital mode and source. The modes go out with
        // every source choice, whichever source is active.
        EXPECT_EQ(Sent()[0], Frame(CmdSetInputSource, {0, 0, 0, 0, 0, 1, 0, static_cast<uint8_t>(c.index)}));
    }
    // The Part's own frame for source 1 with bytes 341 = 1, 342 = 0.
    EXPECT_EQ(Frame(CmdSetInputSource, {0, 0, 0, 0, 0, 1, 0, 1}),
              (Bytes{0x8D, 0x1F, 0x00, 0x1C, 0, 0, 0, 0, 0, 1, 0, 1, 0xF7}));
}

TEST_F(InputSourceTest, ModeChoicesAreStoredAndSentButLitOnlyForTheActiveSource) {
    Img().Dsp[InputSourceByteStd] = 1;  // digital
    Img().Dsp[DigitalModeByteStd] = 0;
    // Analog is not the active source, so the choice reaches the image and the device but neither
    // analog option lights.
    EXPECT_TRUE(SendAnalogInput(S(), kSlot, 0).Applied());
    EXPECT_EQ(F().OptionAnalMode[0].ForeColor(), kEdOff);
    EXPECT_EQ(F().OptionAnalMode[1].ForeColor(), kEdOff);
    EXPECT_EQ(Img().Dsp[AnalogModeByteStd], 0);
    EXPECT_TRUE(SendDigitalInput(S(), kSlot, 1).Applied());
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionDigMode[0].ForeColor(), kEdOff);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // A mode choice uses the same command as a source choice and carries all three values. This
    // frame has analog 0, digital 0, source 1; the next differs only in digital 1.
    EXPECT_EQ(sent[0], Frame(CmdSetInputSource, {0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(sent[1], Frame(CmdSetInputSource, {0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(InputSourceTest, NoiseLevelSliderGivesCodeTextKnobAndFrame) {
    // One slider position and its results: the code is 41 - v, the text is code - 40 in dB, and
    // the knob's top is 360 + 1220 * (v - 1) / 40. For v = 21 that gives 20, "-20" and 360 + 610 =
    // 970.
    struct Case {
        int32_t v;
        uint8_t code;
        const char* text;
        double top;
    } const cases[] = {{1, 40, "0", 360}, {41, 0, "-40", 1580}, {21, 20, "-20", 970}};
    // Noise must be the active source, or the chosen type would not light.
    Img().Dsp[InputSourceByteStd] = 2;
    for (const auto& c : cases) {
        for (int16_t type : {0, 1}) {
            // The sender takes no values as arguments: type and level are read from the controls,
            // so both are set before the call.
            F().OptionNoiseLev[type].SetValue(true);
            F().SliderNoiseLev.SetValue(c.v);
            ClearSent();
            EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
            EXPECT_EQ(F().TextNoiseLev.Text(), c.text);
            EXPECT_DOUBLE_EQ(F().SlNoiseLev.Top(), c.top);
            EXPECT_EQ(Img().Data[32], type);
            EXPECT_EQ(Img().Data[33], c.code);
            EXPECT_EQ(F().OptionNoiseLev[type].ForeColor(), kEdOn);
            EXPECT_EQ(F().OptionNoiseLev[1 - type].ForeColor(), kEdOff);
            ASSERT_EQ(Sent().size(), 1u);
            // The noise generator has its own command, with the type and the level code as the
            // last two bytes.
            EXPECT_EQ(Sent()[0], Frame(CmdSetNoiseGenerator, {0, 0, 0, 0, 0, 0, static_cast<uint8_t>(type), c.code}));
        }
    }
    // Another source active: the type stays grey, the values are still stored and sent.
    Img().Dsp[InputSourceByteStd] = 0;
    ClearSent();
    // The controls still hold the loop's last round, type 1 at v = 21, so option 1 is the one that
    // would light if noise were active.
    EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOff);
    EXPECT_EQ(Sent().size(), 1u);
}

// The stored modes have two options each, so 200 and 9 are shown as index 1 instead of being used
// as an index into the option arrays.
TEST_F(InputSourceTest, OutOfRangeModeBytesLightTheLastOptionWithoutFailing) {
    Img().Dsp[DigitalModeByteStd] = 200;
    Img().Data[NoiseTypeData] = 9;
    EXPECT_TRUE(SendInputSource(S(), kSlot, 1).Applied());
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOn);
    EXPECT_TRUE(SendInputSource(S(), kSlot, 2).Applied());
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOn);
}

// For type 3 both senders report Applied although they store and send nothing, unlike the gain
// sender, which reports Failed for that type.
TEST_F(InputSourceTest, TypeThreeHasNoSourceOrAnalogChoice) {
    const auto dsp = Img().Dsp;
    S().Slot(kSlot).DevType = 3;
    EXPECT_TRUE(SendInputSource(S(), kSlot, 2).Applied());
    EXPECT_TRUE(SendAnalogInput(S(), kSlot, 1).Applied());
    EXPECT_EQ(Img().Dsp, dsp);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InputSourceTest, InDemoModeAllFourRefreshAndSendNothing) {
    S().Session.DemoMode = true;
    F().SliderNoiseLev.SetValue(21);
    // Makes noise the active source. The analog and digital choices that follow must still reach
    // the image although their source is not active.
    EXPECT_TRUE(SendInputSource(S(), kSlot, 2).Applied());
    EXPECT_TRUE(SendAnalogInput(S(), kSlot, 1).Applied());
    EXPECT_TRUE(SendDigitalInput(S(), kSlot, 1).Applied());
    EXPECT_TRUE(SendNoiseGenerator(S(), kSlot).Applied());
    EXPECT_EQ(F().InputSourceOptions[2].ForeColor(), kEdOn);
    EXPECT_EQ(Img().Dsp[AnalogModeByteStd], 1);
    EXPECT_EQ(Img().Dsp[DigitalModeByteStd], 1);
    // The slider at 21 gives 1 - 21 = -20, so the text is refreshed even though no frame goes out.
    EXPECT_EQ(F().TextNoiseLev.Text(), "-20");
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
