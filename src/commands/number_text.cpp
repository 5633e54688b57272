#include "commands/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "shell/state.h"

namespace sonvela {
namespace {

// Drops trailing zeros of the fraction (and a bare point), turns "-0" into "0" and puts in the
// locale's decimal separator.
std::string Finish(const Shared& s, std::string text) {
    const auto point = text.find('.');
    if (point != std::string::npos) {
        const auto last = text.find_last_not_of('0');
        text.erase(last == point ? point : last + 1);
        if (s.DecimalIsComma && point < text.size()) text[point] = ',';
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string NumberText(const Shared& s, double v) {
    if (!std::isfinite(v)) return "0";
    constexpr int kDigits = 15;
    // Digits before the point (at least one), after rounding to the decimals they leave.
    int whole = v == 0.0 ? 1 : std::max(1, static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1);
    int decimals = std::max(0, kDigits - whole);
    std::array<char, 400> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    std::string text(buf.data(), r.ptr);
    // Rounding can carry into a new leading digit (9.99... -> 10.0...): one decimal less then.
    const auto point = text.find('.');
    const auto digitsBefore = static_cast<int>((point == std::string::npos ? text.size() : point) -
                                               (text[0] == '-' ? 1 : 0));
    if (digitsBefore > whole && decimals > 0) {
        r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals - 1);
        text.assign(buf.data(), r.ptr);
    }
    return Finish(s, std::move(text));
}

std::string ScaledText(const Shared& s, int64_t units, int decimals) {
    decimals = std::clamp(decimals, 0, 18);
    const bool negative = units < 0;
    // Magnitude as unsigned so that the most negative value has one too.
    const uint64_t mag = negative ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    std::string digits = std::to_string(mag);
    if (digits.size() <= static_cast<size_t>(decimals)) {
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    }
    if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    return Finish(s, (negative ? "-" : "") + digits);
}

bool ParseNumberText(const Shared& s, std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const char separator = s.DecimalIsComma ? ',' : '.';
    std::string plain;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            plain += c;
        } else if (c == separator && !point) {
            point = true;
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

bool ReadTypedNumber(const Shared& s, std::string_view text, char cutAt, double& x) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (cutAt != '\0') text = text.substr(0, text.find(cutAt));
    std::string plain(text);
    if (s.DecimalIsComma) std::replace(plain.begin(), plain.end(), '.', ',');
    double v = 0;
    if (!ParseNumberText(s, plain, v) || !std::isfinite(v)) return false;
    x = v;
    return true;
}

}  // namespace sonvela
