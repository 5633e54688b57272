// The rebuild an image load runs leaves every curve of the slot equal to what the per-change
// routines store for the same settings.
#include <gtest/gtest.h>

#include "../commands/model_values.h"
#include "curves/curve_store.h"
#include "curves/curves.h"
#include "editor/apply_image_view.h"
#include "sender_fixture.h"
#include "shell/tables.h"
#include "found_editor.h"

namespace sonvela {
namespace {

class ApplyCurvesTest : public testing_support::SenderFixture {};

TEST_F(ApplyCurvesTest, RebuildEqualsThePerChangeRoutines) {
    Open(0);
    auto& dsp = Img().Dsp;
    // Every band type, spread frequencies, Qs and gains; a few bands and two channels bypassed.
    for (std::size_t band = 0; band < EqBandOfsStd.size(); ++band) {
        const auto p = static_cast<std::size_t>(EqBandOfsStd[band]);
        const int hz = 30 + static_cast<int>(band * 487 % 15000);
        dsp[p] = static_cast<uint8_t>(band % 6);
        dsp[p + 1] = static_cast<uint8_t>(hz >> 8);
        dsp[p + 2] = static_cast<uint8_t>(hz & 0xFF);
        dsp[p + 3] = static_cast<uint8_t>(band * 7 % 101);
        dsp[p + 4] = static_cast<uint8_t>(band * 13 % 61);
    }
    const uint8_t slopes[] = {2, 3, 4, 7, 8, 12};
    for (std::size_t k = 0; k < XoverOfsStd.size(); ++k) {
        const auto x = static_cast<std::size_t>(XoverOfsStd[k]);
        const int hz = k % 2 == 0 ? 60 + 40 * static_cast<int>(k) : 2000 + 1500 * static_cast<int>(k);
        dsp[x] = static_cast<uint8_t>(hz >> 8);
        dsp[x + 1] = static_cast<uint8_t>(hz & 0xFF);
        dsp[x + 2] = slopes[k];
    }
    dsp[BandBypassOfsStd[0]] = 0;
    dsp[BandBypassOfsStd[0] + 1] = 0b100100;
    dsp[BandBypassOfsStd[3] + 1] = 0b10;
    dsp[EqBypassByteStd] = 0b10010;  // InR and Right
    ApplyImageToEditor(test::EditorFamilyOf(S(), kSlot));
    // Every curve read fresh from the store, as the graphs read them.
    for (int16_t b = 0; b < 39; ++b) static_cast<void>(BandCurve(S(), kSlot, b));
    for (int16_t k = 0; k < 6; ++k) static_cast<void>(XoverCurve(S(), kSlot, k));
    for (int16_t ch = 0; ch < 5; ++ch) static_cast<void>(ChanCurve(S(), kSlot, *ChannelId::Of(ch)));
    const SlotCurves rebuilt = CurvesOf(S(), kSlot);

    // The same settings through the per-change routines, over a store full of stale values.
    SlotCurves& c = CurvesOf(S(), kSlot);
    for (Curve& curve : c.BandResp) curve.fill(99.0);
    for (Curve& curve : c.XoverResp) curve.fill(99.0);
    for (Curve& curve : c.ChanResp) curve.fill(99.0);
    for (int16_t k = 0; k < 6; ++k) RecalcModelXover(S(), kSlot, k);
    for (int16_t b = 0; b < 39; ++b) RecalcModelBand(S(), kSlot, b);

    for (int16_t b = 0; b < 39; ++b) EXPECT_EQ(rebuilt.BandResp[static_cast<std::size_t>(b)], BandCurve(S(), kSlot, b)) << "band " << b;
    for (int16_t k = 0; k < 6; ++k) EXPECT_EQ(rebuilt.XoverResp[static_cast<std::size_t>(k)], XoverCurve(S(), kSlot, k)) << "filter " << k;
    for (int16_t ch = 0; ch < 5; ++ch)
        EXPECT_EQ(rebuilt.ChanResp[static_cast<std::size_t>(ch)], ChanCurve(S(), kSlot, *ChannelId::Of(ch))) << "channel " << ch;
    // The settings reached the curves: a bypassed input sums to 0 dB, the others do not.
    EXPECT_EQ(rebuilt.ChanResp[1], Curve{});
    EXPECT_NE(rebuilt.ChanResp[0], Curve{});
    EXPECT_NE(rebuilt.XoverResp[5], Curve{});
}

}  // namespace
}  // namespace sonvela
