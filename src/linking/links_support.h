#pragma once
// What the link bodies of the standard models share: the slot check of the dispatch, the edited
// channel of the copy-and-send links and the editor the mirroring links write into.

#include <cstdint>
#include <type_traits>

#include "commands/sender_support.h"

namespace sonvela {

// True when CurDevice names a device slot (0..32).
inline bool CurSlotValid(const Shared& s) { return s.CurDevice >= 0 && static_cast<size_t>(s.CurDevice) < kSlots; }

// The dispatch of a public link routine; a CurDevice outside the slots does nothing.
template <class... A>
void DispatchLink(Shared& s, void (*body860R)(Shared&, A...), void (*bodyStd)(Shared&, A...),
                  std::type_identity_t<A>... args) {
    if (CurSlotValid(s)) Dispatch(s, body860R, bodyStd, args...);
}

// The editor of CurDevice while a link may write into it: loaded, and the last exchange not lost
// (a lost one closes the editor, which must then be neither written nor made again). Else nullptr.
FrmNorvik* OpenLinkEditorStd(Shared& s);

}  // namespace sonvela
