// The EQ page routines: band markers, channel EQ bypass, band bypass and EQ Flat.
#include "editor/editor_family.h"
#include "editor/eq_page_view.h"

#include <gtest/gtest.h>

#include "../commands/model_values.h"
#include "channel_fixture.h"
#include "edit_acts.h"
#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "editor/eq_band_view.h"
#include "link/commands.h"
#include "shell/tables.h"
#include "ui/types.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Drives the EQ page routines on a channel fixture and compares the results in four places: the
// window's controls, the slot's parameter image, the frames the simulated device received and the
// device's own work data. A test first brings a channel's page to the front, because the routines
// take their channel from that page, then sets a control from code and calls the operation. Input
// pages (channels 0 and 1) use band controls 0 to 11 and output pages (2 to 4) use 12 to 16, while
// the model numbers its 39 bands straight through the channels. The last tests cover a lost
// device, a device of the other family and a slot with no editor.
class EqPageTest : public testing_support::ChannelFixture {
protected:
    // Checks the whole set of 17 markers, so a marker left over from the other kind of page fails
    // too. With shown false the range has no effect and the 17 must be hidden.
    void ExpectMarkers(int16_t first, int16_t last, bool shown) {
        for (int16_t k = 0; k <= 16; ++k) {
            EXPECT_EQ(F().BandMarkers[k].Visible(), shown && k >= first && k <= last) << "marker " << k;
        }
    }
};

// The cursor state is kept per channel in Dev().EqCursor and mirrored in UiState at 30 plus the
// channel, so channel 4 lands in byte 34. The bypass byte is cleared first because a bypassed
// channel hides its markers even with the cursor on.
TEST_F(EqPageTest, CursorShowsTheMarkersOfThePageAndKeepsTheStateInTheImage) {
    Img().Dsp[EqBypassByteStd] = 0;
    ShowChannel(0);
    ToggleEqCursor(S(), kSlot, test::PageChannel(S(), kSlot));
    EXPECT_EQ(Dev().EqCursor[0], 1);
    ExpectMarkers(0, 11, true);
    EXPECT_EQ(Img().UiState[30], 1);
    EXPECT_EQ(F().LblShowCursor.ForeColor(), kEdOn);
    // Neighbouring markers are compared pairwise, which puts marker 0 in front and marker 11 at
    // the back where they overlap.
    for (int16_t k = 0; k < 11; ++k) EXPECT_GT(F().BandMarkers[k].ZRank(), F().BandMarkers[k + 1].ZRank()) << k;

    ShowChannel(4);
    ToggleEqCursor(S(), kSlot, test::PageChannel(S(), kSlot));
    ExpectMarkers(12, 16, true);
    EXPECT_EQ(Img().UiState[34], 1);
    // Turning on channel 4's cursor must leave channel 0's stored state as it was.
    EXPECT_EQ(Img().UiState[30], 1);
    EXPECT_GT(F().BandMarkers[12].ZRank(), F().BandMarkers[16].ZRank());

    ToggleEqCursor(S(), kSlot, test::PageChannel(S(), kSlot));
    EXPECT_EQ(Dev().EqCursor[4], 0);
    ExpectMarkers(12, 16, false);
    EXPECT_EQ(Img().UiState[34], 0);
    EXPECT_EQ(F().LblShowCursor.ForeColor(), kEdOff);
    // The cursor is a matter of the window and the image, so toggling it three times sends no
    // frame.
    EXPECT_TRUE(Sent().empty());
}

// Bypass hides the markers without clearing the cursor state, so lifting it brings them back with
// no second toggle.
TEST_F(EqPageTest, ChannelEqBypassHidesTheMarkersAndDisablesThePage) {
    PutWork(EqBypassByteStd, 0);
    ShowChannel(1);
    ToggleEqCursor(S(), kSlot, test::PageChannel(S(), kSlot));
    F().CheckEqByp.SetValue(1);
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    // The frame carries the channel in its first data byte and the bypass state in its last.
    EXPECT_EQ(LastSent(), Frame(CmdSetEqBypass, {1, 0, 0, 0, 0, 0, 0, 1}));
    // The image holds one bit per channel: 1 << 1 gives 2 for channel 1.
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 2);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 1), 1);
    ExpectMarkers(0, 11, false);
    EXPECT_EQ(Dev().EqCursor[1], 1);
    EXPECT_EQ(Img().UiState[31], 1);
    // FrameEq[0] belongs to the input pages and FrameEq[1] to the output pages, so bypassing
    // channel 1 greys the first and leaves the second.
    EXPECT_FALSE(F().FrameEq[0].Enabled());
    EXPECT_TRUE(F().FrameEq[1].Enabled());
    EXPECT_FALSE(F().LblFlatEQ.Enabled());
    EXPECT_FALSE(F().BtnFlatEQ.Enabled());
    EXPECT_EQ(F().CheckEqByp.ForeColor(), kEdOn);
    // The gain sliders and "Byp" labels stay usable.
    EXPECT_TRUE(F().EqGainSliders[3].EffectivelyEnabled());
    EXPECT_TRUE(F().LblEQsByp[3].EffectivelyEnabled());
    EXPECT_EQ(DeviceWork(), ImageWork());

    F().CheckEqByp.SetValue(0);
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    ExpectMarkers(0, 11, true);
    EXPECT_TRUE(F().FrameEq[0].Enabled());
    EXPECT_EQ(F().CheckEqByp.ForeColor(), kEdOff);
}

