#include "shell/snap.h"

#include <cmath>
#include <cstddef>

#include "shell/tables.h"

namespace sonvela {
namespace {

// The shared rule over ascending candidates c(0..count-1); returns the index.
template <typename Candidate>
std::size_t SnapIndex(double x, std::size_t count, Candidate c) {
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

template <typename Candidate>
double SnapValue(double x, std::size_t count, Candidate c) {
    return c(SnapIndex(x, count, c));
}

template <typename List>
int16_t SnapTextList(double x, const List& list) {
    return static_cast<int16_t>(SnapIndex(x, list.size(), [&](std::size_t i) { return ListNumber(list[i]); }));
}

template <typename List>
int16_t SnapNumberList(double x, const List& list) {
    return static_cast<int16_t>(SnapIndex(x, list.size(), [&](std::size_t i) { return list[i]; }));
}

double D(std::size_t i) { return static_cast<double>(i); }

}  // namespace

// Candidates are computed as written (i / 5 - 18, not 0.2 * i - 18): ties are
// decided on exactly these values.
double RoundM90ToM60By5(double x) {
    return SnapValue(x, 7, [](std::size_t i) { return 5 * D(i) - 90; });
}
double Round0To12ByHalf(double x) {
    return SnapValue(x, 25, [](std::size_t i) { return D(i) / 2; });
}
double RoundM18To12ByFifth(double x) {
    return SnapValue(x, 151, [](std::size_t i) { return D(i) / 5 - 18; });
}
double Round2To32Idx(double x) {
    return D(SnapIndex(x, 31, [](std::size_t i) { return D(i) + 2; }));
}
double RoundM15To15ByHalf(double x) {
    return SnapValue(x, 61, [](std::size_t i) { return D(i) / 2 - 15; });
}
double RoundM40To0By1(double x) {
    return SnapValue(x, 41, [](std::size_t i) { return D(i) - 40; });
}
double RoundM60To12ByHalf(double x) {
    return SnapValue(x, 145, [](std::size_t i) { return D(i) / 2 - 60; });
}
double RoundM30To0By1(double x) {
    return SnapValue(x, 31, [](std::size_t i) { return D(i) - 30; });
}

int16_t NearestNgReleaseIdx(double x) { return SnapTextList(x, NgReleaseList); }
int16_t NearestNgAttackIdx(double x) { return SnapTextList(x, NgAttackList); }
int16_t NearestCmpReleaseIdx(double x) { return SnapNumberList(x, CmpReleaseList); }
int16_t NearestCmpAttackIdx(double x) { return SnapNumberList(x, CmpAttackList); }
int16_t NearestLimReleaseIdx(double x) { return SnapTextList(x, LimReleaseList); }
int16_t NearestLimAttackIdx(double x) { return SnapTextList(x, LimAttackList); }

std::string Format2Digits(int16_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

}  // namespace sonvela
