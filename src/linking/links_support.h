#pragma once
// What the link bodies of the standard models share beside copy_support.h: the editor that the
// mirroring links write into.

#include "commands/copy_support.h"

namespace sonvela {

// The editor of CurDevice while a link may write into it: loaded, and the last exchange not lost
// (a lost one closes the editor, which must then be neither written nor made again). Else nullptr.
FrmNorvik* OpenLinkEditorStd(Shared& s);

}  // namespace sonvela
