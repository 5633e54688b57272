// Preset files against the device simulator over loopback TCP: save, load, the blocks on the wire,
// refused files, failures and cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "../commands/model_values.h"
#include "../editor/file_fixture.h"
#include "../shell/image_bytes.h"
#include "../shell/save_faults.h"
#include "editor/file_commands.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/commands.h"
#include "shell/factory_images.h"
#include "shell/tables.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

constexpr const char* kFilters[] = {"file preset (*.860)|*.860", "file preset (*.240)|*.240",
                                    "file preset (*.254)|*.254", "file preset (*.86r)|*.86r"};
constexpr const char* kFolders[] = {"preset_860", "preset_240", "preset_5400", "preset_860R"};

class PresetTest : public testing_support::FileFixture {
protected:
    // The whole image record of the slot as the file holds it.
    Bytes Record(int type) {
        if (type == 3) return testing_support::RecordBytes(S().Slot(kSlot).ParamImage860R);
        return testing_support::RecordBytes(Img());
    }
    void FillImage(int type, int offset) {
        const Bytes b = Pattern(type == 3 ? kImage860RSize : kImageStdSize, offset);
        if (type == 3) {
            testing_support::PutRecord(b, S().Slot(kSlot).ParamImage860R);
        } else {
            testing_support::PutRecord(b, Img());
        }
    }
    // A working memory the refresh keeps as it is (the factory image with the given gain of the
    // first output and mute bits), editor state with `mark` in its first byte and settings the
    // refresh keeps; the rest of the device data and the spare byte stay.
    void ValidImage(int type, uint8_t gain, uint8_t mute, uint8_t mark) {
        const auto fill = [&](auto& img, const auto& factory, size_t gainAt, size_t muteAt) {
            std::copy(factory.begin(), factory.end(), img.Dsp.begin());
            img.Dsp[gainAt] = gain;
            img.Dsp[muteAt] = mute;
            img.UiState.fill(0);
            img.UiState[0] = mark;
            img.UiState[30 + 2] = 1;  // EQ cursor of the first output
            // The refresh writes the settings it shows back into the device data (0..47).
            std::fill_n(img.Data.begin(), 48, 0);
            img.Data[18] = 1;  // delays in metres
        };
        if (type == 3) {
            fill(S().Slot(kSlot).ParamImage860R, DefaultImage860R(), GainOfs860R[4], MuteByte860R);
        } else {
            fill(Img(), DefaultImageStd(), GainOfsStd[2], MuteByteStd);
        }
    }
    // The working memory of the simulated device.
    Bytes DeviceWork() { return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); }); }
};

class PresetSave : public PresetTest, public testing::WithParamInterface<int> {};

TEST_P(PresetSave, WritesTheImageRecordAsItIsAndSendsNothing) {
    const int type = GetParam();
    OpenWithoutEditor(type);
    FillImage(type, 11);
    const std::string path = PathOf("hall.preset");
    hb_.QueueFileDialogPath(path);
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    const Bytes file = ReadFile(path);
    EXPECT_EQ(file.size(), type == 3 ? 1363u : 1203u);
    EXPECT_EQ(file, Record(type));
    ASSERT_EQ(hb_.FileDialogs().size(), 1u);
    const auto& d = hb_.FileDialogs()[0];
    EXPECT_TRUE(d.save);
    EXPECT_EQ(d.filter, kFilters[type]);
    EXPECT_EQ(d.filterIndex, 0);
    EXPECT_EQ(d.flags, 0x80006);
    EXPECT_EQ(d.initDir, PathOf(kFolders[type]));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Messages().empty());
    // Only the file itself: no temporary file is left, the starting folder is not created.
    EXPECT_EQ(FolderListing(), std::vector<std::string>{path});
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PresetSave, testing::Values(0, 1, 2, 3));

TEST_F(PresetTest, SaveReplacesAnOldFileWhole) {
    Open(0);
    const std::string path = PathOf("a.860");
    WriteFile(path, Pattern(5000, 3));
    FillImage(0, 40);
    hb_.QueueFileDialogPath(path);
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(ReadFile(path), Record(0));
}

