// The curve store: per-change and rebuild routines on a slot without an editor, for both families
// through their band layouts, the channel sums and the fault decisions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "curves/curve_store.h"
#include "curves/curves.h"
#include "curves/response.h"
#include "shell/device_types.h"
#include "shell/slot.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr SlotId kSlot = *SlotId::Of(5);

// The first point at `hz`.
std::size_t PointAt(int hz) {
    for (std::size_t p = 0; p < kPointCount; ++p)
        if (PointFreq[p] == hz) return p;
    ADD_FAILURE() << hz << " Hz is no curve point";
    return 0;
}

// A slot of device type `type` with every band an active Bell of 0 dB at 1 kHz and every filter
// bypassed: a flat start that each test changes.
class CurveStoreTest : public testing::TestWithParam<int16_t> {
protected:
    void SetUp() override {
        S().Slot(kSlot).DevType = GetParam();
        S().CurDevice = kSlot;
        for (std::size_t b = 0; b < kEqBands; ++b) SetBand(static_cast<int16_t>(b), kBellType, 0, 1000, 1);
        for (std::size_t k = 0; k < kXovers; ++k) SetXover(static_cast<int16_t>(k), 0, 1000);
    }
    static constexpr int16_t kBellType = 0;

    Shared& S() { return *s_; }
    SlotCurves& C() { return CurvesOf(*s_, kSlot); }
    const CurveLayout& L() { return GetParam() == 3 ? kLayout860R : kLayoutStd; }
    int16_t Left() { return L().FirstOutput; }
    int16_t Base(int16_t ch) { return L().BandBase[static_cast<std::size_t>(ch)]; }

    // The values the caller hands the curves, kept here as the model would hold them.
    void SetBand(int16_t b, int16_t type, double gain, double freq, double q, double bypass = 0.0) {
        bands_[static_cast<std::size_t>(b)] = ShapeOfBand(type, gain, freq, q, bypass);
    }
    // Channel ch's whole EQ bypassed or not: its bit of the family's EQ bypass byte in the image.
    void SetEqBypass(int16_t ch, bool on) {
        const FamilyLayout& family = TypeOf(S(), kSlot).Family;
        uint8_t& bits = family.image(S().Slot(kSlot)).dsp[static_cast<std::size_t>(family.eqBypassByte)];
        const auto mask = static_cast<uint8_t>(1U << ch);
        bits = static_cast<uint8_t>(on ? bits | mask : bits & ~mask);
    }
    void SetXover(int16_t k, double slope, double freq) { xovers_[static_cast<std::size_t>(k)] = {SlopeCode(slope), freq}; }
    std::optional<ChannelId> UpdateBand(int16_t b) { return UpdateBandResp(S(), kSlot, b, bands_[static_cast<std::size_t>(b)]); }
    std::optional<ChannelId> UpdateXover(int16_t k) { return UpdateXoverResp(S(), kSlot, k, xovers_[static_cast<std::size_t>(k)]); }
    void RecalcXover(int16_t k) { RecalcXoverResp(S(), kSlot, k, xovers_[static_cast<std::size_t>(k)]); }
    void RecalcBands(int16_t ch) {
        const ChannelId at = ChannelId::Of(ch).value();
        const auto bands = std::span(bands_).subspan(static_cast<std::size_t>(Base(ch)), static_cast<std::size_t>(BandCount(L(), at)));
        RecalcChannelBands(S(), kSlot, at, bands);
    }
    // The whole slot as an image load rebuilds it.
    void Rebuild() {
        for (int16_t k = 0; k < 6; ++k) RecalcXover(k);
        for (int16_t ch = 0; ch < L().Channels; ++ch) RecalcBands(ch);
    }
    void ExpectAllFinite() {
        auto finite = [](const auto& curves) {
            for (const Curve& c : curves)
                for (double v : c)
                    if (!std::isfinite(v)) return false;
            return true;
        };
        EXPECT_TRUE(finite(C().BandResp));
        EXPECT_TRUE(finite(C().XoverResp));
        EXPECT_TRUE(finite(C().ChanResp));
    }

    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    std::array<BandShape, kEqBands> bands_{};
    std::array<XoverShape, kXovers> xovers_{};
};

INSTANTIATE_TEST_SUITE_P(BothFamilies, CurveStoreTest, testing::Values(int16_t{0}, int16_t{3}),
                         [](const auto& info) { return info.param == 3 ? std::string("Type860R") : "Standard"; });

