#pragma once
// Value-entry snapping: a typed number becomes the nearest allowed grid value
// or list index. The lower candidate wins a tie; below the first candidate
// gives the first, above the last gives the last. NaN gives the first
// candidate, +/-infinity the natural end.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sonvela {

// The rule every snapper shares, over `count` ascending candidates c(i); returns the index.
template <typename Candidate>
std::size_t NearestCandidateIndex(double x, std::size_t count, Candidate c) {
    if (std::isnan(x)) return 0;  // every comparison with NaN is false
    std::size_t lo = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double ci = c(i);
        if (ci < x) {
            lo = i;
            continue;
        }
        if (ci == x) return i;
        const double dUp = ci - x;
        const double dLow = x - c(lo);
        return dUp >= dLow ? lo : i;
    }
    return count - 1;
}

// The grid i - 30, i 0..30: the grid value.
double RoundM30To0By1(double x);

// A small number with at least two digits: 7 gives "07", 12 "12", 100 "100".
std::string Format2Digits(int16_t n);

}  // namespace sonvela
