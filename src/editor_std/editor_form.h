#pragma once
// What every editor window is, whichever family it edits: a form bound to the program state and to
// its device slot. The handlers both windows share take an EditorForm and reach the controls by
// name, since both windows name theirs alike.

#include <cstdint>

#include "ui/ui.h"

namespace sonvela {

struct Shared;

class EditorForm : public ui::Form {
public:
    EditorForm(ui::Runtime& rt, const char* name, Shared& s, int16_t slot)
        : ui::Form(rt, name, ui::FormKind::MdiChild), s_(s), slot_(slot) {}

    Shared& S() const { return s_; }
    int16_t Slot() const { return slot_; }

private:
    Shared& s_;
    int16_t slot_;
};

}  // namespace sonvela
