#pragma once
// The base-10 logarithm every level and response in dB is computed with.
#include <cmath>
#include <numbers>

namespace sonvela {

// Base-10 logarithm as the natural logarithm over that of 10; callers never pass 0.
inline double Log10(double x) { return std::log(x) / std::numbers::ln10; }

}  // namespace sonvela
