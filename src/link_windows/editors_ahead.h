#pragma once
// The editors of the listed devices built ahead, unseen, in the program's idle time (ui::Form::
// BuildAhead): after the device list's refresh each found device's window of its family is built,
// one per posted slice, and built again after each time it closes (ui::Form::KeepBuilt: an MDI
// child on new widgets). A double-click then leaves only
// the window's load over the device's image to the pause between the hellos, and its showing to
// the second. Nothing is shown or sent; a window built ahead is not loaded to the program.

#include <cstdint>
#include <memory>

#include "shell/slot.h"

namespace sonvela {

namespace ui {
class Runtime;
}
struct Shared;
class EditorForm;

// The slot's editor window of its device's family (made, not loaded, on first use); nullptr when
// that family has no windows.
EditorForm* EditorOf(Shared& s, SlotId slot);

class EditorsAhead {
public:
    EditorsAhead(ui::Runtime& rt, Shared& s) : rt_(rt), s_(s) {}
    EditorsAhead(const EditorsAhead&) = delete;
    EditorsAhead& operator=(const EditorsAhead&) = delete;

    // Queues the builds for the listed slots (0..LastDevSlot) whose device is on-line, from the
    // event loop's next pass on.
    void Start();

private:
    // Posts From(slot).
    void Queue(SlotId slot);
    // Builds the window of the first slot from `first` on that wants one, then queues the next.
    void From(SlotId first);

    ui::Runtime& rt_;
    Shared& s_;
    // Expires with this object: a queued slice finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sonvela
