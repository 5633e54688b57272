// A person's edit of one EQ band that the band's controls do not hold alone - a type from the
// filter-type menu, a click on "Byp", a marker dragged on the graph - against the simulator, InL
// and InR linked: the band goes out in one frame and then to the linked channel, and the model takes
// it only when the device took it. A send the device does not answer leaves the model as it was.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "../commands/model_values.h"
#include "editor/eq_band_view.h"
#include "editor_sim_fixture.h"
#include "link/commands.h"
#include "silent_clock.h"

namespace sonvela {
namespace {

class BandEdits;

// InL's band 2 (control index 2) as the image holds it before each edit: a bell at 1000 Hz, Q index
// 20, +3 dB (gain byte 36), on.
constexpr size_t kBand = 2;
constexpr uint8_t kFreqHi = 0x03, kFreqLo = 0xE8, kQ = 20, kGainByte = 36;

struct BandEditCase {
    const char* name;
    std::function<void(BandEdits&)> edit;
    // The frame to InL, p1..p8: channel, band, on/off, type, frequency (2 bytes), Q index, gain byte.
    std::array<uint8_t, 8> frame;
    // What the editor shows once the device took the band.
    std::function<void(BandEdits&)> expectShown;
};

void PrintTo(const BandEditCase& c, std::ostream* os) { *os << c.name; }

testing_support::Bytes EqBandFrame(const std::array<uint8_t, 8>& p) {
    return testing_support::Frame(CmdSetEqBand, {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]});
}

// The band's values in their units as the model holds them, both linked channels.
struct BandModel {
    std::array<double, 2> type, freq, gain, q, bypass;
    bool operator==(const BandModel&) const = default;
};

class BandEdits : public testing_support::EditorSim, public testing::WithParamInterface<BandEditCase> {
public:
    using EditorSim::F;
    using EditorSim::rt_;
    using EditorSim::hb_;

    // InL's page, "InL && InR" ticked, the markers shown, no frame recorded.
    void OpenLinked() {
        Open(0, 0, [](ImageStdRec& img) {
            const auto o = static_cast<size_t>(EqBandOfsStd[kBand]);
            img.Dsp[o] = 0;
            img.Dsp[o + 1] = kFreqHi;
            img.Dsp[o + 2] = kFreqLo;
            img.Dsp[o + 3] = kQ;
            img.Dsp[o + 4] = kGainByte;
        });
        rt_.UserClick(F().CheckLinkIn);
        ASSERT_TRUE(InputsLinkedOf(S(), kSlot));
        if (!F().BandMarkers[kBand].Visible()) rt_.UserClick(F().LblShowCursor);
        ASSERT_TRUE(F().BandMarkers[kBand].Visible());
        ClearSent();
    }
    BandModel Model() {
        const auto l = kBand, r = static_cast<size_t>(EqBandBaseStd[1]) + kBand;
        const auto both = [&](const BandParam& p) {
            return std::array{BandUnit(S(), kSlot, p, static_cast<int16_t>(l)), BandUnit(S(), kSlot, p, static_cast<int16_t>(r))};
        };
        return {both(kBandTypeParam), both(kBandFreqParam), both(kBandGainParam), both(kBandQParam), both(kBandBypassParam)};
    }
    // The marker's centre moved to `hz` (cut to whole Hz) and `db` (0.1 dB steps), held, released.
    void DragMarker(double hz, double db) {
        ui::Label& m = F().BandMarkers[kBand];
        const GraphScale& g = F().Scale;
        rt_.UserMouseDown(m, 1, 0, g.DbSpan, g.DbSpan);
        const double left = std::log10(hz / 20) * g.MarkerFreqScale - g.DbSpan;
        const double top = g.MidY - (db + 0.1) * 60 + g.DbSpan;
        rt_.UserMouseMove(m, 1, 0, g.DbSpan + left - m.Left(), g.DbSpan + top - m.Top());
        // The band is not the model's before the device took it.
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandFreqParam, static_cast<int16_t>(kBand)), 1000);
        EXPECT_DOUBLE_EQ(BandUnit(S(), kSlot, kBandGainParam, static_cast<int16_t>(kBand)), 3);
        rt_.UserMouseUp(m, 1, 0, g.DbSpan, g.DbSpan);
    }
    // The band as the image held it, on its controls.
    void ExpectShownAsBefore() {
        EXPECT_EQ(F().LblEQType[kBand].Caption(), "Bell");
        EXPECT_EQ(F().TxtEqFreq[kBand].Text(), "1000");
        EXPECT_EQ(F().TxtEqGain[kBand].Text(), "3");
        EXPECT_EQ(F().EqGainSliders[kBand].Value(), 25);
        EXPECT_EQ(F().LblEQsByp[kBand].BackColor(), ui::kButtonFace);
        EXPECT_EQ(F().LblEQsByp[kBand].ForeColor(), kEdOff);
        EXPECT_TRUE(F().TxtEqFreq[kBand].Enabled());
        EXPECT_TRUE(F().EqGainSliders[kBand].Enabled());
        const GraphScale& g = F().Scale;
        EXPECT_DOUBLE_EQ(F().BandMarkers[kBand].Top(), static_cast<float>(g.MidY - 60 * 3.1 + g.DbSpan));
        EXPECT_DOUBLE_EQ(F().BandMarkers[kBand].Left(), static_cast<float>(std::log10(50.0) * g.MarkerFreqScale - g.DbSpan));
    }
};

