// Project save (device to file) and store (file to device) against the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sys/resource.h>

#include "../commands/held_bytes.h"
#include "commands/project_file.h"
#include "link/commands.h"
#include "programs/dialogs.h"
#include "programs/frm_user_save_prj.h"
#include "programs_fixture.h"
#include "shell/factory_images.h"
#include "shell/image.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Medium;
namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as empty, so callers assert the size before
// they index into the result.
Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An existing file is truncated first. The stream closes on return, so the bytes are in the file
// before the caller goes on.
void WriteFile(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Files written beyond `max` bytes fail (EFBIG) for the life of the scope, as on a full medium.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit keeps its old value, which is what lets the
    // destructor raise the soft one again without privileges. The limit holds for the whole
    // process, so keep the scope short.
    explicit FileSizeLimit(rlim_t max) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit l = old_;
        l.rlim_cur = max;
        setrlimit(RLIMIT_FSIZE, &l);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write
        // return an error that the code under test can handle.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit goes back before the signal handler, so no write can meet the lowered limit while
    // the default action is in force again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Drives the project dialog for both directions. Save and StoreProject pass the index of their Yes
// button to Answer, which opens the dialog in the matching mode. MemReads then picks the block
// reads out of what the simulator received.
class ProjectTest : public testing_support::ProgramsFixture {
protected:
    // "Save Prj", Yes, and the file dialog answers `path` (cancels when empty). True when the
    // dialog stayed open (then closed with No).
    bool Save(const fs::path& path) {
        // The answer has to be queued before the click in Answer, because the file dialog runs
        // inside that click.
        if (path.empty())
            hb_.QueueFileDialogCancel();
        else
            hb_.QueueFileDialogPath(path.string());
        return Answer(1);
    }

    // "Load Prj" went well: the dialog stores the program store into the device.
    bool StoreProject() {
        return Answer(3);
    }

    // The button index also selects the mode: 1 is Yes of the save frame and 3 is Yes of the store
    // frame, with No just below each, at 0 and 2. Returns whether the dialog survived the click on
    // Yes.
    bool Answer(int16_t yes) {
        bool stayedOpen = false;
        const int16_t mode = yes == 1 ? kProjectSave : kProjectStore;
        const auto show = [mode](ui::Runtime&, Shared& s, SlotId slot) { ShowProjectDialog(s, slot, mode); };
        Run<FrmUserSavePrj>(show, [&](FrmUserSavePrj& f) {
            EXPECT_EQ(f.Caption(), yes == 1 ? "Save Project" : "Store Project");
            // Each mode shows its own frame, so the frame of the other direction must be hidden.
            EXPECT_EQ((yes == 1 ? f.FrameStore : f.FrameSave).Visible(), false);
            rt_.UserClick(f.LabelButton[yes]);
            // Taken before the click on No, which closes the dialog too and would hide whether Yes
            // had already done so.
            stayedOpen = f.Loaded();
            if (stayedOpen) rt_.UserClick(f.LabelButton[static_cast<int16_t>(yes - 1)]);
        });
        return stayedOpen;
    }

    // Every record of the slot's standard program store empty (factory image, status 255).
    void EmptyStoreStd() {
        for (auto& rec : S().Slots[kSlot].ProgImageStd) {
            std::copy(DefaultImageStd().begin(), DefaultImageStd().end(), rec.Dsp.begin());
            // Set after the copy, because the factory image covers all 352 bytes and would
            // overwrite the status at 351.
            rec.Dsp[351] = 255;
        }
    }

    // In a request the code is at 3, the address at 4 and 5 with the high byte first, and the
    // length at 6. Address 1216, for example, travels as 4 and 192, and 4 << 8 | 192 gives 1216
    // again.
    std::vector<std::pair<int, int>> MemReads() const {  // address, length
        std::vector<std::pair<int, int>> out;
        for (const auto& r : Sent())
            if (r[3] == CmdReadMemBlock) out.emplace_back(r[4] << 8 | r[5], r[6]);
        return out;
    }
};

TEST_F(ProjectTest, SaveReadsTheStoredProgramsAndFillsTheRestWithTheFactoryImage) {
    Open(0);
    S().AppFolder = TempDir().string();
    const Bytes prog = StoreInDevice(2);
    const fs::path file = TempDir() / "show.pj8";
    EXPECT_FALSE(Save(file));

    // Programs lie in device memory from 512 in steps of 352, so program 2 starts at 1216. Five
    // reads of 64 and one of 32 make up its 352 bytes. No other address is read: the empty
    // positions are filled in without asking the device.
    const int base = 512 + 352 * 2;
    EXPECT_EQ(MemReads(), (std::vector<std::pair<int, int>>{
                              {base, 64}, {base + 64, 64}, {base + 128, 64}, {base + 192, 64}, {base + 256, 64}, {base + 320, 32}}));
    const Bytes bytes = ReadFile(file);
    // One model byte and 64 records of 353 bytes: 1 + 64 * 353 = 22593.
    ASSERT_EQ(bytes.size(), 22593u);
    EXPECT_EQ(bytes[0], 61);
    // Record p starts behind the model byte, at 1 + 353 * p; record 2 therefore covers bytes 707
    // to 1059.
    const auto record = [&](int p) { return Bytes(bytes.begin() + 1 + 353 * p, bytes.begin() + 1 + 353 * (p + 1)); };
    Bytes expected = prog;
    expected.push_back(0);  // the spare byte
    EXPECT_EQ(record(2), expected);
    Bytes empty(DefaultImageStd().begin(), DefaultImageStd().end());
    // The factory image is written with its status byte replaced by 255, the mark of an empty
    // program, and not as it stands.
    empty[351] = 255;
    empty.push_back(0);
    EXPECT_EQ(record(0), empty);
    EXPECT_EQ(record(63), empty);
    EXPECT_TRUE(hb_.MessageBoxes().empty());
    EXPECT_TRUE(EditorLoaded());

    ASSERT_EQ(hb_.FileDialogs().size(), 1u);
    const auto& dlg = hb_.FileDialogs()[0];
    EXPECT_TRUE(dlg.save);
    EXPECT_EQ(dlg.filter, "file project (*.Pj8)|*.pj8");
    // The start folder is derived from AppFolder, which is why the test points that at its
    // temporary folder first.
    EXPECT_EQ(dlg.initDir, (TempDir() / "Project_860").string());
    EXPECT_EQ(dlg.flags, 0x80006);
    EXPECT_FALSE(fs::exists(TempDir() / "Project_860"));  // never created
}

TEST_F(ProjectTest, EachFamilyWritesItsModelByteAndRecords) {
    // The lengths follow from the program counts: 1 + 56 * 353 = 19769, 1 + 16 * 353 = 5649, and
    // for type 3, with its 512-byte programs, 1 + 56 * 513 = 28729.
    const struct {
        int type;
        std::size_t length;
        uint8_t model;
        const char* filter;
    } cases[] = {
        {1, 19769, 60, "file preset (*.Pj4)|*.pj4"},
        {2, 5649, 59, "file preset (*.Pj5)|*.pj5"},
        {3, 28729, 62, "file preset (*.PjR)|*.pjr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Open(c.type, Medium::Tcp, c.type != 3);
        StoreInDevice(1);
        const fs::path file = TempDir() / ("p" + std::to_string(c.type));
        Save(file);
        const Bytes bytes = ReadFile(file);
        ASSERT_EQ(bytes.size(), c.length);
        EXPECT_EQ(bytes[0], c.model);
        EXPECT_EQ(hb_.FileDialogs().back().filter, c.filter);
        // One program is stored, so this is the number of reads for a single program: sixteen for
        // 512 bytes, six for 352.
        EXPECT_EQ(MemReads().size(), c.type == 3 ? 16u : 6u);
        // Record length with the spare byte included. The status is the last byte of the program,
        // hence the last but one of the record: with r = 353, record 0 has it at 352 and record 1
        // at 705.
        const std::size_t r = c.type == 3 ? 513 : 353;
        EXPECT_EQ(bytes[1 + r + r - 2], 1);      // status of record 1
        EXPECT_EQ(bytes[1 + r - 2], 255);        // status of record 0
    }
}

TEST_F(ProjectTest, SaveOverALongerFileLeavesExactlyTheProject) {
    Open(2);
    const fs::path file = TempDir() / "old.pj5";
    // Longer than the 5649 bytes of the project and filled with another value, so a tail of the
    // old file left in place would show in the size.
    WriteFile(file, Bytes(30000, 0xAA));
    Save(file);
    const Bytes bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 5649u);
    EXPECT_EQ(bytes[0], 59);
}

TEST_F(ProjectTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    Open(2);
    // No such folder.
    EXPECT_FALSE(Save(TempDir() / "missing" / "x.pj5"));
    ASSERT_EQ(hb_.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb_.MessageBoxes()[0].text, " File not saved. Try again.");
    EXPECT_EQ(hb_.MessageBoxes()[0].title, " Error");
    // A failed save must not create the folder it was pointed at.
    EXPECT_FALSE(fs::exists(TempDir() / "missing"));

    // The medium fills up while the file is written.
    const fs::path file = TempDir() / "old.pj5";
    const Bytes old(30000, 0xAA);
    WriteFile(file, old);
    {
        // The project of this type needs 5649 bytes, so the write starts normally and fails part
        // of the way through. The inner scope lifts the limit again before the checks run.
        const FileSizeLimit limit(2000);
        Save(file);
    }
    ASSERT_EQ(hb_.MessageBoxes().size(), 2u);
    EXPECT_EQ(hb_.MessageBoxes()[1].text, " File not saved. Try again.");
    // The old file must survive whole, which rules out truncating or overwriting it before the new
    // content is known to be complete.
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(TempDir()), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(ProjectTest, CancelInTheFileDialogReadsAndWritesNothing) {
    Open(0);
    // Gives the save something to read. With every program empty no request would go out anyway,
    // and the check for silence would prove nothing.
    StoreInDevice(0);
    EXPECT_FALSE(Save({}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(hb_.MessageBoxes().empty());
}

TEST_F(ProjectTest, OffLineDeviceIsRefusedInEitherFrame) {
    Open(0);
    S().Slots[kSlot].LinkState.Connected = false;
    // True means the dialog stayed open. The refusal comes before the file dialog, so the path
    // queued by Save is not asked for.
    EXPECT_TRUE(Save(TempDir() / "x.pj8"));
    EXPECT_TRUE(StoreProject());
    ASSERT_EQ(hb_.MessageBoxes().size(), 2u);
    for (const auto& box : hb_.MessageBoxes()) {
        EXPECT_EQ(box.text, "Function available only in On-line mode");
        EXPECT_EQ(box.icon, ui::MsgIcon::Exclamation);
    }
    // The texts are the same in both frames; only the title tells which direction was refused.
    EXPECT_EQ(hb_.MessageBoxes()[0].title, "Save Project");
    EXPECT_EQ(hb_.MessageBoxes()[1].title, "Store to Device");
    EXPECT_TRUE(hb_.FileDialogs().empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(fs::exists(TempDir() / "x.pj8"));
}

TEST_F(ProjectTest, DeviceLostDuringSaveGoesOffLineButTheEditorStaysOpen) {
    // The outcome has to be the same in all four combinations: neither the way the application is
    // set up nor OfflineOnError may close the editor here.
    for (const bool app : {false, true})
    for (const bool armed : {true, false}) {
        SCOPED_TRACE(testing::Message() << (app ? "application, " : "direct, ") << "armed " << armed);
        Open(0);
        if (app) WorkAsTheApp();
        S().OfflineOnError = armed;
        StoreInDevice(1);
        StoreInDevice(4);
        // Eight answers cover the six reads of program 1 and the first two of program 4, so the
        // ninth read is the one left without a reply. The save must stop there and not go on to
        // the remaining blocks.
        Sim().FallSilentAfter(8, devsim::Failure::DropConnection);
        const fs::path file = TempDir() / "lost.pj8";
        const std::size_t boxes = hb_.MessageBoxes().size();
        Save(file);
        EXPECT_EQ(MemReads().size(), 9u);  // six of program 1, three of program 4
        ASSERT_EQ(hb_.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(hb_.MessageBoxes().back().text, testing_support::kOfflineBox);
        EXPECT_EQ(hb_.MessageBoxes().back().title, "Communication problem");
        EXPECT_EQ(windows_.rows.back(), (std::pair<int, std::string>{kSlot, "IP:127.0.0.2 -  TQ4-860  - Off-line"}));
        EXPECT_TRUE(EditorLoaded());
        EXPECT_TRUE(windows_.closed.empty());
        // A project that was read only in part leaves no file behind, although program 1 had
        // arrived complete.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(S().Slots[kSlot].LinkState.Connected);
        EXPECT_TRUE(S().Slots[kSlot].DevOffline);
        EXPECT_FALSE(S().Slots[kSlot].DevDataValid);
        EXPECT_TRUE(S().LinkIdle);
    }
}

TEST_F(ProjectTest, StoreWritesStatusBytesOfEmptyRecordsAndBlocksOfUsedOnes) {
    Open(1);
    EmptyStoreStd();
    auto& rec = S().Slots[kSlot].ProgImageStd[3].Dsp;
    rec[100] = 0x5A;
    // Any status other than 255 marks the record as used; this single byte moves position 3 from
    // the status-only path to the block path.
    rec[351] = 3;
    const std::string name = "Imported 3      ";
    // The name fills the 16 bytes from 320 on, padded with spaces to its full width.
    std::copy(name.begin(), name.end(), rec.begin() + 320);
    EXPECT_FALSE(StoreProject());

    const auto sent = Sent();
    // Of the 56 positions 55 are empty and cost one status write each. The used one goes as 352 /
    // 32 = 11 blocks.
    ASSERT_EQ(sent.size(), 55u + 11u);
    std::size_t i = 0;
    for (int p = 0; p <= 55; ++p) {
        const int base = 512 + 352 * p;
        // The status is the last byte of the program's area. For position 0 that is 512 + 351 =
        // 863, sent as 3 and 95. The index i runs through the requests in step with the positions,
        // so this loop also fixes their order.
        if (p != 3) {
            const int status = base + 351;
            EXPECT_EQ(sent[i++], testing_support::Cmd(CmdWriteMemByte, {static_cast<uint8_t>(status >> 8),
                                                                          static_cast<uint8_t>(status & 0xFF), 0, 0, 255}));
            continue;
        }
        for (int o = 0; o < 352; o += 32, ++i) {
            const Bytes& f = sent[i];
            // Seven bytes up to and including the length, 32 of data and one closing byte. The
            // comparison below therefore starts at 7 and leaves the last byte out.
            ASSERT_EQ(f.size(), 40u);
            EXPECT_EQ(f[3], CmdWriteMemBlock);
            EXPECT_EQ(f[4] << 8 | f[5], base + o);
            EXPECT_EQ(f[6], 32);
            EXPECT_TRUE(std::equal(f.begin() + 7, f.end() - 1, rec.begin() + o));
        }
    }
    EXPECT_EQ(hb_.MessageBoxes().back().text, "Device's memory updated");
    EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(hb_.MessageBoxes().back().title, "Store to Device");
    // A store also updates what the program knows of each position, so its program list agrees
    // with the device without a new read.
    EXPECT_EQ(Dev().ProgState[3], 3.0);
    EXPECT_EQ(Dev().ProgName[3], name);
    EXPECT_EQ(Dev().ProgState[0], 255.0);
    EXPECT_EQ(Dev().ProgName[0], "Program Empty   ");
    Sim().WithDevice([&](devsim::Device& d) {
        // Read from the simulator's memory and not from the frames, so that the addresses are
        // proved along with the data.
        EXPECT_TRUE(std::equal(rec.begin(), rec.begin() + 352, d.DevMem().begin() + static_cast<std::ptrdiff_t>(d.ProgramBase(3))));
    });
}

TEST_F(ProjectTest, StoreFailsOnALostDeviceAndOnALockedOne) {
    Open(0);
    EmptyStoreStd();
    S().OfflineOnError = false;
    Sim().FallSilentAfter(2, devsim::Failure::DropConnection);
    StoreProject();
    // Two writes are answered and the third is not. Nothing may follow it, although 61 positions
    // are still to come.
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{testing_support::kOfflineBox, "Error: store not possible"}));
    EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Critical);
    EXPECT_EQ(windows_.rows.back().second, "IP:127.0.0.2 -  TQ4-860  - Off-line");
    EXPECT_TRUE(EditorLoaded());

    // Either flag alone has to block the store. Each round opens the slot anew so that the flag of
    // the first round does not also hold in the second.
    for (auto lock : {&DevRec::Locked, &DevRec::PasswordSet}) {
        Open(0);
        Dev().*lock = true;
        StoreProject();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(hb_.MessageBoxes().back().text, "Error: store not possible");
    }
}

// As the application runs it: the store stops at the write the device left unanswered, the
// positions from there on keep what the program knew of them, and each message comes once: the
// lost device's as the transfer finds it, then the store's own.
TEST_F(ProjectTest, StoreStopsAtTheSilentWriteAndTellsTheLostDeviceOnce) {
    Open(0);
    WorkAsTheApp();
    EmptyStoreStd();
    S().Slots[kSlot].ProgImageStd[3].Dsp[351] = 3;
    // Distinct states and names are planted in advance, so that a position the store left alone
    // can be told from one it updated.
    for (int p = 0; p <= 4; ++p) {
        Dev().ProgState[static_cast<std::size_t>(p)] = p;
        Dev().ProgName[static_cast<std::size_t>(p)] = "Kept            ";
    }
    S().OfflineOnError = false;
    Sim().FallSilentAfter(3 + 4, devsim::Failure::DropConnection);  // three status bytes, four blocks
    StoreProject();

    const auto codes = Codes();
    // Seven answered requests and the unanswered one. The last of them is the fifth block of
    // position 3, sent once and not repeated.
    ASSERT_EQ(codes.size(), 8u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CmdWriteMemByte), 3);
    EXPECT_EQ(codes.back(), CmdWriteMemBlock);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{testing_support::kOfflineBox, "Error: store not possible"}));
    const auto& boxes = hb_.MessageBoxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2].title, "Communication problem");
    EXPECT_EQ(boxes.back().title, "Store to Device");
    EXPECT_EQ(boxes.back().icon, ui::MsgIcon::Critical);
    for (int p = 0; p <= 2; ++p) {
        EXPECT_EQ(Dev().ProgState[static_cast<std::size_t>(p)], 255.0) << p;
        EXPECT_EQ(Dev().ProgName[static_cast<std::size_t>(p)], "Program Empty   ") << p;
    }
    // Position 3 had four blocks written before the device fell silent, but its entry changes only
    // when the whole program has gone through. Position 4 was not reached.
    for (int p = 3; p <= 4; ++p) {
        EXPECT_EQ(Dev().ProgState[static_cast<std::size_t>(p)], static_cast<double>(p)) << p;
        EXPECT_EQ(Dev().ProgName[static_cast<std::size_t>(p)], "Kept            ") << p;
    }
    // Compares the whole list and not just its end, so a second off-line row for the same loss
    // would fail here.
    EXPECT_EQ(windows_.rows, (std::vector<std::pair<int, std::string>>{{kSlot, "IP:127.0.0.2 -  TQ4-860  - Off-line"}}));
    EXPECT_TRUE(EditorLoaded());
    EXPECT_TRUE(windows_.closed.empty());
    EXPECT_FALSE(S().Slots[kSlot].LinkState.Connected);
}

