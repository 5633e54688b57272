#include "shell/snap.h"

#include <cmath>
#include <cstddef>

#include "shell/tables.h"

namespace sonvela {
namespace {

template <typename Candidate>
double SnapValue(double x, std::size_t count, Candidate c) {
    return c(NearestCandidateIndex(x, count, c));
}

template <typename List>
int16_t SnapTextList(double x, const List& list) {
    return static_cast<int16_t>(NearestCandidateIndex(x, list.size(), [&](std::size_t i) { return ListNumber(list[i]); }));
}

template <typename List>
int16_t SnapNumberList(double x, const List& list) {
    return static_cast<int16_t>(NearestCandidateIndex(x, list.size(), [&](std::size_t i) { return list[i]; }));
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
    return D(NearestCandidateIndex(x, 31, [](std::size_t i) { return D(i) + 2; }));
}
double RoundM15To15ByHalf(double x) {
    return SnapValue(x, 61, [](std::size_t i) { return D(i) / 2 - 15; });
}
double RoundM40To0By1(double x) {
    return SnapValue(x, 41, [](std::size_t i) { return D(i) - 40; });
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
    std::string out(n < 10 ? "0" : "");
    out += std::to_string(n);
    return out;
}

}  // namespace sonvela