// Saves killed at random points: the file is always the old or the new image record whole, and
// the next save leaves the file alone in its folder.
TEST_F(PresetTest, SaveKilledAnywhereLeavesTheOldOrTheNewRecordAndTheNextSaveNoDebris) {
    OpenWithoutEditor(0);
    const std::string path = PathOf("hall.860");
    FillImage(0, 11);
    const Bytes first = Record(0);
    FillImage(0, 12);
    const Bytes contents[2] = {first, Record(0)};
    WriteFile(path, first);
    ASSERT_NO_FATAL_FAILURE(testing_support::KillWritersAndCheck(path, contents, 200, [&](int k) {
        FillImage(0, 11 + k % 2);
        hb_.QueueFileDialogPath(path);
        SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    }));
    hb_.QueueFileDialogPath(path);
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(ReadFile(path), contents[1]);
    EXPECT_EQ(FolderListing(), std::vector<std::string>{path});
    EXPECT_TRUE(Messages().empty());
}

// Round trips: save, change the image, load the file, save again: the two files are the same byte
// for byte, and the device gets the working memory in 32-byte blocks in address order, then the
// apply command.
struct RoundTrip {
    int type;
    size_t used;
};

class PresetRoundTrip : public PresetTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(PresetRoundTrip, SaveLoadSaveGivesTheSameFileAndSendsTheBlocksInOrder) {
    const auto [type, used] = GetParam();
    OpenType(type);
    FillImage(type, 7);
    ValidImage(type, 100, 0x04, 1);
    const std::string first = PathOf(type == 3 ? "a.86r" : "a.860");
    hb_.QueueFileDialogPath(first);
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    const Bytes saved = ReadFile(first);
    ASSERT_EQ(saved, Record(type));

    ValidImage(type, 120, 0x00, 2);
    hb_.QueueFileDialogPath(first);
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    const std::string second = PathOf(type == 3 ? "b.86r" : "b.860");
    hb_.QueueFileDialogPath(second);
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    EXPECT_THAT(ReadFile(second), testing::ElementsAreArray(saved));

    const auto sent = Sent();
    ASSERT_EQ(sent.size(), used / 32 + 1);
    for (size_t k = 0; k < used / 32; ++k) {
        const size_t a = 32 * k;
        Bytes block = {static_cast<uint8_t>(40 + 128), 0x1F, 0, CmdWriteImageBlock, static_cast<uint8_t>(a >> 8),
                       static_cast<uint8_t>(a & 0xFF), 32};
        block.insert(block.end(), saved.begin() + static_cast<long>(a), saved.begin() + static_cast<long>(a + 32));
        block.push_back(0xF7);
        EXPECT_EQ(sent[k], block) << "block at " << a;
    }
    EXPECT_EQ(sent.back(), Frame(CmdApplyImage, {}));
    EXPECT_EQ(DeviceWork(), Bytes(saved.begin(), saved.begin() + static_cast<long>(used)));
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Families, PresetRoundTrip, testing::Values(RoundTrip{0, 352}, RoundTrip{3, 512}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(PresetTest, LoadRefreshesTheEditorAndNamesTheFile) {
    Open(0);
    F().Show();
    S().Slot(kSlot).LinkState.IpAddress = "127.0.0.2";
    Bytes file = Record(0);
    file[GainOfsStd[2]] = 100;  // Left at 100 / 2 - 60 = -10 dB
    file[MuteByteStd] = 0x04;   // Left muted
    const std::string path = PathOf("a.860");
    WriteFile(path, file);
    hb_.QueueFileDialogPath(path);
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    EXPECT_EQ(F().Caption(), "IP:127.0.0.2  TQ4-860  - file loaded: a.860");
    EXPECT_EQ(F().GainText[2].Text(), "-10");
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 2), 1);
    EXPECT_FALSE(F().PresetProgress.Visible());
    EXPECT_EQ(F().PresetProgress.Max(), 14);
    EXPECT_EQ(F().PresetProgress.Value(), 12);  // 11 blocks and the apply command: never the maximum
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(main_.MousePointer(), ui::kPointerDefault);
    // The refresh itself sent nothing: 11 blocks and the apply command only.
    EXPECT_EQ(Sent().size(), 12u);
}

