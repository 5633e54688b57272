// Channel copy of the standard models against the simulated device, which makes the same copy on
// the copy command: the program's image and the device's memory must agree afterwards.
#include "fired_controls.h"
#include "../commands/model_values.h"
#include "commands/channel_copy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <vector>

#include "channel_fixture.h"
#include "commands/delay.h"
#include "commands/gain.h"
#include "commands/params.h"
#include "copy_cases.h"
#include "editor/device_wide_view.h"
#include "editor/editor_family.h"
#include "editor/graph_view.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "edit_acts.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Fixture whose tests give a source channel values of its own, clear the frame log, run a copy and
// then compare image, controls and frames. It works on the type-0 slot that ChannelFixture opens.
class ChannelCopyTest : public testing_support::ChannelFixture {
protected:
    template <class Write>
    void Quietly(Write write) {
        testing_support::Quietly(write);
    }

    // Gives channel ch settings of its own, in image, DevData, controls and device alike.
    void MakeDistinct(int16_t ch, uint8_t seed) {
        // The layout reads bytes through a span over the image while PutWork writes the same
        // image, so a byte read after an earlier write already holds it. PutWork also writes the
        // device, so both sides start a copy equal.
        testing_support::MakeDistinctOf({kFamilyStd, S(), kSlot, F(), Img().Dsp, Dev(), [&](size_t at, uint8_t v) { PutWork(at, v); }},
                                        ch, seed);
        // The setup's senders leave frames of their own in the log; without this the exact frame
        // checks after a copy would count them too.
        ClearSent();
    }
};

TEST_F(ChannelCopyTest, LeftOntoSubCopiesEverySettingAndSendsOneCommand) {
    MakeDistinct(2, 60);
    // OutBaseStd is indexed by output, so 2 is Sub, not channel 2. The value must survive the
    // copy, since routing is not among the copied settings.
    PutWork(static_cast<size_t>(OutBaseStd[2]), 2);  // Sub's routing stays
    Quietly([&] {
        F().ComboVoltage[1].SetListIndex(1);
        F().ComboVoltage[2].SetListIndex(0);
    });
    // The combo boxes were set without raising a handler, so the voltage byte takes their values
    // only through this sender.
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(2)).Applied());
    ClearSent();
    // Tab 9 is not a channel page. The copy therefore has no page to refresh first, and the log
    // can be checked for a single frame.
    ASSERT_EQ(test::FoundEditorControls(S(), kSlot)->CurTab, 9);

    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(4), test::PageTab(S(), kSlot)).Applied());

    // Byte 3 is the command and the eight data bytes follow it: 1 for outputs, six that end in
    // source 2 and destination 4, then the closing F7.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x8D, 0x1F, 0x00, 0x37, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x04, 0xF7}}));
    // The device made the copy by itself from the command, so equal memories show that both sides
    // copy the same bytes.
    EXPECT_EQ(DeviceWork(), ImageWork());
    EXPECT_EQ(Img().Dsp[static_cast<size_t>(OutBaseStd[2])], 2);
    // List index 1 counts 1 for Left, 4 for Right and 16 for Sub. Sub's box stood at index 0
    // before the copy, so the 16 comes from Left's setting.
    EXPECT_EQ(Img().Dsp[VoltageByteStd], 1 + 4 + 16);
    EXPECT_EQ(F().ComboVoltage[2].ListIndex(), 1);
    EXPECT_EQ(F().DelayAdjUpDown[4].Value(), 60);
    EXPECT_EQ(F().GainText[4].Text(), F().GainText[2].Text());
    EXPECT_EQ(F().PolarityChecks[4].Value(), 1);
    EXPECT_EQ(F().ImgMute[4].Picture(), F().ImgMuteON.Picture());
    // Inputs have twelve bands and outputs five, numbered through: Left's start at 2 * 12 = 24,
    // and Sub's at 24 + 2 * 5 = 34.
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(34 + k)),
                         BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(24 + k)));
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, static_cast<int16_t>(34 + k)),
                         BandUnit(S(), kSlot, kBandBypassParam, static_cast<int16_t>(24 + k)));
    }
    // Filters are numbered 2 * (channel - 2) + filter, so 1 is Left's second filter and 5 is
    // Sub's.
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 5), XoverValue(S(), kSlot, kXoverFreqParam, 1));
    EXPECT_EQ(DynFlagOf(S(), kSlot, 4), 1);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 4), 1);
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 4), 1);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 4), 1);
}

