#pragma once
// FrmUserSavePrj: saves every stored program of its editor's slot to a project file ("Save Project",
// PrjLoadMode kProjectSave) or stores a loaded project into the device's program memory ("Store
// Project", PrjLoadMode kProjectStore). The transfers go through SendCommandOfflineNow and stop at the
// first failed exchange.
//
// Project file: the model byte of the device type (61, 60, 59, 62 for types 0..3), then the
// record of each position 0 .. LastProgram as the program store holds it (353 bytes, 513 for the
// 860R). A position without a program is saved as the family's factory image with status 255.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/program_dialogs.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

// The project of `slot` as the file holds it.
std::vector<uint8_t> ProjectFileBytes(const Shared& s, SlotId slot);

class FrmUserSavePrj : public ui::Form {
public:
    FrmUserSavePrj(ui::Runtime& rt, Shared& s, SlotId slot, int16_t PrjLoadMode);

    ui::Frame FrameSave{*this, "FrameSave"};
    ui::Frame FrameStore{*this, "FrameStore"};
    ui::ControlArray<ui::Label> QuestionLabels{*this, "Label1", {{0, 3}}};
    ui::ControlArray<ui::Image> ImageButton{*this, "ImageButton", {{0, 3}}};
    ui::ControlArray<ui::Label> LabelButton{*this, "LabelButton", {{0, 3}}};  // No, Yes, No, Yes
    ui::Label LabelWait{*this, "LabelWait"};
    ui::ProgressBar ProjectProgress{*this, "ProgressBar1"};
    // Used only when the program has no main window with its project file dialog.
    ui::CommonDialog CommonDialogPrj{*this, "CommonDialogPrj"};

    void Form_Load();
    void LabelButton_Click(int16_t index);

    // Shows the save dialog; true when a file was chosen (kept for the save).
    bool ChooseProjectFile();
    // Fills the program store of its slot: the used positions from the device, six blocks each
    // (sixteen on an 860R), the empty ones from the factory image with status 255. False at the
    // first block that was not answered (a read that sent nothing has no bytes to keep); nothing
    // is read after it.
    bool ReadProgramsFromDevice();
    // Writes the program store of its slot into the device's program memory: the status byte 255
    // of an empty position, eleven blocks of 32 bytes (sixteen on an 860R) of a used one, and
    // updates ProgState and ProgName. False at the first write the device did not take (demo mode
    // completes without a device), sending nothing after it, and at once, sending nothing, for a
    // locked device or one with a password.
    bool StoreProgramsToDevice();

protected:
    void Design() override;

private:
    class TransferDisplay;
    ui::CommonDialog& ProjectDialog();
    void Step();
    void SaveProject();
    void StoreProject();

    Shared& s_;
    const SlotId slot_;  // the slot of the editor that opened the dialog
    int16_t prjLoadMode_;
    std::string savePath_;
};

}  // namespace sonvela
