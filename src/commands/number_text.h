#pragma once
// The texts of numbers that the command layer writes into the editors' text boxes, and the numbers
// it reads back from what a person typed: the shortest decimal form, with the decimal separator of
// the user's locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace sonvela {

struct Shared;

// `v` rounded to 15 significant digits, counted from the units digit at the least (a number
// below 1 keeps 14 decimals), then written without trailing zeros, a bare point or an exponent:
// (151 - 60) / 5 - 18 gives "0.2", 0.1 + 0.05 "0.15", -59.5 "-59,5" under a comma locale
// (DecimalIsComma = true). Minus zero is "0".
std::string NumberText(const Shared& s, double v);

// The exact decimal units / 10^decimals (decimals 0..18) in the same form: ScaledText(s, 8104, 3)
// is "8.104". For values that integer arithmetic keeps exact, such as delay thousandths.
std::string ScaledText(const Shared& s, int64_t units, int decimals);

// Reads a number written the locale's way: blanks around it, an optional sign, digits with at most
// one decimal separator (the locale's) and at least one digit. False, with `value` untouched, for
// anything else (letters, an exponent, the other separator, an empty text).
bool ParseNumberText(const Shared& s, std::string_view text, double& value);

// Reads typed text as a finite number: blanks around it are dropped, then only the characters
// before the first `cutAt` count ('\0': all of them). The locale's separator is read as the decimal
// point, and on a comma locale a full stop as well (only pasting brings one in). False for anything
// else: empty, a lone sign, letters, an exponent, a number too large for a double.
bool ReadTypedNumber(const Shared& s, std::string_view text, char cutAt, double& x);

}  // namespace sonvela
