// init.cfg written through the replacing write: killed writes, failed writes.
#include "link/init_cfg.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../shell/save_faults.h"

namespace sonvela {
namespace {

using testing_support::FileBytes;
using testing_support::PutFile;
using Bytes = std::vector<uint8_t>;

// ComPort 3, TCP/IP, single 10.1.2.3, range 127.0.0.2 .. 127.0.0.9.
const Bytes kOld = {3, 0, 1, 0, 10, 0, 1, 0, 2, 0, 3, 0, 127, 0, 0, 0, 0, 0, 2, 0, 127, 0, 0, 0, 0, 0, 9, 0};
// ComPort 64, USB, single 192.168.0.100, range 127.0.0.20 .. 127.0.0.254.
const Bytes kNew = {64, 0, 0, 0, 192, 0, 168, 0, 0, 0, 100, 0, 127, 0, 0, 0, 0, 0, 20, 0, 127, 0, 0, 0, 0, 0, 254, 0};

class InitCfgWrite : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        s_->AppFolder = folder_.PathOf("");
        FromBytes(kOld, cfg_[0]);
        FromBytes(kNew, cfg_[1]);
    }
    std::string Path() const { return folder_.PathOf("init.cfg"); }

    testing_support::ScratchFolder folder_;
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    InitCfgRec cfg_[2];
};

TEST_F(InitCfgWrite, KilledAnywhereLeavesTheOldOrTheNewSettingsAndTheNextWriteNoDebris) {
    PutFile(Path(), kOld);
    ASSERT_EQ(::chmod(Path().c_str(), 0600), 0);
    const Bytes contents[2] = {kOld, kNew};
    ASSERT_NO_FATAL_FAILURE(testing_support::KillWritersAndCheck(Path(), contents, 250, [&](int k) {
        s_->InitCfg = cfg_[k % 2];
        WriteInitCfg(*s_);
    }));
    EXPECT_EQ(testing_support::ModeOf(Path()), 0600u);

    s_->InitCfg = cfg_[1];
    ASSERT_TRUE(WriteInitCfg(*s_));
    EXPECT_EQ(FileBytes(Path()), kNew);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"init.cfg"});
    s_->InitCfg = InitCfgRec{};
    ReadInitCfg(*s_);
    EXPECT_EQ(ToBytes(s_->InitCfg), ToBytes(cfg_[1]));
}

// A write that fails (the file size limit stands in for a full disk; a folder that cannot be
// written): the old file stays whole, the choice is kept in memory and marked unsaved.
TEST_F(InitCfgWrite, FailedWriteLeavesTheOldFile) {
    PutFile(Path(), kOld);
    s_->InitCfg = cfg_[1];
    const bool written = testing_support::WithFileSizeLimit(16, [&] { return WriteInitCfg(*s_); });
    EXPECT_FALSE(written);
    EXPECT_TRUE(s_->InitCfgUnsaved);
    EXPECT_EQ(FileBytes(Path()), kOld);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"init.cfg"});
}

TEST_F(InitCfgWrite, WriteIntoAReadOnlyFolderLeavesTheOldFile) {
    PutFile(Path(), kOld);
    const std::string folder = folder_.PathOf("");
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    s_->InitCfg = cfg_[1];
    EXPECT_FALSE(WriteInitCfg(*s_));
    EXPECT_TRUE(s_->InitCfgUnsaved);
    EXPECT_EQ(FileBytes(Path()), kOld);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"init.cfg"});
}

}  // namespace
}  // namespace sonvela
