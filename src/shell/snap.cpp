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

// Candidates are computed as written: ties are decided on exactly these values.
double Round2To32Idx(double x) {
    return D(NearestCandidateIndex(x, 31, [](std::size_t i) { return D(i) + 2; }));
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
