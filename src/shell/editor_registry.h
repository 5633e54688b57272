#pragma once
// One editor family's windows as the layers below the windows reach them: whether the slot's
// window is there, and a model change shown on it (TellEditor, EditorLoaded in
// shell/model_change.h). The editor registries (editor/family_editors.h) implement it and register
// themselves in Shared; what a window holds stays with the editors.

#include <cstdint>

namespace sonvela {

struct ModelChange;

class EditorRegistry {
public:
    virtual ~EditorRegistry() = default;
    // Whether the slot's window was ever made. Never makes one.
    virtual bool Made(int16_t slot) const = 0;
    // Whether the slot's window was made and is loaded.
    virtual bool Loaded(int16_t slot) const = 0;
    // Shows `change` of the slot's model on the slot's window, which was made (see TellEditor).
    virtual void Render(int16_t /*slot*/, const ModelChange& /*change*/) {}
};

}  // namespace sonvela