TEST_F(ProjectTest, ASavedProjectStoresIntoAnotherDevice) {
    Open(0);
    const Bytes prog = StoreInDevice(2);
    const fs::path file = TempDir() / "copy.pj8";
    Save(file);
    const Bytes bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 22593u);

    Open(0);  // a fresh device, every program empty
    EmptyStoreStd();
    for (std::size_t p = 0; p <= 63; ++p) {  // what the project loader does with the file
        auto& dsp = S().Slots[kSlot].ProgImageStd[p].Dsp;
        // The offset skips the model byte and then steps by the record length of 353, which
        // includes the spare byte. The last record starts at 1 + 353 * 63 = 22240.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(1 + 353 * p), dsp.size(), dsp.begin());
    }
    StoreProject();
    std::size_t bytes17 = 0, blocks = 0;
    for (const Bytes& r : Sent()) {
        // The value of a status write is at 8, behind the code, the two address bytes and two
        // zeros. Only writes of 255 count, one for each empty position.
        if (r[3] == CmdWriteMemByte && r[8] == 255) ++bytes17;
        if (r[3] == CmdWriteMemBlock) ++blocks;
    }
    EXPECT_EQ(bytes17, 63u);
    EXPECT_EQ(blocks, 11u);
    EXPECT_EQ(Boxes().back(), "Device's memory updated");
    Sim().WithDevice([&](devsim::Device& d) {
        // The 352 bytes have gone from device to file, to the program store and into another
        // device, and must come out unchanged.
        EXPECT_TRUE(std::equal(prog.begin(), prog.end(), d.DevMem().begin() + static_cast<std::ptrdiff_t>(d.ProgramBase(2))));
    });
}

