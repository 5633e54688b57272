// The replacing write: saves killed part-way, debris of earlier interrupted saves, failures, what
// it replaces (links, modes, things that are no file), names; the load of a FIFO.
#include "shell/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fifo_guard.h"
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

std::string FormText(TempForm form) { return form == TempForm::Unnamed ? "Unnamed" : "Named"; }

std::string FormName(const testing::TestParamInfo<TempForm>& info) { return FormText(info.param); }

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

// Leftover removal takes only what it can tell is its own: a name exactly as the earlier writer
// made it, with the id of a process that can exist and has ended, on a regular file of this user.
TEST_P(ReplaceFileTest, LeftoverRemovalLeavesLookAlikesAlone) {
    long long pidMax = 0;
    {
        std::ifstream in("/proc/sys/kernel/pid_max");
        in >> pidMax;
    }
    ASSERT_GT(pidMax, 1);
    const std::string dead = std::to_string(EndedProcess());
    struct Leftover {
        std::string name;
        bool removed;
        uid_t owner;  // of the file; the tests' user unless given
    };
    const uid_t user = ::geteuid();
    std::vector<Leftover> table = {
        {"a.860.tmp" + dead + "-0", true, user},                       // an ended save's
        {"a.860.tmp" + dead + "-12", true, user},                      //
        {"a.860.tmp" + std::to_string(::getpid()) + "-4", true, user},  // this process saves one at a time
        {"a.860.tmp" + std::to_string(::getppid()) + "-0", false, user},  // a running process's
        {"a.860.tmp1-0", false, user},                                     // the first process runs for ever
        {"a.860.tmp0-0", false, user},                                     // no process has id 0
        {"a.860.tmp" + std::to_string(pidMax) + "-0", false, user},        // beyond the highest id
        {"a.860.tmp" + std::to_string(pidMax + 1000) + "-0", false, user},  //
        {"a.860.tmp2147483648-0", false, user},                            //
        {"a.860.tmp99999999999999999999-0", false, user},                  //
        {"a.860.tmp0" + dead + "-0", false, user},                         // leading zeros
        {"a.860.tmp00" + dead + "-0", false, user},                        //
        {"a.860.tmp" + dead + "-00", false, user},                         //
        {"a.860.tmp" + dead + "-01", false, user},                         //
        {"a.860.tmp+" + dead + "-0", false, user},                         // extra characters
        {"a.860.tmp" + dead + "-+1", false, user},                         //
        {"a.860.tmp" + dead + "-1 ", false, user},                         //
        {"a.860.tmp " + dead + "-1", false, user},                         //
        {"a.860.tmp" + dead + "-1~", false, user},                         //
        {"a.860.tmp" + dead + "--1", false, user},                         //
        {"a.860.tmp" + dead + "-99999999999", false, user},                //
    };
    if (user == 0) table.push_back({"a.860.tmp" + dead + "-7", false, 65534});  // another user's
    for (const auto& row : table) {
        const std::string at = folder_.PathOf(row.name);
        PutFile(at, Pattern(100, 4));
        if (row.owner != user) {
            ASSERT_EQ(::chown(at.c_str(), row.owner, row.owner), 0);
        }
    }

    ASSERT_TRUE(Replace(folder_.PathOf("a.860"), Pattern(1203, 5)));
    for (const auto& row : table) {
        EXPECT_EQ(std::filesystem::exists(folder_.PathOf(row.name)), !row.removed) << row.name;
        if (!row.removed) {
            EXPECT_EQ(FileBytes(folder_.PathOf(row.name)), Pattern(100, 4)) << row.name;
        }
    }
    EXPECT_EQ(FileBytes(folder_.PathOf("a.860")), Pattern(1203, 5));
}

