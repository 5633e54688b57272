#pragma once
// ModCountry: the user locale, on the window layer's services.

#include <cstdint>
#include <string>

namespace sonvela::ui {
class Runtime;
}

namespace sonvela {

// Locale item of the decimal separator.
inline constexpr int32_t kLocaleDecimalSep = 14;

// The locale text of item LcType (only the decimal separator is known) without its terminator;
// "" when the query reports no characters. Lcid 0 is the user's default locale, the only one
// there is.
std::string GetLocaleString(ui::Runtime& rt, int32_t Lcid, int32_t LcType);

}  // namespace sonvela
