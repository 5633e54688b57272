#pragma once
// An edit as the control that fired builds it: the channel, the row and the value in the row's
// unit (a scale's byte, a switch's 0 or 1, a routing cell's byte). The handler reads the control
// that fired, as its event left it; the operation takes the edit with the window's own family and
// never reads a control, nor looks its window up again.

#include "commands/params.h"
#include "editor/editor_family.h"
#include "shell/slot.h"

namespace sonvela {

class EditorForm;

struct RowEdit {
    const ChannelParam* row;
    ChannelId ch;
    ParamValue value;
};

// The family of the slot's device as the window `f` edits it: with f's controls while the device
// is of the family f was made for; without (an edit then reaches no device, Refused) while the
// slot holds a device of the other family.
EditorFamily FamilyOfForm(const EditorForm& f);

}  // namespace sonvela
