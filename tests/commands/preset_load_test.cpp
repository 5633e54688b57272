// The preset load without a window, against the simulator: the record read from a file, its blocks
// on the wire and the result the caller gets, whether the device takes every block or not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/preset_files.h"
#include "link/commands.h"
#include "preset_parts.h"
#include "slot_fixture.h"

namespace sonvela {
namespace {

using testing_support::Bytes;

struct FamilyCase {
    int type;
    size_t record;  // bytes of the file's record
    size_t blocks;  // 32-byte blocks of working memory the device takes
};
const FamilyCase kFamilies[] = {{0, 1203, 11}, {3, 1363, 16}};

class PresetLoad : public testing_support::SlotFixture, public testing::WithParamInterface<FamilyCase> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("sonvela-preset-load-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A file of `n` bytes 0, 1, 2, ... (mod 251) plus `offset`.
    std::string FileOf(size_t n, int offset) {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i + static_cast<size_t>(offset)) % 251);
        const std::string path = (dir_ / "hall.preset").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(n));
        return path;
    }
    Bytes Taken() { return testing_support::PresetParts(S().Slot(kSlot)); }
    Bytes DeviceWork() { return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); }); }

    std::filesystem::path dir_;
};

// The device takes every block: the caller gets the apply command's answer (what was sent), not a
// send that was held back; the blocks went out in address order, then the apply command, and the
// device and the image hold the same.
TEST_P(PresetLoad, ADeviceThatTakesEveryBlockAnswersTheApplyCommand) {
    const FamilyCase c = GetParam();
    Open(c.type);
    const PresetFile file = ReadPresetFile(S(), kSlot, FileOf(c.record, 9));
    ASSERT_EQ(file.Read, PresetFileRead::Ok);
    ASSERT_EQ(file.Record.size(), c.record);
    EXPECT_EQ(PresetBlocks(S(), kSlot), c.blocks);
    int steps = 0;
    const SendResult r = WritePresetToDevice(S(), kSlot, file, [&steps] { ++steps; });
    EXPECT_EQ(r.Outcome, ExchangeOutcome::Answered);
    EXPECT_EQ(steps, static_cast<int>(c.blocks) + 1);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), c.blocks + 1);
    for (size_t k = 0; k < c.blocks; ++k) {
        EXPECT_EQ(sent[k][3], CmdWriteImageBlock);
        EXPECT_EQ(sent[k][4] * 256 + sent[k][5], static_cast<int>(32 * k));
    }
    EXPECT_EQ(sent.back()[3], CmdApplyImage);
    // The device holds the image's working memory: the file's bytes, each held to its row's range.
    const Bytes taken = Taken();
    EXPECT_EQ(DeviceWork(), Bytes(taken.begin(), taken.begin() + static_cast<long>(32 * c.blocks)));
}

// The device stops taking blocks half-way: the caller gets that failure, nothing follows it (no
// block, no apply command) and the image keeps what it held before the load.
TEST_P(PresetLoad, ABlockTheDeviceDoesNotTakeReachesTheCallerAsAFailure) {
    const FamilyCase c = GetParam();
    Open(c.type);
    const Bytes before = Taken();
    const PresetFile file = ReadPresetFile(S(), kSlot, FileOf(c.record, 40));
    ASSERT_EQ(file.Read, PresetFileRead::Ok);
    sim_->FallSilentAfter(5, devsim::Failure::DropConnection);
    int steps = 0;
    const SendResult r = WritePresetToDevice(S(), kSlot, file, [&steps] { ++steps; });
    EXPECT_TRUE(r.Failed());
    EXPECT_TRUE(r.Lost());
    EXPECT_EQ(steps, 5);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 6u);  // five blocks taken, the sixth not answered
    for (const auto& f : sent) EXPECT_EQ(f[3], CmdWriteImageBlock);
    EXPECT_EQ(Taken(), before);
}

// Files that give no whole record: what the read found, and a write of such a file sends nothing
// and changes nothing.
TEST_P(PresetLoad, AFileWithoutAWholeRecordIsNeitherTakenNorSent) {
    const FamilyCase c = GetParam();
    Open(c.type);
    const Bytes before = Taken();
    struct Case {
        std::string path;
        PresetFileRead read;
    };
    const Case cases[] = {{(dir_ / "none.preset").string(), PresetFileRead::NotFound},
                          {FileOf(c.record - 1, 3), PresetFileRead::Short},
                          {dir_.string(), PresetFileRead::Failed}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        const PresetFile file = ReadPresetFile(S(), kSlot, k.path);
        EXPECT_EQ(file.Read, k.read);
        EXPECT_TRUE(file.Record.empty());
        EXPECT_EQ(WritePresetToDevice(S(), kSlot, file, {}).Outcome, ExchangeOutcome::Refused);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Taken(), before);
}

INSTANTIATE_TEST_SUITE_P(Families, PresetLoad, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

}  // namespace
}  // namespace sonvela
