/*
 * Copies all programs of one slot between the device, the slot's program store in memory and a
 * project file. Saving asks for a file, fills the store from the device position by position and
 * then writes the store out through ProjectFileBytes and ReplaceFile. Storing sends the store to
 * the device, so the project must already be loaded there. The dialog's mode decides which of two
 * overlapping frames is shown, and the index of the pressed button picks the transfer.
 */
#include "programs/frm_user_save_prj.h"

#include <algorithm>
#include <array>
#include <span>

#include "editor/file_dialog.h"
#include "editor/main_controls.h"
#include "link/device_text.h"
#include "link/replies.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "programs/program_support.h"
#include "shell/device_types.h"
#include "shell/file_io.h"
#include "shell/snap.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr uint8_t kEmptyStatus = 255;
// The program size must be a multiple of this, as StoreProgramsToDevice sends only whole blocks:
// 352 bytes make 11 and 512 make 16.
constexpr uint8_t kStoreBlock = 32;

const DeviceType& TypeAt(const Shared& s, SlotId slot) { return TypeOf(s, slot); }

// The whole record of position p (program bytes and the spare byte).
std::span<uint8_t> Record(Shared& s, SlotId slot, int16_t p) {
    return TypeAt(s, slot).Family.storedProgram(s.Slot(slot), static_cast<std::size_t>(p));
}

}  // namespace

