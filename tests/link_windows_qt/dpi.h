#pragma once

namespace sonvela::testing_dpi {

// The logical dots per inch of the test run's screen.
extern int g_dpi;

// Pixels of `twips` at g_dpi, unrounded.
inline double PxOf(double twips) { return twips * g_dpi / 1440.0; }

}  // namespace sonvela::testing_dpi
