#include "shell/snap.h"

#include <cmath>
#include <cstddef>

namespace sonvela {
namespace {

template <typename Candidate>
double SnapValue(double x, std::size_t count, Candidate c) {
    return c(NearestCandidateIndex(x, count, c));
}

double D(std::size_t i) { return static_cast<double>(i); }

}  // namespace

// Candidates are computed as written: ties are decided on exactly these values.
double RoundM30To0By1(double x) {
    return SnapValue(x, 31, [](std::size_t i) { return D(i) - 30; });
}

std::string Format2Digits(int16_t n) {
    std::string out(n < 10 ? "0" : "");
    out += std::to_string(n);
    return out;
}

}  // namespace sonvela
