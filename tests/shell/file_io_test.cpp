// The replacing write: saves killed part-way, debris of earlier interrupted saves, failures.
#include "shell/file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "save_faults.h"

namespace sonvela {
namespace {

using file_io_detail::TempForm;
using testing_support::FileBytes;
using testing_support::ModeOf;
using testing_support::PutFile;
using testing_support::ScratchFolder;
using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t n, int offset) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i + static_cast<size_t>(offset)) % 251);
    return b;
}

std::string FormName(const testing::TestParamInfo<TempForm>& info) {
    return info.param == TempForm::Unnamed ? "Unnamed" : "Named";
}

class ReplaceFileTest : public testing::TestWithParam<TempForm> {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.Made()); }
    bool Replace(const std::string& path, const Bytes& bytes) {
        return file_io_detail::ReplaceFile(path, bytes, GetParam());
    }
    ScratchFolder folder_;
};

INSTANTIATE_TEST_SUITE_P(Forms, ReplaceFileTest, testing::Values(TempForm::Unnamed, TempForm::Named), FormName);

// A preset save killed at random points: the file is always the old or the new image record
// whole, keeps its permissions, and the next save leaves the file alone in its folder.
TEST_P(ReplaceFileTest, SaveKilledAnywhereLeavesOldOrNewWholeAndTheNextSaveLeavesNoDebris) {
    const std::string path = folder_.PathOf("hall.860");
    const Bytes contents[2] = {Pattern(1203, 1), Pattern(1363, 2)};
    PutFile(path, contents[0]);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_NO_FATAL_FAILURE(
        testing_support::KillWritersAndCheck(path, contents, 200, [&](int k) { Replace(path, contents[k % 2]); }));
    EXPECT_EQ(ModeOf(path), 0640u);
    ASSERT_TRUE(Replace(path, contents[0]));
    EXPECT_EQ(FileBytes(path), contents[0]);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"hall.860"});
    EXPECT_EQ(ModeOf(path), 0640u);
}

// A pid that names no running process: a child that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Only the temporary files of this very target whose maker is gone go; nothing else beside it.
TEST_P(ReplaceFileTest, NextSaveRemovesOnlyTheTargetsOwnDebris) {
    const std::string dead = std::to_string(EndedProcess());
    const std::string self = std::to_string(::getpid());
    const std::string live = std::to_string(::getppid());
    const std::vector<std::string> debris = {"a.860.tmp" + dead + "-0", "a.860.tmp" + dead + "-17",
                                             "a.860.tmp" + self + "-3"};
    std::vector<std::string> kept = {
        "a.860",                         // the target itself, replaced
        "a.860.tmp" + live + "-0",       // a running process may still be writing it
        "b.860.tmp" + dead + "-0",       // another target's
        "xa.860.tmp" + dead + "-0",      //
        "a.86.tmp" + dead + "-0",        //
        "a.860.tmp" + dead + "-",        // not the pattern
        "a.860.tmp-0",                   //
        "a.860.tmp" + dead,              //
        "a.860.tmp" + dead + "-1.bak",   //
        "a.860.tmp" + dead + "-1-2",     //
        "a.860.tmpx-1",                  //
        "a.860.TMP" + dead + "-0",       //
        "a.860.bak",                     //
    };
    for (const auto& name : debris) PutFile(folder_.PathOf(name), Pattern(100, 3));
    for (const auto& name : kept) PutFile(folder_.PathOf(name), Pattern(100, 4));
    // The pattern's name on something that is no regular file.
    const std::string dirName = "a.860.tmp" + dead + "-5";
    const std::string linkName = "a.860.tmp" + dead + "-6";
    ASSERT_TRUE(std::filesystem::create_directory(folder_.PathOf(dirName)));
    std::filesystem::create_symlink(folder_.PathOf("a.860.bak"), folder_.PathOf(linkName));
    kept.push_back(dirName);
    kept.push_back(linkName);
    std::sort(kept.begin(), kept.end());

    ASSERT_TRUE(Replace(folder_.PathOf("a.860"), Pattern(1203, 5)));
    EXPECT_EQ(folder_.Names(), kept);
    EXPECT_EQ(FileBytes(folder_.PathOf("a.860")), Pattern(1203, 5));
    for (const auto& name : kept) {
        if (name != "a.860" && name != dirName) {
            EXPECT_EQ(FileBytes(folder_.PathOf(name)), Pattern(100, 4)) << name;
        }
    }
}

// A write that fails half-way (the file size limit stands in for a full disk) and a folder that
// does not exist: false, the old file whole, nothing else left.
TEST_P(ReplaceFileTest, FailedSaveKeepsTheOldFileAndLeavesNothing) {
    const std::string path = folder_.PathOf("a.pj8");
    PutFile(path, Pattern(700, 6));
    const bool saved = testing_support::WithFileSizeLimit(512, [&] { return Replace(path, Pattern(1000, 7)); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileBytes(path), Pattern(700, 6));
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.pj8"});

    EXPECT_FALSE(Replace(folder_.PathOf("missing/a.pj8"), Pattern(10, 1)));
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.pj8"});
}

}  // namespace
}  // namespace sonvela