TEST_P(CurveStoreTest, LeftHighPassAndABellSumAsTheLayoutSays) {
    const int16_t left = Left();
    for (int16_t j = 0; j < 5; ++j) SetBand(static_cast<int16_t>(Base(left) + j), kBellType, 6, 300, 2, 1.0);
    SetXover(0, 2, 1000);
    SetXover(1, 0, 1000);
    const std::size_t p500 = PointAt(500);

    Rebuild();
    EXPECT_NEAR(C().ChanResp[static_cast<std::size_t>(left)][p500], -12.3045, 5e-5);

    SetBand(Base(left), kBellType, 12, 1000, 2);
    UpdateBand(Base(left));
    EXPECT_NEAR(C().ChanResp[static_cast<std::size_t>(left)][p500], -9.3012, 5e-5);
    Rebuild();
    EXPECT_NEAR(C().ChanResp[static_cast<std::size_t>(left)][p500], -9.3012, 5e-5);

    // The low-pass of the same output adds its own curve; the next output is untouched.
    SetXover(1, 2, 1000);
    UpdateXover(1);
    const std::size_t p1k = PointAt(1000);
    EXPECT_NEAR(C().ChanResp[static_cast<std::size_t>(left)][p1k], -3.0103 * 2 + 12, 5e-5);
    for (double v : C().ChanResp[static_cast<std::size_t>(left + 1)]) ASSERT_EQ(v, 0.0);
}

TEST_P(CurveStoreTest, FirstAndLastPointsAreComputedLikeTheRest) {
    SetBand(0, 1, 12, 1000, 1);  // HiShQ
    UpdateBand(0);
    EXPECT_NEAR(C().BandResp[0][0], 0.0052, 5e-5);
    EXPECT_NEAR(C().BandResp[0][kPointCount - 1], 11.9677, 5e-5);
    EXPECT_EQ(C().ChanResp[0], C().BandResp[0]);
}

TEST_P(CurveStoreTest, ChannelEqBypassLeavesTheBandsComputedAndOutOfTheSum) {
    const int16_t input = 1;
    const int16_t right = static_cast<int16_t>(Left() + 1);
    SetEqBypass(input, true);
    SetEqBypass(right, true);
    SetBand(Base(input), kBellType, 9, 2000, 1);
    SetBand(Base(right), kBellType, -9, 200, 1);
    SetXover(2, 7, 80);
    SetXover(3, 4, 3000);
    const std::size_t p2k = PointAt(2000);
    const std::size_t p200 = PointAt(200);

    for (bool perChange : {true, false}) {
        if (perChange) {
            UpdateXover(2);
            UpdateXover(3);
            UpdateBand(Base(input));
            UpdateBand(Base(right));
        } else {
            Rebuild();
        }
        EXPECT_NEAR(C().BandResp[static_cast<std::size_t>(Base(input))][p2k], 9, 1e-12);
        EXPECT_NEAR(C().BandResp[static_cast<std::size_t>(Base(right))][p200], -9, 1e-12);
        for (double v : C().ChanResp[input]) ASSERT_EQ(v, 0.0);
        const Curve& sum = C().ChanResp[static_cast<std::size_t>(right)];
        for (std::size_t p = 0; p < kPointCount; ++p) ASSERT_EQ(sum[p], C().XoverResp[3][p] + C().XoverResp[2][p]) << p;
    }
    SetEqBypass(right, false);
    RecalcBands(right);
    EXPECT_NEAR(C().ChanResp[static_cast<std::size_t>(right)][p200],
                C().XoverResp[3][p200] + C().XoverResp[2][p200] - 9, 1e-12);
}

TEST_P(CurveStoreTest, AFilterRecomputedAloneLeavesItsChannelSumUntilTheChannelIsRebuilt) {
    Rebuild();
    SetXover(1, 6, 1000);
    RecalcXover(1);
    const std::size_t p2k = PointAt(2000);
    EXPECT_NEAR(C().XoverResp[1][p2k], -24.0993, 5e-5);
    EXPECT_EQ(C().ChanResp[static_cast<std::size_t>(Left())][p2k], 0.0);
    RecalcBands(Left());
    EXPECT_NEAR(C().ChanResp[static_cast<std::size_t>(Left())][p2k], -24.0993, 5e-5);
}

