#pragma once
// FrmStore, "Store Program": stores the current settings of its editor's slot as one of the device's
// numbered programs under a name of 16 characters, after confirmation.

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct EditorControls;
struct Shared;

inline constexpr const char* kNameSymbolsText =
    "Please use the following symbols: 0 - 9\uFF0CA - Z\uFF0Ca - z\uFF0C< >\uFF0C()\uFF0C-_+=... ASCII Chars";
inline constexpr int kProgNameLen = 16;

class FrmStore : public ui::Form {
public:
    // `editor`: the controls of the editor that opens it (nullptr: none).
    FrmStore(ui::Runtime& rt, Shared& s, SlotId slot, const EditorControls* editor);

    ui::ControlArray<ui::Label> FieldCaptions{*this, "Label2", {0, 1}};
    ui::ComboBox PositionCombo{*this, "Combo1"};  // positions "1" .. "N"
    ui::TextBox ProgramNameText{*this, "Text1"};  // the name
    ui::Label ProgramListCaption{*this, "Label3"};
    ui::ListBox ProgramList{*this, "List1"};  // one item per program
    ui::ControlArray<ui::Image> ImgBtnCursor{*this, "ImgBtnCursor", {0, 1}};  // Cancel, Store
    ui::ControlArray<ui::Label> LblShowCursor{*this, "LblShowCursor", {0, 1}};
    ui::ProgressBar StoreProgress{*this, "ProgressBar1"};

    void Form_Load();
    void StoreButtonClick(int16_t index);
    void ProgramList_DblClick();
    void ProgramNameText_Change();
    void ProgramNameText_KeyPress(int16_t& keyAscii);

    // Writes the name (blank-padded to 16 characters, one byte each) and the program number into
    // the image and the device's working memory, then has the device keep it as program `prog`.
    // Stops at the first exchange that did not reach the device; ProgName, ProgState and the
    // editor's caption change only once the device has kept the program (or in demo mode).
    void StoreProgram(int16_t prog, const std::string& name);

protected:
    void Design() override;

private:
    void RefuseName();

    Shared& s_;
    const SlotId slot_;  // the slot of the editor that opened the dialog
    const EditorControls* const editor_;  // that editor, handed at the opening; the dialog draws on it
};

}  // namespace sonvela