TEST_F(ChannelCopyTest, InROntoInLCopiesTheInputBlocks) {
    MakeDistinct(1, 33);
    EXPECT_TRUE(CopyInputChannel(S(), kSlot, Ch(1), Ch(0), test::PageTab(S(), kSlot)).Applied());
    // The first data byte is 0 for an input copy, where an output copy has 1; source 1 and
    // destination 0 again come last.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x8D, 0x1F, 0x00, 0x37, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xF7}}));
    EXPECT_EQ(DeviceWork(), ImageWork());
    // The noise gate blocks of InL and InR start at bytes 0 and 80. Seed 33 gives 1, 3, 3, 3 in
    // the source, as 33 % 6 is 3.
    EXPECT_EQ(Bytes(Img().Dsp.begin(), Img().Dsp.begin() + 4), Bytes(Img().Dsp.begin() + 80, Img().Dsp.begin() + 84));
}

struct TabCase {
    int16_t tab;
    size_t pageFrames;  // frames of the page refresh before the copy command
};
// GoogleTest finds this overload by argument lookup and prints the tab in a failing case's
// parameter instead of raw bytes.
void PrintTo(const TabCase& c, std::ostream* os) { *os << "Tab" << c.tab; }

class CopyTabTest : public ChannelCopyTest, public testing::WithParamInterface<TabCase> {};

TEST_P(CopyTabTest, OnlyTheDestinationPageIsSentAndTheCopyCommandComesLast) {
    MakeDistinct(2, 90);
    F().SetPageTab(GetParam().tab);
    // Cleared after the tab switch, so the count below covers the copy alone.
    ClearSent();
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(4), test::PageTab(S(), kSlot)).Applied());
    const auto sent = Sent();
    // Stops before the indexed reads below, which need this many frames to exist.
    ASSERT_EQ(sent.size(), GetParam().pageFrames + 1);
    // Byte 4 holds the channel. It must be 4 even though the source is 2: the refresh sends the
    // destination's page.
    for (size_t i = 0; i < GetParam().pageFrames; ++i) EXPECT_EQ(sent[i][4], 4);
    EXPECT_EQ(sent.back(), Frame(CmdCopyChannel, {1, 0, 0, 0, 0, 0, 2, 4}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

// Only tab 4, the destination, has frames before the command: ten, as for any output page. The
// source's page, another output's, an input's and the two other tabs give none.
INSTANTIATE_TEST_SUITE_P(Tabs, CopyTabTest,
                         testing::Values(TabCase{4, 10}, TabCase{2, 0}, TabCase{3, 0}, TabCase{0, 0}, TabCase{8, 0},
                                         TabCase{9, 0}));

// After the copy the graph shows the curve of the channel page on view when that page is of the
// copied kind (the destination's, the source's or another one's), and only the grid under any other
// page: the copy's own curve updates draw no curve.
TEST_F(ChannelCopyTest, TheGraphShowsTheCurveOfAChannelPageOfTheCopiedKindOnView) {
    struct Case {
        bool outputs;
        int16_t src, dst, tab;
        bool curve;
    };
    // The curve column follows the tab: outputs show one on tabs 2 to 4, inputs on tabs 0 and 1.
    // Whether the tab is the source or the destination makes no difference.
    const Case cases[] = {{true, 2, 4, 4, true},   {true, 2, 4, 2, true},   {true, 2, 4, 3, true},
                          {true, 2, 4, 0, false},  {true, 2, 4, 1, false},  {true, 2, 4, 8, false},
                          {true, 2, 4, 9, false},  {false, 1, 0, 0, true},  {false, 1, 0, 1, true},
                          {false, 1, 0, 2, false}, {false, 1, 0, 4, false}, {false, 1, 0, 8, false}};
    // Both sources are prepared once. The image is not reset between cases, so later cases copy
    // the same settings again.
    MakeDistinct(2, 90);
    MakeDistinct(1, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outputs ? "outputs " : "inputs ") + std::to_string(c.src) + " onto " +
                     std::to_string(c.dst) + ", tab " + std::to_string(c.tab));
        F().SetPageTab(c.tab);
        const SendResult copied =
            c.outputs ? CopyOutputChannel(S(), kSlot, Ch(c.src), Ch(c.dst), test::PageTab(S(), kSlot)) : CopyInputChannel(S(), kSlot, Ch(c.src), Ch(c.dst), test::PageTab(S(), kSlot));
        EXPECT_TRUE(copied.Applied());
        size_t grid = 0;
        std::vector<uint32_t> other;
        for (const ui::DrawItem& item : F().GraphPicture[0].DrawnItems()) {
            if (item.color == kGridPen)
                ++grid;
            else
                other.push_back(item.color);
        }
        // A picture with no items at all would otherwise pass the cases that expect no curve.
        EXPECT_GT(grid, 0u);
        if (c.curve) {
            EXPECT_FALSE(other.empty());
            // Tabs 0 to 4 are channel numbers, so the tab indexes the colour table. An item in
            // another channel's colour, even the destination's, fails here.
            EXPECT_EQ(other, std::vector<uint32_t>(other.size(), CurveColourStd[static_cast<size_t>(c.tab)]));
        } else {
            EXPECT_TRUE(other.empty()) << other.size() << " curve items";
        }
    }
}

