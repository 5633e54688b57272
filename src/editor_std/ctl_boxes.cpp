/*
 * Sorts typed characters by a KeyFilter and deals with refused ones. FilterKey returns the
 * verdict, and Refuse warns and may substitute a character, both through the caller's keyAscii.
 */
#include "editor_std/ctl_boxes.h"

#include "editor_std/frm_norvik.h"
#include "shell/state.h"

namespace sonvela {
namespace {

constexpr int16_t kBackspace = 8;
constexpr int16_t kEnter = 13;
// Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, Z is 26.
constexpr int16_t kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26;

}  // namespace

KeyVerdict FilterKey(const Shared& s, const KeyFilter& filter, int16_t& keyAscii) {
    const int16_t k = keyAscii;
    if ((k >= '0' && k <= '9') || k == kBackspace) return KeyVerdict::Typed;
    if (k == kEnter) return KeyVerdict::Enter;
    if (filter.signs && (k == '-' || k == '+')) return KeyVerdict::Typed;
    if (filter.clipboard && (k == kCtrlC || k == kCtrlV || k == kCtrlX || k == kCtrlZ)) return KeyVerdict::Typed;
    if (filter.blank && k == ' ') return KeyVerdict::Typed;
    if (filter.separator && (k == ',' || k == '.')) {
        // Either separator key gives the configured one: with DecimalIsComma at 1, a typed '.'
        // becomes ','.
        keyAscii = s.DecimalIsComma == 1 ? ',' : '.';
        return KeyVerdict::Typed;
    }
    return KeyVerdict::Refused;
}

void Refuse(FrmNorvik& f, const KeyFilter& filter, int16_t& keyAscii) {
    // A null message skips the warning, but the key is still replaced below.
    if (filter.message != nullptr) Warn(f, filter.message);
    switch (filter.refused) {
    case RefusedKey::Question: keyAscii = '?'; break;
    case RefusedKey::Blank: keyAscii = ' '; break;
    case RefusedKey::Unchanged: break;
    }
}

void Warn(FrmNorvik& f, const char* text) {
    f.Rt().MsgBox(text, ui::MsgButtons::OK, ui::MsgIcon::None, kWarningTitle, &f);
}

}  // namespace sonvela