TEST_F(PresetTest, LoadOverUsbNamesTheLinkUsb) {
    Open(1);
    S().Session.LinkMode = 0;
    // Demo mode: the sends do nothing, the image and the editor still follow.
    S().Session.DemoMode = true;
    Bytes file = Record(1);
    file[MuteByteStd] = 0x08;
    const std::string path = PathOf("b.240");
    WriteFile(path, file);
    hb_.QueueFileDialogPath(path);
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    EXPECT_EQ(F().Caption(), "USB  TQ4-240  - file loaded: b.240");
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 3), 1);
    EXPECT_TRUE(Sent().empty());
}

// A slot whose link supervision found it gone (Connected false): the device takes nothing, so the
// editor and the image keep what the device has and the caption names no file.
TEST_F(PresetTest, ASlotThatCannotBeReachedKeepsItsImageAndCaption) {
    Open(1);
    F().SetCaption("before");
    S().Slot(kSlot).LinkState.Connected = false;
    Bytes file = Record(1);
    file[MuteByteStd] = 0x08;
    const std::string path = PathOf("c.240");
    WriteFile(path, file);
    hb_.QueueFileDialogPath(path);
    const auto before = Img();
    EXPECT_EQ(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Outcome, ExchangeOutcome::Refused);
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(Img().UiState, before.UiState);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 3), 0);
    EXPECT_EQ(F().Caption(), "before");
    EXPECT_FALSE(F().PresetProgress.Visible());
    EXPECT_TRUE(Sent().empty());
}

// An 860R slot: the load reaches the slot's 860R editor through its window handle.
TEST_F(PresetTest, LoadOnAn860RShowsProgressAndNamesTheFileInItsEditor) {
    OpenWithoutEditor(3);
    Editors860R windows(rt_, S());
    Editor860RWindow& editor = S().Windows860R->Form(kSlot);
    editor.Load();
    test::FoundEditorControls(S(), kSlot)->EditorHwnd = editor.Handle();
    const std::string path = PathOf("r.86r");
    WriteFile(path, Pattern(kImage860RSize, 8));
    hb_.QueueFileDialogPath(path);
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    EXPECT_EQ(Sent().size(), 17u);  // 16 blocks and the apply command
    EXPECT_EQ(editor.Caption(), "IP:127.0.0.1  TQ4-860  - file loaded: r.86r");
    EXPECT_FALSE(editor.PresetProgress.Visible());
    EXPECT_EQ(editor.PresetProgress.Max(), 19);
    EXPECT_EQ(editor.PresetProgress.Value(), 17);
    EXPECT_EQ(editor.MousePointer(), ui::kPointerDefault);
    editor.Unload();
}

// Longer files load their first record (a 1204-byte file, and an 860R file on a TQ4-860): its
// working memory and editor state; the device data and the spare byte of the image stay.
class PresetLonger : public PresetTest, public testing::WithParamInterface<size_t> {};