// A copy onto another output than the one on view leaves the graph as it showed it: the same
// drawn items, item for item, before and after.
TEST_F(ChannelCopyTest, ACopyOntoAChannelNotOnViewLeavesTheGraphAsItWas) {
    MakeDistinct(2, 90);
    F().SetPageTab(3);  // as a click on its tab does
    ASSERT_EQ(F().CurTab, 3);
    const std::vector<ui::DrawItem> before = F().GraphPicture[0].DrawnItems();
    // Two empty pictures would compare equal and prove nothing.
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(4), F().CurTab).Applied());
    EXPECT_EQ(F().GraphPicture[0].DrawnItems(), before);
}

TEST_F(ChannelCopyTest, TheDestinationPageShowsTheCopy) {
    MakeDistinct(2, 90);
    F().SetPageTab(4);
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(4), test::PageTab(S(), kSlot)).Applied());
    // The first filter's frequency bytes are 0 and the seed, so seed 90 reads as 90 Hz.
    EXPECT_EQ(F().TextHpLpF[0].Text(), "90");
    // The setup gives the second filter slope 2, one more than the first.
    EXPECT_EQ(F().ComboHpLpS[1].ListIndex(), 2);
    EXPECT_EQ(F().CheckLimByp.Value(), 1);
    EXPECT_EQ(F().CheckEqByp.Value(), 1);
}

// The copy's page is told to the copying slot's editor, which shows the copied EQ rows; a second
// editor open on the same page of another slot keeps its own.
TEST_F(ChannelCopyTest, TheCopiedEqRowsShowOnTheirOwnEditorOnly) {
    constexpr int16_t kOther = 6;
    S().Slots[kOther].DevType = 0;
    // Both slots start from the same bytes, so a row that changes in the second editor can only
    // come from the copy or its setup in the first.
    S().Slots[kOther].ParamImageStd.Dsp = Img().Dsp;
    StdEditorWindow& other = editors_.Form(*SlotId::Of(kOther));
    other.Load();
    other.SetPageTab(4);
    MakeDistinct(2, 90);
    F().SetPageTab(4);
    std::vector<std::string> otherTexts;
    for (int16_t row = 12; row <= 16; ++row) {
        otherTexts.push_back(other.TxtEqFreq[row].Text());
        otherTexts.push_back(other.TxtEqGain[row].Text());
    }
    const uint32_t otherByp = other.LblEQsByp[13].BackColor();
    const double otherMarker = other.BandMarkers[12].Top();

    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(4), test::PageTab(S(), kSlot)).Applied());
    // Left's bands: 858 Hz up, gain bytes 20 up (-5 dB in half dB steps), the second bypassed.
    const char* freqs[] = {"858", "859", "860", "861", "862"};
    // Gain byte 30 is 0 dB and a step is half a dB: byte 20 gives (20 - 30) / 2 = -5, and byte 24
    // gives -3.
    const char* gains[] = {"-5", "-4.5", "-4", "-3.5", "-3"};
    for (int16_t k = 0; k < 5; ++k) {
        const auto row = static_cast<int16_t>(12 + k);
        EXPECT_EQ(F().TxtEqFreq[row].Text(), freqs[k]) << row;
        EXPECT_EQ(F().TxtEqGain[row].Text(), gains[k]) << row;
    }
    // Output bands start at row 12, so row 13 is the second band, the one whose bypass bit the
    // setup sets.
    EXPECT_EQ(F().LblEQsByp[13].BackColor(), 0xFFu);

    std::vector<std::string> after;
    for (int16_t row = 12; row <= 16; ++row) {
        after.push_back(other.TxtEqFreq[row].Text());
        after.push_back(other.TxtEqGain[row].Text());
    }
    EXPECT_EQ(after, otherTexts);
    EXPECT_EQ(other.LblEQsByp[13].BackColor(), otherByp);
    EXPECT_EQ(other.BandMarkers[12].Top(), otherMarker);
}

