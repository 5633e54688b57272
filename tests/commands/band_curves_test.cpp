// The curve store's freshness: every way a band's bytes are written marks its curve stale, and the
// curve read afterwards is the one its new values give, computed from values transcribed by hand.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/family.h"
#include "commands/hold_image.h"
#include "curves/curve_store.h"
#include "curves/curves.h"
#include "curves/response.h"
#include "shell/tables.h"
#include "slot_fixture.h"

namespace sonvela {
namespace {

std::array<double, kPointCount> PointHz() {
    std::array<double, kPointCount> hz{};
    for (std::size_t p = 0; p < kPointCount; ++p) hz[p] = static_cast<double>(PointFreq[p]);
    return hz;
}

// A curve the formulas give on every point.
Curve BandCurveOf(const BandShape& shape) {
    Curve out{};
    BandCurveDb(shape, PointHz(), out);
    return out;
}
Curve HighPassOf(int code, double hz) {
    Curve out{};
    XoverCurveDb(code, false, hz, PointHz(), out);
    return out;
}

void ExpectCurve(const Curve& got, const Curve& want) {
    for (std::size_t p = 0; p < kPointCount; ++p) ASSERT_NEAR(got[p], want[p], 1e-9) << "point " << p;
}

ChannelId Ch(int n) { return *ChannelId::Of(n); }

class BandCurves : public testing_support::SlotFixture {
protected:
    // A standard model (type 1) with every band of InL, InR and Left off and Left's two crossover
    // filters off: each of these channels' curves is flat, and read once so that the store holds it.
    void SetUp() override {
        Open(1);
        for (int ch = 0; ch < 3; ++ch) {
            const auto at = static_cast<std::size_t>(BandBypassOfsStd[static_cast<std::size_t>(ch)]);
            Img().Dsp[at] = 0xFF;
            Img().Dsp[at + 1] = 0xFF;
        }
        Img().Dsp[static_cast<std::size_t>(XoverOfsStd[0]) + 2] = 0;
        Img().Dsp[static_cast<std::size_t>(XoverOfsStd[1]) + 2] = 0;
        Img().Dsp[EqBypassByteStd] = 0;
        TakeImage(Fam());
        for (int ch = 0; ch < 3; ++ch) ExpectCurve(ChanCurve(S(), kSlot, Ch(ch)), Curve{});
    }

    Family Fam() { return FamilyOf(S(), kSlot); }

    // Band 3 of InL (band number 3): HiShQ, on, 1000 Hz, Q index 18, gain byte 42.
    static BandValues NewBand() {
        BandValues v{};
        v[kBandTypeParam.at] = 1;
        v[kBandBypassParam.at] = 0;
        v[kBandFreqParam.at] = 1000;
        v[kBandQParam.at] = 18;
        v[kBandGainParam.at] = 42;
        return v;
    }
    // The same written by hand into the image: type, frequency high and low, Q index, gain byte;
    // the band's bit of InL's band-bypass mask (bit 3 of the low byte) cleared.
    void WriteNewBandBytes(int ch) {
        const auto at = static_cast<std::size_t>(EqBandOfsStd[static_cast<std::size_t>(EqBandBaseStd[static_cast<std::size_t>(ch)] + 3)]);
        Img().Dsp[at] = 1;
        Img().Dsp[at + 1] = 1000 >> 8;
        Img().Dsp[at + 2] = 1000 & 0xFF;
        Img().Dsp[at + 3] = 18;
        Img().Dsp[at + 4] = 42;
        Img().Dsp[static_cast<std::size_t>(BandBypassOfsStd[static_cast<std::size_t>(ch)]) + 1] &= static_cast<uint8_t>(~(1U << 3));
    }
};

// A high shelf of +6 dB (byte 42: 42 / 2 - 15) at 1000 Hz with Q 0.1 + 0.05 x 18 = 1.0; every
// other band of the channel off, so the channel's sum is that band's curve.
const BandShape kNewShape = ShapeOfBand(1, 6.0, 1000.0, 1.0, 0.0);

TEST_F(BandCurves, EveryWriteOfABandsBytesLeavesNoStaleCurve) {
    struct Case {
        std::string path;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"SetBandParam, row by row",
         [this] {
             const BandValues v = NewBand();
             for (const BandParam* p : {&kBandTypeParam, &kBandFreqParam, &kBandQParam, &kBandGainParam, &kBandBypassParam})
                 ASSERT_TRUE(SetBandParam(Fam(), *p, Ch(0), 3, v[p->at]).Applied());
         }},
        {"SetBandValues", [this] { ASSERT_TRUE(SetBandValues(Fam(), kEqBandFrame, Ch(0), 3, NewBand()).Applied()); }},
        {"StoreBandValues", [this] { StoreBandValues(Fam(), kEqBandFrame, Ch(0), 3, NewBand()); }},
        {"CopyBand from InR",
         [this] {
             WriteNewBandBytes(1);
             CopyBand(Fam(), kEqBandFrame, Ch(1), Ch(0), 3);
         }},
        {"bytes by hand, then the whole image taken",
         [this] {
             WriteNewBandBytes(0);
             TakeImage(Fam());
         }},
        {"bytes by hand, then a file's image held",
         [this] {
             WriteNewBandBytes(0);
             HoldWorkingMemory(Fam());
         }},
        {"the channel's EQ switched back on",
         [this] {
             Img().Dsp[EqBypassByteStd] = 1;  // InL's EQ bypassed, its curve read flat so
             WriteNewBandBytes(0);
             TakeImage(Fam());
             ExpectCurve(ChanCurve(S(), kSlot, Ch(0)), Curve{});
             ASSERT_TRUE(SetEqBypass(S(), kSlot, Ch(0), 0).Applied());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetUp();
        c.write();
        ExpectCurve(ChanCurve(S(), kSlot, Ch(0)), BandCurveOf(kNewShape));
        ExpectCurve(BandCurve(S(), kSlot, 3), BandCurveOf(kNewShape));
    }
}

// A crossover filter written by its setter: Left's high-pass of slope code 4 at 300 Hz is its
// channel's sum, the low-pass and the bands being off.
TEST_F(BandCurves, ACrossoverFiltersWriteLeavesNoStaleCurve) {
    ASSERT_TRUE(SetXover(S(), kSlot, Ch(2), 0, 300, 4).Applied());
    ExpectCurve(XoverCurve(S(), kSlot, 0), HighPassOf(4, 300));
    ExpectCurve(ChanCurve(S(), kSlot, Ch(2)), HighPassOf(4, 300));
    // A band marker's preview in the store gives way to the model's curve once it is renewed.
    UpdateBandResp(S(), kSlot, 24, kNewShape);
    EXPECT_NE(ChanCurve(S(), kSlot, Ch(2)), HighPassOf(4, 300));
    RenewBandCurve(Fam(), 24);
    ExpectCurve(ChanCurve(S(), kSlot, Ch(2)), HighPassOf(4, 300));
}

}  // namespace
}  // namespace sonvela
