#pragma once
// The response formulas: analog magnitude responses in dB at a frequency in Hz (no sample rate).
// Parameters outside the formulas' domain (a frequency or Q that is zero, negative or not finite,
// an unknown type or slope code) give 0 dB.

#include <cstdint>
#include <span>

namespace sonvela {

// EQ band type codes, the indexes of FilterTypeName.
enum EqTypeCode : int16_t { kBell = 0, kHiShQ = 1, kLoShQ = 2, kHpQ = 3, kLpQ = 4, kNotch = 5 };

// A band as the formulas see it: q is already the effective q of its type.
struct BandShape {
    int16_t Type = kBell;
    double Gain = 0.0;  // dB
    double Freq = 0.0;  // Hz
    double Q = 0.0;     // effective q (the shelves: the band's Q; they halve it themselves)
    bool Flat = true;   // bypassed, unknown type or parameters outside the domain
};

// The effective q of a band type: a Bell narrows above 6 dB of gain, a Notch adds 11.
double EffectiveQ(int16_t type, double gain, double q);
// The shape of a band from its stored values (bypass is any nonzero value).
BandShape ShapeOfBand(int16_t type, double gain, double freq, double q, double bypass);

// A crossover filter as the formulas see it.
struct XoverShape {
    int Code = 0;       // slope code 0..12 (0 off); any other is flat
    double Freq = 0.0;  // corner frequency, Hz
};

// The slope code of a slope number: the nearest whole number, halves to the even one; -1 for a
// value that is not finite or lies outside 0..12.
int SlopeCode(double slope);
// Whole curves: out[i] is the response at hz[i] (the spans have the same size). A value that comes
// out not finite (parameters at the edge of double range) is stored as 0 dB.
//
// A band's curve; the shelves are the textbook analog shelf with q = Q / 2. It is also added to
// `sum` when one is given (of the same size), point by point as it is stored.
void BandCurveDb(const BandShape& b, std::span<const double> hz, std::span<double> out,
                 std::span<double> sum = {});
// A crossover filter's curve: codes 1..12 are cascades of Butterworth or Bessel sections, each
// high-pass the low-pass mirrored about fc. Code 0 and every invalid setting give 0 dB.
void XoverCurveDb(int code, bool lowPass, double fc, std::span<const double> hz, std::span<double> out);

}  // namespace sonvela