const BandEditCase kCases[] = {
    // A shelf starts at 0 dB (byte 30); the frequency and Q go as they are.
    {"TypeFromTheMenu",
     [](BandEdits& e) {
         e.hb_.QueuePopupChoice("Hi-Shelving Q");
         e.rt_.UserClick(e.F().LblEQType[kBand]);
     },
     {0, 2, 0, 1, kFreqHi, kFreqLo, kQ, 30},
     [](BandEdits& e) {
         EXPECT_EQ(e.F().LblEQType[kBand].Caption(), "HiShQ");
         EXPECT_EQ(e.F().EqGainSliders[kBand].Value(), 31);
         EXPECT_EQ(e.F().TxtEqGain[kBand].Text(), "0");
         EXPECT_EQ(e.F().TxtEqFreq[kBand].Text(), "1000");
     }},
    // A type chosen with a frequency typed beyond the limits: it goes out held to 20000 Hz.
    {"TypeFromTheMenuOverAFrequencyTooHigh",
     [](BandEdits& e) {
         e.F().TxtEqFreq[kBand].SetText("30000");
         e.hb_.QueuePopupChoice("Notch Filter");
         e.rt_.UserClick(e.F().LblEQType[kBand]);
     },
     {0, 2, 0, 5, 0x4E, 0x20, kQ, 30},
     [](BandEdits& e) {
         EXPECT_EQ(e.F().LblEQType[kBand].Caption(), "Notch");
         EXPECT_EQ(e.F().TxtEqFreq[kBand].Text(), "20000");
         EXPECT_FALSE(e.F().EqGainSliders[kBand].Enabled());
     }},
    // "Byp" switches the band off: the gain byte stays in the frame.
    {"BypClicked", [](BandEdits& e) { e.rt_.UserClick(e.F().LblEQsByp[kBand]); },
     {0, 2, 1, 0, kFreqHi, kFreqLo, kQ, kGainByte},
     [](BandEdits& e) {
         EXPECT_EQ(e.F().LblEQsByp[kBand].BackColor(), 0xFFu);
         EXPECT_EQ(e.F().LblEQsByp[kBand].ForeColor(), kEdOn);
         EXPECT_FALSE(e.F().TxtEqFreq[kBand].Enabled());
         EXPECT_EQ(e.F().TxtEqGain[kBand].Text(), "3");
     }},
    // The marker's centre on 2000 Hz and +6 dB: byte 42, 0x07D0 Hz.
    {"MarkerDragged", [](BandEdits& e) { e.DragMarker(2000.5, 6.0); },
     {0, 2, 0, 0, 0x07, 0xD0, kQ, 42},
     [](BandEdits& e) {
         EXPECT_EQ(e.F().TxtEqFreq[kBand].Text(), "2000");
         EXPECT_EQ(e.F().TxtEqGain[kBand].Text(), "6");
         EXPECT_EQ(e.F().EqGainSliders[kBand].Value(), 19);
         EXPECT_FALSE(e.F().LblFreqGain.Visible());
     }},
};

TEST_P(BandEdits, TheDeviceTakesTheBandThenTheLinkedChannelAndTheModelFollows) {
    const BandEditCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    c.edit(*this);
    const auto sent = SentOf(CmdSetEqBand);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], EqBandFrame(c.frame));
    std::array<uint8_t, 8> inR = c.frame;
    inR[0] = 1;
    EXPECT_EQ(sent[1], EqBandFrame(inR));
    // The image holds the frame's five band bytes on both channels, and InL's band mask bit 2
    // follows the on/off state.
    for (const int16_t ch : {0, 1}) {
        const auto o = static_cast<size_t>(EqBandOfsStd[static_cast<size_t>(EqBandBaseStd[static_cast<size_t>(ch)]) + kBand]);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Img().Dsp[o + i], c.frame[3 + i]) << "channel " << ch << " byte " << i;
        EXPECT_EQ(Img().Dsp[static_cast<size_t>(BandBypassOfsStd[static_cast<size_t>(ch)]) + 1] & 4, c.frame[2] * 4);
    }
    const BandModel m = Model();
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(m.type[k], c.frame[3]);
        EXPECT_DOUBLE_EQ(m.freq[k], c.frame[4] * 256 + c.frame[5]);
        EXPECT_DOUBLE_EQ(m.bypass[k], c.frame[2]);
        EXPECT_DOUBLE_EQ(m.gain[k], c.frame[2] != 0 ? 0.0 : (c.frame[7] - 30) / 2.0);
    }
    EXPECT_TRUE(F().Loaded());
    c.expectShown(*this);
}

// The connection drops as the frame arrives, the editor kept open (off-line handling not armed):
// one frame went, the model is as it was and the band's controls show it again.
TEST_P(BandEdits, ALostFrameLeavesTheModelAndShowsItAgain) {
    const BandEditCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    S().OfflineOnError = false;
    const ImageStdRec before = Img();
    const BandModel model = Model();
    sim_->SetFailure(devsim::Failure::DropConnection);
    c.edit(*this);
    EXPECT_EQ(SentOf(CmdSetEqBand).size(), 1u);
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(Model(), model);
    EXPECT_TRUE(F().Loaded());
    ExpectShownAsBefore();
}

// A device that falls silent: the editor goes off-line as on every exchange that gets no answer,
// and the model keeps the band as the device had it.
TEST_P(BandEdits, ASilentDeviceTakesTheEditorOffLineAndLeavesTheModel) {
    const BandEditCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    const ImageStdRec before = Img();
    const BandModel model = Model();
    sim_->SetFailure(devsim::Failure::Silent);
    const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
    c.edit(*this);
    EXPECT_EQ(SentOf(CmdSetEqBand).size(), 1u);
    EXPECT_FALSE(F().Loaded());
    EXPECT_TRUE(S().Slot(kSlot).DevOffline);
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(hb_.MessageBoxes()[0].title, "Communication problem");
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(Model(), model);
}

INSTANTIATE_TEST_SUITE_P(Eq, BandEdits, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BandEditCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sonvela