TEST_P(CurveStoreTest, UnknownCodesAndDamagedValuesStoreFlatCurvesInsteadOfStaleOnes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A previous device left curves in every band and filter of the slot.
    for (std::size_t b = 0; b < kEqBands; ++b) SetBand(static_cast<int16_t>(b), kBellType, 12, 1000, 2);
    for (int16_t k = 0; k < 6; ++k) SetXover(k, 5, 1000);
    Rebuild();
    ASSERT_NE(C().BandResp[3][PointAt(1000)], 0.0);

    // Each damaged band or filter of the first input and of Left.
    const int16_t left = Left();
    const struct {
        int16_t band;
        int16_t type;
        double freq, q, gain;
    } bands[] = {{0, 6, 1000, 2, 6}, {1, 255, 1000, 2, 6}, {2, -1, 1000, 2, 6}, {3, 0, 0, 2, 6},
                 {4, 3, -50, 2, 6}, {5, 4, nan, 2, 6}, {6, 1, inf, 2, 6}, {7, 2, 1000, 0, 6},
                 {8, 5, 1000, -1, 6}, {9, 0, 1000, nan, 6}, {10, 0, 1000, 2, nan}, {11, 0, 1000, inf, 6}};
    for (const auto& b : bands) SetBand(b.band, b.type, b.gain, b.freq, b.q);
    SetXover(0, 13, 1000);
    SetXover(1, -1, 1000);
    SetXover(2, nan, 1000);
    SetXover(3, 2, 0);
    SetXover(4, 2, nan);
    SetXover(5, 8, -inf);

    for (bool perChange : {true, false}) {
        if (perChange) {
            for (const auto& b : bands) UpdateBand(b.band);
            for (int16_t k = 0; k < 6; ++k) UpdateXover(k);
        } else {
            Rebuild();
        }
        for (const auto& b : bands)
            for (double v : C().BandResp[static_cast<std::size_t>(b.band)]) ASSERT_EQ(v, 0.0) << "band " << b.band;
        for (int16_t k = 0; k < 6; ++k)
            for (double v : C().XoverResp[static_cast<std::size_t>(k)]) ASSERT_EQ(v, 0.0) << "filter " << k;
        for (double v : C().ChanResp[0]) ASSERT_EQ(v, 0.0);
        // Left still sums its five intact Bells.
        EXPECT_NEAR(C().ChanResp[static_cast<std::size_t>(left)][PointAt(1000)], 5 * 12.0, 1e-9);
        ExpectAllFinite();
    }
}

TEST_P(CurveStoreTest, ArgumentsOutsideTheLayoutChangeNothing) {
    Rebuild();
    const SlotCurves before = C();
    const BandShape bell = ShapeOfBand(kBellType, 12, 1000, 2, 0.0);
    if (GetParam() != 3) UpdateBandResp(S(), kSlot, 39, bell);  // beyond the standard layout
    UpdateBandResp(S(), kSlot, -1, bell);
    UpdateBandResp(S(), kSlot, 63, bell);
    UpdateXoverResp(S(), kSlot, 6, {2, 1000});
    RecalcXoverResp(S(), kSlot, -1, {2, 1000});
    // A channel the standard family does not have.
    if (GetParam() != 3) RecalcChannelBands(S(), kSlot, *ChannelId::Of(5), std::span(bands_).first(kInputBands));
    // Fewer shapes than the channel has bands.
    RecalcChannelBands(S(), kSlot, *ChannelId::Of(0), std::span(bands_).first(kInputBands - 1));
    EXPECT_TRUE(before.BandResp == C().BandResp && before.XoverResp == C().XoverResp &&
                before.ChanResp == C().ChanResp);
}

// The compute routines given a layout work on it whatever the slot's type says.
TEST(CurveStore860R, ComputeRoutinesUseThe860RLayout) {
    auto s = std::make_unique<Shared>();
    s->CurDevice = kSlot;
    s->Slot(kSlot).DevType = 0;  // a standard model's slot: its own layout would sum into channel 2
    // Band 48 (Left's first) a Bell; Left's other bands were never computed: flat.
    CalcXoverRespIn(*s, kSlot, kLayout860R, 0, {2, 1000});
    CalcBandRespIn(*s, kSlot, kLayout860R, 48, ShapeOfBand(0, 12, 1000, 2, 0.0));
    const SlotCurves& c = CurvesOf(*s, kSlot);
    EXPECT_NEAR(c.ChanResp[4][PointAt(500)], -9.3012, 5e-5);
    for (double v : c.ChanResp[2]) ASSERT_EQ(v, 0.0);  // band 24 is In2L's; channel 2 is no output
}

// The routines compute without an editor: they reach no window.
TEST(CurveStoreWithoutEditor, Computes) {
    auto s = std::make_unique<Shared>();
    s->CurDevice = kSlot;
    EXPECT_EQ(UpdateBandResp(*s, kSlot, 24, ShapeOfBand(0, 6, 1000, 2, 0.0)), ChannelId::Of(2));  // a band of Left, the first output
    EXPECT_EQ(UpdateXoverResp(*s, kSlot, 1, {1, 1000}), ChannelId::Of(2));
    EXPECT_NEAR(CurvesOf(*s, kSlot).ChanResp[2][PointAt(2000)], 0.6 - 6.9897, 5e-5);
}

}  // namespace
}  // namespace sonvela