// A project file whose stored program holds bytes outside their parameters' ranges, loaded and
// stored into the device: the program goes with each byte held to its row's nearest legal value, so
// the device, the program store and a project saved right after agree byte for byte; bytes no row
// describes go as the file has them. Empty positions go as their status byte alone.
TEST_F(ProjectTest, AStoredProjectHoldsEachByteAndASaveRightAfterMatchesTheDevice) {
    for (const int type : {0, 3}) {
        SCOPED_TRACE(type);
        Open(type, testing_support::Medium::Tcp, false);
        const bool is860R = type == 3;
        // A file record is one byte longer than the program in the device, so the two sizes are
        // kept apart: record steps through the file, size through device memory and the program
        // store.
        const std::size_t size = is860R ? 512 : 352, record = size + 1, programs = is860R ? 56 : 64;
        const std::span<const uint8_t> factory = is860R ? std::span<const uint8_t>(DefaultImage860R()) : std::span<const uint8_t>(DefaultImageStd());
        constexpr std::size_t kProgram = 2;
        Bytes file{static_cast<uint8_t>(is860R ? 62 : 61)};
        Bytes odd;
        for (std::size_t p = 0; p < programs; ++p) {
            Bytes rec(record, 0);
            std::copy_n(factory.begin(), size, rec.begin());
            rec[size - 1] = 255;
            if (p == kProgram) {
                testing_support::PutFileBytes(rec, testing_support::HeldBytes(type));
                // Written after the out-of-range bytes are put in. A status of 2 makes the record
                // count as used; left at 255 it would go out as a single byte and nothing would be
                // held.
                rec[size - 1] = static_cast<uint8_t>(kProgram);
                // Keeps the record as the file has it, to compare the bytes that must pass through
                // unchanged.
                odd = rec;
            }
            file.insert(file.end(), rec.begin(), rec.end());
        }
        const fs::path loaded = TempDir() / (is860R ? "odd.pjr" : "odd.pj8");
        WriteFile(loaded, file);
        // Goes through the real loader, so the test covers reading, holding and storing in the
        // order a user would cause them.
        ASSERT_EQ(ReadProjectFile(S(), kId, loaded.string()), ProjectFileRead::Ok);
        EXPECT_FALSE(StoreProject());
        EXPECT_EQ(Boxes().back(), "Device's memory updated");

        Bytes device;
        Sim().WithDevice([&](devsim::Device& d) {
            // The bytes are copied out inside the callback, so the comparisons below work on a
            // snapshot of the device.
            const auto from = d.DevMem().begin() + static_cast<std::ptrdiff_t>(d.ProgramBase(static_cast<int>(kProgram)));
            device.assign(from, from + static_cast<std::ptrdiff_t>(size));
        });
        const std::span<const uint8_t> store = is860R ? std::span<const uint8_t>(S().Slots[kSlot].ProgImage860R[kProgram].Dsp)
                                                      : std::span<const uint8_t>(S().Slots[kSlot].ProgImageStd[kProgram].Dsp);
        EXPECT_TRUE(std::equal(device.begin(), device.end(), store.begin())) << "the program store holds what the device holds";
        for (const auto& c : testing_support::HeldBytes(type)) EXPECT_EQ(device[c.at], c.held) << c.what;
        // The loop above checks the bytes listed in HeldBytes and this one all the others, so
        // together they account for every byte of the program.
        for (std::size_t a = 0; a < size; ++a) {
            if (!testing_support::Listed(testing_support::HeldBytes(type), a)) {
                EXPECT_EQ(device[a], odd[a]) << "at " << a;
            }
        }

        const fs::path saved = TempDir() / (is860R ? "after.pjr" : "after.pj8");
        Save(saved);
        const Bytes again = ReadFile(saved);
        ASSERT_EQ(again.size(), file.size());
        // The program's place in the new file: 1 + 353 * 2 = 707 for type 0 and 1 + 513 * 2 = 1027
        // for type 3.
        const auto at = again.begin() + static_cast<std::ptrdiff_t>(1 + record * kProgram);
        EXPECT_TRUE(std::equal(device.begin(), device.end(), at)) << "the saved program is the device's";
    }
}

}  // namespace
}  // namespace sonvela
