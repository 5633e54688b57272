// Project file loading: model check, full-size check, the records into the slot's program store.
#include <gtest/gtest.h>

#include "editor/file_commands.h"
#include "file_fixture.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;

class ProjectTest : public testing_support::FileFixture {
protected:
    // Every record of the slot's store, programs 0..64, as bytes.
    Bytes Store(int type) {
        Bytes all;
        if (type == 3) {
            for (const auto& p : S().Slot(kSlot).ProgImage860R) all.insert(all.end(), p.Dsp.begin(), p.Dsp.end());
        } else {
            for (const auto& p : S().Slot(kSlot).ProgImageStd) all.insert(all.end(), p.Dsp.begin(), p.Dsp.end());
        }
        return all;
    }
    void FillStore(int type) {
        const Bytes b = Pattern(Store(type).size(), 200);
        size_t at = 0;
        auto fill = [&](auto& store) {
            for (auto& p : store) {
                std::copy_n(b.begin() + static_cast<long>(at), p.Dsp.size(), p.Dsp.begin());
                at += p.Dsp.size();
            }
        };
        if (type == 3) {
            fill(S().Slot(kSlot).ProgImage860R);
        } else {
            fill(S().Slot(kSlot).ProgImageStd);
        }
    }
};

struct ProjectCase {
    const char* name;
    int type;        // of the slot
    uint8_t model;   // first byte of the file
    size_t size;     // of the file
    size_t record;   // record size of the slot's family
    size_t programs; // records the slot's model has
    bool loads;
};

class ProjectLoad : public ProjectTest, public testing::WithParamInterface<ProjectCase> {};

TEST_P(ProjectLoad, FillsTheProgramsOfItsModelOrRefusesTheFile) {
    const ProjectCase& c = GetParam();
    OpenType(c.type);
    FillStore(c.type);
    const Bytes before = Store(c.type);
    Bytes file = Pattern(c.size, 1);
    file[0] = c.model;
    // Every position marked empty (status 255), whose record goes to no device whole: the records
    // land as the file has them (a stored program's are held, tests/programs).
    for (size_t at = 1 + c.record - 2; at < file.size(); at += c.record) file[at] = 255;
    const std::string path = PathOf("show.prj");
    WriteFile(path, file);
    hb_.QueueFileDialogPath(path);
    EXPECT_EQ(LoadProjectFile(rt_, test::EditorFamilyOf(S(), kSlot)), c.loads);
    const Bytes after = Store(c.type);
    if (c.loads) {
        const size_t loaded = c.programs * c.record;
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<long>(loaded), file.begin() + 1));
        // Programs above the model's last one stay as they were.
        EXPECT_TRUE(std::equal(after.begin() + static_cast<long>(loaded), after.end(),
                               before.begin() + static_cast<long>(loaded)));
        EXPECT_TRUE(Messages().empty());
    } else {
        EXPECT_EQ(after, before);
        EXPECT_EQ(Messages(), std::vector<std::string>{" File wrong.| Load Project"});
        if (!hb_.MessageBoxes().empty()) {
            EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Exclamation);
        }
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ReadFile(path), file);
}

const ProjectCase kProjects[] = {
    {"Tq240OnTq240", 1, 60, 19769, 353, 56, true},
    {"Tq240OnTq5400", 2, 60, 19769, 353, 16, false},
    {"Tq240OneByteShort", 1, 60, 19768, 353, 56, false},
    {"Tq240Longer", 1, 60, 19769 + 353, 353, 56, true},
    {"Tq860Full", 0, 61, 22593, 353, 64, true},
    {"Tq860Longer", 0, 61, 30000, 353, 64, true},
    {"Tq860ModelOnTq860R", 3, 61, 28729, 513, 56, false},
    {"Tq5400Full", 2, 59, 5649, 353, 16, true},
    {"Tq860RFull", 3, 62, 28729, 513, 56, true},
    {"Tq860ROneByteShort", 3, 62, 28728, 513, 56, false},
    {"EmptyFile", 0, 0, 1, 353, 64, false},
};

INSTANTIATE_TEST_SUITE_P(Files, ProjectLoad, testing::ValuesIn(kProjects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectTest, DialogIsSetUpForTheModel) {
    const char* filters[] = {"file project (*.Pj8)|*.pj8", "file preset (*.Pj4)|*.pj4", "file preset (*.Pj5)|*.pj5",
                             "file project (*.PjR)|*.pjr"};
    const char* folders[] = {"Project_860", "Project_240", "Project_5400", "Project_860R"};
    for (int type = 0; type < 4; ++type) {
        OpenType(type);
        hb_.QueueFileDialogCancel();
        EXPECT_FALSE(LoadProjectFile(rt_, test::EditorFamilyOf(S(), kSlot)));
        ASSERT_FALSE(hb_.FileDialogs().empty()) << "no dialog for type " << type;
        const auto& d = hb_.FileDialogs().back();
        EXPECT_FALSE(d.save);
        EXPECT_EQ(d.filter, filters[type]);
        EXPECT_EQ(d.initDir, PathOf(folders[type]));
        EXPECT_EQ(d.flags, 0x80006);
        EXPECT_EQ(d.filterIndex, 0);
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(FolderListing().empty());
}

TEST_F(ProjectTest, MissingNameIsAWrongFileAndCreatesNothing) {
    Open(0);
    const Bytes before = Store(0);
    hb_.QueueFileDialogPath(PathOf("none.pj8"));
    EXPECT_FALSE(LoadProjectFile(rt_, test::EditorFamilyOf(S(), kSlot)));
    EXPECT_EQ(Messages(), std::vector<std::string>{" File wrong.| Load Project"});
    EXPECT_EQ(Store(0), before);
    EXPECT_TRUE(FolderListing().empty());
}

// Names that are no regular file the load can read: false without a message, without waiting on a
// pipe or reading a device; the store and the folder stay as they were.
class ProjectNotAFile : public ProjectTest, public testing::WithParamInterface<testing_support::NotAFile> {};

TEST_P(ProjectNotAFile, FailsQuietlyAndChangesNothing) {
    Open(1);
    FillStore(1);
    const Bytes before = Store(1);
    // A whole TQ4-240 project, had the load read it.
    Bytes valid = Pattern(19769, 9);
    valid[0] = 60;
    const std::string path = MakeNotAFile(GetParam(), "odd.pj4", valid);
    if (path.empty()) GTEST_SKIP() << "this user can read any file";
    const auto listing = FolderListing();
    bool loaded = true;
    {
        const testing_support::FifoWriterGuard writer(path, valid);
        hb_.QueueFileDialogPath(path);
        loaded = LoadProjectFile(rt_, test::EditorFamilyOf(S(), kSlot));
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Store(1), before);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(FolderListing(), listing);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProjectNotAFile,
                         testing::ValuesIn(testing_support::kNotAFiles),
                         testing_support::NotAFileName);

TEST_F(ProjectTest, UnreadableNameFailsQuietly) {
    Open(0);
    std::filesystem::create_directory(PathOf("folder.pj8"));
    hb_.QueueFileDialogPath(PathOf("folder.pj8"));
    EXPECT_FALSE(LoadProjectFile(rt_, test::EditorFamilyOf(S(), kSlot)));
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace sonvela
