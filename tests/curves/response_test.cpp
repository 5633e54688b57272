// The response formulas against values worked out independently of this code (by hand and with a
// short script of the textbook forms).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "curves/response.h"

namespace sonvela {
namespace {

// Checks the decibel curves of single equaliser bands and of crossover filters against tabulated
// values, and against rules the curves must obey. The helpers hand a buffer to the curve functions
// and return it as a vector, or as a single value for one frequency. Band tests first build a
// shape with ShapeOfBand and pass it on; crossover tests pass a slope code and a frequency
// directly. The later tests cover mirror symmetry, rounding of slope codes, settings that must
// give 0 dB, and extreme parameters that must still give finite values.
struct Point {
    double hz;
    double db;
};

// The curves at the given frequencies, as the program works them out.
std::vector<double> BandDb(const BandShape& b, const std::vector<double>& hz) {
    // One slot per frequency, so out[i] is the level at hz[i].
    std::vector<double> out(hz.size());
    BandCurveDb(b, hz, out);
    return out;
}
double BandDbAt(const BandShape& b, double f) { return BandDb(b, {f})[0]; }
std::vector<double> XoverDb(int code, bool lowPass, double fc, const std::vector<double>& hz) {
    std::vector<double> out(hz.size());
    XoverCurveDb(code, lowPass, fc, hz, out);
    return out;
}
double XoverDbAt(int code, bool lowPass, double fc, double f) { return XoverDb(code, lowPass, fc, {f})[0]; }

struct BandCase {
    const char* name;
    int16_t type;
    double gain, freq, q;
    std::vector<Point> points;
};

TEST(BandResponse, MatchesTheIndependentValues) {
    // Each row holds gain, frequency and Q, then the expected points. Some can be checked by hand:
    // LP-Q at its own frequency gives 20*log10(Q), so Q 2 gives 6.0206 dB and Q 0.7 gives -3.0980
    // dB. The two shelves of +12 complement each other: at 20 Hz they give 0.0052 and 11.9948,
    // which add up to the full gain. The notch is expected to stop at -45 dB in its centre.
    const std::vector<BandCase> cases = {
        {"Bell +6", kBell, 6, 1000, 2, {{2000, 0.6}, {1000, 6}}},
        {"Bell +12 narrows", kBell, 12, 1000, 2, {{1000, 12}, {2000, 3.0033}, {500, 3.0033}}},
        {"Bell -15", kBell, -15, 1000, 2, {{2000, -4.9329}}},
        {"Notch", kNotch, 0, 1000, 4, {{1000, -45}, {1100, -4.8911}}},
        {"Notch ignores gain", kNotch, 12, 1000, 4, {{1000, -45}, {1100, -4.8911}}},
        {"LP-Q 0.7", kLpQ, 0, 1000, 0.7, {{500, -0.3048}, {1000, -3.0980}, {2000, -12.346}}},
        {"HP-Q 0.7", kHpQ, 0, 1000, 0.7, {{2000, -0.3048}, {1000, -3.0980}, {500, -12.346}}},
        {"LP-Q 2", kLpQ, 0, 1000, 2, {{1000, 6.0206}, {2000, -10.0}}},
        {"HP-Q 2", kHpQ, 0, 1000, 2, {{1000, 6.0206}, {500, -10.0}}},
        {"HiShQ +12", kHiShQ, 12, 1000, 1, {{20, 0.0052}, {1000, 6}, {20000, 11.9677}}},
        {"HiShQ -6", kHiShQ, -6, 5000, 2, {{2500, 0.4425}, {5000, -3}, {10000, -6.4425}}},
        {"LoShQ +12", kLoShQ, 12, 1000, 1, {{20, 11.9948}, {1000, 6}, {20000, 0.0323}}},
        {"LoShQ +9", kLoShQ, 9, 100, 0.5, {{50, 5.4403}, {100, 4.5}, {200, 3.5597}}},
    };
    for (const BandCase& c : cases) {
        std::vector<double> hz;
        for (const Point& p : c.points) hz.push_back(p.hz);
        const std::vector<double> db = BandDb(ShapeOfBand(c.type, c.gain, c.freq, c.q, 0.0), hz);
        // The tolerance is half a unit of the fourth decimal, the precision of the table.
        for (std::size_t i = 0; i < hz.size(); ++i) EXPECT_NEAR(db[i], c.points[i].db, 5e-5) << c.name << " at " << hz[i];
    }
}

TEST(BandResponse, EffectiveQNarrowsABellAboveSixDecibelsAndWidensNothingElse) {
    // With Q 2, a bell keeps its Q at 6 dB, but gets 1.1538 at +12 and 0.95238 at -15, so a cut
    // lowers the number as a boost does. The notch turns 4 into 15, and the low-pass keeps 0.7
    // although a gain of 12 is passed.
    EXPECT_DOUBLE_EQ(EffectiveQ(kBell, 6, 2), 2);
    EXPECT_NEAR(EffectiveQ(kBell, 12, 2), 1.1538, 5e-5);
    EXPECT_NEAR(EffectiveQ(kBell, -15, 2), 0.95238, 5e-6);
    EXPECT_DOUBLE_EQ(EffectiveQ(kNotch, 0, 4), 15);
    EXPECT_DOUBLE_EQ(EffectiveQ(kLpQ, 12, 0.7), 0.7);
}

TEST(BandResponse, ShelvesGiveHalfTheirGainAtTheirFrequency) {
    // Half is meant in decibels: a gain of 9 must give 4.5 dB at 3000 Hz for each of the three Q
    // values, so Q may change the slope but not this point.
    for (int16_t type : {kHiShQ, kLoShQ})
        for (double gain : {-15.0, -3.0, 9.0})
            for (double q : {0.4, 1.0, 5.0}) EXPECT_NEAR(BandDbAt(ShapeOfBand(type, gain, 3000, q, 0.0), 3000), gain / 2, 1e-9);
}

// Low-pass of codes 1..12 at Fc 1 kHz, at 100, 500, 1k, 2k and 10k Hz.
TEST(CrossoverResponse, LowPassCodesMatchTheIndependentValues) {
    struct Row {
        int code;
        std::vector<double> db;  // at 100, 500, 1000, 2000, 10000 Hz
    };
    // The simple codes follow 10*log10(1 + x^(2n)) with x = f/Fc. Code 1 has n = 1, so 2 kHz gives
    // 10*log10(5) = 6.9897 dB of loss; code 5 has n = 3 and gives 10*log10(65) = 18.1291. Code 3
    // is code 1 applied twice, hence -6.0206 at Fc instead of -3.0103.
    const std::vector<Row> rows = {
        {1, {-0.0432, -0.9691, -3.0103, -6.9897, -20.0432}},
        {2, {-0.0004, -0.2633, -3.0103, -12.3045, -40.0004}},
        {3, {-0.0864, -1.9382, -6.0206, -13.9794, -40.0864}},
        {4, {-0.0539, -1.4711, -5.7431, -14.8066, -41.8528}},
        {5, {-0.0000, -0.0673, -3.0103, -18.1291, -60.0000}},
        {6, {-0.0000, -0.0169, -3.0103, -24.0993, -80.0000}},
        {7, {-0.0009, -0.5266, -6.0206, -24.6090, -80.0009}},
        {8, {-0.0690, -1.8473, -7.6680, -23.0374, -76.0460}},
        {9, {-0.0000, -0.0011, -3.0103, -36.1247, -120.0000}},
        {10, {-0.0004, -0.2802, -6.0206, -36.4038, -120.0004}},
        {11, {0.0000, -0.0001, -3.0103, -48.1649, -160.0000}},
        {12, {-0.0000, -0.0339, -6.0206, -48.1987, -160.0000}},
    };
    // The order must match the columns of the rows above, because values are paired by index.
    const std::vector<double> hz = {100, 500, 1000, 2000, 10000};
    for (const Row& r : rows) {
        const std::vector<double> db = XoverDb(r.code, true, 1000, hz);
        for (std::size_t i = 0; i < hz.size(); ++i) EXPECT_NEAR(db[i], r.db[i], 5e-5) << "code " << r.code << " at " << hz[i];
    }
}

TEST(CrossoverResponse, EveryHighPassIsItsLowPassMirroredAboutFc) {
    // Mirroring on a logarithmic axis maps f to fc*fc/f. With fc 1000, the high-pass at 500 Hz
    // must equal the low-pass at 2000 Hz.
    for (int code = 1; code <= 12; ++code)
        for (double fc : {80.0, 1000.0, 15000.0})
            for (double f : {20.0, 63.0, 500.0, 1000.0, 4321.0, 20000.0})
                EXPECT_NEAR(XoverDbAt(code, false, fc, f), XoverDbAt(code, true, fc, fc * fc / f), 1e-9)
                    << "code " << code << " fc " << fc << " f " << f;
    // The band filters obey the same rule with a Q other than the usual ones: 350 Hz mirrors to
    // 1400 Hz about 700.
    const BandShape hp = ShapeOfBand(kHpQ, 0, 700, 1.3, 0.0);
    const BandShape lp = ShapeOfBand(kLpQ, 0, 700, 1.3, 0.0);
    for (double f : {20.0, 350.0, 700.0, 9000.0}) EXPECT_NEAR(BandDbAt(hp, f), BandDbAt(lp, 700.0 * 700.0 / f), 1e-9);
}

TEST(CrossoverResponse, SlopeCodesRoundHalvesToEvenAndRefuseWhatLiesOutside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding: 12.5 still becomes 12, while 12.6 becomes 13 and is refused with -1. NaN, the
    // infinities and 1e300 have no int value and must be refused too.
    const struct {
        double slope;
        int code;
    } cases[] = {{0, 0}, {2, 2}, {2.5, 2}, {3.5, 4}, {0.5, 0}, {12.4, 12}, {12.5, 12}, {12.6, -1}, {13, -1},
                 {-0.4, 0}, {-1, -1}, {nan, -1}, {inf, -1}, {-inf, -1}, {1e300, -1}};
    for (const auto& c : cases) EXPECT_EQ(SlopeCode(c.slope), c.code) << c.slope;
}

TEST(Response, SettingsOutsideTheDomainGiveZeroDecibels) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -100.0, nan, inf, -inf}) {
        // The loop relies on the type constants being consecutive from kBell to kNotch.
        for (int16_t type = kBell; type <= kNotch; ++type) {
            EXPECT_TRUE(ShapeOfBand(type, 6, bad, 2, 0.0).Flat) << type << " freq " << bad;
            EXPECT_TRUE(ShapeOfBand(type, 6, 1000, bad, 0.0).Flat) << type << " q " << bad;
        }
        // Even codes are tried as low-pass and odd ones as high-pass, and the result must be
        // exactly zero.
        for (int code = 1; code <= 12; ++code) EXPECT_EQ(XoverDbAt(code, code % 2 == 0, bad, 1000), 0.0);
    }
    EXPECT_TRUE(ShapeOfBand(kBell, nan, 1000, 2, 0.0).Flat);
    // Types 6 and -1 lie just outside the known ones and must give a flat shape, not an error.
    EXPECT_TRUE(ShapeOfBand(6, 6, 1000, 2, 0.0).Flat);
    EXPECT_TRUE(ShapeOfBand(-1, 6, 1000, 2, 0.0).Flat);
    // The settings are those of a valid bell; only the last argument, 1.0 instead of 0.0, makes
    // the shape flat.
    EXPECT_TRUE(ShapeOfBand(kBell, 6, 1000, 2, 1.0).Flat);
    EXPECT_EQ(BandDbAt(ShapeOfBand(255, 6, 1000, 2, 0.0), 1000), 0.0);
    // Code 13 is past the last filter, and code 0, which SlopeCode does accept, means no
    // filtering.
    EXPECT_EQ(XoverDbAt(13, true, 1000, 2000), 0.0);
    EXPECT_EQ(XoverDbAt(0, true, 1000, 2000), 0.0);
}

