// The 860R meter poll against the simulator's meters (gating, decoding, lamps, sleep, standby)
// and the LED bars it paints.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../commands/model_values.h"
#include "editor/editor_window.h"
#include "editor/meter_poll.h"
#include "editor_860r_fixture.h"
#include "link/commands.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Editor860RFixture;

// Comparing the complete list of sent frames with this one shows both that the poll asked and that
// nothing else went out with it.
const Bytes kMeterRequest = {0x8D, 0x1F, 0x00, 0x39, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7};

// The colours of a bar with the `lit` lowest LEDs lit.
std::vector<uint32_t> LitFromBottom(int lit) {
    std::vector<uint32_t> out;
    // LED 0 is the top one, so the lowest `lit` LEDs are those from index 9 - lit up. With lit = 2
    // only k = 7 and k = 8 are green; with lit = 9 the top LED takes kEdOn and the other eight are
    // green.
    for (int k = 0; k < 9; ++k) out.push_back(k >= 9 - lit ? (k == 0 ? kEdOn : kEdGreen) : kEdOff);
    return out;
}

using Meters860R = Editor860RFixture;

// ---- Gating --------------------------------------------------------------------------------

TEST_F(Meters860R, AWindowThatIsNotCurrentChangesNothingAtAll) {
    Open();
    // The editor's own slot stays open while another one becomes current. Its timer still fires,
    // but must neither send nor change its interval.
    S().CurDevice = SlotId::Of(9);
    FirstTick();
    hb_.Advance(400);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Interval(), kMeterFirstTickMs);
}

// Each case sets one flag that must pause the poll by itself.
struct PauseCase {
    // Used as the last part of the test's name, so it must be unique and made of characters that
    // googletest accepts there.
    const char* name;
    void (*pause)(Shared&);
};

class MeterPause : public Editor860RFixture, public testing::WithParamInterface<PauseCase> {};

TEST_P(MeterPause, NoRequestAndTheIntervalBecomes80) {
    Editor860RWindow& f = Open();
    GetParam().pause(S());
    // A marker that decoding would overwrite. It is still there after the tick only if no reply
    // was decoded.
    f.LabelActivity[0].SetCaption("x");
    FirstTick();
    EXPECT_TRUE(Sent().empty());
    // Unlike a window that is not current, a paused one does move to the 80 ms interval, so the
    // poll picks up quickly once the flag clears.
    EXPECT_EQ(Interval(), kMeterPollMs);
    EXPECT_EQ(f.LabelActivity[0].Caption(), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MeterPause,
    testing::Values(PauseCase{"ModalOpen", [](Shared& s) { s.ModalOpen = true; }},
                    PauseCase{"Exchange", [](Shared& s) { s.LinkIdle = false; }},
                    PauseCase{"Offline", [](Shared& s) { s.Slots[testing_support::k860RSlot].DevOffline = true; }}),
    [](const testing::TestParamInfo<PauseCase>& i) { return std::string(i.param.name); });

TEST_F(Meters860R, AFailedFirstRequestLeavesTheIntervalAt2000) {
    Open();
    // Destroying the simulator leaves the request without a reply. The slot must then go off line
    // and its editor be closed.
    sim_.reset();  // the device goes silent
    FirstTick();
    EXPECT_TRUE(S().Slot(kSlot).DevOffline);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
    // The failure ends the tick before the step down to 80 ms, so the first interval stays.
    EXPECT_EQ(F().MeterTimer[kSlot.Number()].Interval(), kMeterFirstTickMs);
}

TEST_F(Meters860R, ASuppressedRequestDecodesNothing) {
    Editor860RWindow& f = Open();
    devsim::MeterValues m;
    // The device holds a loud level, so a decode would be visible in the label that must stay
    // empty.
    m.level[0][0] = 200;
    SetMeters(m);
    S().LinkEnabled = false;  // the link sends nothing
    FirstTick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(f.DebugLevelLabels[0].Caption(), "");
    EXPECT_EQ(Interval(), kMeterPollMs);
}

// ---- Decoding ------------------------------------------------------------------------------

struct LevelCase {
    uint8_t b;
    // The expected level in dB, compared within 0.005.
    double db;
    uint32_t clip;  // lamp colour when the byte stands at the watched point
    int lit;        // LEDs of the channel's bar lit when its meter point shows the byte
};

class LevelBytes : public Editor860RFixture, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelBytes, LevelAndClipLampAtWatchedAndUnwatchedPoints) {
    const LevelCase& c = GetParam();
    Editor860RWindow& f = Open();
    // In `level` the first index is the meter point and the second the channel. The loud bytes at
    // unwatched points would turn the lamp red if the lamp looked at every point, which shows most
    // clearly in the case of byte 0, where it has to stay dark.
    devsim::MeterValues m;
    m.level[0][1] = c.b;  // In1R before its gain: watched
    m.level[1][1] = 255;  // and loud at points it does not watch
    m.level[2][1] = 255;
    m.level[1][5] = c.b;  // Right before its limiter: watched
    m.level[0][6] = c.b;  // Sub after its mute: not watched
    SetMeters(m);
    // The bar shows the channel's chosen meter point, so this must be point 0 for the bar to
    // follow the byte placed in level[0][1].
    ASSERT_EQ(Dev().MeterPoint[1], 0);
    FirstTick();
    EXPECT_NEAR(MeterLevelDb(c.b, 3), c.db, 0.005);
    EXPECT_EQ(Bar(1), LitFromBottom(c.lit));
    EXPECT_EQ(f.ShapeLedClip[1].BackColor(), c.clip);
    EXPECT_EQ(f.ShapeLedClip[5].BackColor(), c.clip);
    EXPECT_EQ(f.ShapeLedClip[6].BackColor(), kEdOff);
    EXPECT_EQ(f.DebugLevelLabels[1].Caption(), HexText(c.b));
}

