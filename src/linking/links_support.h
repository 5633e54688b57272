#pragma once
// What the link bodies of both families share beside copy_support.h: the editor that the
// mirroring links write into.

#include "commands/copy_support.h"
#include "commands/family.h"

namespace sonvela {

// The editor of `fam` while a link may write into it: loaded, and the last exchange not lost
// (a lost one closes the editor, which must then be neither written nor made again). Else nullptr.
const EditorControls* OpenLinkEditor(const Family& fam);

// A link body run on the standard family (its window only when it was ever made) or the 860R one.
template <class... A>
void OnStdFamily(Shared& s, void (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    body(StdFamilyFound(s), args...);
}
template <class... A>
void OnFamily860R(Shared& s, void (*body)(const Family&, A...), std::type_identity_t<A>... args) {
    body(Family860R(s), args...);
}

}  // namespace sonvela
