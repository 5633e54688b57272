#pragma once
// The editor's side of the device-wide settings, for both families: LED mode, sleep mode, standby,
// the channel links, the line output, and on the 860R the standby mirroring and the input trigger.
// Each setting is one row of commands/device_wide.h bound to its controls in one table
// (device_wide_view.cpp) of the strip's binding shape (editor/binding.h): its control's kind, its
// pieces by form name, and what it needs beyond them (whether the window shows it, a show of its
// own, the bit a box stands for, the setter where the row's own, SetDeviceParam, is not the one).
// Show, read, send and refresh are each one body over that table.
//
// A plain device-wide setting (a box, a set of options) is added as its row (commands/device_wide.h)
// and its line in the table here, whose pieces carry their place per window family and the row
// they follow: the windows lay them out and wire them from it, and its show is the plain one of its
// kind. A bespoke one's controls are laid out and wired by the windows' own rows; its show reaches
// them through its pieces.

#include <cstdint>
#include <span>

#include "editor/edit.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorForm;
struct FamilyLayout;
struct Shared;
namespace ui {
class Control;
class Form;
struct ControlRow;
}

// `rows` added to window w of family L, each device-wide piece with a place there made right after
// the row its place follows (PiecePlace::after).
void AddRowsWithDeviceWide(ui::Form& w, const FamilyLayout& L, std::span<const ui::ControlRow> rows);
// A person's click on each device-wide control the table lays out on f sends its row
// (DeviceControlClicked).
void WireDeviceWide(EditorForm& f);

// Whether the window shows row p (the line output only where the type has it, the 860R's rows only
// there).
bool ShowsDeviceRow(const EditorFamily& fam, const DeviceParam& p);
// Row p as the model holds it on its controls; sends nothing. Nothing for a row the window lacks.
void ShowDeviceRow(const EditorFamily& fam, const DeviceParam& p);
// Every row the window shows (the image refresh).
void ShowDeviceWide(const EditorFamily& fam);

// The edit that `fired`, a control of row p (element `index` of its array), holds: an option's
// index, a box's tick, the link byte with the box's bit, the standby switched.
DeviceEdit DeviceEditOf(const EditorFamily& fam, const DeviceParam& p, const ui::Control& fired, int16_t index = 0);
// The edit set through its row (the model takes it only when the device took it), then the row
// shown from the model: a value the device did not take goes back. Refused without the window.
SendResult SendDeviceEdit(const EditorFamily& fam, const DeviceEdit& e);
// Row p's value as the model holds it sent again through its row and shown on the window (the
// trigger dialog after its own send); reads no control. Refused without the window.
SendResult ResendDeviceRow(const EditorFamily& fam, const DeviceParam& p);

}  // namespace sonvela