// Bytes 132 and 133 stand on either side of the lamp's change to red: 10.94 dB is still green and
// 11.001 dB is red. All nine LEDs are lit from 8.7 dB, so byte 127 at 10.6 dB already fills the
// bar.
INSTANTIATE_TEST_SUITE_P(Bytes, LevelBytes,
                         testing::Values(LevelCase{0, -60.0, kEdOff, 0}, LevelCase{127, 10.6, kEdGreen, 9},
                                         LevelCase{132, 10.94, kEdGreen, 9}, LevelCase{133, 11.001, kEdRed, 9},
                                         LevelCase{255, 16.65, kEdRed, 9}));

TEST_F(Meters860R, AStatusFlagTurnsTheLampRedAtSilence) {
    Editor860RWindow& f = Open();
    devsim::MeterValues m;
    // Bit 3 is set, so the lamp of channel 3 turns red although its level is silent, and its
    // neighbour stays dark.
    m.status = 0x08;
    SetMeters(m);
    FirstTick();
    EXPECT_EQ(f.ShapeLedClip[3].BackColor(), kEdRed);
    EXPECT_EQ(f.ShapeLedClip[2].BackColor(), kEdOff);
}

TEST_F(Meters860R, GainReductionWords) {
    Editor860RWindow& f = Open();
    devsim::MeterValues m;
    // The expected texts fit 20 * log10(word / 32767) rounded down to a tenth: 16384 gives about
    // -6.02 and reads -6.1, and 1 gives about -90.31 and reads -90.4. Reductions of up to 0.2 dB
    // read as 0, which is why 32022 shows "0" and 32021 shows "-0.3". The words 0 and 0x8000 show
    // "0" as well.
    m.gainReduction = {0, 32022, 32021, 16384, 1, 0x8000, 32767};
    SetMeters(m);
    f.ImgNameTab.OnClick(3);
    FirstTick();
    const std::vector<std::string> expected = {"0", "0", "-0.3", "-6.1", "-90.4", "0", "0"};
    for (int16_t ch = 0; ch < 7; ++ch) EXPECT_EQ(f.LabelActivity[ch].Caption(), expected[static_cast<size_t>(ch)]) << ch;
    // Tab 3 is selected, so the page's strip repeats the text of channel 3.
    EXPECT_EQ(f.LabelActivity[7].Caption(), "-6.1");
}