// Parameters at the edge of double range still leave nothing but finite values in a curve.
TEST(Response, CurvesStayFiniteAtTheEdgesOfDoubleRange) {
    const std::vector<double> hz = {20, 1000, 20000};
    std::vector<double> out(hz.size());
    // Squares and ratios of such numbers overflow to infinity or underflow to zero, and combining
    // those can give NaN. 5e-324 is the smallest positive double.
    for (double freq : {1e-300, 5e-324, 1e300, 1.7e308})
        for (double q : {1e-300, 1e300}) {
            for (int16_t type = kBell; type <= kNotch; ++type)
                for (double gain : {-1e308, 15.0, 1e308}) {
                    BandCurveDb(ShapeOfBand(type, gain, freq, q, 0.0), hz, out);
                    for (double v : out) EXPECT_TRUE(std::isfinite(v)) << type << " " << freq << " " << q;
                    // A channel's sum takes the value the band's curve keeps, not the one worked out.
                    std::vector<double> sum(hz.size(), 0.0);
                    BandCurveDb(ShapeOfBand(type, gain, freq, q, 0.0), hz, out, sum);
                    // Starting from zeros, the sum of one band must equal its curve exactly. A NaN
                    // would fail here as well, since it never equals itself.
                    EXPECT_EQ(sum, out) << type << " " << freq << " " << q;
                }
            for (int code = 1; code <= 12; ++code)
                for (bool lowPass : {false, true}) {
                    XoverCurveDb(code, lowPass, freq, hz, out);
                    for (double v : out) EXPECT_TRUE(std::isfinite(v)) << code << " " << freq;
                }
        }
}

}  // namespace
}  // namespace sonvela