// Follows the shared bypass byte through three edits: channel 3 sets bit 3 (8), channel 0 adds bit
// 0 (9), and clearing channel 3 leaves 1. An edit that wrote the whole byte would lose the other
// channel's bit.
TEST_F(EqPageTest, EqBypassKeepsOneBitPerChannelAndGreyedCountsAsTicked) {
    PutWork(EqBypassByteStd, 0);
    ShowChannel(3);
    // Value 2 is the greyed state of the check box. One box serves the pages, so it is set again
    // after each change of channel.
    F().CheckEqByp.SetValue(2);
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 8);
    EXPECT_FALSE(F().FrameEq[1].Enabled());
    ShowChannel(0);
    F().CheckEqByp.SetValue(1);
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 9);
    ShowChannel(3);
    F().CheckEqByp.SetValue(0);
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 1);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 3), 0);
    EXPECT_EQ(LastSent(), Frame(CmdSetEqBypass, {3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

// "Byp"'s operation: the band of the index goes out with its on/off byte (p3), its other values as
// its controls hold them; the model and the label follow what the device took.
TEST_F(EqPageTest, BandBypassSendsTheBandOfTheIndexAndShowsItsLabel) {
    // Control 14 is the third of the output controls (14 - 12 = band 2). Channel 2's bands follow
    // the 24 of the two inputs, so the model keeps this one at 24 + 2 = 26.
    ShowChannel(2);
    const int32_t refreshes = F().LblEQsByp[14].RefreshCount();
    // The names tell the state of the band, not of the bypass: off carries bypass value 1 and on
    // carries 0.
    const BandEdit off[] = {{&kBandBypassParam, 1}};
    const BandEdit on[] = {{&kBandBypassParam, 0}};
    EXPECT_TRUE(testing_support::SendBand(F(), 14, off).Applied());
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, 26), 1.0);
    EXPECT_EQ(F().LblEQsByp[14].BackColor(), 0xFFu);
    // The label must be redrawn at once, not just given a new colour; the count taken before the
    // edit shows that.
    EXPECT_GT(F().LblEQsByp[14].RefreshCount(), refreshes);
    EXPECT_TRUE(testing_support::SendBand(F(), 14, on).Applied());
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, 26), 0.0);
    EXPECT_EQ(F().LblEQsByp[14].BackColor(), ui::kButtonFace);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][4], 2);  // Out1
    // Byte 5 is the band within the channel, neither the control index 14 nor the model index 26.
    // Byte 6 is the bypass state.
    EXPECT_EQ(sent[0][5], 2);
    EXPECT_EQ(sent[0][6], 1);
    EXPECT_EQ(sent[1][6], 0);

    // An index from the other kind of page is Suppressed: nothing is sent, and the loop over the
    // 39 bands proves that no other band was changed in its place.
    EXPECT_EQ(testing_support::SendBand(F(), 3, off).Outcome, ExchangeOutcome::Suppressed);  // not on an output page
    ShowChannel(0);
    EXPECT_EQ(testing_support::SendBand(F(), 14, off).Outcome, ExchangeOutcome::Suppressed);  // not on an input page
    for (int16_t b = 0; b < 39; ++b) EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, b), 0.0);
    EXPECT_EQ(Sent().size(), 2u);
}

// Flatten changes the gain alone. The bands get differing types, frequencies, Q indices and bypass
// states beforehand, so a value mixed up between bands or reset on the way shows in the frames.
TEST_F(EqPageTest, FlattenSendsEveryBandOfThePageAtZeroDecibel) {
    struct Page {
        int16_t ch;
        int16_t first;
        int16_t count;
    };
    for (const Page page : {Page{1, 0, 12}, Page{3, 12, 5}}) {
        SCOPED_TRACE(page.ch);
        // The count below is of this page's frames, so those of the page before must go first.
        ClearSent();
        ShowChannel(page.ch);
        const int16_t base = EqBandBaseStd[static_cast<size_t>(page.ch)];
        for (int16_t k = 0; k < page.count; ++k) {
            // Two indices run side by side: i picks the window's control, and base + k the band in
            // the model.
            const int16_t i = static_cast<int16_t>(page.first + k);
            // The band as the model holds it: type k % 6, 100 (k + 1) Hz, Q index k, gain byte 60 - k.
            KeepEqBand(S(), kSlot, static_cast<int16_t>(base + k), static_cast<int16_t>(k % 6), 100 * (k + 1), k, 60 - k);
            // One bypassed band shows that Flatten keeps a bypass as it finds it.
            KeepBand(S(), kSlot, kBandBypassParam, static_cast<int16_t>(base + k), k == 2 ? 1.0 : 0.0);
            F().ImgEQGain[i].SetPicture(F().ThumbPictures[1].Picture());
        }
        EXPECT_TRUE(testing_support::Flatten(F()).Applied());
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), static_cast<size_t>(page.count));
        for (int16_t k = 0; k < page.count; ++k) {
            const int16_t i = static_cast<int16_t>(page.first + k);
            const int f = 100 * (k + 1);
            // Gain byte 30 is 0 dB, and the frequency goes out high byte first. For channel 1 and
            // k = 2, 300 Hz is 0x012C, so the data is 1, 2, 1, 2, 1, 44, 2, 30.
            EXPECT_EQ(sent[static_cast<size_t>(k)],
                      Frame(CmdSetEqBand, {static_cast<uint8_t>(page.ch), static_cast<uint8_t>(k), k == 2 ? uint8_t{1} : uint8_t{0},
                                           static_cast<uint8_t>(k % 6), static_cast<uint8_t>(f >> 8),
                                           static_cast<uint8_t>(f & 0xFF), static_cast<uint8_t>(k), 30}));
            EXPECT_EQ(F().EqGainSliders[i].Value(), 31);
            EXPECT_EQ(F().ImgEQGain[i].Picture(), F().ThumbPictures[0].Picture());
        }
        EXPECT_EQ(DeviceWork(), ImageWork());
    }
}