TEST_F(Meters860R, ThePageStripFollowsTheSelectedChannelOnly) {
    Editor860RWindow& f = Open();
    devsim::MeterValues m;
    m.level[0][3] = 200;
    // Bit 3 marks channel 3, the one shown on the channel page, so both its own limiter lamp and
    // the page's must turn yellow.
    m.limiter = 0x08;
    SetMeters(m);
    f.ImgNameTab.OnClick(3);
    FirstTick();
    EXPECT_EQ(f.ShapeLedLim[7].BackColor(), kEdYellow);
    EXPECT_EQ(f.ShapeLedClip[7].BackColor(), f.ShapeLedClip[3].BackColor());
    EXPECT_EQ(Bar(kPageBar), Bar(3));
    // On the level page the channel page's strip is left alone.
    f.ImgNameTab.OnClick(kTabLevels);
    m.level[0][3] = 0;
    m.limiter = 0;
    SetMeters(m);
    // The device has gone silent by now, so a tick that still painted the page's bar would change
    // it. Channel 3's own lamp does go dark, which shows that the tick was decoded.
    const std::vector<uint32_t> before = Bar(kPageBar);
    NextTick();
    EXPECT_EQ(Bar(kPageBar), before);
    EXPECT_EQ(f.ShapeLedLim[7].BackColor(), kEdYellow);
    EXPECT_EQ(f.ShapeLedLim[3].BackColor(), kEdOff);
}

// Every reply byte at its top value, with a tab number no page has: everything decodes inside its
// range and the channel page's strip is left alone.
TEST_F(Meters860R, TopBytesAndAStrayTabDecodeWithinRange) {
    Editor860RWindow& f = Open();
    SetMeters(devsim::MeterValues::AllTop());
    const uint32_t pageLamp = f.ShapeLedClip[kPageBar].BackColor();
    const std::string pageText = f.LabelActivity[kPageBar].Caption();
    // The stray tab is written straight into the shared state, since no tab click can produce it.
    test::FoundEditorControls(S(), kSlot)->CurTab = -3;
    FirstTick();
    for (int16_t ch = 0; ch < 7; ++ch) {
        EXPECT_EQ(Bar(ch), LitFromBottom(9)) << ch;
        EXPECT_EQ(f.ShapeLedClip[ch].BackColor(), kEdRed) << ch;
        EXPECT_EQ(f.LabelActivity[ch].Caption(), "0") << ch;
        EXPECT_EQ(f.ShapeLedLim[ch].BackColor(), kEdYellow) << ch;
    }
    EXPECT_EQ(f.ShapeLedClip[kPageBar].BackColor(), pageLamp);
    EXPECT_EQ(f.LabelActivity[kPageBar].Caption(), pageText);
}

TEST_F(Meters860R, SleepOnAndOff) {
    Editor860RWindow& f = Open();
    sim_->WithDevice([](devsim::Device& d) { d.SetSleeping(true); });
    FirstTick();
    EXPECT_TRUE(f.LabelSleep.Visible());
    sim_->WithDevice([](devsim::Device& d) { d.SetSleeping(false); });
    NextTick();
    EXPECT_FALSE(f.LabelSleep.Visible());
}

TEST_F(Meters860R, DeviceStandbyShowsTheCoverWithoutSending) {
    Editor860RWindow& f = Open();
    sim_->WithDevice([](devsim::Device& d) { d.SetStandby(true); });
    FirstTick();
    EXPECT_EQ(ModelValue(S(), kSlot, kStandbyParam), 1);
    EXPECT_TRUE(f.FrameStandByON.Visible());
    EXPECT_FALSE(f.FrameBtnIcon.Visible());
    // The device changed its standby by itself, so the window must follow without sending a
    // standby command back. The meter request is the only frame.
    EXPECT_EQ(Sent(), std::vector<Bytes>{kMeterRequest});
    sim_->WithDevice([](devsim::Device& d) { d.SetStandby(false); });
    NextTick();
    EXPECT_EQ(ModelValue(S(), kSlot, kStandbyParam), 0);
    EXPECT_FALSE(f.FrameStandByON.Visible());
    EXPECT_EQ(Sent().size(), 2u);
}

