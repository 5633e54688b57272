#pragma once
// What the link bodies of both families share beside copy_support.h: the editor that the
// mirroring links write into.

#include "commands/copy_support.h"
#include "commands/family.h"

namespace sonvela {

// The editor of `fam` while a link may write into it: made and loaded (a link never makes a
// window). Else nullptr.
const EditorControls* OpenLinkEditor(const Family& fam);

// A link body run on the standard family (its window only when it was ever made) or the 860R one.
template <class... A>
SendResult OnStdFamily(Shared& s, int16_t slot, SendResult (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    return body(StdFamily(s, slot), args...);
}
template <class... A>
SendResult OnFamily860R(Shared& s, int16_t slot, SendResult (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    return body(Family860R(s, slot), args...);
}

}  // namespace sonvela
