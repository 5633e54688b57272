// The copy-and-send links of the standard models against the simulated device: the handler's
// sender on the channel page shown, then the link.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fired_controls.h"
#include "../commands/model_values.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "curves/curves.h"
#include "editor/ctl_eq.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"
#include "editor/graph_view.h"
#include "editor/output_senders_view.h"
#include "link/commands.h"
#include "edit_acts.h"
#include "link_fixture.h"
#include "linking/links.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Each test makes an edit with the handler's sender on the page shown, then calls the link that
// carries it to the ticked channels. The link copies what the sender has stored, so the sender has
// to run first.
class CopyLinksTest : public testing_support::LinkFixture {
protected:
    // Crossover handler of output ch: frequency text and slope of filter f, sender, link, curve.
    void ChangeXover(int16_t ch, int16_t f, const std::string& hz, int32_t slope) {
        ShowChannel(ch);
        Quietly([&] {
            F().TextHpLpF[f].SetText(hz);
            F().ComboHpLpS[f].SetListIndex(slope);
        });
        // Stores the shown text and slope in the image and sends them; the link below copies from
        // there.
        EXPECT_TRUE(testing_support::SendXoverAsShown(F(), f).Applied());
        linked_ = LinkXover(S(), kSlot, test::PageChannel(S(), kSlot), f);
        // Filter number over the outputs, two for each: Right's second filter is 2 * (3 - 2) + 1 =
        // 3. It redraws the edited output's curve, as the link does not do that for its source.
        RecalcModelXover(S(), kSlot, static_cast<int16_t>(2 * (ch - 2) + f));
    }
    // EQ band handler on the page of ch: frequency, Q index and gain slider of column col.
    void ChangeBand(int16_t ch, int16_t col, const std::string& hz, int32_t q, int32_t gainSlider) {
        ShowChannel(ch);
        Quietly([&] {
            F().TxtEqFreq[col].SetText(hz);
            F().UDEqQ[col].SetValue(q);
            F().EqGainSliders[col].SetValue(gainSlider);
        });
        EXPECT_TRUE(testing_support::SendBandAsShown(F(), col).Applied());
        // Turns the row into a band of the page on view. A row the page does not have gives no
        // value, and value() then throws instead of linking a wrong band.
        linked_ = LinkEqBand(S(), kSlot, PageBandOf(WindowFamily(F()), col).value());
    }
    // Kept so a test can check how the link ended after the helper has returned.
    SendResult linked_;  // how the last link call ended
    size_t BandOfs(int16_t band) { return static_cast<size_t>(EqBandOfsStd[static_cast<size_t>(band)]); }
};

