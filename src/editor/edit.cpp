#include "editor/edit.h"

#include "editor/editor_form.h"
#include "shell/device_types.h"

namespace sonvela {

EditorFamily WindowFamily(const EditorForm& f) {
    const Family fam = FamilyOf(f.S(), f.Slot());
    // An 860R window holds the 860R's controls; the layout says which family the device is.
    const bool same = (f.Ctl().Only860RIfAny() != nullptr) == (&fam.L == &kFamily860R);
    return EditorFamily(fam, same ? &f.Ctl() : nullptr);
}

}  // namespace sonvela
