#pragma once
// One editor family's windows as the layers below the windows reach them: whether the slot's
// window is there, and a model change shown on it (TellEditor, EditorLoaded in
// shell/model_change.h). The editor registries (editor/family_editors.h) implement it and register
// themselves in Shared; what a window holds stays with the editors.

#include "shell/slot.h"

namespace sonvela {

struct ModelChange;

class EditorRegistry {
public:
    virtual ~EditorRegistry() = default;
    // Whether the slot's window was made and is loaded.
    virtual bool Loaded(SlotId slot) const = 0;
    // Shows `change` of the slot's model on the slot's window; nothing while it was never made.
    virtual void Render(SlotId /*slot*/, const ModelChange& /*change*/) {}
};

}  // namespace sonvela
