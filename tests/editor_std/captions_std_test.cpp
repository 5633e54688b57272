// What a person reads on the standard editor of a TQ4-860 (the model that shows every frame),
// opened on a simulated device over loopback TCP: every caption of every page and of the top strip.
#include <gtest/gtest.h>

#include "../editor/editor_sim_fixture.h"
#include "../editor/shown_captions.h"

namespace sonvela {
namespace {

using namespace testing_support;

class CaptionsStd : public EditorSim {
protected:
    CaptionCount Page(int16_t page) { return ShownCaptions(F(), &F().FramePage[page], nullptr); }
};

// The channel page's parts that inputs and outputs share: the left column and the graph's scale.
void AddChannelCommon(CaptionCount& c) {
    for (const auto& [s, n] : Expect({{"Cursor", 1}, {"View All", 1}, {"EQ Filters", 2}, {"Bypass", 1}, {"EQ Flat", 1},
                                      {"20Hz", 1}, {"100Hz", 1}, {"1 kHz", 1}, {"10 kHz", 1}, {"20 kHz", 1},
                                      {"+30", 2}, {"+20", 2}, {"+10", 2}, {" 0", 2}, {"-10", 2}, {"-20", 2},
                                      {"-30", 2}})) {
        c[s] += n;
    }
}

TEST_F(CaptionsStd, TheTopStripShowsTheToolbarTheLinksAndTheTabs) {
    Open(0);
    const CaptionCount want = Expect({
        {"Load", 1}, {"Save", 1}, {"Store", 1}, {"Recall", 1}, {"Copy", 2}, {"Load Prj", 1}, {"Save Prj", 1},
        {" Version", 1}, {"Input Link", 1}, {"InL && InR", 1}, {"Output Link", 1}, {"Left", 1}, {"Right", 1},
        {"Sub", 1},
        // Link boxes "1", "2", "3" and the tab marks "1", "2", "L", "R", "S", " D", " L".
        {"1", 2}, {"2", 2}, {"3", 1}, {"L", 1}, {"R", 1}, {"S", 1}, {" D", 1}, {" L", 1}, {"Delay", 1}, {"Level", 1},
    });
    const CaptionCount got = ShownCaptions(F(), nullptr, &F().PagesFrame);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(CaptionsStd, TheLevelPageShowsTheDiagramInputSourceSettingsAndStrips) {
    Open(0);
    CaptionCount want = Expect({
        // Block diagram: two input and three output rows.
        {"NG", 2}, {"Level", 5}, {"Delay", 5}, {"Polarity", 5}, {"PEQ", 5}, {"Cmp", 2}, {"HP/LP", 3}, {"Limiter", 3},
        // Input source.
        {"Input Source", 1}, {"Analog Input", 1}, {"Digital Input", 1}, {"Noise Generator", 1}, {"Input 1 L/R", 1},
        {"Input 2 L/R", 1}, {"Coaxial", 1}, {"Optical", 1}, {"White Noise", 1}, {"Pink Noise", 1},
        {"Level [dBV]", 1},
        // Device-wide settings.
        {"Trigger Settings", 1}, {"Line Out", 1}, {"Enable", 1}, {"Setting", 2}, {"IP Address", 1},
        {"Front-Panel Leds Mode", 1}, {"L/R only Inputs", 1}, {"L/R only Outputs", 1}, {"L/R  In and Out", 1},
        {"Sleep Mode", 1}, {"Sleep Mode Enabled", 1},
        // Five strips: meter scales and the words of the column headers, gain reduction, the outputs'
        // speaker drive.
        {"IL1", 1}, {"IL2", 1}, {"IL3", 1}, {"IR1", 1}, {"IR2", 1}, {"IR3", 1}, {"L1", 1}, {"L2", 1}, {"L3", 1},
        {"R1", 1}, {"R2", 1}, {"R3", 1}, {"S1", 1}, {"S2", 1}, {"S3", 1}, {"Gain Reduction", 5}, {"Speaker Drive", 3},
    });
    for (const char* s : {"+ 9 dBV", "+ 6 dBV", "+ 3 dBV", "   0 dBV", "- 3 dBV", "- 6 dBV", "- 9 dBV", "-12 dBV",
                          "-15 dBV"}) {
        want[s] += 5;
    }
    const CaptionCount got = Page(2);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(CaptionsStd, TheDelayPageShowsFiveDelayAndPolarityRowsAndTheUnits) {
    Open(0, 8);
    const CaptionCount want = Expect({{"Delay Units", 1}, {"Time", 1}, {"Meter", 1}, {"Delay [ ms ]", 5}, {"Adj", 5},
                                      {"Fine", 5}, {"Polarity", 5}, {"Inverted", 5}});
    const CaptionCount got = Page(1);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(CaptionsStd, AnInputsPageShowsGateEqAndCompressorWithTheirColumnCaptions) {
    Open(0, 1);
    CaptionCount want = Expect({
        {"Noise Gate", 2}, {"Compressor", 1}, {"Bypass", 2}, {"Byp", 12}, {"RMS Compressor", 1}, {"Thr [dBV]", 2},
        {"Release [ms]", 1}, {" Attack [ms]", 2}, {"Ratio [In:Out]", 1}, {" Knee  [%]", 1}, {"Release [sec]", 1},
        {"Makeup [dB]", 1},
    });
    AddChannelCommon(want);
    const CaptionCount got = Page(0);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

TEST_F(CaptionsStd, AnOutputsPageShowsRoutingCrossoverEqAndLimiterWithTheirCaptions) {
    Open(0, 4);
    CaptionCount want = Expect({
        {"Limiter", 1}, {"Bypass", 1}, {"Routing", 1}, {"High Pass Filter", 1}, {"Low Pass Filter", 1},
        {"Slope/Type", 2}, {"Frequency [Hz]", 2}, {"Byp", 5}, {"Peak Limiter", 1}, {"Thr [dBV]", 1},
        {"Release [sec]", 1}, {" Attack [ms]", 1},
    });
    AddChannelCommon(want);
    const CaptionCount got = Page(0);
    EXPECT_EQ(got, want) << CaptionDiff(want, got);
}

}  // namespace
}  // namespace sonvela
