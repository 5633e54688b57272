/*
 * Gives the slot dialogs their shared building blocks: checks on the editor window and the link, a
 * reading of exchange results, program list texts and the layout of dialogs and buttons. The
 * functions keep no state of their own; they work from Shared, the slot and the controls passed
 * in. Program positions count from 0 in the calls and from 1 in the list texts.
 */
#include "programs/program_support.h"

#include <algorithm>

#include "shell/device_types.h"
#include "shell/editor_caption.h"
#include "shell/snap.h"
#include "shell/tables.h"
#include "ui/dialog_button.h"

namespace sonvela {

const EditorControls* LoadedEditorControls(const EditorControls* editor) {
    return editor != nullptr && editor->Window.Loaded() ? editor : nullptr;
}

bool RefuseOffline(ui::Runtime& rt, const Shared& s, SlotId slot, const std::string& title) {
    if (s.Session.DemoMode || s.Slot(slot).LinkState.Connected) return false;
    rt.MsgBox(kOnlineOnlyText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, title);
    return true;
}

bool Delivered(const SendResult& r) { return r.Applied(); }

bool EditorLost(const Shared& s, const SendResult& r) {
    return r.Outcome == ExchangeOutcome::NoReply && s.OfflineOnError;
}

std::string ProgramItem(const Shared& s, SlotId slot, int16_t p) {
    // Only the name lookup is clamped to the state table, not the number: p = 0 gives "01: " and
    // the first name.
    return Format2Digits(static_cast<int16_t>(p + 1)) + ": " +
           s.Slot(slot).DevData.ProgName[static_cast<std::size_t>(std::clamp<int16_t>(p, 0, kProgStates - 1))];
}

void DesignProgramList(ui::ListBox& list, double left, double top) {
    list.SetFontSize(kProgramListPoints);
    list.Move(left, top, kProgramListWidth, kProgramListHeight);
}

void FillProgramList(const Shared& s, SlotId slot, ui::ListBox& list) {
    list.SetColumns(kProgramListColumns);
    list.Clear();
    const int16_t last = TypeOf(s, slot).LastProgram;
    for (int16_t p = 0; p <= last; ++p) list.AddItem(ProgramItem(s, slot, p));
    list.SetListIndex(0);
}

void ShowProgramLoaded(Shared& s, SlotId slot, const EditorControls* editor, int16_t prog) {
    if (LoadedEditorControls(editor) == nullptr) return;
    // prog is not clamped here, unlike in ProgramItem, so it must be a valid position.
    editor->Window.SetCaption(EditorCaption(s, slot, kProgramLoaded, s.Slot(slot).DevData.ProgName[static_cast<std::size_t>(prog)]));
}

void DesignDialog(ui::Form& f, const std::string& caption, double width, double height) {
    f.SetCaption(caption);
    f.SetBorderStyle(3);
    f.SetMinButton(false);
    f.SetMaxButton(false);
    f.SetClientSizeTwips(width, height);
}

void DesignPictureButton(ui::Image& img, ui::Label& lbl, const std::string& caption, double left, double top) {
    ui::StyleDialogButton(img, lbl);
    img.Move(left, top, 1200, 420);
    lbl.SetCaption(caption);
    // 75 above and 75 below the 270 high caption centre it on the 420 high picture.
    lbl.Move(left, top + 75, 1200, 270);
}

void DesignPictureButtonPair(ui::ControlArray<ui::Image>& img, ui::ControlArray<ui::Label>& lbl,
                             const std::string& left, const std::string& right, double dialogWidth, double top) {
    constexpr double kWidth = 1200, kGap = 1080;
    const double centre = dialogWidth / 2;
    // For a dialog 5400 wide the centre is 2700: the left button starts at 960, the right one at
    // 3240, with margins of 960 on both sides.
    DesignPictureButton(img[0], lbl[0], left, centre - kGap / 2 - kWidth, top);
    DesignPictureButton(img[1], lbl[1], right, centre + kGap / 2, top);
    img[0].SetCancel(true);
    img[1].SetDefault(true);
}

}  // namespace sonvela
