#pragma once
// Numbers as the editors show them in text boxes, in the user's locale.

#include <string>
#include <string_view>

namespace sonvela {

struct Shared;

// The text of `v`: 15 significant digits, then its shortest form, with the locale's decimal
// separator (DecimalIsComma). The shortest form drops the binary noise of the arithmetic behind
// the number (below 1e-12 of it, or of 1 for smaller numbers): (151 - 60) / 5 - 18 shows "0.2",
// 0.1 + 0.05 "0.15". Whole numbers show no separator; -0 shows "0".
std::string NumberText(const Shared& s, double v);

// Reads a number written the locale's way: blanks around it, an optional sign, digits with at most
// one decimal separator (the locale's) and at least one digit. False, with `value` untouched, for
// anything else.
bool ParseNumberText(const Shared& s, std::string_view text, double& value);

}  // namespace sonvela
