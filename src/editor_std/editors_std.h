#pragma once
// The standard editor windows, one FrmNorvik per device slot, created on first use and kept for
// the rest of the run (loading and unloading it opens and closes the window).

#include <array>
#include <cstdint>
#include <memory>

#include "shell/state.h"

namespace sonvela::ui {
class Runtime;
}

namespace sonvela {

class FrmNorvik;

class EditorsStd {
public:
    // Registers itself as s.StdEditors for its lifetime.
    EditorsStd(ui::Runtime& rt, Shared& s);
    ~EditorsStd();
    EditorsStd(const EditorsStd&) = delete;
    EditorsStd& operator=(const EditorsStd&) = delete;

    // The slot's window (created, not loaded, on first use). Throws std::out_of_range outside 0..32.
    FrmNorvik& Form(int16_t slot);
    // nullptr when the slot's window was never asked for (or the slot is outside 0..32).
    FrmNorvik* Find(int16_t slot) const;
    // Closes the slot's window (asking unless its device is off-line). Safe from inside the
    // window's own handlers, its load included.
    void Close(int16_t slot);

private:
    ui::Runtime& rt_;
    Shared& s_;
    std::array<std::unique_ptr<FrmNorvik>, kSlots> forms_;
};

// The editor window of `slot` (see EditorsStd::Form). Throws std::logic_error when no
// EditorsStd is registered in `s`.
FrmNorvik& EditFormStd(Shared& s, int16_t slot);

}  // namespace sonvela
