// What a person reads on the 860R editor, opened on a simulated 860R over loopback TCP: every
// caption of every page and of the top strip, in the frame it belongs to, and the graph's scale
// where the grid puts it.
#include <gtest/gtest.h>

#include <string>

#include "../editor/shown_captions.h"
#include "editor_860r_fixture.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using namespace testing_support;

// Every caption test works the same way: open the editor, go to a tab, count the captions shown in
// one part of the window and compare them with a full list of expected counts. The comparison is
// exact, so a missing caption, an extra one and a wrong number of copies all fail, and CaptionDiff
// puts the difference into the message.
class Captions860R : public Editor860RFixture {
protected:
    // Page 0 is the channel page shared by inputs and outputs, 1 the delay page and 2 the level
    // page. These are frame indices, not the tab numbers that ShowTab takes.
    CaptionCount Page(int16_t page) { return ShownCaptions(F(), &F().FramePage[page], nullptr); }
};

// The scale beside each LED bar, top to bottom, and how many bars show it.
void AddScale(CaptionCount& c, int bars) {
    // Captions are compared as exact text, so the padding in "   0 dBV" and the space in "+ 9 dBV"
    // belong to the key.
    for (const char* s : {"+ 9 dBV", "+ 6 dBV", "+ 3 dBV", "   0 dBV", "- 3 dBV", "- 6 dBV", "- 9 dBV", "-12 dBV",
                          "-15 dBV"}) {
        // Adding rather than assigning keeps counts that the caller has already entered under the
        // same caption.
        c[s] += bars;
    }
}

// The channel page's parts that inputs and outputs share: the View All / Cursor column, the
// graph's scale and the channel's meter strip.
void AddChannelCommon(CaptionCount& c) {
    // "-20" is listed twice, with 2 for the dB scales on both sides of the graph and 1 for the
    // meter strip.
    for (const auto& [s, n] : Expect({{"View All", 1}, {"Cursor", 1}, {"EQ Filters", 2}, {"Bypass", 1}, {"EQ Flat", 1},
                                      {"20Hz", 1}, {"100Hz", 1}, {"1 kHz", 1}, {"10 kHz", 1}, {"20 kHz", 1},
                                      {"+30", 2}, {"+20", 2}, {"+10", 2}, {" 0", 2}, {"-10", 2}, {"-20", 2}, {"-30", 2},
                                      {"Gain", 1}, {"Gain Reduction", 1}, {"-20", 1}, {"Sgn/Clip", 1}})) {
        // These counts go on top of the page's own. An input's page lists "Bypass" twice and gets
        // the EQ's from here, which makes three; an output's page comes to two.
        c[s] += n;
    }
    AddScale(c, 1);
}