TEST_F(ChannelCopyTest, ChannelsLinkedToTheDestinationKeepTheirGain) {
    Quietly([&] {
        F().CheckLinkOut[3].SetValue(1);
        F().CheckLinkOut[4].SetValue(1);
    });
    EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
    int loudScrolls = 0;
    // Counts slider changes that raise the handler. A handler raised by the copy could carry the
    // new gain on to the linked Right.
    F().GainSliders.OnChange = [&](int16_t) { ++loudScrolls; };
    MakeDistinct(2, 77);
    // Read after the setup, so the comparison covers only what the copy does.
    const uint8_t right = Img().Dsp[static_cast<size_t>(GainOfsStd[3])];
    const int32_t rightSlider = F().GainSliders[3].Value();
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(4), test::PageTab(S(), kSlot)).Applied());
    EXPECT_EQ(Img().Dsp[static_cast<size_t>(GainOfsStd[4])], Img().Dsp[static_cast<size_t>(GainOfsStd[2])]);
    EXPECT_EQ(Img().Dsp[static_cast<size_t>(GainOfsStd[3])], right);
    EXPECT_EQ(F().GainSliders[3].Value(), rightSlider);
    EXPECT_EQ(loudScrolls, 0);
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(ChannelCopyTest, DemoModeCopiesInTheProgramOnly) {
    MakeDistinct(3, 45);
    const Bytes device = DeviceWork();
    // Set after the setup, whose senders still had to reach the device, and after the device
    // snapshot.
    S().Session.DemoMode = true;
    F().SetPageTab(2);
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(3), Ch(2), test::PageTab(S(), kSlot)).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(DeviceWork(), device);
    // The limiter blocks of Left and Right, three bytes each from 165 and 213.
    EXPECT_EQ(Bytes(Img().Dsp.begin() + 165, Img().Dsp.begin() + 168),
              Bytes(Img().Dsp.begin() + 213, Img().Dsp.begin() + 216));
    EXPECT_EQ(F().TextHpLpF[0].Text(), "45");
}

TEST_F(ChannelCopyTest, ChannelsOfTheOtherKindOrOutsideDoNothing) {
    const ImageStdRec before = Img();
    // Applied is also the result when there is nothing to do, so the unchanged image and the empty
    // log are the real checks.
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(1), Ch(3), test::PageTab(S(), kSlot)).Applied());
    // 5 is a valid channel number, yet past the five channels of a standard model, 0 to 4.
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(5), test::PageTab(S(), kSlot)).Applied());
    EXPECT_TRUE(CopyInputChannel(S(), kSlot, Ch(0), Ch(2), test::PageTab(S(), kSlot)).Applied());
    EXPECT_FALSE(ChannelId::Of(-1));  // a channel number out of range never reaches the copy
    EXPECT_FALSE(SlotId::Of(40));  // a slot number out of range never reaches the copy
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

TEST_F(ChannelCopyTest, AClosedEditorCopiesNothing) {
    MakeDistinct(2, 70);
    const ImageStdRec before = Img();
    F().Unload();
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(4), test::PageTab(S(), kSlot)).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

TEST_F(ChannelCopyTest, ALostDeviceDuringThePageRefreshEndsTheCopy) {
    F().SetPageTab(3);
    ClearSent();
    sim_->SetFailure(devsim::Failure::DropConnection);
    // The destination's page is on view, so its refresh comes before the copy command and meets
    // the dropped connection first.
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(2), Ch(3), test::PageTab(S(), kSlot)).Lost());
    EXPECT_EQ(Sent().size(), 1u);
    // The one frame is the page's first, a dynamics frame, so the copy command was never tried.
    EXPECT_EQ(Sent()[0][3], CmdSetDynamics);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
}

TEST_F(ChannelCopyTest, An860RSlotLeavesTheStandardEditorAlone) {
    MakeDistinct(2, 70);
    const ImageStdRec before = Img();
    // Changed only after the setup, which needs the slot to be of the standard family.
    S().Slot(kSlot).DevType = 3;
    EXPECT_TRUE(CopyOutputChannel(S(), kSlot, Ch(4), Ch(5), test::PageTab(S(), kSlot)).Applied());
    EXPECT_TRUE(CopyInputChannel(S(), kSlot, Ch(3), Ch(0), test::PageTab(S(), kSlot)).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

}  // namespace
}  // namespace sonvela
