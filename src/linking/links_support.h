#pragma once
// What the link bodies of both families share beside copy_support.h: the editor that the
// mirroring links write into.

#include "commands/copy_support.h"
#include "commands/family.h"

namespace sonvela {

// The editor of `fam` while a link may write into it: made and loaded (a link never makes a
// window). Else nullptr.
const EditorControls* OpenLinkEditor(const Family& fam);

}  // namespace sonvela