TEST_F(Captions860R, TheTopStripShowsTheToolbarTheLinksAndTheTabs) {
    Open();
    // Leading spaces tell captions apart here: "L" and " L" are separate entries with a count of
    // one each.
    const CaptionCount want = Expect({
        {"Load", 1}, {"Save", 1}, {"Store", 1}, {"Recall", 1}, {"Copy", 2}, {"Load Prj", 1}, {"Save Prj", 1},
        {" Version", 1}, {"Input Link", 1}, {"Output Link", 1}, {"In1L", 1}, {"In1R", 1}, {"In2L", 1}, {"In2R", 1},
        {"Left", 1}, {"Right", 1}, {"Sub", 1}, {"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"L", 1}, {"R", 1},
        {"S", 1}, {" D", 1}, {" L", 1}, {"Delay", 1}, {"Level", 1},
    });
    // No starting frame is given and the frame that holds the pages is left out, so what remains
    // is the strip above them.
    const CaptionCount got = ShownCaptions(F(), nullptr, &F().PagesFrame);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(Captions860R, TheLevelPageShowsTheDiagramMixerSettingsGeneratorAndStrips) {
    Open();
    // The level page is expected to be current straight after opening, which is why no ShowTab
    // call precedes the count.
    ASSERT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, 9);
    // Most counts follow from four inputs and three outputs: 7 for what all channels have, 4 for
    // input parts and 3 for output parts. A caption may come from two areas, as "Limiter" does
    // with 3 in the block diagram and 3 in the strips, so it appears in the list once for each
    // area.
    CaptionCount want = Expect({
        // Block diagram: the blocks of four input and three output rows, the sources, the drives.
        {"NG", 4}, {"Level", 7}, {"Delay", 7}, {"Polarity", 7}, {"PEQ", 7}, {"Cmp", 4}, {"HP/LP", 3}, {"Limiter", 3},
        {"DIG L", 1}, {"ANA 1 L", 1}, {"ANA 2 R", 1}, {"ANA 2 L", 1}, {"DIG R", 1}, {"ANA 1 R", 1}, {"N Gen.", 1},
        {"Speaker Drive", 3},
        // Input-source mixer.
        {"In 1 L", 1}, {"In 1 R", 1}, {"In 2 L", 1}, {"In 2 R", 1}, {"SOURCE INPUT", 4},
        {"ANA 1 L    ANA 1 R   DIG L       DIG R", 2}, {"ANA 2 L    ANA 2 R   DIG L       DIG R", 2},
        // Device-wide settings.
        {"Trigger Settings", 1}, {"Stby Mirroring", 1}, {"Line Input", 1}, {"Line Output", 1}, {"Enable", 4},
        {"Setting", 2}, {"Digital Input", 1}, {"Coaxial", 1}, {"Optical", 1}, {"Sleep Mode", 1},
        {"Sleep Mode Enabled", 1}, {"Front-Panel Leds Mode", 1}, {"Only In 1 L/R", 1}, {"Only In 2 L/R", 1},
        {"Only Out L/R ", 1}, {"IP Address", 1},
        // Noise generator.
        {"Noise Generator", 1}, {"White Noise", 1}, {"Pink Noise", 1}, {"Level [dBV]", 1},
        // Seven strips.
        {"Gain", 7}, {"-20", 7}, {"Compr", 4}, {"Limiter", 3}, {"Sgn/Clip", 7}, {"BG", 4}, {"AM", 3},
        {"Level [dB]", 7},
    });
    // One LED bar in each of the seven strips, so every scale caption is expected seven times.
    AddScale(want, 7);
    const CaptionCount got = Page(2);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(Captions860R, TheDelayPageShowsSevenDelayAndPolarityRowsAndTheUnits) {
    Open();
    ShowTab(8);
    // The rows cover the four inputs and three outputs together, hence the sevens.
    const CaptionCount want = Expect({{"Delay Units", 1}, {"Time", 1}, {"Meter", 1}, {"Delay [ ms ]", 7}, {"Adj", 7},
                                      {"Fine", 7}, {"Polarity", 7}, {"Inverted", 7}});
    const CaptionCount got = Page(1);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(Captions860R, AnInputsPageShowsGateEqAndCompressorWithTheirColumnCaptions) {
    Open();
    // Tabs 0 to 3 are the inputs and 4 to 6 the outputs. Both kinds show on page 0, so this test
    // also fails if a crossover, routing or limiter caption stays visible on an input's page.
    ShowTab(2);
    // "Byp" stands once per EQ band: twelve on an input, against five on an output.
    CaptionCount want = Expect({
        {"Noise Gate", 2}, {"Compressor", 1}, {"Bypass", 2}, {"Byp", 12}, {"RMS Compressor", 1},
        {"Thr [dBV]", 2}, {"Release [ms]", 1}, {" Attack [ms]", 2}, {"Ratio [In:Out]", 1}, {" Knee  [%]", 1},
        {"Release [sec]", 1}, {"Makeup [dB]", 1}, {"Compr", 1}, {"BG", 1},
    });
    AddChannelCommon(want);
    const CaptionCount got = Page(0);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(Captions860R, AnOutputsPageShowsCrossoverRoutingEqAndLimiterWithTheirCaptions) {
    Open();
    ShowTab(5);
    // Gate and compressor captions are absent from this list, so one left visible from an input's
    // page would be reported as extra.
    CaptionCount want = Expect({
        {"Limiter", 1}, {"Bypass", 1}, {"High Pass Filter", 1}, {"Low Pass Filter", 1}, {"Slope/Type", 2},
        {"Frequency [Hz]", 2}, {"Routing", 1}, {"  Level    Enable", 1}, {"In 1 L", 1}, {"In 1 R", 1},
        {"In 2 L", 1}, {"In 2 R", 1}, {"Byp", 5}, {"Peak Limiter", 1}, {"Thr [dBV]", 1}, {"Release [sec]", 1},
        {" Attack [ms]", 1}, {"Limit", 1}, {"AM", 1},
    });
    AddChannelCommon(want);
    const CaptionCount got = Page(0);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

// Where a caption sits: its container, and the twips given for it.
struct Placed {
    // The name the control itself reports, which can differ from the editor's member: the graph,
    // for example, goes by "Picture1".
    const char* name;
    // -1 marks a control that is not part of an array; containerIndex follows the same rule.
    int16_t index;
    const char* container;
    int16_t containerIndex;
};

TEST_F(Captions860R, CaptionsSitInTheFramesTheyBelongTo) {
    Open();
    const Placed rows[] = {
        {"LblFreqGraph", 0, "Frame10", 0},   {"LblFreqGraph", 4, "Frame10", 0},  {"LblAmpGraph", 0, "Frame10", 0},
        {"LblAmpGraph", 16, "Frame10", 0},   {"LblFreqGain", -1, "Picture1", 0}, {"LabelNGPar", 2, "FrameNG", -1},
        {"NGText", 1, "NGFrame", 1},         {"NGSl", 1, "NGFrame", 1},          {"LabelCmpPar", 5, "FrameCmp", -1},
        {"CmpText", 4, "FrameCmpPar", 4},    {"CmpSl", 4, "FrameCmpPar", 4},     {"Label1", 3, "FrameLim", -1},
        {"Label1", 5, "FrameLim", -1},       {"Label18", -1, "FrameRouting", -1}, {"Frame21", -1, "FrameDlyUnit", 2},
        {"LblAdj", 6, "FrameDly", 6},        {"LblFine", 0, "FrameDly", 0},      {"Label19", 0, "Frame2", 0},
        {"Label19", 7, "Frame2", 3},         {"OptionNoiseLev", 0, "FrameNoiseGen", -1},
        {"OptionNoiseLev", 1, "FrameNoiseGen", -1}, {"Label13", 0, "FrameInSource", -1},
        {"Label2", 6, "FrameGain", 6},       {"LabelVoltage", 0, "FrameBlock", -1}, {"ComboVoltage", 2, "FrameBlock", -1},
    };
    for (const Placed& r : rows) {
        // The lookup needs both name and index, since several controls share one name. It is
        // checked for null before use, and so is the container.
        const ui::Control* c = F().FindControl(r.name, r.index);
        ASSERT_NE(c, nullptr) << r.name << "(" << r.index << ")";
        ASSERT_NE(c->Container(), nullptr) << r.name;
        // This looks at the direct container only, so a caption placed in an outer frame fails
        // even if it appears at the right spot.
        EXPECT_EQ(c->Container()->Name(), r.container) << r.name << "(" << r.index << ")";
        EXPECT_EQ(c->Container()->Index(), r.containerIndex) << r.name << "(" << r.index << ")";
    }
    // The two crossover frames each carry "Slope/Type" above the list and "Frequency [Hz]".
    for (int16_t f = 0; f < 2; ++f) {
        // Each comparison adds 1 when it holds. Counting catches a caption that is missing from a
        // frame as well as one placed there twice.
        int slope = 0, freq = 0;
        for (const ui::Control* c : F().FrameHpLp[f].Children()) {
            slope += c->Caption() == "Slope/Type";
            freq += c->Caption() == "Frequency [Hz]";
            if (c->Caption() == "Slope/Type") {
                EXPECT_LT(c->Top(), F().ComboHpLpS[f].Top());
            }
        }
        EXPECT_EQ(slope, 1) << f;
        EXPECT_EQ(freq, 1) << f;
    }
    // The limiter's captions stand over its knobs, the gate's and compressor's under theirs.
    for (const int16_t k : {3, 4, 5}) EXPECT_LT(F().XoverLimCaptions[k].Top(), F().LimSl[static_cast<int16_t>(k == 3 ? 1 : k)].Top());
    // For whole twips, being greater than top + height - 1 means starting at the frame's lower
    // edge or below it. A caption that touches the frame therefore passes and one that overlaps it
    // does not.
    EXPECT_GT(F().LabelNGPar[0].Top(), F().NGFrame[0].Top() + F().NGFrame[0].Height() - 1);
    EXPECT_GT(F().LabelCmpPar[0].Top(), F().FrameCmpPar[0].Top() + F().FrameCmpPar[0].Height() - 1);
    // The drag readout at the graph's lower right.
    EXPECT_EQ(F().LblFreqGain.Left(), 10200);
    EXPECT_EQ(F().LblFreqGain.Top(), 2880);
    // Starting at 10200, the readout ends at 12495 twips.
    EXPECT_EQ(F().LblFreqGain.Width(), 2295);
    EXPECT_EQ(F().LblFreqGain.ForeColor(), 0x80FFu);
}

TEST_F(Captions860R, TheGridPlacesTheGraphsScaleLabelsAsOnTheStandardEditor) {
    Open();
    ShowTab(0);  // draws the channel's curve, and with it the grid
    // Left edges of the five frequency labels, 20 Hz to 20 kHz. They are fixed positions with
    // uneven steps, so they are written out and not calculated.
    const double lefts[] = {240, 3160, 7300, 11500, 12700};
    for (int16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(F().LblFreqGraph[i].Left(), lefts[i]) << i;
        EXPECT_EQ(F().LblFreqGraph[i].Top(), 3480) << i;
    }
    // Tops for +30 down to -30 dB. The steps vary between 510 and 550 twips, so no single spacing
    // would reproduce them.
    const double tops[] = {160, 680, 1200, 1720, 2270, 2800, 3310};
    for (int16_t k = 0; k < 7; ++k) {
        EXPECT_EQ(F().LblAmpGraph[k].Top(), tops[k]) << k;
        // Labels 0 to 6 form the left column and 10 to 16 the right one. Label k + 10 repeats
        // label k's level, so the two share a height and differ in their left edge, 0 against
        // 12960.
        EXPECT_EQ(F().LblAmpGraph[static_cast<int16_t>(k + 10)].Top(), tops[k]) << k;
        EXPECT_EQ(F().LblAmpGraph[k].Left(), 0) << k;
        EXPECT_EQ(F().LblAmpGraph[static_cast<int16_t>(k + 10)].Left(), 12960) << k;
    }
}

}  // namespace
}  // namespace sonvela
