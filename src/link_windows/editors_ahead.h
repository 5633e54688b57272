#pragma once
// The editor windows prepared ahead, unseen, in the program's idle time (ui::Form::BuildAheadInIdle:
// pieces of at most ui::Runtime::kIdleSliceUs, each behind the paints and the input pending), so
// that the first opening of each family and the reopening of a window just closed leave only the
// window's load over the device's image to the pause between the hellos. At most one window per
// family is prepared: after the device list's refresh the selected row's for its family and the
// first listed on-line device's for each other; when the person makes another row current, that
// row's for its family; after an editor closes, that one for its family. The one it replaces goes
// (ui::Form peers take several MB per window). Each window is dropped, made and built in idle
// pieces of their own. Nothing is shown or sent; a window built ahead is not loaded to the program.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "shell/device_types.h"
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

    // After the list's refresh: prepares the window of `selected` (the list's row) when its device
    // is listed and on-line, and for each other family the first listed on-line device's; chosen
    // in idle time.
    void Start(SlotId selected);
    // The person made `slot`'s row current: its window becomes its family's prepared one when its
    // device is listed and on-line and its editor is not open (chosen in idle time, for the row
    // current by then).
    void Selected(SlotId slot);
    // The slot's editor of its device's family has closed: it is its family's window prepared from
    // now on (chosen in idle time); also while the list is closed, for its next opening.
    void Closed(SlotId slot);
    // The slot whose window is its family's prepared one, if any.
    std::optional<SlotId> PreparedOf(const FamilyLayout& family) const;

private:
    // Runs `fn` in idle time while this object lives.
    void Later(std::function<void()> fn);
    void Choose(SlotId selected);
    // Makes the slot's window its family's prepared one and builds it in idle time: the one it
    // replaces is dropped now, the window made in the next piece.
    void Prepare(SlotId slot);
    bool Listed(SlotId slot) const;

    ui::Runtime& rt_;
    Shared& s_;
    std::array<std::optional<SlotId>, kFamilyLayouts.size()> prepared_{};
    // The row made current last, and whether the choice that follows it is queued.
    std::optional<SlotId> selected_;
    bool followQueued_ = false;
    // Expires with this object: a queued piece finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sonvela
