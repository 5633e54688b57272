#pragma once
// One editor window per device slot, made on first use and kept for the rest of the run (loading
// and unloading it opens and closes the window). Both editor families keep theirs in one:
//
//   class EditorsStd : public SlotWindows<StdEditorWindow> { ... };  // registers itself in Shared
//
// The member bodies are in slot_windows_impl.h; the registry of a window class instantiates them
// once (`template class SlotWindows<StdEditorWindow>;`), so users need not see the window's class.

#include <array>
#include <cstdint>
#include <memory>

#include "shell/state.h"

namespace sonvela::ui {
class Runtime;
}

namespace sonvela {

// W is made as W(ui::Runtime&, Shared&, SlotId) and has Loaded() and Unload().
template <class W>
class SlotWindows {
public:
    SlotWindows(const SlotWindows&) = delete;
    SlotWindows& operator=(const SlotWindows&) = delete;

    // The slot's window (created, not loaded, on first use).
    W& Form(SlotId slot);
    // nullptr when the slot's window was never asked for.
    W* Find(SlotId slot) const;
    // Closes the slot's window (asking unless its device is off-line). Safe from inside the
    // window's own handlers, its load included.
    void Close(SlotId slot);
    // Destroys the slot's window unless it is loaded; the next Form(slot) makes it afresh.
    void Discard(SlotId slot);

protected:
    SlotWindows(ui::Runtime& rt, Shared& s);
    ~SlotWindows();
    // Destroys every window; the owner calls it before it takes itself out of Shared, since a
    // window going may still reach its registry there.
    void DestroyAll();
    Shared& S() const { return s_; }

private:
    ui::Runtime& rt_;
    Shared& s_;
    std::array<std::unique_ptr<W>, kSlots> forms_;
};

}  // namespace sonvela