// The first band's frame goes out and the connection drops, which must end the loop: one frame
// sent and the slot's window closed once. Slider 0 already stands at 31 although its exchange
// failed, while the other eleven keep 5.
TEST_F(EqPageTest, FlattenStopsWhenTheDeviceIsLost) {
    ShowChannel(0);
    for (int16_t i = 0; i < 12; ++i) F().EqGainSliders[i].SetValue(5);
    sim_->SetFailure(devsim::Failure::DropConnection);
    EXPECT_TRUE(testing_support::Flatten(F()).Lost());
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
    EXPECT_EQ(F().EqGainSliders[0].Value(), 31);
    for (int16_t i = 1; i < 12; ++i) EXPECT_EQ(F().EqGainSliders[i].Value(), 5) << i;
}

// The slot says 860R while its window is a standard one. Sends return Failed, the drawing calls
// change nothing checked here, and the standard image stays as it was; the cursor flag alone
// changes.
TEST_F(EqPageTest, An860RSlotLeavesTheStandardEditorAlone) {
    S().Slot(kSlot).DevType = 3;
    ShowChannel(0);
    F().CheckEqByp.SetValue(1);
    // The copy is taken after the setup, so the comparisons below cover just the calls under test.
    const ImageStdRec before = Img();
    ToggleEqCursor(S(), kSlot, test::PageChannel(S(), kSlot));  // the cursor flag is shared by every type
    EXPECT_EQ(Dev().EqCursor[0], 1);
    ShowEqBandLabels(test::EditorFamilyOf(S(), kSlot));
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Failed());
    ShowEqChannelBypass(WindowFamily(F()));
    EXPECT_TRUE(testing_support::Flatten(F()).Failed());
    const BandEdit off[] = {{&kBandBypassParam, 1}};
    EXPECT_TRUE(testing_support::SendBand(F(), 0, off).Failed());
    ShowEqBand(WindowFamily(F()), BandRef{Ch(0), 0});
    RecalcEqCurves(S(), kSlot, test::PageChannel(S(), kSlot));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(Img().UiState, before.UiState);
    EXPECT_EQ(F().LblShowCursor.ForeColor(), kEdOff);
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, 0), 0.0);
}

// A slot whose editor was never made, of either family: the editor's operations send nothing, are
// refused (no edit of a window stands without one), and leave its model alone.
TEST_F(EqPageTest, TheOperationsOfASlotWithoutAnEditorSendNothing) {
    constexpr int16_t kOther = 6;
    // One device type of each family: 0 is a standard model and 3 the 860R.
    for (int16_t type : {0, 3}) {
        SCOPED_TRACE(type);
        S().Slots[kOther].DevType = type;
        const EditorFamily fam = test::EditorFamilyOf(S(), *SlotId::Of(kOther));
        const BandEdit gain[] = {{&kBandGainParam, 20}};
        EXPECT_EQ(SendEqBandEdits(fam, BandRef{Ch(0), 0}, gain).Outcome, ExchangeOutcome::Refused);
        EXPECT_EQ(SendEqBypass(fam, 1).Outcome, ExchangeOutcome::Refused);
        EXPECT_EQ(FlattenEq(fam).Outcome, ExchangeOutcome::Refused);
        const BandEdit off[] = {{&kBandBypassParam, 1}};
        EXPECT_EQ(SendEqBandEdits(fam, BandRef{Ch(0), 0}, off).Outcome, ExchangeOutcome::Refused);
        EXPECT_EQ(BandUnit(S(), *SlotId::Of(kOther), kBandBypassParam, 0), 0.0);
    }
    // The refused operations must not have made an editor for the slot as a side effect.
    EXPECT_EQ(editors_.Find(*SlotId::Of(kOther)), nullptr);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