std::vector<uint8_t> ProjectFileBytes(const Shared& s, SlotId slot) {
    const DeviceType& type = TypeAt(s, slot);
    std::vector<uint8_t> out{type.ProjectModel};
    // LastProgram is an index, so the loop includes it: with LastProgram 63 and records of 353
    // bytes the result has 1 + 64 * 353 = 22593 bytes.
    for (int16_t p = 0; p <= type.LastProgram; ++p) {
        const std::span<const uint8_t> r = type.Family.storedProgramView(s.Slot(slot), static_cast<std::size_t>(p));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

FrmUserSavePrj::FrmUserSavePrj(ui::Runtime& rt, Shared& s, SlotId slot, int16_t PrjLoadMode)
    : ui::Form(rt, "FrmUserSavePrj", ui::FormKind::Dialog), s_(s), slot_(slot), prjLoadMode_(PrjLoadMode) {
    OnLoad = [this] { Form_Load(); };
    LabelButton.OnClick = [this](int16_t i) { LabelButton_Click(i); };
    ImageButton.OnClick = [this](int16_t i) { LabelButton_Click(i); };
}

void FrmUserSavePrj::Design() {
    DesignDialog(*this, "Save Project", 5400, 2640);
    static constexpr std::array<const char*, 4> kText = {"Read programs from device and save to PC. ",
                                                         "Do you want to continue?", "Store project to device. ",
                                                         "Do you want to continue?"};
    // Items 0 and 1 belong to the save frame, 2 and 3 to the store frame. In each pair the even
    // one is the first text row and the No button at 3600, the odd one the second row and the Yes
    // button at 3600 - 2160 = 1440.
    for (int16_t i = 0; i < 4; ++i) {
        ui::Frame& frame = i < 2 ? FrameSave : FrameStore;
        const double row = i % 2;
        QuestionLabels[i].SetContainer(&frame);
        QuestionLabels[i].SetCaption(kText[static_cast<std::size_t>(i)]);
        QuestionLabels[i].Move(240, 300 + 360 * row, 4680, 255);
        ImageButton[i].SetContainer(&frame);
        LabelButton[i].SetContainer(&frame);
        DesignPictureButton(ImageButton[i], LabelButton[i], i % 2 == 0 ? "No" : "Yes", 3600 - 2160 * row, 1140);
        // The question is the confirmation: Enter answers Yes, Esc No (of the frame shown).
        if (i % 2 == 0) {
            ImageButton[i].SetCancel(true);
        } else {
            ImageButton[i].SetDefault(true);
        }
    }
    FrameSave.Move(120, 120, 5160, 1800);
    FrameStore.Move(120, 120, 5160, 1800);
    LabelWait.Move(240, 2040, 4920, 255);
    ProjectProgress.Move(240, 2340, 4920, 180);
}

void FrmUserSavePrj::Form_Load() {
    LabelWait.SetVisible(false);
    ProjectProgress.SetVisible(false);
    const bool storing = prjLoadMode_ != kProjectSave;
    SetCaption(storing ? "Store Project" : "Save Project");
    ui::Frame& shown = storing ? FrameStore : FrameSave;
    ui::Frame& hidden = storing ? FrameSave : FrameStore;
    // Both frames lie at the same place and each has a Cancel and a Default button, so the unused
    // one is disabled as well as hidden, leaving Esc and Enter to the frame shown.
    hidden.SetEnabled(false);
    hidden.SetVisible(false);
    shown.ZOrder(0);
    ui::OrderTabsByReading(*this);  // Yes stands left of No
}

void FrmUserSavePrj::LabelButton_Click(int16_t index) {
    if (index == 1) {
        SaveProject();
    } else if (index == 3) {
        StoreProject();
    } else {
        Unload();
    }
}

void FrmUserSavePrj::SaveProject() {
    // A refusal leaves the dialog open, whereas the paths below end in Unload.
    if (RefuseOffline(Rt(), s_, slot_, "Save Project")) return;
    LabelButton[0].SetEnabled(false);
    LabelButton[1].SetEnabled(false);
    // The order matters: a cancelled choice reads nothing, and a failed read leaves the file
    // alone, so a project is written only from a complete pass. The message is for a failed write;
    // the other two cases close without it.
    if (ChooseProjectFile() && ReadProgramsFromDevice() && !ReplaceFile(savePath_, ProjectFileBytes(s_, slot_))) {
        Rt().MsgBox(kFileNotSavedText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kFileErrorTitle);
    }
    LabelButton[0].SetEnabled(true);
    LabelButton[1].SetEnabled(true);
    Unload();
}

void FrmUserSavePrj::StoreProject() {
    constexpr const char* kTitle = "Store to Device";
    if (RefuseOffline(Rt(), s_, slot_, kTitle)) return;
    LabelButton[2].SetEnabled(false);
    LabelButton[3].SetEnabled(false);
    if (StoreProgramsToDevice())
        Rt().MsgBox("Device's memory updated", ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kTitle);
    else
        Rt().MsgBox("Error: store not possible", ui::MsgButtons::OK, ui::MsgIcon::Critical, kTitle);
    LabelButton[2].SetEnabled(true);
    LabelButton[3].SetEnabled(true);
    Unload();
}

ui::CommonDialog& FrmUserSavePrj::ProjectDialog() {
    // The main window's dialog is shared with the project loader and keeps the last name chosen.
    if (MainControls* main = s_.MainWindow) return main->CommonDialogPrj;
    return CommonDialogPrj;
}

bool FrmUserSavePrj::ChooseProjectFile() {
    const DeviceType& type = TypeAt(s_, slot_);
    const auto path = ChooseFile(ProjectDialog(), s_, true, std::string(type.ProjectSaveFilter), type.ProjectFolder.data());
    if (!path) return false;
    savePath_ = *path;
    return true;
}

// The bar and the wait label are hidden again however a transfer ends.
class FrmUserSavePrj::TransferDisplay {
public:
    explicit TransferDisplay(FrmUserSavePrj& f) : f_(f) {}
    ~TransferDisplay() {
        f_.ProjectProgress.SetVisible(false);
        f_.LabelWait.SetVisible(false);
    }
    // A copy would hide the bar and label at its own end, while the transfer was still running.
    TransferDisplay(const TransferDisplay&) = delete;
    TransferDisplay& operator=(const TransferDisplay&) = delete;

private:
    FrmUserSavePrj& f_;
};

void FrmUserSavePrj::Step() { ProjectProgress.SetValue(ProjectProgress.Value() + 1); }

bool FrmUserSavePrj::ReadProgramsFromDevice() {
    Shared& s = s_;
    const ProgramLayout& lay = TypeAt(s, slot_).Programs;
    ProjectProgress.SetVisible(true);
    LabelWait.SetVisible(true);
    // Needs a name: an unnamed object would be destroyed at the end of this statement and hide the
    // display before the first block.
    const TransferDisplay shown(*this);

    for (int16_t p = 0; p <= TypeAt(s, slot_).LastProgram; ++p) {
        LabelWait.SetCaption("Reading program " + Format2Digits(static_cast<int16_t>(p + 1)));
        LabelWait.Refresh();
        const std::span<uint8_t> rec = Record(s, slot_, p);
        if (s.Slot(slot_).DevData.ProgState[static_cast<std::size_t>(p)] < kFirstEmptyProgramStatus) {
            ProjectProgress.SetValue(0);
            ProjectProgress.SetMax(20);
            // Blocks of the layout's size while one fits whole, then one of 32: five of 64 and one
            // of 32 on the standard models, sixteen of 32 on an 860R.
            for (int32_t o = 0; o < lay.size;) {
                // With size 352 and blocks of 64, o runs 0, 64, 128, 192, 256; at 320 a further 64
                // would reach 384, so 32 are read and o ends at 352.
                const auto n = static_cast<uint8_t>(o + lay.readBlock <= lay.size ? lay.readBlock : 32);
                // Programs lie lay.size apart in the device, without the spare byte that a record
                // in the store has. For p = 2, size 352 and o = 64 the address is lay.base + 768.
                const SendResult r = SendCommandOfflineNow(s, slot_, req::ReadMemBlock(lay.base + lay.size * p + o, n));
                // Blocks go straight into the store, so those read before a failure remain there.
                if (!r.Answered()) return false;
                const std::vector<uint8_t> block = DecodeBlock(r.Reply, n);
                std::copy(block.begin(), block.end(), rec.begin() + o);
                o += n;
                Step();
            }
        } else {
            const std::span<const uint8_t> factory = TypeAt(s, slot_).Family.factoryImage();
            ProjectProgress.SetValue(0);
            ProjectProgress.SetMax(lay.size);
            for (int32_t i = 0; i < lay.size; ++i) {
                rec[static_cast<std::size_t>(i)] = factory[static_cast<std::size_t>(i)];
                Step();
            }
            // The status is the last program byte, index 351 of 352, and is set after the copy,
            // which would overwrite it. The spare byte behind it is left as it was.
            rec[static_cast<std::size_t>(lay.size - 1)] = kEmptyStatus;
        }
    }
    return true;
}

bool FrmUserSavePrj::StoreProgramsToDevice() {
    Shared& s = s_;
    DevRec& d = s.Slot(slot_).DevData;
    if (d.Locked || d.PasswordSet) return false;
    const ProgramLayout& lay = TypeAt(s, slot_).Programs;
    LabelWait.SetVisible(true);
    const TransferDisplay shown(*this);

    for (int16_t p = 0; p <= TypeAt(s, slot_).LastProgram; ++p) {
        LabelWait.SetCaption("Store program " + Format2Digits(static_cast<int16_t>(p + 1)));
        LabelWait.Refresh();
        const std::span<uint8_t> rec = Record(s, slot_, p);
        // Taken from the record to be stored, since ProgState follows the device and is updated
        // below.
        const uint8_t status = rec[static_cast<std::size_t>(lay.size - 1)];
        const int32_t base = lay.base + lay.size * p;
        ProjectProgress.SetValue(0);
        ProjectProgress.SetVisible(true);
        if (status >= kFirstEmptyProgramStatus) {
            ProjectProgress.SetMax(1);
            // Only the status byte is sent, so the old program bytes stay in the device's memory
            // under an empty mark.
            if (SendCommandOfflineNow(s, slot_, req::WriteMemByte(base + lay.size - 1, kEmptyStatus)).Failed()) return false;
            // A position's state and name change once the device holds its status byte.
            d.ProgState[static_cast<std::size_t>(p)] = status;
            d.ProgName[static_cast<std::size_t>(p)] = std::string(EmptyProgNameText);
            Step();
            continue;
        }
        // The maximum exceeds the steps taken: 352 / 32 + 4 = 15 for 11 blocks, so the bar does
        // not fill.
        ProjectProgress.SetMax(lay.size / kStoreBlock + 4);
        for (int32_t o = 0; o < lay.size; o += kStoreBlock) {
            if (SendCommandOfflineNow(s, slot_, req::WriteMemBlock(base + o, rec.subspan(static_cast<std::size_t>(o), kStoreBlock))).Failed())
                return false;
            Step();
        }
        d.ProgState[static_cast<std::size_t>(p)] = status;
        d.ProgName[static_cast<std::size_t>(p)] = NameText(rec.subspan(static_cast<std::size_t>(lay.nameAt), 16));
    }
    return true;
}

}  // namespace sonvela
