// The editor's toolbar and View All against the device simulator: what each button starts, the
// ModalOpen flag around it, and what a locked device still allows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "../commands/model_values.h"
#include "editor/frm_view_graph.h"
#include "editor/toolbar.h"
#include "file_fixture.h"
#include "../shell/image_bytes.h"
#include "link/commands.h"
#include "programs/frm_store.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Records the About box and what ModalOpen was while it was open.
struct AboutWindows : testing_support::RecordingWindows {
    std::function<void()> onAbout;
    int shown = 0;
    void ShowAbout(SlotId /*slot*/) override {
        ++shown;
        if (onAbout) onAbout();
    }
};

class ToolbarTest : public testing_support::FileFixture {
protected:
    void OpenShown(int type) {
        Open(type);
        if (HasFatalFailure()) return;
        S().Windows = &about_;
        F().Show();
    }
    void TearDown() override {
        S().Windows = &windows_;
        FileFixture::TearDown();
    }
    // The ModalOpen values seen inside whatever the click opened.
    std::function<void()> Record() {
        return [this] { inside_.push_back(S().ModalOpen); };
    }
    // The caption of the next modal window, which is then closed.
    void QueueCaptionRecord() {
        hb_.QueueModal([this](ui::Form& w) {
            captions_.push_back(w.Caption());
            w.Unload();
        });
    }
    void QueueModalRecord() {
        hb_.QueueModal([this](ui::Form& w) {
            inside_.push_back(S().ModalOpen);
            w.Unload();
        });
    }

    AboutWindows about_;
    ViewGraphWindows viewGraphs_{rt_, *s_};
    std::vector<int16_t> inside_;
    std::vector<std::string> captions_;
};

// Each button holds ModalOpen through its whole action and lowers it after. The file buttons are
// seen through their file dialog, the version button through the About box; the program, copy and
// project dialogs through the modal window they show (once they exist).
class ToolbarModal : public ToolbarTest, public testing::WithParamInterface<int16_t> {};

