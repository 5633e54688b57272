#include "shell/tables.h"

#include <charconv>
#include <limits>

namespace sonvela {

double ListNumber(std::string_view text) {
    // from_chars ignores the C and C++ locales: "." is always the separator.
    double v = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc{} || ptr != last) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

}  // namespace sonvela
