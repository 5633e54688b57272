// The delay sender and the delay unit: texts in ms and metres, image bytes, frames.
#include <gtest/gtest.h>

#include "fired_controls.h"
#include "commands/delay.h"
#include "editor/delay_view.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "sender_fixture.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Frame;

// The tests put values in the whole and fine up/down controls, call the sender or the unit switch
// directly, and compare texts, image bytes and frames. A delay is w whole milliseconds plus f fine
// steps of 0.0208 ms. The image and the frame carry those two numbers, while the unit affects just
// the text. The fixture opens type 0, whose five channels are 0 to 4.
class DelayTest : public testing_support::SenderFixture {
protected:
    void SetUp() override { Open(0); }
};

// w and f are the up/down values, ms and metres the text in each unit, and hi and lo the two bytes
// of w, as in 960 = 3 * 256 + 192.
struct DelayCase {
    int16_t ch;
    int32_t w, f;
    const char* ms;
    const char* metres;
    uint8_t hi, lo;
};

// Metres come from the milliseconds already cut to thousandths, times 0.34: w 10 and f 24 make
// 10.4992, cut to 10.499, which gives 3.56966.
TEST_F(DelayTest, UpDownValuesGiveTextBytesAndFrame) {
    const DelayCase cases[] = {
        {0, 0, 0, "0", "0", 0, 0},
        {0, 1, 1, "1.02", "0.3468", 0, 1},
        {1, 8, 5, "8.104", "2.75536", 0, 8},
        {0, 960, 48, "960.998", "326.73932", 3, 192},
        {2, 540, 48, "540.998", "183.93932", 2, 28},
        {4, 10, 24, "10.499", "3.56966", 0, 10},
        {3, 300, 1, "300.02", "102.0068", 1, 44},
    };
    for (const DelayCase& c : cases) {
        // Both units must give the same bytes and frame; the text alone differs.
        for (int16_t unit : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "w " << c.w << " f " << c.f << " unit " << unit);
            Img().Data[18] = static_cast<uint8_t>(unit);
            F().DelayAdjUpDown[c.ch].SetValue(c.w);
            F().DelayFineUpDown[c.ch].SetValue(c.f);
            ClearSent();
            EXPECT_TRUE(SendStripParam(S(), kSlot, kDelayParam, Ch(c.ch)).Applied());
            EXPECT_EQ(F().DelayTextBoxes[c.ch].Text(), unit ? c.metres : c.ms);
            // A channel's delay takes three bytes in a row from this offset: high and low byte of
            // w, then f.
            const size_t o = static_cast<size_t>(DelayOfsStd[static_cast<size_t>(c.ch)]);
            EXPECT_EQ(Img().Dsp[o], c.hi);
            EXPECT_EQ(Img().Dsp[o + 1], c.lo);
            EXPECT_EQ(Img().Dsp[o + 2], c.f);
            ASSERT_EQ(Sent().size(), 1u);
            EXPECT_EQ(Sent()[0], Frame(CmdSetDelay, {static_cast<uint8_t>(c.ch), 0, 0, 0, 0, c.hi, c.lo,
                                                     static_cast<uint8_t>(c.f)}));
        }
    }
}

// A channel the model does not have has no delay: nothing is sent or stored, and what the editor
// shows may stand.
TEST_F(DelayTest, AChannelTheModelDoesNotHaveSendsNothing) {
    // A copy of the whole block, so a write to any address in it would show.
    const auto dsp = Img().Dsp;
    // Of these numbers 5 alone lies in 0..6 and reaches the sender, which must answer Suppressed
    // because this type has no such channel.
    for (int16_t ch : {-1, 5, 7, 100}) {
        SCOPED_TRACE(ch);
        ClearSent();
        // A number outside 0..6 names no channel at all, so it reaches no sender.
        if (const std::optional<ChannelId> id = ChannelId::Of(ch)) {
            EXPECT_EQ(SendStripParam(S(), kSlot, kDelayParam, *id).Outcome, ExchangeOutcome::Suppressed);
        }
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Img().Dsp, dsp);
    }
}

// Fine steps run to 48, which is 0.9984 ms, so they stay below the next whole millisecond.
TEST_F(DelayTest, EveryFinePairIsCutToWholeThousandthsExactly) {
    // The text equals the decimal (10000 w + 208 f) / 10 thousandths for every fine step.
    for (int32_t w : {0, 8, 80, 959}) {
        for (int32_t f = 0; f <= 48; ++f) {
            // Integer arithmetic keeps the expected value exact: w 8 and f 24 give 84992 / 10 =
            // 8499, shown as "8,499".
            const long t = (10000L * w + 208L * f) / 10;
            std::string want = std::to_string(t / 1000);
            // Adding 1000 keeps leading zeros: for w 8 and f 1 the remainder 20 becomes 1020, then
            // "020", and the trimmed text is "8,02". With f 0 all zeros go and no comma is
            // written.
            std::string frac = std::to_string(1000 + t % 1000).substr(1);
            while (!frac.empty() && frac.back() == '0') frac.pop_back();
            if (!frac.empty()) want += "," + frac;
            S().DecimalIsComma = true;
            EXPECT_EQ(DelayText(S(), w, f, false), want) << w << " " << f;
        }
    }
}

// Each channel gets its own delay, 1.02 to 5.02 ms, so a text written to the wrong box would show.
// The stored delays must not change with the unit.
TEST_F(DelayTest, UnitSwitchRewritesAllTextsAndCaptionsAndSendsNothing) {
    for (int16_t ch = 0; ch < 5; ++ch) {
        F().DelayAdjUpDown[ch].SetValue(ch + 1);
        F().DelayFineUpDown[ch].SetValue(1);
    }
    const auto dsp = Img().Dsp;
    S().DecimalIsComma = true;
    ShowDelayUnit(S(), kSlot, 1);
    EXPECT_EQ(Img().Data[18], 1);
    EXPECT_EQ(F().DelayUnitOptions[0].ForeColor(), kEdOff);
    EXPECT_EQ(F().DelayUnitOptions[1].ForeColor(), kEdOn);
    const char* metres[] = {"0,3468", "0,6868", "1,0268", "1,3668", "1,7068"};
    for (int16_t ch = 0; ch < 5; ++ch) {
        EXPECT_EQ(F().DelayTextBoxes[ch].Text(), metres[ch]);
        EXPECT_EQ(F().FrameDly[ch].Caption(), "Delay [ m ]");
    }
    ShowDelayUnit(S(), kSlot, 0);
    EXPECT_EQ(Img().Data[18], 0);
    EXPECT_EQ(F().DelayUnitOptions[0].ForeColor(), kEdOn);
    EXPECT_EQ(F().DelayTextBoxes[4].Text(), "5,02");
    EXPECT_EQ(F().FrameDly[4].Caption(), "Delay [ ms ]");
    EXPECT_EQ(Img().Dsp, dsp);
    EXPECT_TRUE(Sent().empty());
}

// Demo mode still reports the change as applied and updates text and image; the frame is the one
// thing left out.
TEST_F(DelayTest, InDemoModeTheTextAndImageChangeAndNothingIsSent) {
    F().DelayAdjUpDown[1].SetValue(8);
    F().DelayFineUpDown[1].SetValue(5);
    S().Session.DemoMode = true;
    EXPECT_TRUE(SendStripParam(S(), kSlot, kDelayParam, Ch(1)).Applied());
    EXPECT_EQ(F().DelayTextBoxes[1].Text(), "8.104");
    EXPECT_EQ(Img().Dsp[DelayOfsStd[1] + 1], 8);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
