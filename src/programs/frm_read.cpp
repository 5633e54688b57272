/*
 * Recalls a stored program in the device and brings the editor into line with it. A click passes
 * the checks in RecallButtonClick, then RecallProgram sends the recall, reads the device's memory
 * back into the slot's image and paints the editor from that image. The read must come before the
 * painting, because the recall's reply does not supply the settings. Whatever the outcome of
 * RecallProgram, the dialog closes after it.
 */
#include "programs/frm_read.h"

#include "editor/apply_image_view.h"
#include "editor/channel_page_view.h"
#include "editor/editor_family.h"
#include "editor/graph_view.h"
#include "link/asks.h"
#include "link/device_data.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "programs/program_support.h"
#include "shell/tables.h"
#include "ui/pointer_scope.h"

namespace sonvela {
namespace {

constexpr const char* kTitle = "Recall Program";

}  // namespace

FrmRead::FrmRead(ui::Runtime& rt, Shared& s, SlotId slot, const EditorControls* editor) : ui::Form(rt, "FrmRead", ui::FormKind::Dialog), s_(s), slot_(slot), editor_(editor) {
    OnLoad = [this] { Form_Load(); };
    ImgBtnCursor.OnClick = [this](int16_t i) { RecallButtonClick(i); };
    LblShowCursor.OnClick = [this](int16_t i) { RecallButtonClick(i); };
}

void FrmRead::Design() {
    DesignDialog(*this, kTitle, kProgramDialogWidth, 4920);
    ProgramListCaption.SetCaption("Memory Program");
    ProgramListCaption.Move(240, 180, kProgramListWidth, 255);
    ProgramList.SetToolTipText("Select a program");
    DesignProgramList(ProgramList, 240, 450);
    ReadingLabel.SetCaption("Please wait: reading program.........");
    ReadingLabel.Move(240, 3540, kProgramListWidth, 255);
    RecallProgress.Move(240, 3840, kProgramListWidth, 180);
    DesignPictureButtonPair(ImgBtnCursor, LblShowCursor, "Cancel", "Recall", kProgramDialogWidth, 4200);
}

void FrmRead::Form_Load() {
    // The dialog can be kept between openings, and a recall leaves its progress bar showing, so
    // label and bar are put back to their idle state here.
    ReadingLabel.SetVisible(false);
    ReadingLabel.Refresh();
    RecallProgress.SetVisible(false);
    RecallProgress.SetValue(0);
    FillProgramList(s_, slot_, ProgramList);
}

void FrmRead::RecallButtonClick(int16_t index) {
    if (index != 1) {
        Unload();
        return;
    }
    const auto p = static_cast<int16_t>(ProgramList.ListIndex());
    if (p < 0) return;
    // A state over 63 counts as empty. FrmStore sets the state to the program's own index, so a
    // program just stored at index 4 has state 4 and passes.
    if (s_.Slot(slot_).DevData.ProgState[static_cast<std::size_t>(p)] > 63) {
        Rt().MsgBox("Program empty", ui::MsgButtons::OK, ui::MsgIcon::Critical, kTitle);
        return;
    }
    if (RefuseOffline(Rt(), s_, slot_, kTitle)) return;
    if (Rt().MsgBox("Overwrite current editing, are you sure ? ", ui::MsgButtons::YesNo, ui::MsgIcon::None,
                    kTitle) != ui::MsgResult::Yes) {
        return;
    }
    {
        // Lives in its own block so that its destructor runs before Unload.
        const ui::PointerScope busy(this, ui::kPointerArrowHourglass);
        RecallProgram(p);
    }
    Unload();
}

void FrmRead::RecallProgram(int16_t prog) {
    Shared& s = s_;
    const SlotId slot = slot_;
    const auto step = [this] { RecallProgress.SetValue(RecallProgress.Value() + 1); };
    ReadingLabel.SetVisible(true);
    ReadingLabel.Refresh();
    RecallProgress.SetValue(0);
    RecallProgress.SetVisible(true);
    RecallProgress.SetMax(20);
    step();

    const Answer<RecallReply> recall = SendCommand(s, slot, ask::Recall(static_cast<uint8_t>(prog)));
    if (!Delivered(recall)) return;
    // Without a device (demo mode) there is no reply to look at and no memory to read back.
    if (recall.Answered() && recall.Value.Empty) {
        Rt().MsgBox("Program empty", ui::MsgButtons::OK, ui::MsgIcon::Critical, kTitle);
        return;
    }
    step();
    // The step function is handed on so that the read can advance the bar. A read that is not
    // answered ends here, before the editor is touched.
    if (recall.Answered() && ReadDeviceImage(s, slot, step) != ReadReply::Answered) return;

    // Looked up only now, because the editor may have closed during the exchanges; with none
    // loaded there is nothing to paint.
    const EditorControls* editor = LoadedEditorControls(editor_);
    if (editor == nullptr) return;
    {
        // The editor's refresh sends nothing and waits for nothing: it paints once, at its end.
        const ui::Runtime::RefreshHold together(Rt());
        const EditorFamily fam(FamilyOf(s, slot), editor);
        ApplyImageToEditor(fam);
        const int16_t tab = editor->CurTab;
        // Tabs 0 to 7 are channel pages, whose page and graph are redrawn for the channel shown;
        // on other tabs this step is skipped.
        if (tab < 8) {
            ShowChannelPage(fam);
            RedrawChannelResp(fam, ChannelId::Of(tab));
        }
        s.Slot(slot).DevData.CurProgName = s.Slot(slot).DevData.ProgName[static_cast<std::size_t>(prog)];
        ShowProgramLoaded(s, slot_, editor, prog);
    }
    ReadingLabel.SetVisible(false);
    ReadingLabel.Refresh();
}

}  // namespace sonvela
