#pragma once
// A person's change as the control that fired builds it: the row it changes and the value the
// control holds, in the row's unit. The operation that takes it works on the family of the window
// the control sits on (WindowFamily): it never looks the window up again and never reads a value
// back out of a control.

#include "commands/band_params.h"
#include "commands/device_wide.h"
#include "editor/editor_family.h"

namespace sonvela {

class EditorForm;

template <class Row>
struct RowEdit {
    const Row* row;
    ParamValue value;
};
// A device-wide setting's new value (its byte as the row holds it).
using DeviceEdit = RowEdit<DeviceParam>;
// One value of a band; the band (channel and row) goes beside it.
using BandEdit = RowEdit<BandParam>;

// The family of the window's slot with the window's own controls. A window of the other family
// than its device's (the device changed type under it) gets none: its edits are refused, as no
// edit of it could reach the device it shows.
EditorFamily WindowFamily(const EditorForm& f);

}  // namespace sonvela
