#pragma once
// An edit as the control that fired builds it: the row, the channel where the row has one, and the
// value in the row's unit (a scale's byte, a switch's 0 or 1, a routing cell's byte). The handler
// reads the control that fired, as its event left it; the operation takes the edit with the family
// of the window the control sits on (WindowFamily) and never reads a control, nor looks its window
// up again.

#include "commands/band_params.h"
#include "commands/device_wide.h"
#include "commands/params.h"
#include "editor/editor_family.h"
#include "shell/slot.h"

namespace sonvela {

class EditorForm;

// A channel row's edit: a strip, dynamics or routing value of channel `ch`.
struct ChannelEdit {
    const ChannelParam* row;
    ChannelId ch;
    ParamValue value;
};

// A row's edit where the place goes beside it.
template <class Row>
struct RowEdit {
    const Row* row;
    ParamValue value;
};
// A device-wide setting's new value (its byte as the row holds it).
using DeviceEdit = RowEdit<DeviceParam>;
// One value of a band; the band (channel and row) goes beside it.
using BandEdit = RowEdit<BandParam>;

// The family of the slot's device as the window `f` edits it: with f's controls while the device
// is of the family f was made for; without (an edit then reaches no device, Refused) while the
// slot holds a device of the other family.
EditorFamily WindowFamily(const EditorForm& f);

}  // namespace sonvela