// A leftover whose maker still runs, under another user, stays: the saver may not signal that
// process, which tells it the process exists all the same. The save runs as a user of its own (as
// root any process may be signalled); the leftover of an ended save of that user goes.
TEST_P(ReplaceFileTest, LeftoverOfAProcessRunningUnderAnotherUserStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs two other users";
    constexpr uid_t kSaver = 65533;
    constexpr uid_t kMakersUser = 65534;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    // The maker runs until the gate closes.
    const pid_t maker = ::fork();
    if (maker == 0) {
        ::close(gate[1]);
        if (::setgid(kMakersUser) != 0 || ::setuid(kMakersUser) != 0) ::_exit(2);
        char c = 0;
        while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(gate[0]);
    ASSERT_GT(maker, 0);
    const std::string live = "a.860.tmp" + std::to_string(maker) + "-0";
    const std::string ended = "a.860.tmp" + std::to_string(EndedProcess()) + "-0";
    ASSERT_EQ(::chown(folder_.PathOf("").c_str(), kSaver, kSaver), 0);
    for (const std::string& name : {live, ended}) {
        PutFile(folder_.PathOf(name), Pattern(100, 4));
        ASSERT_EQ(::chown(folder_.PathOf(name).c_str(), kSaver, kSaver), 0);
    }

    const pid_t saver = ::fork();
    if (saver == 0) {
        if (::setgid(kSaver) != 0 || ::setuid(kSaver) != 0) ::_exit(2);
        ::_exit(Replace(folder_.PathOf("a.860"), Pattern(1203, 5)) ? 0 : 1);
    }
    int status = 0;
    const bool waited = saver > 0 && ::waitpid(saver, &status, 0) == saver;
    ::close(gate[1]);
    int makerStatus = 0;
    ASSERT_EQ(::waitpid(maker, &makerStatus, 0), maker);
    ASSERT_TRUE(WIFEXITED(makerStatus) && WEXITSTATUS(makerStatus) == 0) << "the maker did not run as another user";
    ASSERT_TRUE(waited);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "no user to save as";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    EXPECT_EQ(FileBytes(folder_.PathOf("a.860")), Pattern(1203, 5));
    EXPECT_EQ(FileBytes(folder_.PathOf(live)), Pattern(100, 4));
    EXPECT_FALSE(std::filesystem::exists(folder_.PathOf(ended)));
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


// The fsyncs and renames of saves while it lives, as "fsync <inode>" and "rename <inode>", and the
// temporary names renamed; with `renameFails` every rename fails as a full or broken disk would.
class PlaceCallLog {
public:
    explicit PlaceCallLog(bool renameFails = false) : saved_(file_io_detail::Calls()) {
        current_ = this;
        renameFails_ = renameFails;
        file_io_detail::Calls() = {&Fsync, &Rename};
    }
    ~PlaceCallLog() {
        file_io_detail::Calls() = saved_;
        current_ = nullptr;
    }
    PlaceCallLog(const PlaceCallLog&) = delete;
    PlaceCallLog& operator=(const PlaceCallLog&) = delete;
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<std::string>& Renamed() const { return renamed_; }

private:
    static int Fsync(int fd) {
        struct stat st {};
        ::fstat(fd, &st);
        current_->calls_.push_back("fsync " + std::to_string(st.st_ino));
        return ::fsync(fd);
    }
    static int Rename(const char* from, const char* to) {
        struct stat st {};
        ::stat(from, &st);
        current_->calls_.push_back("rename " + std::to_string(st.st_ino));
        current_->renamed_.push_back(from);
        if (current_->renameFails_) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    }
    static inline PlaceCallLog* current_ = nullptr;
    file_io_detail::PlaceCalls saved_;
    bool renameFails_ = false;
    std::vector<std::string> calls_;
    std::vector<std::string> renamed_;
};

std::string InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? std::to_string(st.st_ino) : std::string("none");
}

// The new file is on disk before it takes the old one's place: a crash right after the rename
// must not leave the name on an empty or partial file.
TEST_P(ReplaceFileTest, TheNewFileIsFlushedBeforeItIsRenamedIntoPlace) {
    for (const bool existed : {true, false}) {
        const std::string path = folder_.PathOf(existed ? "old.860" : "new.860");
        if (existed) PutFile(path, Pattern(1203, 1));
        const PlaceCallLog log;
        ASSERT_TRUE(Replace(path, Pattern(1203, 2)));
        const std::string inode = InodeOf(path);
        EXPECT_EQ(log.Calls(), (std::vector<std::string>{"fsync " + inode, "rename " + inode})) << path;
        EXPECT_EQ(FileBytes(path), Pattern(1203, 2));
    }
}

// A rename that fails is a failed save: the old file (or no file) stays, the new one goes.
TEST_P(ReplaceFileTest, FailedRenameIsAFailedSaveThatLeavesNothing) {
    const std::string path = folder_.PathOf("a.pj8");
    PutFile(path, Pattern(700, 6));
    {
        const PlaceCallLog log(true);
        EXPECT_FALSE(Replace(path, Pattern(900, 7)));
        EXPECT_FALSE(Replace(folder_.PathOf("b.pj8"), Pattern(900, 7)));
        EXPECT_EQ(log.Renamed().size(), 2u);
    }
    EXPECT_EQ(FileBytes(path), Pattern(700, 6));
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.pj8"});
}

// The same without a stand-in: in a folder where everybody may add files but only a file's owner
// may replace it, another user's save over this user's file fails at the rename.
TEST_P(ReplaceFileTest, SaveOverAnotherUsersFileInASharedFolderFails) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user to save as";
    const std::string path = folder_.PathOf("a.pj8");
    PutFile(path, Pattern(700, 6));
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder_.PathOf("").c_str(), 01777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(Replace(path, Pattern(900, 7)) ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "no second user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(FileBytes(path), Pattern(700, 6));
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.pj8"});
}

// Symbolic links saved through, as `links` (name -> link text, "@" standing for the scratch folder)
// beside the folders "home" and "shared"; the save names `saveAt`, the file replaced is `target`.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;
    const char* saveAt;
    const char* target;
    unsigned oldMode;  // of the target; 0: no target yet
    unsigned newMode;
};

