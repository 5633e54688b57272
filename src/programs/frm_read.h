#pragma once
// FrmRead, "Recall Program": has the device load one of its stored programs into its working
// memory, reads that memory back into the slot's image and applies it to the editor.

#include <cstddef>
#include <cstdint>

#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct EditorControls;
struct Shared;

class FrmRead : public ui::Form {
public:
    // `editor`: the controls of the editor that opens it (nullptr: none).
    FrmRead(ui::Runtime& rt, Shared& s, SlotId slot, const EditorControls* editor);

    ui::Label ProgramListCaption{*this, "Label3"};
    ui::ListBox ProgramList{*this, "List1"};  // one item per program
    ui::ControlArray<ui::Image> ImgBtnCursor{*this, "ImgBtnCursor", {0, 1}};  // Cancel, Recall
    ui::ControlArray<ui::Label> LblShowCursor{*this, "LblShowCursor", {0, 1}};
    ui::Label ReadingLabel{*this, "Label2"};  // shown while a recall runs
    ui::ProgressBar RecallProgress{*this, "ProgressBar1"};

    void Form_Load();
    void RecallButtonClick(int16_t index);

    // Recalls program `prog` in the device, reads the working memory back (not in demo mode) and
    // refreshes the editor with sending suppressed. Ends at the first exchange that did not reach
    // the device, or when the device reports the position empty: then nothing is refreshed.
    void RecallProgram(int16_t prog);

protected:
    void Design() override;

private:
    Shared& s_;
    const SlotId slot_;  // the slot of the editor that opened the dialog
    const EditorControls* const editor_;  // that editor, handed at the opening; the dialog draws on it
};

}  // namespace sonvela
