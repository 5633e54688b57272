#include "commands/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "shell/state.h"

namespace sonvela {
namespace {

char DecimalSeparator(const Shared& s) { return s.DecimalIsComma == 1 ? ',' : '.'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string NumberText(const Shared& s, double v) {
    // The noise is judged against the number, or against 1 for smaller numbers: such a number is
    // mostly the difference of larger ones (18.2 - 18 is 0.19999999999999929).
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(v));
    if (std::fabs(v) <= tolerance) v = 0.0;  // also turns -0 into 0
    std::array<char, 64> buf{};
    const auto full = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 15);
    std::string text(buf.data(), full.ec == std::errc() ? full.ptr : buf.data());
    const auto point = text.find('.');
    if (point != std::string::npos && text.find('e') == std::string::npos) {
        // The fewest decimals that still stand for v.
        const int decimals = static_cast<int>(text.size() - point - 1);
        for (int d = 0; d < decimals; ++d) {
            const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, d);
            if (res.ec != std::errc()) break;
            double back = 0.0;
            std::from_chars(buf.data(), res.ptr, back);
            if (std::fabs(back - v) <= tolerance) {
                text.assign(buf.data(), res.ptr);
                break;
            }
        }
    }
    const char sep = DecimalSeparator(s);
    for (char& c : text)
        if (c == '.') c = sep;
    return text;
}

bool ParseNumberText(const Shared& s, std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    bool digit = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digit = true;
            plain += c;
        } else if (c == DecimalSeparator(s) && !separator) {
            separator = true;
            plain += '.';
        } else {
            return false;
        }
    }
    if (!digit) return false;
    double parsed = 0.0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size()) return false;
    value = parsed;
    return true;
}

}  // namespace sonvela