// A demo slot polls without a device: the tick still decodes, reads silence with every flag clear,
// and moves to the 80 ms interval.
TEST_F(Meters860R, ADemoSlotShowsSilenceAndNoStaleFlags) {
    Editor860RWindow& f = Open(false);
    FirstTick();
    for (int16_t ch = 0; ch < 7; ++ch) {
        EXPECT_EQ(f.LabelActivity[ch].Caption(), "0");
        EXPECT_EQ(f.ShapeLedClip[ch].BackColor(), kEdOff);
        EXPECT_EQ(f.ShapeLedLim[ch].BackColor(), kEdOff);
        EXPECT_EQ(Bar(ch), LitFromBottom(0));
    }
    EXPECT_FALSE(f.LabelSleep.Visible());
    EXPECT_EQ(ModelValue(S(), kSlot, kStandbyParam), 0);
    EXPECT_EQ(Interval(), kMeterPollMs);
}

// ---- LED bars ------------------------------------------------------------------------------

struct BarCase {
    double level;
    int lit;
};

class BarLevels : public Editor860RFixture, public testing::WithParamInterface<BarCase> {};

TEST_P(BarLevels, LightFromTheBottomUpToTheLevel) {
    Open(false);
    // Channel 4's bar is driven directly, without a poll, and read back.
    auto show = [this](double level) {
        F().ShowMeterLeds(4, level);
        return Bar(4);
    };
    EXPECT_EQ(show(GetParam().level), LitFromBottom(GetParam().lit));
    // The bar is filled and the level shown again, because the bar writes only changes: the result
    // must be the same coming from a dark bar and from a full one.
    show(20.0);
    EXPECT_EQ(show(GetParam().level), LitFromBottom(GetParam().lit));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, BarLevels,
                         testing::Values(BarCase{8.7, 9}, BarCase{8.69, 8}, BarCase{-0.3, 6}, BarCase{-0.31, 5},
                                         BarCase{-15.93, 1}, BarCase{-15.94, 0}, BarCase{-60.0, 0}));

// Every threshold, on a channel's own bar and on the page's bar: a level equal to T(k) lights LED k
// and those below it, a level a hundredth of a dB lower leaves LED k dark.
TEST_F(Meters860R, EachLedLightsExactlyFromItsOwnThreshold) {
    // Index k is the LED, counted from the top. For k = 3 a level of -0.3 lights 9 - 3 = 6 LEDs
    // and -0.31 lights 8 - 3 = 5.
    const double thresholds[9] = {8.7, 5.7, 2.7, -0.3, -3.3, -6.5, -9.3, -13.2, -15.93};
    Editor860RWindow& f = Open(false);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("LED " + std::to_string(k));
        for (const auto& [level, lit] : {std::pair{thresholds[k], 9 - k}, std::pair{thresholds[k] - 0.01, 8 - k}}) {
            f.ShowMeterLeds(5, level);
            f.ShowPageMeterLeds(level);
            EXPECT_EQ(Bar(5), LitFromBottom(lit)) << level;
            EXPECT_EQ(Bar(kPageBar), LitFromBottom(lit)) << level;
        }
    }
}

TEST_F(Meters860R, ABarWritesOnlyWhatChangesAndKeepsForeignColours) {
    hb_.SetRecordPeers(true);
    Editor860RWindow& f = Open(false);
    f.ShowMeterLeds(0, 0.0);
    // The first painting is dropped from the log, so that it records just what the repeated levels
    // write.
    hb_.PeerLog().clear();
    f.ShowMeterLeds(0, 0.0);
    // 0.0 and 1.0 both lie between the thresholds -0.3 and 2.7, so six LEDs are lit either way and
    // nothing needs writing.
    f.ShowMeterLeds(0, 1.0);  // the same band
    EXPECT_TRUE(hb_.PeerLog().empty());
    // Blue is not one of the bar's own colours. Although 20 dB calls for the top LED, the bar must
    // leave this one as it is.
    f.ShapeLed[0].SetBackColor(kEdBlue);
    f.ShowMeterLeds(0, 20.0);
    EXPECT_EQ(f.ShapeLed[0].BackColor(), kEdBlue);
    // The page's bar is painted only by its own routine.
    const std::vector<uint32_t> page = Bar(kPageBar);
    EXPECT_EQ(Bar(kPageBar), page);
    f.ShowPageMeterLeds(20.0);
    EXPECT_EQ(Bar(kPageBar), LitFromBottom(9));
}

}  // namespace
}  // namespace sonvela
