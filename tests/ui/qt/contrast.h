// The contrast of two colours as a reader sees it: the ratio of their relative luminances, each
// lifted by the flare of a screen (1:1 for equal colours, 21:1 for black on white).
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace sonvela::ui::testing {

inline double Luminance(QRgb c) {
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

inline double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace sonvela::ui::testing
