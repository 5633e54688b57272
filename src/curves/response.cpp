#include "curves/response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "shell/log10.h"

namespace sonvela {

namespace {

bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

// A second-order low-pass of quality q at the frequency ratio r = f / fc; its high-pass twin is the
// same at r = fc / f.
double SecondOrderDb(double r, double q) {
    const double r2 = r * r;
    return -10.0 * Log10((1.0 - r2) * (1.0 - r2) + r2 / (q * q));
}

// The bell shape computed directly in dB, not as a filter's magnitude.
double BellShapeDb(double depth, double q, double freq, double f) {
    const double d = freq / f - f / freq;
    return depth / (1.0 + q * q * d * d);
}

// Sections of the crossover slope codes, low-pass at the frequency ratio r = f / fc.
enum class Section : uint8_t { None, Butterworth, Bessel };
struct SlopeRow {
    Section kind;
    double first;   // Butterworth order or Bessel factor
    double second;  // the second section's; 0 for a single section
};
constexpr std::array<SlopeRow, 13> kSlopes = {{
    {Section::None, 0, 0},          // 0 bypass
    {Section::Butterworth, 1, 0},   // 1  -6 dB/oct
    {Section::Butterworth, 2, 0},   // 2 -12 dB/oct
    {Section::Butterworth, 1, 1},   // 3 -12 dB/oct Linkwitz-Riley
    {Section::Bessel, 0.52, 0},     // 4 -12 dB/oct Bessel
    {Section::Butterworth, 3, 0},   // 5 -18 dB/oct
    {Section::Butterworth, 4, 0},   // 6 -24 dB/oct
    {Section::Butterworth, 2, 2},   // 7 -24 dB/oct Linkwitz-Riley
    {Section::Bessel, 0.649, 0.649},  // 8 two Bessel sections
    {Section::Butterworth, 6, 0},   // 9
    {Section::Butterworth, 4, 2},   // 10
    {Section::Butterworth, 8, 0},   // 11
    {Section::Butterworth, 4, 4},   // 12
}};

// |H| of a Butterworth low-pass of order n is 1 / sqrt(1 + r^2n).
double ButterworthDb(int n, double r) {
    const double r2 = r * r;
    double p = r2;
    for (int i = 1; i < n; ++i) p *= r2;
    return -10.0 * Log10(1.0 + p);
}

// The Bessel low-pass 3 / |3 - x^2 + 3jx| with x = f / (c fc).
double BesselDb(double c, double r) {
    const double x = r / c;
    const double re = 3.0 - x * x;
    const double im = 3.0 * x;
    return -10.0 * Log10((re * re + im * im) / 9.0);
}

// The analog shelf A |A s^2 + (sqrt(A) / q) s + 1| / |s^2 + (sqrt(A) / q) s + A| (high) or its
// mirror (low) with s = j f / freq and q = Q / 2, worked out once per band.
struct Shelf {
    Shelf(int16_t type, double gain, double freq, double q)
        : high(type == kHiShQ), a(std::pow(10.0, gain / 40.0)), s(std::sqrt(a) / (q / 2.0)), inv(1.0 / freq) {}
    double Db(double f) const {
        const double w = f * inv;
        const double w2 = w * w;
        const double im = s * w;
        const double hi = high ? 1.0 - a * w2 : a - w2;  // the numerator's real part, over A
        const double lo = high ? a - w2 : 1.0 - a * w2;
        return 10.0 * Log10(a * a * (hi * hi + im * im) / (lo * lo + im * im));
    }
    bool high;
    double a;
    double s;
    double inv;
};

}  // namespace

double EffectiveQ(int16_t type, double gain, double q) {
    switch (type) {
        case kBell: {
            const double g = std::fabs(gain);
            return g <= 6.0 ? q : q / (1.0 + (g - 6.0) * 1.1 / 9.0);
        }
        case kNotch:
            return q + 11.0;
        default:
            return q;
    }
}

BandShape ShapeOfBand(int16_t type, double gain, double freq, double q, double bypass) {
    BandShape b;
    if (bypass != 0.0 || type < kBell || type > kNotch) return b;
    if (!Positive(freq) || !Positive(q) || !std::isfinite(gain)) return b;
    b.Type = type;
    b.Gain = gain;
    b.Freq = freq;
    b.Q = EffectiveQ(type, gain, q);
    b.Flat = false;
    return b;
}

int SlopeCode(double slope) {
    if (!std::isfinite(slope)) return -1;
    const double code = std::nearbyint(slope);  // the default rounding: halves to even
    return code >= 0.0 && code <= 12.0 ? static_cast<int>(code) : -1;
}

namespace {

// Fills out from hz with fn, keeping whatever is not finite out of the curve; with kAdd, each value
// is also added to sum.
template <bool kAdd = false, class Fn>
void Fill(std::span<const double> hz, std::span<double> out, Fn fn, std::span<double> sum = {}) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double v = fn(hz[i]);
        const double kept = std::isfinite(v) ? v : 0.0;
        out[i] = kept;
        if constexpr (kAdd) sum[i] += kept;
    }
}

}  // namespace

void BandCurveDb(const BandShape& b, std::span<const double> hz, std::span<double> out, std::span<double> sum) {
    const bool adding = !sum.empty();
    const auto fill = [&](auto fn) {
        if (adding) {
            Fill<true>(hz, out, fn, sum);
        } else {
            Fill(hz, out, fn);
        }
    };
    if (b.Flat) {
        fill([](double) { return 0.0; });
        return;
    }
    // One loop per type, so the loops carry no branch on it; the band's values are copied so that
    // writing the curve cannot be taken to change them.
    const double gain = b.Gain, q = b.Q, freq = b.Freq;
    switch (b.Type) {
        case kBell:
            fill([=](double f) { return BellShapeDb(gain, q, freq, f); });
            break;
        case kNotch:
            fill([=](double f) { return BellShapeDb(-45.0, q, freq, f); });
            break;
        case kHpQ:
            fill([=](double f) { return SecondOrderDb(freq / f, q); });
            break;
        case kLpQ:
            fill([=](double f) { return SecondOrderDb(f / freq, q); });
            break;
        default: {
            const Shelf shelf(b.Type, gain, freq, q);
            fill([shelf](double f) { return shelf.Db(f); });
            break;
        }
    }
}

void XoverCurveDb(int code, bool lowPass, double fc, std::span<const double> hz, std::span<double> out) {
    if (code < 1 || code > 12 || !Positive(fc)) {
        std::fill(out.begin(), out.end(), 0.0);
        return;
    }
    const SlopeRow row = kSlopes[static_cast<std::size_t>(code)];
    // A section taken twice is added to itself: the same value as evaluating it twice.
    const auto curve = [&](auto sectionDb) {
        Fill(hz, out, [&](double f) {
            const double r = lowPass ? f / fc : fc / f;
            const double db = sectionDb(row.first, r);
            return row.second == row.first ? db + db : row.second == 0.0 ? db : db + sectionDb(row.second, r);
        });
    };
    if (row.kind == Section::Bessel)
        curve([](double c, double r) { return BesselDb(c, r); });
    else
        curve([](double n, double r) { return ButterworthDb(static_cast<int>(n), r); });
}

}  // namespace sonvela