TEST_F(CopyLinksTest, CompressorBypassOnLinkedInLReachesInRWithOneFrame) {
    // True links the two inputs; the list names the linked outputs.
    Tick(true, {});
    ShowChannel(0);
    Quietly([&] { F().CheckCmp.SetValue(1); });
    EXPECT_TRUE(SendCompressorOnOff(S(), kSlot).Applied());
    EXPECT_TRUE(LinkCompressor(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    EXPECT_EQ(DynFlagOf(S(), kSlot, 1), 1);
    // The low two bits are InL's and InR's, so both must be set.
    EXPECT_EQ(Img().Dsp[DynBypassByteStd] & 3, 3);
    // One frame from the sender and one from the link.
    ASSERT_EQ(Sent().size(), 2u);
    const Bytes member = Sent()[1];
    EXPECT_EQ(member[3], CmdSetDynamics);
    EXPECT_EQ(member[4], 1);
    EXPECT_EQ(member[5], 1);
    // After the channel and the bypass flag the frame carries the six compressor bytes, which must
    // be the ones now stored for InR from byte 88.
    EXPECT_EQ(ImageBytes(88, 6), Bytes(member.begin() + 6, member.begin() + 12));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, OneCompressorKnobCopiesTheWholeBlock) {
    Tick(true, {});
    // Gives InR six values of its own, so that a link copying only the moved knob would leave the
    // others different.
    for (size_t i = 0; i < 6; ++i) PutWork(88 + i, static_cast<uint8_t>(3 + i));
    ShowChannel(0);
    Quietly([&] { F().SliderCmp[1].SetValue(20); });
    EXPECT_TRUE(SendCompressor(S(), kSlot, 1).Applied());
    EXPECT_TRUE(LinkCompressor(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    EXPECT_EQ(ImageBytes(88, 6), ImageBytes(8, 6));
    // This knob's slider runs against its byte: 31 - 20 = 11.
    EXPECT_EQ(Img().Dsp[89], 31 - 20);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1][4], 1);
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, NoiseGateBypassTravelsWithTheBlock) {
    Tick(true, {});
    ShowChannel(0);
    Quietly([&] { F().CheckNGByp.SetValue(1); });
    EXPECT_TRUE(SendNoiseGate(S(), kSlot, 0).Applied());
    EXPECT_TRUE(LinkNoiseGate(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    // The bypass is the first byte of the gate's block, so it travels with the block and needs no
    // flag or frame of its own.
    EXPECT_EQ(Img().Dsp[80], 1);
    EXPECT_EQ(ImageBytes(80, 4), ImageBytes(0, 4));
    ASSERT_EQ(Sent().size(), 2u);
    const auto& b = Img().Dsp;
    EXPECT_EQ(Sent()[1], Frame(CmdSetNoiseGate, {1, 0, 0, 0, b[80], b[81], b[82], b[83]}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, InputBlocksDoNothingFromAnOutputPage) {
    Tick(true, {2, 3, 4});
    const ImageStdRec before = Img();
    // An output page for the two links of input blocks, then an input page for the limiter's link.
    // Both are linked kinds, so only the kind of block can stop the copy.
    ShowChannel(2);
    EXPECT_TRUE(LinkNoiseGate(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    EXPECT_TRUE(LinkCompressor(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    ShowChannel(0);
    EXPECT_TRUE(LinkLimiter(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

TEST_F(CopyLinksTest, LimiterOfSubReachesLeftAndRightReachesNobody) {
    Tick(false, {2, 4});
    // Right is not ticked; its bytes are kept to show that the link passes it by.
    const Bytes right = ImageBytes(213, 3);
    // The other channels' bits in this shared byte must come through unchanged.
    const uint8_t dynBits = Img().Dsp[DynBypassByteStd];
    ShowChannel(4);
    Quietly([&] {
        F().SliderLim[1].SetValue(40);
        F().CheckLimByp.SetValue(1);
    });
    EXPECT_TRUE(SendLimiter(S(), kSlot).Applied());
    EXPECT_TRUE(SendLimiterBypass(S(), kSlot).Applied());
    EXPECT_TRUE(LinkLimiter(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    EXPECT_EQ(ImageBytes(165, 3), ImageBytes(261, 3));
    EXPECT_EQ(DynFlagOf(S(), kSlot, 2), 1);
    // Bit 2, value 4, is Left's and bit 4, value 16, is Sub's.
    EXPECT_EQ(Img().Dsp[DynBypassByteStd], dynBits | 4 | 16);
    EXPECT_EQ(ImageBytes(213, 3), right);
    // Sub's limiter and bypass take a frame each, while Left gets both in one.
    EXPECT_EQ(Channels(), (std::vector<int>{4, 4, 2}));
    // The member's frame carries the bypass flag in byte 5.
    EXPECT_EQ(Sent()[2][5], 1);

    ClearSent();
    ShowChannel(3);
    EXPECT_TRUE(SendLimiter(S(), kSlot).Applied());
    EXPECT_TRUE(LinkLimiter(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    // An unticked channel sends its own frame and nothing follows it, even with other outputs
    // linked.
    EXPECT_EQ(Channels(), std::vector<int>{3});
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, CrossoverOfLeftReachesRightThenSubAndLeavesTheirLowPass) {
    Tick(false, {2, 3, 4});
    // An output's second filter follows its first by three bytes, so these blocks would be
    // overwritten by a link that copied both filters.
    const Bytes lowRight = ImageBytes(219, 3);
    const Bytes lowSub = ImageBytes(267, 3);
    ChangeXover(2, 0, "80", 3);
    EXPECT_TRUE(linked_.Applied());
    EXPECT_EQ(ImageBytes(216, 3), Bytes({0, 80, 3}));
    EXPECT_EQ(ImageBytes(264, 3), Bytes({0, 80, 3}));
    // Filters 2 and 4 are the first ones of Right and Sub. The model must hold the new values as
    // well as the image.
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 2), 80);
    EXPECT_DOUBLE_EQ(XoverValue(S(), kSlot, kXoverSlopeParam, 4), 3);
    EXPECT_EQ(ImageBytes(219, 3), lowRight);
    EXPECT_EQ(ImageBytes(267, 3), lowSub);
    // The edited output comes first, then the members in rising order.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetXover, {2, 0, 0, 0, 0, 0, 80, 3}),
                                          Frame(CmdSetXover, {3, 0, 0, 0, 0, 0, 80, 3}),
                                          Frame(CmdSetXover, {4, 0, 0, 0, 0, 0, 80, 3})}));
    // The members' sums were recomputed: they carry the same high-pass as the edited output.
    EXPECT_EQ(XoverCurve(S(), kSlot, 2), XoverCurve(S(), kSlot, 0));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, EqColumnFourteenOnRightWritesBandTwoOfLeftAndSub) {
    Tick(false, {2, 3, 4});
    // Left's band 2 off in the model, and bits past its five bands in its mask: the link keeps only
    // its bands' bits, band 2 on as Right's.
    Img().Dsp[BandBypassOfsStd[2]] = 0xFF;
    // 0xE4 has bits 2, 5, 6 and 7 set. Bit 2 is the band being linked and the other three lie past
    // the five bands, so the whole mask ends at 0.
    Img().Dsp[BandBypassOfsStd[2] + 1] = 0xE4;
    // Right's band 2 is 29 + 2 = 31. Its type is set in the model, from which the edit below sends
    // it.
    KeepBand(S(), kSlot, kBandTypeParam, 31, 2);
    // Column 14 is the third output row, band 2 counted from 0. Slider 11 stands for gain byte 61
    // - 11 = 50, and (50 - 30) / 2 is 10 dB.
    ChangeBand(3, 14, "1000", 40, 11);  // +10 dB
    EXPECT_TRUE(linked_.Applied());
    // Band 2 of Left is 24 + 2, and of Sub 34 + 2.
    for (int16_t band : {26, 36}) {
        SCOPED_TRACE(band);
        EXPECT_EQ(ImageBytes(BandOfs(band), 5), ImageBytes(BandOfs(31), 5));
        EXPECT_EQ(BandUnit(S(), kSlot, kBandTypeParam, static_cast<int16_t>(band)), 2);
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(band)), 1000);
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, static_cast<int16_t>(band)), 10);
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandQParam, static_cast<int16_t>(band)), BandUnit(S(), kSlot, kBandQParam, 31));
    }
    EXPECT_EQ(ImageBytes(BandBypassOfsStd[2], 2), Bytes({0, 0}));
    const Bytes b = ImageBytes(BandOfs(31), 5);
    // Data bytes: channel, band within the channel, bypass, then the five bytes of the band. The
    // band number is 2 in all three frames, though the numbers across the model differ.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetEqBand, {3, 2, 0, b[0], b[1], b[2], b[3], b[4]}),
                                          Frame(CmdSetEqBand, {2, 2, 0, b[0], b[1], b[2], b[3], b[4]}),
                                          Frame(CmdSetEqBand, {4, 2, 0, b[0], b[1], b[2], b[3], b[4]})}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, SwitchingABandOffSetsTheMembersFlagAndMaskBit) {
    Tick(true, {});
    ShowChannel(0);
    // The bypass has no value control to read, so it is put into the model and the sender takes it
    // from there.
    KeepBand(S(), kSlot, kBandBypassParam, 3, 1.0);  // the band's "Byp" label
    EXPECT_TRUE(testing_support::SendBandAsShown(F(), 3).Applied());
    EXPECT_TRUE(LinkEqBand(S(), kSlot, PageBandOf(WindowFamily(F()), 3).value()).Applied());
    // InR's bands start at 12, so band 3 of InL has its partner at 15.
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, 15), 1.0);
    // Bit 3 of the mask's low byte is 8.
    EXPECT_EQ(ImageBytes(BandBypassOfsStd[1], 2), Bytes({0, 8}));
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1][4], 1);
    EXPECT_EQ(Sent()[1][6], 1);
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, EqBypassOfRightSetsTheBitsOfLeftAndSubOnly) {
    Tick(false, {2, 3, 4});
    // A bit of a channel that is neither edited nor linked; it has to be there again at the end.
    PutWork(EqBypassByteStd, 0b00000010);  // InR bypassed already
    // A gain on Left's first band shows whether Left's sum still holds its bands.
    const Family fam = FamilyOf(S(), kSlot);
    // 6 dB is byte 30 + 2 * 6 = 42. With flat bands the curve would look the same bypassed or not.
    ASSERT_TRUE(SetBandParam(fam, kBandGainParam, Ch(2), 0, EqGainByteOfDb(6)).Applied());
    ASSERT_TRUE(SetBandParam(fam, kBandTypeParam, Ch(2), 0, 0).Applied());
    ClearSent();
    const Curve withBands = ChanCurve(2);
    ShowChannel(3);
    Quietly([&] { F().CheckEqByp.SetValue(1); });
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    EXPECT_TRUE(LinkEqBypass(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    // Recomputes the page's own curves last; the link has already brought the members' curves up
    // to date.
    RecalcEqCurves(S(), kSlot, test::PageChannel(S(), kSlot));
    // Bits 2, 3 and 4 for the outputs, with InR's bit 1 still set.
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 0b00011110);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 2), 1);
    EXPECT_EQ(EqBypassOf(S(), kSlot, 4), 1);
    EXPECT_NE(ChanCurve(2), withBands);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetEqBypass, {3, 0, 0, 0, 0, 0, 0, 1}),
                                          Frame(CmdSetEqBypass, {2, 0, 0, 0, 0, 0, 0, 1}),
                                          Frame(CmdSetEqBypass, {4, 0, 0, 0, 0, 0, 0, 1})}));

    // Back on: Left's sum holds its bands again.
    ClearSent();
    Quietly([&] { F().CheckEqByp.SetValue(0); });
    EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
    EXPECT_TRUE(LinkEqBypass(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 0b00000010);
    // Equal to the curve taken before the bypass, so the bands' settings outlived it.
    EXPECT_EQ(ChanCurve(2), withBands);
    EXPECT_EQ(Sent().back(), Frame(CmdSetEqBypass, {4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(CopyLinksTest, EqFlatCopiesOnlyTheGainsAndKeepsABypassedMemberBand) {
    Tick(false, {2, 4});
    // Sub's band 2 is off, with a type, frequency and Q of its own.
    const int16_t subBand = 36;
    const size_t o = BandOfs(subBand);
    // Type 1, 0x0FA0 = 4000 Hz, Q index 33 and gain byte 50, +10 dB. Only the last may change.
    for (size_t i = 0; i < 5; ++i) PutWork(o + i, Bytes{1, 0x0F, 0xA0, 33, 50}[i]);
    PutWork(BandBypassOfsStd[4] + 1, 4);
    // The model's flag and type are set to match the image bytes, as a copy of the gain must send
    // both with the band.
    KeepBand(S(), kSlot, kBandBypassParam, static_cast<int16_t>(subBand), 1.0);
    KeepBand(S(), kSlot, kBandTypeParam, static_cast<int16_t>(subBand), 1);
    ShowChannel(2);
    EXPECT_TRUE(testing_support::Flatten(F()).Applied());
    // Drops the frames of flattening Left, so the five below are the link's alone.
    ClearSent();
    EXPECT_TRUE(LinkEqFlat(S(), kSlot, test::PageChannel(S(), kSlot)).Applied());
    ASSERT_EQ(Sent().size(), 5u);
    for (int16_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const auto band = static_cast<size_t>(34 + k);
        // Byte 4 of a band is its gain, and 30 is 0 dB.
        EXPECT_EQ(Img().Dsp[BandOfs(static_cast<int16_t>(band)) + 4], 30);
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, static_cast<int16_t>(band)),
                         BandUnit(S(), kSlot, kBandGainParam, static_cast<int16_t>(24 + static_cast<size_t>(k))));
        EXPECT_EQ(Sent()[static_cast<size_t>(k)][4], 4);
        EXPECT_EQ(Sent()[static_cast<size_t>(k)][5], k);
    }
    // The third data byte, 1, keeps the band bypassed; type, frequency and Q are Sub's own and
    // only the gain has become 30.
    EXPECT_EQ(Sent()[2], Frame(CmdSetEqBand, {4, 2, 1, 1, 0x0F, 0xA0, 33, 30}));
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandBypassParam, static_cast<int16_t>(subBand)), 1.0);
    EXPECT_EQ(ImageBytes(BandBypassOfsStd[4], 2), Bytes({0, 4}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

// The first member's command fails: the second member keeps its old values everywhere.
TEST_F(CopyLinksTest, ALostDeviceOnTheFirstMemberLeavesTheSecondAlone) {
    // One kind of edit with the place where Sub's share of it is stored, so the checks below serve
    // the four kinds alike.
    struct Step {
        const char* name;
        std::function<void()> change;
        size_t at;     // image byte of Sub's part
        uint8_t mask;  // Sub's bits in it
    };
    const std::vector<Step> steps = {
        {"crossover", [&] { ChangeXover(2, 1, "5000", 6); }, 267, 0xFF},
        {"limiter", [&] {
             ShowChannel(2);
             Quietly([&] { F().SliderLim[1].SetValue(10); });
             EXPECT_TRUE(SendLimiter(S(), kSlot).Applied());
             linked_ = LinkLimiter(S(), kSlot, test::PageChannel(S(), kSlot));
         }, 261, 0xFF},
        {"eq band", [&] { ChangeBand(2, 12, "250", 10, 5); }, BandOfs(34) + 4, 0xFF},
        {"eq bypass", [&] {
             ShowChannel(2);
             Quietly([&] { F().CheckEqByp.SetValue(1); });
             EXPECT_TRUE(testing_support::SendEqBypassAsTicked(F()).Applied());
             // The mask below is 16 because the byte is shared: only bit 4 is Sub's, and Left's
             // and Right's bits may change.
             linked_ = LinkEqBypass(S(), kSlot, test::PageChannel(S(), kSlot));
         }, EqBypassByteStd, 16},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The previous step ended with the slot lost and its editor unloaded, so each step opens
        // the device anew.
        S().Slot(kSlot).DevOffline = false;
        Open(0);
        S().OfflineOnError = true;
        // Set after opening, so that this step's closed windows are recorded in the list emptied
        // here.
        S().Windows = &closing_;
        closing_.closed.clear();
        Tick(false, {2, 3, 4});
        // Checked against the device as well before the edit, so the two equal values afterwards
        // mean that nothing moved on either side.
        const uint8_t sub = Img().Dsp[step.at] & step.mask;
        EXPECT_EQ(DeviceWork()[step.at] & step.mask, sub);
        const int32_t xover5 = XoverValue(S(), kSlot, kXoverFreqParam, 5);
        const double band34 = BandUnit(S(), kSlot, kBandFreqParam, 34);
        const Curve subCurve = ChanCurve(4);
        // One frame gets through, the edited output's own; the next, to Right, fails.
        LoseDeviceAfter(1);
        step.change();
        EXPECT_TRUE(linked_.Lost());
        // The failed frame to Right is still logged, but none follows for Sub.
        EXPECT_EQ(Channels(), (std::vector<int>{2, 3}));
        // Members are written one after another and the link stops at the first loss. Image,
        // device, model values and curve of Sub must therefore all be the old ones.
        EXPECT_EQ(Img().Dsp[step.at] & step.mask, sub);
        EXPECT_EQ(DeviceWork()[step.at] & step.mask, sub);
        EXPECT_EQ(XoverValue(S(), kSlot, kXoverFreqParam, 5), xover5);
        EXPECT_EQ(BandUnit(S(), kSlot, kBandFreqParam, 34), band34);
        EXPECT_EQ(ChanCurve(4), subCurve);
        EXPECT_EQ(closing_.closed, std::vector<int>{kSlot.Number()});
        EXPECT_FALSE(F().Loaded());
    }
}

// Demo mode is the one state in which nothing goes out; a busy editor sends as any other.
TEST_F(CopyLinksTest, DemoModeUpdatesEveryMemberAndSendsNothing) {
    Tick(false, {2, 3, 4});
    for (bool* flag : {&S().Session.DemoMode}) {
        *flag = true;
        ChangeXover(3, 0, "120", 2);
        ChangeBand(3, 16, "8000", 20, 21);
        // The first filters of Left and Sub, at 168 and 264.
        EXPECT_EQ(ImageBytes(168, 3), Bytes({0, 120, 2}));
        EXPECT_EQ(ImageBytes(264, 3), Bytes({0, 120, 2}));
        // Column 16 is band 4 of an output: 28 for Left, 33 for Right and 38 for Sub.
        EXPECT_EQ(ImageBytes(BandOfs(28), 5), ImageBytes(BandOfs(33), 5));
        EXPECT_EQ(ImageBytes(BandOfs(38), 5), ImageBytes(BandOfs(33), 5));
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, 38), 8000);
        EXPECT_TRUE(Sent().empty());
        *flag = false;
        // With the flag off these edits are sent again, so the log is cleared after them.
        ChangeXover(3, 0, "20", 0);
        ChangeBand(3, 16, "1000", 20, 31);
        ClearSent();
    }
}

// A band edited on Left's page, picked as the user picks it, with Right linked: the member takes the
// band, and its recomputed curve stays off the graph, which ends showing Left's curve over a fresh
// grid exactly as a redraw of Left draws it.
TEST_F(CopyLinksTest, ALinkedBandEditLeavesTheMembersCurveOffTheGraphOfTheChannelOnView) {
    Tick(false, {2, 3});
    F().SetPageTab(2);  // as a click on its tab does
    // The graph follows the tab and the senders follow the current channel, so both must stand on
    // Left before the edit.
    ASSERT_EQ(F().CurTab, 2);
    ASSERT_EQ(F().CurChannel.Number(), 2);
    const int16_t row = kFirstOutputBandIndex;
    // 1000 Hz, Q index 40, +10 dB (gain byte 50).
    const BandEdit edits[] = {{&kBandFreqParam, 1000}, {&kBandQParam, 40}, {&kBandGainParam, 50}};
    const std::optional<BandRef> b = PageBandOf(WindowFamily(F()), row);
    ASSERT_TRUE(b);
    // Left's first band, 24. Adding an output's five bands gives 29, Right's first.
    const int16_t band = EqBandNumber(LayoutOf(S(), kSlot), *b);
    EXPECT_TRUE(SendBandRow(WindowFamily(F()), *b, edits).Applied());
    EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, static_cast<int16_t>(band + kOutputBands)), 10);  // Right's first band took it
    // Taken before the redraw below, so it holds what the edit and its link left on the graph.
    const std::vector<ui::DrawItem> drawn = F().GraphPicture[0].DrawnItems();
    // Right's curve was recomputed, and a line in its colour would mean that it was drawn too.
    for (const ui::DrawItem& item : drawn) EXPECT_NE(item.color, CurveColourStd[3]);
    RedrawChannelResp(test::EditorFamilyOf(S(), kSlot), ChannelId::Of(2));
    // Equal item for item, so the edit left no stale or doubled line of Left's either.
    EXPECT_EQ(drawn, F().GraphPicture[0].DrawnItems());
}

}  // namespace
}  // namespace sonvela