TEST_P(ToolbarModal, HoldsModalOpenDuringTheClickAndLowersItAfter) {
    const int16_t index = GetParam();
    OpenShown(0);
    about_.onAbout = Record();
    hb_.QueueFileDialogAnswer({true, "", Record(), {}});
    QueueModalRecord();
    rt_.UserClick(F().ImageBtn[index]);
    EXPECT_FALSE(S().ModalOpen);
    for (int16_t m : inside_) EXPECT_EQ(m, true);
    if (index == 0 || index == 1 || index == 13 || index == 6) {
        EXPECT_EQ(inside_.size(), 1u);
    }
    EXPECT_EQ(about_.shown, index == 6 ? 1 : 0);
    EXPECT_EQ(hb_.FileDialogs().size(), index == 0 || index == 1 || index == 13 ? 1u : 0u);
    EXPECT_TRUE(rt_.HandlerErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ToolbarModal, testing::Values<int16_t>(0, 1, 2, 3, 6, 8, 11, 12, 13));

TEST_F(ToolbarTest, IndexesWithoutActionStillEndWithModalOpenAsItWas) {
    OpenShown(0);
    for (const bool entry : {false, true}) {
        for (int16_t index : {4, 5, 7, 9, 10, 14, -1}) {
            S().ModalOpen = entry;
            ImageBtn_Click(F(), index);
            EXPECT_EQ(S().ModalOpen, entry) << index;
        }
    }
    S().ModalOpen = false;
    EXPECT_TRUE(hb_.FileDialogs().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ToolbarTest, AFailedLoadAlsoLowersModalOpen) {
    OpenShown(0);
    hb_.QueueFileDialogPath(PathOf("missing.860"));
    hb_.QueueMsgBoxAnswer(ui::MsgResult::OK, Record());
    rt_.UserClick(F().ImageBtn[0]);
    EXPECT_EQ(inside_, std::vector<int16_t>{true});
    EXPECT_FALSE(S().ModalOpen);

    // The device is lost half-way through the blocks.
    S().OfflineOnError = true;
    WriteFile(PathOf("a.860"), Pattern(1203, 4));
    sim_->FallSilentAfter(2, devsim::Failure::DropConnection);
    hb_.QueueFileDialogPath(PathOf("a.860"));
    rt_.UserClick(F().ImageBtn[0]);
    EXPECT_EQ(about_.closed, std::vector<int>{kSlot.Number()});
    EXPECT_FALSE(S().ModalOpen);
}

TEST_F(ToolbarTest, LoadAndSavePresetsOverTcp) {
    OpenShown(0);
    S().Slot(kSlot).LinkState.IpAddress = "127.0.0.2";
    const std::string path = PathOf("a.860");
    hb_.QueueFileDialogPath(path);
    rt_.UserClick(F().ImageBtn[1]);
    EXPECT_EQ(ReadFile(path), testing_support::RecordBytes(Img()));

    hb_.QueueFileDialogPath(path);
    rt_.UserClick(F().ImageBtn[0]);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 12u);
    for (size_t k = 0; k < 11; ++k) {
        EXPECT_EQ(sent[k][3], CmdWriteImageBlock);
        EXPECT_EQ(sent[k][4] * 256 + sent[k][5], static_cast<int>(32 * k));
    }
    EXPECT_EQ(sent[11], Frame(CmdApplyImage, {}));
    EXPECT_EQ(F().Caption(), "IP:127.0.0.2  TQ4-860  - file loaded: a.860");
}

// One editor's caption in its three uses, each saying what was loaded last: its opening (the
// device's current program), a program stored from the store dialog, a preset file loaded. The
// model name keeps its blank on each side, so two blanks stand on either side of it.
TEST_F(ToolbarTest, TheCaptionSaysWhatWasLoadedLastInEachOfItsUses) {
    S().Slot(kSlot).DevData.CurProgName = "Hall A";
    OpenShown(0);
    EXPECT_EQ(F().Caption(), "IP:127.0.0.1  TQ4-860  - program loaded: Hall A");

    hb_.QueueModal([this](ui::Form& w) {
        auto& store = dynamic_cast<FrmStore&>(w);
        rt_.UserSelectItem(store.PositionCombo, 2);
        rt_.UserFocus(store.ProgramNameText);
        rt_.UserSelectAll(store.ProgramNameText);
        rt_.UserKeyStroke(ui::kKeyDelete);
        rt_.UserType(store.ProgramNameText, "Stage");
        rt_.UserClick(store.LblShowCursor[1]);
        if (store.Loaded()) rt_.UserClick(store.LblShowCursor[0]);
    });
    rt_.UserClick(F().ImageBtn[2]);
    EXPECT_EQ(F().Caption(), "IP:127.0.0.1  TQ4-860  - program loaded: Stage           ");

    WriteFile(PathOf("b.860"), testing_support::RecordBytes(Img()));
    hb_.QueueFileDialogPath(PathOf("b.860"));
    rt_.UserClick(F().ImageBtn[0]);
    EXPECT_EQ(F().Caption(), "IP:127.0.0.1  TQ4-860  - file loaded: b.860");
}

// A link another user planted in a shared folder (sticky, everybody may write: /tmp) steers no
// save: chosen in the dialog, it fails with the save's message and neither the file it leads to
// nor the free name it points at is written.
TEST_F(ToolbarTest, SavePresetThroughAnotherUsersLinkInASharedFolderWritesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to give a link to another user";
    OpenShown(0);
    const std::string shared = PathOf("shared");
    ASSERT_TRUE(std::filesystem::create_directory(shared));
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string mine = PathOf("mine.860");
    WriteFile(mine, Pattern(1203, 7));
    const std::pair<const char*, const char*> planted[] = {{"hall.860", "../mine.860"}, {"new.860", "../new.860"}};
    for (const auto& [name, text] : planted) {
        const std::string link = shared + "/" + name;
        ASSERT_EQ(::symlink(text, link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    }
    for (const auto& [name, text] : planted) {
        hb_.QueueFileDialogPath(shared + "/" + name);
        rt_.UserClick(F().ImageBtn[1]);
    }
    const std::string failed = " File not saved. Try again.| Error";
    EXPECT_EQ(Messages(), (std::vector<std::string>{failed, failed}));
    EXPECT_EQ(ReadFile(mine), Pattern(1203, 7));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(PathOf("new.860"))));
    EXPECT_EQ(FolderListing().size(), 4u);  // mine.860, shared and its two links
    EXPECT_FALSE(S().ModalOpen);
}

TEST_F(ToolbarTest, CopyButtonsChooseTheChannelKind) {
    OpenShown(0);
    QueueCaptionRecord();
    rt_.UserClick(F().ImageBtn[8]);
    QueueCaptionRecord();
    rt_.UserClick(F().ImageBtn[11]);
    EXPECT_EQ(captions_, (std::vector<std::string>{"Output Copy", "Input Copy"}));
}

TEST_F(ToolbarTest, ProjectButtons) {
    OpenShown(1);
    // "Load Prj" with a refused file: no project dialog.
    Bytes file = Pattern(19769, 3);
    file[0] = 59;  // a TQ2-5400 project
    WriteFile(PathOf("p.pj4"), file);
    hb_.QueueFileDialogPath(PathOf("p.pj4"));
    QueueCaptionRecord();
    rt_.UserClick(F().ImageBtn[13]);
    EXPECT_TRUE(captions_.empty());
    EXPECT_EQ(hb_.MessageBoxes().back().text, " File wrong.");

    // A project of the model: read, then the project dialog in store mode.
    file[0] = 60;
    WriteFile(PathOf("p.pj4"), file);
    hb_.QueueFileDialogPath(PathOf("p.pj4"));
    rt_.UserClick(F().ImageBtn[13]);
    EXPECT_EQ(captions_, std::vector<std::string>{"Store Project"});
    EXPECT_TRUE(std::equal(file.begin() + 1, file.begin() + 354, S().Slot(kSlot).ProgImageStd[0].Dsp.begin()));

    // "Save Prj" always opens it in save mode.
    QueueCaptionRecord();
    rt_.UserClick(F().ImageBtn[12]);
    EXPECT_EQ(captions_, (std::vector<std::string>{"Store Project", "Save Project"}));
    EXPECT_FALSE(S().ModalOpen);
    EXPECT_TRUE(Sent().empty());
}

// A locked device keeps "Save Prj" and nothing else of 11, 12, 13 and standby.
class ToolbarLock : public ToolbarTest, public testing::WithParamInterface<bool> {};

TEST_P(ToolbarLock, LockedDeviceRefusesCopyInputsLoadProjectAndStandby) {
    const bool locked = GetParam();
    S().Slot(kSlot).DevData.Locked = locked;
    OpenShown(0);
    QueueCaptionRecord();
    rt_.UserClick(F().ImageBtn[11]);
    EXPECT_EQ(captions_, locked ? std::vector<std::string>{} : std::vector<std::string>{"Input Copy"});
    // A refused click leaves its window's script waiting for the next window.
    EXPECT_EQ(hb_.PendingModalScripts(), locked ? 1u : 0u);
    hb_.QueueFileDialogCancel();
    rt_.UserClick(F().ImageBtn[13]);
    EXPECT_EQ(hb_.FileDialogs().size(), locked ? 0u : 1u);
    captions_.clear();
    if (!locked) QueueCaptionRecord();
    rt_.UserClick(F().ImageBtn[12]);
    EXPECT_EQ(captions_, std::vector<std::string>{"Save Project"});
    rt_.UserClick(F().ImageStandBy);
    EXPECT_EQ(ModelValue(S(), kSlot, kStandbyParam), locked ? 0 : 1);
    EXPECT_EQ(Sent().size(), locked ? 0u : 1u);
    EXPECT_FALSE(S().ModalOpen);
}

INSTANTIATE_TEST_SUITE_P(Lock, ToolbarLock, testing::Bool(),
                         [](const auto& info) { return info.param ? "Locked" : "Unlocked"; });

TEST_F(ToolbarTest, ViewAllLeavesModalOpenAlone) {
    OpenShown(0);
    for (ui::Control* c : {static_cast<ui::Control*>(&F().LblViewAll), static_cast<ui::Control*>(&F().ImgViewAll)}) {
        rt_.UserClick(F().ImgNameTab[3]);
        QueueModalRecord();
        rt_.UserClick(*c);
    }
    EXPECT_EQ(inside_, (std::vector<int16_t>{false, false}));
    EXPECT_FALSE(S().ModalOpen);
}

}  // namespace
}  // namespace sonvela
