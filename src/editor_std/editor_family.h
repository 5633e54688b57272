#pragma once
// A device family as its editor sees it: the family's image and layout (commands/family.h) with the
// slot's editor controls. The shows and the editor operations take one; the layers below take a
// plain Family and never reach a control.

#include <cstdint>
#include <type_traits>

#include "commands/family.h"

namespace sonvela {

class EditorFamily : public Family {
public:
    explicit EditorFamily(const Family& fam) : Family(fam) {}
};

// The family of `slot` (0..32; std::out_of_range otherwise) with the slot's editor when it was made.
// A lookup never makes a window.
inline EditorFamily StdEditorFamily(Shared& s, int16_t slot) { return EditorFamily(StdFamily(s, slot)); }
inline EditorFamily EditorFamily860R(Shared& s, int16_t slot) { return EditorFamily(Family860R(s, slot)); }
// The family of DevType(slot).
inline EditorFamily EditorFamilyOf(Shared& s, int16_t slot) { return EditorFamily(FamilyOf(s, slot)); }

// Runs body(fam, args...) when the family's slot has an editor window; without one nothing is sent
// (a default R, or a Suppressed result).
template <class R, class... A>
R OnEditor(const EditorFamily& fam, R (*body)(const EditorFamily&, A...), std::type_identity_t<A>... args) {
    if (fam.Window() != nullptr) return body(fam, args...);
    if constexpr (std::is_same_v<R, SendResult>) {
        return SendResult{ExchangeOutcome::Suppressed, {}};
    } else {
        return R();
    }
}
template <class R, class... A>
R OnEditor(Shared& s, int16_t slot, R (*body)(const EditorFamily&, A...), std::type_identity_t<A>... args) {
    return OnEditor(EditorFamilyOf(s, slot), body, args...);
}
template <class R, class... A>
R OnStd(Shared& s, int16_t slot, R (*body)(const EditorFamily&, A...), std::type_identity_t<A>... args) {
    return OnEditor(StdEditorFamily(s, slot), body, args...);
}
template <class R, class... A>
R On860R(Shared& s, int16_t slot, R (*body)(const EditorFamily&, A...), std::type_identity_t<A>... args) {
    return OnEditor(EditorFamily860R(s, slot), body, args...);
}

}  // namespace sonvela
