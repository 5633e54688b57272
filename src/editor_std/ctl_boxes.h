#pragma once
// The key filters of the delay, crossover frequency, EQ frequency and Q boxes, as data, and the
// warning every value box shows.

#include <cstdint>

namespace sonvela {

struct Shared;
class FrmNorvik;

inline constexpr const char* kIncorrectValue = "  Incorrect value";
inline constexpr const char* kIncorrectFValue = "  Incorrect f value";
inline constexpr const char* kIncorrectFrequencyValue = "  Incorrect frequency value";
inline constexpr const char* kIncorrectQValue = "  Incorrect Q value";
inline constexpr const char* kWarningTitle = "Warning";

// What a refused key becomes.
enum class RefusedKey : uint8_t { Question, Blank, Unchanged };

struct KeyFilter {
    bool signs;          // "-" and "+" pass
    bool clipboard;      // Ctrl-C, Ctrl-V, Ctrl-X, Ctrl-Z pass
    bool blank;          // the blank passes
    bool separator;      // a comma or a full stop becomes the locale's separator
    RefusedKey refused;  // what a refused key (and an unreadable Enter) turns into
    const char* message; // shown for a refused key; nullptr: none
};

inline constexpr KeyFilter kDelayKeys{false, false, true, true, RefusedKey::Blank, nullptr};
inline constexpr KeyFilter kXoverFreqKeys{false, false, false, true, RefusedKey::Question, kIncorrectFValue};
inline constexpr KeyFilter kEqFreqKeys{false, false, false, false, RefusedKey::Unchanged, kIncorrectValue};
inline constexpr KeyFilter kEqQKeys{false, false, false, true, RefusedKey::Blank, kIncorrectQValue};

enum class KeyVerdict : uint8_t { Typed, Enter, Refused };

// Digits and Backspace always pass; the filter decides the rest. A separator key is replaced in
// `keyAscii`.
KeyVerdict FilterKey(const Shared& s, const KeyFilter& filter, int16_t& keyAscii);

// Shows the filter's message (if any) and turns the key into what the filter makes of it.
void Refuse(FrmNorvik& f, const KeyFilter& filter, int16_t& keyAscii);

// "text" with the title "Warning", OK, no icon.
void Warn(FrmNorvik& f, const char* text);

}  // namespace sonvela