TEST_P(PresetLonger, LoadsTheFirstRecord) {
    Open(0);
    FillImage(0, 5);
    ValidImage(0, 90, 0x01, 3);
    const Bytes before = Record(0);
    ValidImage(0, 110, 0x10, 9);
    Bytes file = Record(0);
    const Bytes other = Pattern(file.size(), 33);
    std::copy(other.begin() + 352, other.begin() + 1122, file.begin() + 352);  // spare byte and device data
    const Bytes tail = Pattern(GetParam() - file.size(), 60);
    file.insert(file.end(), tail.begin(), tail.end());
    const std::string path = PathOf("long.860");
    WriteFile(path, file);
    Bytes expected(file.begin(), file.begin() + 1203);
    std::copy(before.begin() + 352, before.begin() + 1122, expected.begin() + 352);
    testing_support::PutRecord(before, Img());

    hb_.QueueFileDialogPath(path);
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    EXPECT_THAT(Record(0), testing::ElementsAreArray(expected));
    EXPECT_EQ(DeviceWork(), Bytes(file.begin(), file.begin() + 352));
    EXPECT_EQ(Sent().size(), 12u);
    EXPECT_EQ(ReadFile(path), file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PresetLonger, testing::Values(1204u, 1363u));

// Files shorter than the family's record are refused whole: message, image as it was, nothing sent.
struct ShortCase {
    int type;
    size_t size;
};

class PresetShort : public PresetTest, public testing::WithParamInterface<ShortCase> {};

TEST_P(PresetShort, IsRefusedAndChangesNothing) {
    const auto [type, size] = GetParam();
    OpenType(type);
    FillImage(type, 5);
    const Bytes before = Record(type);
    const std::string path = PathOf("short");
    WriteFile(path, Pattern(size, 77));
    hb_.QueueFileDialogPath(path);
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    EXPECT_EQ(Record(type), before);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{" File wrong.| Error"});
    EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(main_.MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(ReadFile(path).size(), size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PresetShort,
                         testing::Values(ShortCase{0, 0}, ShortCase{0, 9}, ShortCase{0, 10}, ShortCase{0, 1202},
                                         ShortCase{3, 1203}, ShortCase{3, 1362}),
                         [](const auto& info) {
                             return "Type" + std::to_string(info.param.type) + "Size" + std::to_string(info.param.size);
                         });

TEST_F(PresetTest, MissingFileIsReportedAndNotCreated) {
    Open(0);
    const Bytes before = Record(0);
    hb_.QueueFileDialogPath(PathOf("nothing.860"));
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    EXPECT_EQ(Messages(), std::vector<std::string>{" File not found. Try again.| Error"});
    EXPECT_TRUE(FolderListing().empty());
    EXPECT_EQ(Record(0), before);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(main_.MousePointer(), ui::kPointerDefault);
}

// Names that are no regular file the load can read: the load ends silently, as for any failure
// other than a missing file, without waiting on a pipe or reading a device; nothing is sent and
// the image, the editor and the folder stay as they were.
class PresetNotAFile : public PresetTest, public testing::WithParamInterface<testing_support::NotAFile> {};

TEST_P(PresetNotAFile, EndsTheLoadSilentlyAndChangesNothing) {
    Open(0);
    F().SetCaption("before");
    FillImage(0, 5);
    const Bytes before = Record(0);
    // Contents that would load, had the load read them.
    const Bytes valid = Pattern(kImageStdSize, 90);
    const std::string path = MakeNotAFile(GetParam(), "odd.860", valid);
    if (path.empty()) GTEST_SKIP() << "this user can read any file";
    const auto listing = FolderListing();
    {
        const testing_support::FifoWriterGuard writer(path, valid);
        hb_.QueueFileDialogPath(path);
        EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    }
    EXPECT_EQ(Record(0), before);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(F().Caption(), "before");
    EXPECT_EQ(main_.MousePointer(), ui::kPointerDefault);
    EXPECT_EQ(F().MousePointer(), ui::kPointerDefault);
    EXPECT_FALSE(F().PresetProgress.Visible());
    EXPECT_EQ(FolderListing(), listing);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresetNotAFile,
                         testing::ValuesIn(testing_support::kNotAFiles),
                         testing_support::NotAFileName);

TEST_F(PresetTest, CancelChangesNothing) {
    Open(0);
    F().SetCaption("before");
    const Bytes before = Record(0);
    hb_.QueueFileDialogCancel();
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Applied());
    hb_.QueueFileDialogCancel();
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(hb_.FileDialogs().size(), 2u);
    EXPECT_EQ(Record(0), before);
    EXPECT_EQ(F().Caption(), "before");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(FolderListing().empty());
    EXPECT_EQ(main_.MousePointer(), ui::kPointerDefault);
}

// The device stops answering after the third block: the device link closes the editor; the load
// sends nothing more, applies nothing and writes no caption.
TEST_F(PresetTest, LostDeviceEndsTheLoad) {
    Open(0);
    S().OfflineOnError = true;
    F().SetCaption("before");
    const std::string path = PathOf("a.860");
    WriteFile(path, Pattern(1203, 1));
    sim_->FallSilentAfter(3, devsim::Failure::DropConnection);
    hb_.QueueFileDialogPath(path);
    const auto before = Img();
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Lost());
    // The image keeps what the editor shows: the device did not take the file.
    EXPECT_EQ(Img().Dsp, before.Dsp);
    EXPECT_EQ(Img().UiState, before.UiState);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);  // three answered blocks, the fourth unanswered
    for (const auto& r : sent) EXPECT_EQ(r[3], CmdWriteImageBlock);
    EXPECT_EQ(windows_.closed, std::vector<int>{kSlot.Number()});
    EXPECT_TRUE(S().Slot(kSlot).DevOffline);
    EXPECT_EQ(F().Caption(), "before");
    EXPECT_EQ(main_.MousePointer(), ui::kPointerDefault);
}

