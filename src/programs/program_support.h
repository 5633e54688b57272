#pragma once
// What the program, project and settings dialogs share: the slot they work on, its editor window,
// the on-line check, what the result of an exchange means to them and the program list texts.

#include <cstdint>
#include <string>

#include "editor/editor_controls.h"
#include "link/transaction.h"
#include "shell/slot.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

inline constexpr const char* kOnlineOnlyText = "Function available only in On-line mode";
inline constexpr uint32_t kOrange = 0x0080FF;
inline constexpr uint32_t kGrey = 0xC0C0C0;
// The program lists of the store and recall dialogs: five columns, each wide enough for "NN: " and a
// 16-character name of the widest capitals ("W") in 7.5 pt with room to spare at 96 and 120 dpi
// (a larger size would make the dialogs wider than a 1024 or 1280 pixel screen), and tall enough for
// 15 rows or more: 64 programs need at most five columns.
inline constexpr int16_t kProgramListColumns = 5;
inline constexpr double kProgramListPoints = 7.5;
inline constexpr double kProgramListColumnWidth = 2760;
inline constexpr double kProgramListWidth = kProgramListColumns * kProgramListColumnWidth + 60;
inline constexpr double kProgramListHeight = 3000;
// Width of those dialogs: the list with its margins.
inline constexpr double kProgramDialogWidth = 240 + kProgramListWidth + 240;

// `editor` (the dialog's editor, handed at its opening) while it is loaded; nullptr otherwise. Never
// loads a window, so a closed editor stays closed.
const EditorControls* LoadedEditorControls(const EditorControls* editor);

// Outside demo mode, a slot whose device is not connected cannot take a transfer: the message
// "Function available only in On-line mode" (exclamation, `title`) and true.
bool RefuseOffline(ui::Runtime& rt, const Shared& s, SlotId slot, const std::string& title);

// A request did its work: the device took it, or nothing was meant to go out (demo mode
// completes without a device). No reply, or nothing sent to a slot that cannot be reached, did not.
bool Delivered(const SendResult& r);

// The request found the device silent while the editors' off-line handling was armed: the device
// is off-line now and its editor closes once the event's work is over.
bool EditorLost(const Shared& s, const SendResult& r);

// Program list item of position p of `slot`: the 1-based two-digit number, ": ", the stored name.
std::string ProgramItem(const Shared& s, SlotId slot, int16_t p);

// Places a program list at (left, top) with its size and font.
void DesignProgramList(ui::ListBox& list, double left, double top);

// Fills a program list anew with one item per program of the slot's type and selects the first.
void FillProgramList(const Shared& s, SlotId slot, ui::ListBox& list);

// "IP:<address> <model> - program loaded: <name>" (USB: "USB <model> ...") on the slot's editor
// `editor`, when it is loaded.
void ShowProgramLoaded(Shared& s, SlotId slot, const EditorControls* editor, int16_t prog);

// The design of a fixed dialog: caption, fixed border without minimise and maximise buttons,
// client area in twips.
void DesignDialog(ui::Form& f, const std::string& caption, double width, double height);

// A label over a button picture: the picture and the caption act as one button.
void DesignPictureButton(ui::Image& img, ui::Label& lbl, const std::string& caption, double left,
                         double top);

// Two picture buttons side by side, centred in a dialog of the given width: the left one the
// dialog's Cancel button (Esc), the right one its Default (Enter), which carries the dialog out.
void DesignPictureButtonPair(ui::ControlArray<ui::Image>& img, ui::ControlArray<ui::Label>& lbl,
                             const std::string& left, const std::string& right, double dialogWidth, double top);

}  // namespace sonvela