class ReplaceThroughLink : public testing::TestWithParam<std::tuple<TempForm, LinkCase>> {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.Made()); }
    // Every name under the scratch folder, "/" after folders, "->" and the text after links.
    std::vector<std::string> Tree() const {
        std::vector<std::string> names;
        const std::filesystem::path base = folder_.PathOf("");
        for (const auto& e : std::filesystem::recursive_directory_iterator(base)) {
            std::string name = e.path().lexically_relative(base).string();
            if (e.is_symlink()) {
                name += " -> " + std::filesystem::read_symlink(e.path()).string();
            } else if (e.is_directory()) {
                name += "/";
            }
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchFolder folder_;
};

TEST_P(ReplaceThroughLink, TheLinksStayAndTheFileTheyLeadToGetsTheBytes) {
    const auto& [form, c] = GetParam();
    std::filesystem::create_directories(folder_.PathOf("home"));
    std::filesystem::create_directories(folder_.PathOf("shared/deep"));
    const std::string target = folder_.PathOf(c.target);
    if (c.oldMode != 0) {
        PutFile(target, Pattern(1203, 1));
        ASSERT_EQ(::chmod(target.c_str(), c.oldMode), 0);
        ASSERT_EQ(ModeOf(target), c.oldMode);
    }
    for (const auto& [at, text] : c.links) {
        std::string t = text;
        if (t[0] == '@') t = folder_.PathOf(t.substr(2));
        ASSERT_EQ(::symlink(t.c_str(), folder_.PathOf(at).c_str()), 0) << at;
    }
    std::vector<std::string> expected = Tree();
    if (c.oldMode == 0) {
        expected.push_back(c.target);
        std::sort(expected.begin(), expected.end());
    }

    ASSERT_TRUE(file_io_detail::ReplaceFile(folder_.PathOf(c.saveAt), Pattern(1363, 2), form));
    EXPECT_EQ(Tree(), expected);
    EXPECT_EQ(FileBytes(target), Pattern(1363, 2));
    struct stat st {};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    if (c.oldMode != 0) {
        EXPECT_EQ(ModeOf(target), c.newMode);
    }
}

const LinkCase kLinkCases[] = {
    {"RelativeToAnotherFolder", {{"home/a.860", "../shared/a.860"}}, "home/a.860", "shared/a.860", 0640, 0640},
    {"Absolute", {{"home/a.860", "@/shared/a.860"}}, "home/a.860", "shared/a.860", 0604, 0604},
    {"ChainOfRelativeAndAbsolute",
     {{"home/a.860", "@/shared/b.860"}, {"shared/b.860", "deep/../c.860"}, {"shared/c.860", "deep/d.860"}},
     "home/a.860",
     "shared/deep/d.860",
     0600,
     0600},
    {"ToASetUidProgram", {{"home/a.860", "../shared/prog"}}, "home/a.860", "shared/prog", 04755, 0755},
    {"ToAFileNotThereYet", {{"home/a.860", "../shared/new.860"}}, "home/a.860", "shared/new.860", 0, 0},
    {"FolderOnTheWay", {{"home/sub", "../shared"}}, "home/sub/a.860", "shared/a.860", 0644, 0644},
};

INSTANTIATE_TEST_SUITE_P(Links, ReplaceThroughLink,
                         testing::Combine(testing::Values(TempForm::Unnamed, TempForm::Named),
                                          testing::ValuesIn(kLinkCases)),
                         [](const auto& info) {
                             return FormText(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// Links in a shared folder (sticky, everybody may write: /tmp), as `links` (name -> link text,
// owner; names under "shared", texts read from there, "@" standing for the scratch folder) beside the user's folder "home" with the
// user's file "home/mine.860". The save names `saveAt`; when `followed`, `target` gets the bytes,
// otherwise the save fails and nothing anywhere changes.
constexpr uid_t kUser = 0;  // the tests' own user: they run as root to own links for others
constexpr uid_t kOther = 65534;
constexpr uid_t kFolderOwner = 65533;

struct SharedLinkCase {
    const char* name;
    unsigned folderMode;
    uid_t folderOwner;
    std::vector<std::tuple<std::string, std::string, uid_t>> links;
    const char* saveAt;
    bool followed;
    const char* target;
    std::optional<gid_t> folderGroup{};  // the owner's id unless given
};

void PrintTo(const SharedLinkCase& c, std::ostream* os) { *os << c.name; }

class SaveThroughSharedFolder : public testing::TestWithParam<std::tuple<TempForm, SharedLinkCase>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        if (::geteuid() != 0) GTEST_SKIP() << "needs to give links to other users";
    }
    std::vector<std::string> Tree() const {
        std::vector<std::string> names;
        const std::filesystem::path base = folder_.PathOf("");
        for (const auto& e : std::filesystem::recursive_directory_iterator(base)) {
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            names.push_back(e.path().lexically_relative(base).string() + " " + std::to_string(st.st_uid) + " " +
                            std::to_string(st.st_ino));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchFolder folder_;
};

TEST_P(SaveThroughSharedFolder, FollowsOnlyLinksOfTheUserOrOfTheFoldersOwner) {
    const auto& [form, c] = GetParam();
    const std::string shared = folder_.PathOf("shared");
    std::filesystem::create_directories(folder_.PathOf("home"));
    std::filesystem::create_directories(shared + "/sub");
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderGroup.value_or(c.folderOwner)), 0);
    const std::string mine = folder_.PathOf("home/mine.860");
    PutFile(mine, Pattern(1203, 1));
    for (const auto& [at, text, owner] : c.links) {
        const std::string link = shared + "/" + at;
        const std::string t = text[0] == '@' ? folder_.PathOf(text.substr(1)) : text;
        ASSERT_EQ(::symlink(t.c_str(), link.c_str()), 0) << at;
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << at;
    }
    const auto before = Tree();

    const bool saved = file_io_detail::ReplaceFile(shared + "/" + c.saveAt, Pattern(1363, 2), form);
    if (!c.followed) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(FileBytes(mine), Pattern(1203, 1));
        return;
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(FileBytes(folder_.PathOf(c.target)), Pattern(1363, 2));
    struct stat st {};
    ASSERT_EQ(::lstat(folder_.PathOf(c.target).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

const SharedLinkCase kSharedLinkCases[] = {
    {"AnotherUsersLink", 01777, kUser, {{"a.860", "../home/mine.860", kOther}}, "a.860", false, ""},
    {"AnotherUsersLinkToAFileNotThereYet", 01777, kUser, {{"a.860", "../home/new.860", kOther}}, "a.860", false, ""},
    {"AnotherUsersLinkWithAnAbsoluteText", 01777, kUser, {{"a.860", "@home/mine.860", kOther}}, "a.860", false, ""},
    {"AnotherUsersLinkSecondInAChain",
     01777,
     kUser,
     {{"a.860", "b.860", kUser}, {"b.860", "../home/mine.860", kOther}},
     "a.860",
     false,
     ""},
    {"AnotherUsersLinkFirstInAChain",
     01777,
     kUser,
     {{"a.860", "b.860", kOther}, {"b.860", "../home/mine.860", kUser}},
     "a.860",
     false,
     ""},
    {"AnotherUsersLinkToAFolderOnTheWay", 01777, kUser, {{"dir", "../home", kOther}}, "dir/mine.860", false, ""},
    {"AnotherUsersLinkInAFolderOfTheFoldersOwner",
     01777,
     kFolderOwner,
     {{"a.860", "../home/mine.860", kOther}},
     "a.860",
     false,
     ""},
    // The link's owner is the folder's group (the group of its owner too), not the folder's owner.
    {"AnotherUsersLinkInAFolderOfTheirGroup",
     01777,
     kUser,
     {{"a.860", "../home/mine.860", kOther}},
     "a.860",
     false,
     "",
     kOther},
    {"TheUsersOwnLink", 01777, kUser, {{"a.860", "../home/mine.860", kUser}}, "a.860", true, "home/mine.860"},
    {"TheUsersOwnChain",
     01777,
     kUser,
     {{"a.860", "sub/b.860", kUser}, {"sub/b.860", "../../home/new.860", kUser}},
     "a.860",
     true,
     "home/new.860"},
    {"TheFolderOwnersLink",
     01777,
     kFolderOwner,
     {{"a.860", "../home/mine.860", kFolderOwner}},
     "a.860",
     true,
     "home/mine.860"},
    {"AnotherUsersLinkInAFolderWithoutSticky",
     0777,
     kUser,
     {{"a.860", "../home/mine.860", kOther}},
     "a.860",
     true,
     "home/mine.860"},
    {"AnotherUsersLinkInAStickyFolderOnlyItsGroupMayWrite",
     01775,
     kUser,
     {{"a.860", "../home/mine.860", kOther}},
     "a.860",
     true,
     "home/mine.860"},
};

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughSharedFolder,
                         testing::Combine(testing::Values(TempForm::Unnamed, TempForm::Named),
                                          testing::ValuesIn(kSharedLinkCases)),
                         [](const auto& info) {
                             return FormText(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// A name with a second hard link gets the new file; the other name keeps the old bytes whole.
TEST_P(ReplaceFileTest, SecondHardLinkKeepsTheOldFile) {
    const std::string path = folder_.PathOf("a.860");
    PutFile(path, Pattern(1203, 1));
    ASSERT_EQ(::link(path.c_str(), folder_.PathOf("b.860").c_str()), 0);
    ASSERT_TRUE(Replace(path, Pattern(1203, 2)));
    EXPECT_EQ(FileBytes(path), Pattern(1203, 2));
    EXPECT_EQ(FileBytes(folder_.PathOf("b.860")), Pattern(1203, 1));
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"a.860", "b.860"}));
}

// The permission bits of the file replaced, less set-user-id, set-group-id and sticky.
TEST_P(ReplaceFileTest, TheNewFileTakesTheOldPermissionsWithoutSetIdOrSticky) {
    struct ModeCase {
        unsigned before, after;
    };
    const ModeCase cases[] = {{0640, 0640}, {04755, 0755}, {02750, 0750}, {01644, 0644},
                              {06777, 0777}, {07444, 0444}, {0400, 0400}, {0, 0}};
    for (const ModeCase& c : cases) {
        const std::string path = folder_.PathOf(std::string("m").append(std::to_string(c.before)));
        PutFile(path, Pattern(10, 1));
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        ASSERT_EQ(ModeOf(path), c.before);
        ASSERT_TRUE(Replace(path, Pattern(10, 2))) << std::oct << c.before;
        EXPECT_EQ(ModeOf(path), c.after) << std::oct << c.before;
        EXPECT_EQ(FileBytes(path), Pattern(10, 2));
    }
}

// A file that did not exist gets the process's default: everybody's read and write less the mask.
TEST_P(ReplaceFileTest, ANewFileGetsTheProcessDefaultPermissions) {
    struct MaskCase {
        mode_t mask;
        unsigned mode;
    };
    const MaskCase cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}};
    for (const MaskCase& c : cases) {
        const std::string path = folder_.PathOf(std::string("u").append(std::to_string(c.mask)));
        const mode_t old = ::umask(c.mask);
        const bool saved = Replace(path, Pattern(10, 2));
        ::umask(old);
        ASSERT_TRUE(saved);
        EXPECT_EQ(ModeOf(path), c.mode) << std::oct << c.mask;
    }
}

// Names that lead to no regular file: nothing replaced, nothing left, failure reported.
enum class NoFile { Fifo, DeviceNode, Folder, LinkToFifo, LinkToFolder, LinkLoop };

std::string NoFileText(NoFile kind) {
    switch (kind) {
        case NoFile::Fifo: return "Fifo";
        case NoFile::DeviceNode: return "DeviceNode";
        case NoFile::Folder: return "Folder";
        case NoFile::LinkToFifo: return "LinkToFifo";
        case NoFile::LinkToFolder: return "LinkToFolder";
        case NoFile::LinkLoop: return "LinkLoop";
    }
    return "";
}

struct NoFileMade {
    std::string path;  // what the save is given
    std::string made;  // what must stay as it is
};

NoFileMade MakeNoFile(const ScratchFolder& folder, NoFile kind) {
    const std::string at = folder.PathOf("odd.860");
    const std::string thing = folder.PathOf("thing");
    switch (kind) {
        case NoFile::Fifo: return {::mkfifo(at.c_str(), 0644) == 0 ? at : "", at};
        case NoFile::DeviceNode:
            // A node of the null device where this user may make one; the system's own otherwise.
            if (::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return {at, at};
            return {::symlink("/dev/null", at.c_str()) == 0 ? at : "", "/dev/null"};
        case NoFile::Folder: return {::mkdir(at.c_str(), 0755) == 0 ? at : "", at};
        case NoFile::LinkToFifo:
            return {::mkfifo(thing.c_str(), 0644) == 0 && ::symlink("thing", at.c_str()) == 0 ? at : "", thing};
        case NoFile::LinkToFolder:
            return {::mkdir(thing.c_str(), 0755) == 0 && ::symlink(thing.c_str(), at.c_str()) == 0 ? at : "", thing};
        case NoFile::LinkLoop:
            return {::symlink("thing", at.c_str()) == 0 && ::symlink("odd.860", thing.c_str()) == 0 ? at : "", at};
    }
    return {};
}

class ReplaceNoFile : public testing::TestWithParam<std::tuple<TempForm, NoFile>> {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.Made()); }
    ScratchFolder folder_;
};

TEST_P(ReplaceNoFile, IsNotReplacedAndTheSaveFails) {
    const auto [form, kind] = GetParam();
    const NoFileMade m = MakeNoFile(folder_, kind);
    ASSERT_FALSE(m.path.empty());
    struct stat before {};
    ASSERT_EQ(::lstat(m.made.c_str(), &before), 0);
    const auto names = folder_.Names();
    EXPECT_FALSE(file_io_detail::ReplaceFile(m.path, Pattern(1203, 2), form));
    struct stat after {};
    ASSERT_EQ(::lstat(m.made.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(folder_.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplaceNoFile,
                         testing::Combine(testing::Values(TempForm::Unnamed, TempForm::Named),
                                          testing::Values(NoFile::Fifo, NoFile::DeviceNode, NoFile::Folder,
                                                          NoFile::LinkToFifo, NoFile::LinkToFolder,
                                                          NoFile::LinkLoop)),
                         [](const auto& info) {
                             return FormText(std::get<0>(info.param)) + NoFileText(std::get<1>(info.param));
                         });

// Any name the file system takes can be saved, new or replaced, up to its 255-byte limit.
TEST_P(ReplaceFileTest, LongestNamesAreSaved) {
    for (const size_t length : {250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".860";
        const std::string path = folder_.PathOf(name);
        ASSERT_TRUE(Replace(path, Pattern(1203, 1))) << length;
        ASSERT_TRUE(Replace(path, Pattern(1203, 2))) << length;
        EXPECT_EQ(FileBytes(path), Pattern(1203, 2));
        EXPECT_EQ(folder_.Names(), std::vector<std::string>{name});
        std::filesystem::remove(path);
    }
}

// The temporary names the saves logged used, without their folder, which is that of `beside`.
std::vector<std::string> TemporaryNamesOf(const PlaceCallLog& log, const std::string& beside) {
    std::vector<std::string> names;
    for (const auto& path : log.Renamed()) {
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(beside).parent_path());
        names.push_back(std::filesystem::path(path).filename().string());
    }
    return names;
}

// Names planted beside the target that look like its temporary files: none blocks the save. A
// leftover of an ended save goes; one a running save holds locked, another target's, and anything
// that only looks alike stay untouched.
TEST_P(ReplaceFileTest, PlantedLookAlikeNamesBlockNoSave) {
    const std::string path = folder_.PathOf("a.860");
    std::vector<std::string> used;
    {
        const PlaceCallLog log;
        ASSERT_TRUE(Replace(path, Pattern(1203, 1)));
        ASSERT_TRUE(Replace(path, Pattern(1203, 1)));
        ASSERT_TRUE(Replace(folder_.PathOf("b.860"), Pattern(10, 1)));
        used = TemporaryNamesOf(log, path);
    }
    ASSERT_EQ(used.size(), 3u);
    EXPECT_NE(used[0], used[1]) << "a save's temporary name is foreseeable";
    // Names of the form the saves used, with other random characters at the end.
    const std::string head = used[0].substr(0, used[0].size() - 4);
    const std::string otherName = used[2].substr(0, used[2].size() - 4) + "abcd";
    const std::string leftover = head + "abcd";
    const std::string running = head + "efgh";
    const std::string folderLike = head + "ijkl";
    std::vector<std::string> kept = {"a.860", "b.860", running, folderLike, otherName, head + "mnopq", head + "mn",
                                     head + "MNOP"};
    for (const auto& name : kept) {
        if (name != "a.860" && name != folderLike) PutFile(folder_.PathOf(name), Pattern(100, 4));
    }
    PutFile(folder_.PathOf(leftover), Pattern(100, 3));
    ASSERT_TRUE(std::filesystem::create_directory(folder_.PathOf(folderLike)));
    if (::geteuid() == 0) {
        // Another user's file under such a name is not this user's leftover.
        const std::string othersName = head + "qrst";
        PutFile(folder_.PathOf(othersName), Pattern(100, 4));
        ASSERT_EQ(::chown(folder_.PathOf(othersName).c_str(), 65534, 65534), 0);
        kept.push_back(othersName);
    }
    // The earlier form of name with this process's id, as folders no save may remove.
    const std::string self = std::to_string(::getpid());
    for (int n = 0; n < 100; ++n) {
        const std::string name = "a.860.tmp" + self + "-" + std::to_string(n);
        ASSERT_TRUE(std::filesystem::create_directory(folder_.PathOf(name)));
        kept.push_back(name);
    }
    std::sort(kept.begin(), kept.end());
    const int held = ::open(folder_.PathOf(running).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const bool saved = Replace(path, Pattern(1203, 5));
    ::close(held);
    EXPECT_TRUE(saved);
    EXPECT_EQ(FileBytes(path), Pattern(1203, 5));
    EXPECT_EQ(folder_.Names(), kept);
    for (const auto& name : kept) {
        if (name != "a.860" && name != "b.860" && std::filesystem::is_regular_file(folder_.PathOf(name))) {
            EXPECT_EQ(FileBytes(folder_.PathOf(name)), Pattern(100, 4)) << name;
        }
    }
}

// A load given a FIFO that no one writes to fails at once instead of waiting for a writer.
TEST(ReadFilePrefixTest, FifoWithoutWriterFailsWithoutWaiting) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.PathOf("odd.860");
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    std::vector<uint8_t> out = {1, 2, 3};
    FileRead read = FileRead::Ok;
    {
        const testing_support::FifoWriterGuard guard(path, Pattern(1203, 1));
        read = ReadFilePrefix(path, 1203, out);
    }
    EXPECT_EQ(read, FileRead::Failed);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace sonvela