TEST_F(PresetTest, LostDeviceClosesTheWindowAndTheLoadStops) {
    Open(0);
    S().OfflineOnError = true;
    // The device link closes the editor as the program's windows do.
    struct ClosingWindows : testing_support::RecordingWindows {
        EditorsStd* editors = nullptr;
        void CloseEditor(SlotId slot) override {
            RecordingWindows::CloseEditor(slot);
            editors->Close(slot);
        }
    } closing;
    closing.editors = &editors_;
    S().Windows = &closing;
    const std::string path = PathOf("a.860");
    WriteFile(path, Pattern(1203, 1));
    sim_->FallSilentAfter(3, devsim::Failure::DropConnection);
    hb_.QueueFileDialogPath(path);
    EXPECT_TRUE(LoadPresetFile(rt_, test::EditorFamilyOf(S(), kSlot)).Lost());
    EXPECT_FALSE(F().Loaded());
    EXPECT_EQ(test::FoundEditorControls(S(), kSlot)->EditorHwnd, std::nullopt);
    EXPECT_EQ(Sent().size(), 4u);
    EXPECT_EQ(main_.MousePointer(), ui::kPointerDefault);
    S().Windows = &windows_;
}

TEST_F(PresetTest, SaveIntoAMissingFolderFailsWithAMessage) {
    Open(0);
    hb_.QueueFileDialogPath(PathOf("no/such/folder/a.860"));
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(Messages(), std::vector<std::string>{" File not saved. Try again.| Error"});
    EXPECT_TRUE(FolderListing().empty());
}

TEST_F(PresetTest, SaveIntoAReadOnlyFolderFailsWithAMessage) {
    Open(0);
    const std::string folder = PathOf("ro");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/a.860";
    WriteFile(path, Pattern(700, 2));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    hb_.QueueFileDialogPath(path);
    SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
    EXPECT_EQ(Messages(), std::vector<std::string>{" File not saved. Try again.| Error"});
    EXPECT_EQ(ReadFile(path), Pattern(700, 2));
}

// A write that fails half-way (the file size limit stands in for a full disk): the old file stays
// whole and no temporary file is left beside it.
TEST_F(PresetTest, FailedWriteKeepsTheOldFile) {
    Open(0);
    const std::string path = PathOf("a.860");
    WriteFile(path, Pattern(700, 2));
    hb_.QueueFileDialogPath(path);
    testing_support::WithFileSizeLimit(512, [&] {
        SavePresetFile(rt_, test::EditorFamilyOf(S(), kSlot));
        return true;
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{" File not saved. Try again.| Error"});
    EXPECT_EQ(ReadFile(path), Pattern(700, 2));
    EXPECT_EQ(FolderListing(), std::vector<std::string>{path});
}

}  // namespace
}  // namespace sonvela
