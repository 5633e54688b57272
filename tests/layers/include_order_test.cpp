// The layer order of src/: no file includes a header of a layer above its own, and no code outside
// the window layer looks a control up by its name. Reads the sources, so it fails on the commit that
// adds the include, naming file, line and both folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace sonvela {
namespace {

namespace fs = std::filesystem;

// Every folder of src/ and its level, bottom to top. A file may include its own folder and any
// folder of a lower level, never another folder of its own level. A folder inside another (ui/qt)
// is a layer of its own.
struct Layer {
    std::string_view folder;
    int level;
};
constexpr std::array kLayers{
    Layer{"ui", 1},             Layer{"transport", 1},
    Layer{"shell", 2},          Layer{"link", 3},
    Layer{"curves", 4},         Layer{"commands", 5},
    Layer{"linking", 6},
    Layer{"editor", 7},         Layer{"editor_std", 8},     Layer{"editor_860r", 8},
    Layer{"link_windows", 9},   Layer{"programs", 10},
    Layer{"shell_windows", 11},
    Layer{"ui/qt", 12},  // the Qt backend: only the executable picks it
    Layer{"app", 13},
};

// The folder of a path under src/: the deepest kLayers folder that holds it, else its first folder.
std::string FolderOf(const std::string& rel) {
    const fs::path p(rel);
    if (p.empty()) return {};
    const fs::path dir = p.parent_path();
    std::string_view deepest;
    for (const Layer& l : kLayers) {
        const fs::path folder(l.folder);
        const bool holds = std::mismatch(folder.begin(), folder.end(), dir.begin(), dir.end()).first == folder.end();
        if (holds && l.folder.size() > deepest.size()) deepest = l.folder;
    }
    return deepest.empty() ? p.begin()->string() : std::string(deepest);
}

std::optional<int> LevelOf(const std::string& folder) {
    for (const Layer& l : kLayers)
        if (l.folder == folder) return l.level;
    return std::nullopt;
}

struct Finding {
    std::string file;  // relative to src/
    int line;
    std::string text;
};

std::string Describe(const Finding& f) { return f.file + ":" + std::to_string(f.line) + ": " + f.text; }

std::vector<std::string> SourceFiles(const fs::path& src) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext == ".h" || ext == ".cpp") files.push_back(fs::relative(e.path(), src).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Every include of a file under `src` that names a file under `src` (as the compiler finds it: from
// src/, else beside the including file) and breaks the order of kLayers.
std::vector<Finding> IncludeOrderViolations(const fs::path& src) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Finding> found;
    for (const std::string& rel : SourceFiles(src)) {
        const std::string from = FolderOf(rel);
        const auto fromLevel = LevelOf(from);
        std::ifstream in(src / rel);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target = m[1].str();
            if (!fs::exists(src / target)) {
                const fs::path beside = (fs::path(rel).parent_path() / target).lexically_normal();
                if (!fs::exists(src / beside)) continue;  // not one of ours
                target = beside.generic_string();
            }
            const std::string to = FolderOf(target);
            if (to == from) continue;
            if (!fromLevel) {  // once per file
                found.push_back({rel, n, "folder " + from + " has no layer (add it to kLayers)"});
                break;
            }
            const auto toLevel = LevelOf(to);
            if (!toLevel) {
                found.push_back({rel, n, "folder " + to + " has no layer (add it to kLayers)"});
                continue;
            }
            const bool upward = *toLevel > *fromLevel;
            const bool sideways = *toLevel == *fromLevel;
            if (upward || sideways)
                found.push_back({rel, n,
                                 from + " (layer " + std::to_string(*fromLevel) + ") includes " + target + " of " + to +
                                     " (layer " + std::to_string(*toLevel) + ")"});
        }
    }
    return found;
}

// Lookups of a control by its name (`A<T>("..")`, `C<T>("..")`, `Get<T>("..")`, `Array<T>("..")`,
// `FindControl(..)` with any name) outside the window layer. A header binding a member to a row
// (`Slider& GainSliders = C<Slider>("Slider1");`) is where rows are named, and is not a lookup; a
// second binding of a row the header has bound already is one.
std::vector<Finding> ControlLookupsByName(const fs::path& src) {
    static const std::regex lookup(R"re(\b(A|C|Get|Array)<[^;()]*>\(\s*"|\bFindControl\()re");
    static const std::regex binding(R"re(^\s*[\w:<>]+&\s*(\w+)\s*=\s*(A|C|Get|Array)<[^;()]*>\(\s*"(\w+)"\s*\);)re");
    std::vector<Finding> found;
    for (const std::string& rel : SourceFiles(src)) {
        if (FolderOf(rel) == "ui" || FolderOf(rel) == "ui/qt") continue;
        const bool header = fs::path(rel).extension() == ".h";
        std::ifstream in(src / rel);
        std::string line;
        std::set<std::string> bound;  // the rows this header has bound
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string code = line.substr(0, line.find("//"));
            if (!std::regex_search(code, lookup)) continue;
            std::smatch m;
            if (header && std::regex_search(code, m, binding) && bound.insert(m[3].str()).second) continue;
            found.push_back({rel, n, "control looked up by name: " + code});
        }
    }
    return found;
}

// Below the editors no file includes a control header: one of the window layer (ui/, but for its
// plain values in ui/types.h) or of the editors (the controls are declared there). Lower code
// reaches a window only through the interfaces of shell registered in Shared.
std::vector<Finding> ControlHeadersBelowTheEditors(const fs::path& src) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    constexpr int kEditorLevel = 7;  // editor
    const auto isControlHeader = [](const std::string& target) {
        const std::string folder = FolderOf(target);
        return (folder == "ui" && target != "ui/types.h") || folder == "ui/qt";
    };
    std::vector<Finding> found;
    for (const std::string& rel : SourceFiles(src)) {
        const std::string from = FolderOf(rel);
        const auto level = LevelOf(from);
        if (!level || *level >= kEditorLevel || from == "ui") continue;
        std::ifstream in(src / rel);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1].str();
            const auto toLevel = LevelOf(FolderOf(target));
            if (isControlHeader(target) || (toLevel && *toLevel >= kEditorLevel))
                found.push_back({rel, n, from + " includes the control or editor header " + target});
        }
    }
    return found;
}

// The tests of a layer below the windows build no window: tests/<folder> of such a layer includes
// no header of a higher layer (of src/, or of another test folder through "../") and its
// CMakeLists.txt links no library of a higher layer. Test support (the simulator) has no layer.
constexpr int kLowestWindowLevel = 7;  // editor

std::optional<int> LevelOfLibrary(const std::string& name) {
    if (name == "devsim" || name == "warnings") return std::nullopt;
    if (name == "ui_qt") return LevelOf("ui/qt");
    return LevelOf(name);
}

std::vector<Finding> WindowsInLowerTests(const fs::path& tests) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex library(R"re(\bsonvela_(\w+))re");
    std::vector<Finding> found;
    for (const Layer& l : kLayers) {
        if (l.level >= kLowestWindowLevel) continue;
        const fs::path dir = tests / l.folder;
        if (!fs::is_directory(dir)) continue;
        const auto above = [&](const std::string& folder) {
            const auto level = LevelOf(folder);
            return level && *level > l.level;
        };
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            const std::string name = e.path().filename().string();
            const std::string ext = e.path().extension().string();
            const std::string rel = std::string(l.folder) + "/" + name;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (name == "CMakeLists.txt") {
                    const std::string code = line.substr(0, line.find('#'));
                    for (auto it = std::sregex_iterator(code.begin(), code.end(), library); it != std::sregex_iterator();
                         ++it) {
                        const std::string lib = (*it)[1].str();
                        const auto level = LevelOfLibrary(lib);
                        if (level && *level > l.level)
                            found.push_back({rel, n, "links sonvela_" + lib + " (layer " + std::to_string(*level) + ")"});
                    }
                    continue;
                }
                if ((ext != ".h" && ext != ".cpp") || !std::regex_search(line, m, include)) continue;
                const std::string target = m[1].str();
                const fs::path beside = (fs::path(l.folder) / target).lexically_normal();
                const std::string folder = target.rfind("../", 0) == 0 ? FolderOf(beside.generic_string())
                                                                       : FolderOf(target);
                if (target.find('/') != std::string::npos && above(folder))
                    found.push_back({rel, n, "includes " + target + " of " + folder});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

std::string Report(const std::vector<Finding>& found) {
    std::ostringstream out;
    for (const Finding& f : found) out << "  src/" << Describe(f) << "\n";
    return out.str();
}

TEST(IncludeOrder, NoFileOfSrcIncludesAHigherLayer) {
    const auto found = IncludeOrderViolations(SONVELA_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << found.size() << " include(s) against the layer order:\n" << Report(found);
}

TEST(IncludeOrder, NoCodeOutsideTheWindowLayerLooksUpAControlByName) {
    const auto found = ControlLookupsByName(SONVELA_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << found.size() << " lookup(s) by name:\n" << Report(found);
}

TEST(IncludeOrder, TheTestsOfTheLayersBelowTheWindowsBuildNoWindow) {
    const auto found = WindowsInLowerTests(SONVELA_TESTS_DIR);
    std::string report;
    for (const Finding& f : found) report += "  tests/" + Describe(f) + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " window dependency(ies) in lower tests:\n" << report;
}

TEST(IncludeOrder, NoFileBelowTheEditorsIncludesAControlHeader) {
    const auto found = ControlHeadersBelowTheEditors(SONVELA_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << found.size() << " control header(s) below the editors:\n" << Report(found);
}

// A small tree of sources in a temporary folder, removed afterwards.
class SourceTree : public testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name ends in "/<index>", which as a path would leave its parent behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() /
                ("sonvela-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
};

struct IncludeCase {
    const char* name;
    const char* file;       // the including file, under src/
    const char* include;    // what it includes (from src/, or beside it)
    const char* target;     // the file that include names, under src/
    bool allowed;
    const char* message;    // with `allowed` false: the finding, after "file:line: "
};

class IncludeOrderFixture : public SourceTree, public testing::WithParamInterface<IncludeCase> {};

TEST_P(IncludeOrderFixture, FindsExactlyTheIncludesAgainstTheOrder) {
    const IncludeCase& c = GetParam();
    const std::string own = (fs::path(c.file).parent_path() / "own.h").generic_string();
    Write(own, "#pragma once\n");
    Write(c.target, "#pragma once\n");
    // The include sits on line 4, after a comment, a header of the file's own folder and a blank line.
    Write(c.file, "// a file\n#include \"" + own + "\"\n\n#include \"" + c.include + "\"\n");
    const auto found = IncludeOrderViolations(root_);
    if (c.allowed) {
        EXPECT_TRUE(found.empty()) << Report(found);
        return;
    }
    ASSERT_EQ(found.size(), 1u) << Report(found);
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 4);
    EXPECT_EQ(Describe(found[0]), std::string(c.file) + ":4: " + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeOrderFixture,
    testing::Values(
        IncludeCase{"CurvesIncludeEditor", "curves/graph.cpp", "editor/graph_view.h", "editor/graph_view.h", false,
                    "curves (layer 4) includes editor/graph_view.h of editor (layer 7)"},
        IncludeCase{"SharedEditorIncludesAFamilyWindow", "editor/meter_poll.cpp", "editor_std/std_editor_window.h",
                    "editor_std/std_editor_window.h", false,
                    "editor (layer 7) includes editor_std/std_editor_window.h of editor_std (layer 8)"},
        IncludeCase{"OneFamilyWindowIncludesTheOther", "editor_860r/editor_860r_window.h",
                    "editor_std/std_editor_window.h", "editor_std/std_editor_window.h", false,
                    "editor_860r (layer 8) includes editor_std/std_editor_window.h of editor_std (layer 8)"},
        IncludeCase{"ShellCoreIncludesShellWindow", "shell/state.cpp", "shell_windows/app.h", "shell_windows/app.h",
                    false, "shell (layer 2) includes shell_windows/app.h of shell_windows (layer 11)"},
        IncludeCase{"EditorIncludesLinkWindows", "editor_860r/editors_860r.cpp", "link_windows/editor.h",
                    "link_windows/editor.h", false,
                    "editor_860r (layer 8) includes link_windows/editor.h of link_windows (layer 9)"},
        IncludeCase{"ProgramsIncludeQtBackend", "programs/dialogs.cpp", "ui/qt/qt_backend.h", "ui/qt/qt_backend.h",
                    false, "programs (layer 10) includes ui/qt/qt_backend.h of ui/qt (layer 12)"},
        IncludeCase{"WindowLayerIncludesItsQtBackend", "ui/form.cpp", "ui/qt/qt_backend.h", "ui/qt/qt_backend.h",
                    false, "ui (layer 1) includes ui/qt/qt_backend.h of ui/qt (layer 12)"},
        IncludeCase{"BesideTheFileUpward", "link/frames.cpp", "../commands/gain.h", "commands/gain.h", false,
                    "link (layer 3) includes commands/gain.h of commands (layer 5)"},
        IncludeCase{"SameLevel", "transport/tcp_link.cpp", "ui/ui.h", "ui/ui.h", false,
                    "transport (layer 1) includes ui/ui.h of ui (layer 1)"},
        IncludeCase{"UnknownFolder", "curves/graph.cpp", "gadgets/gadget.h", "gadgets/gadget.h", false,
                    "folder gadgets has no layer (add it to kLayers)"},
        IncludeCase{"Downward", "editor_860r/editor_860r_window.cpp", "editor/editor_look.h",
                    "editor/editor_look.h", true, ""},
        IncludeCase{"StandardWindowDownward", "editor_std/std_editor_window.cpp", "editor/editor_look.h",
                    "editor/editor_look.h", true, ""},
        IncludeCase{"ShellWindowIncludesPrograms", "shell_windows/mdi_frm_main.cpp", "programs/dialogs.h",
                    "programs/dialogs.h", true, ""},
        IncludeCase{"NotOurs", "curves/graph.cpp", "moc_graph.h", "shell/other.h", true, ""}),
    [](const testing::TestParamInfo<IncludeCase>& info) { return std::string(info.param.name); });

TEST_F(SourceTree, LowerTestsThatReachAWindowAreFoundByIncludeAndByLibrary) {
    Write("commands/gain_test.cpp",
          "#include \"commands/gain.h\"\n"            // own layer
          "#include \"editor_std/std_editor_window.h\"\n"  // a window
          "#include \"slot_fixture.h\"\n"             // beside it
          "#include \"../editor_860r/fixture.h\"\n"   // another test folder's window fixture
          "#include \"../shell/save_faults.h\"\n");   // a lower test folder
    Write("commands/CMakeLists.txt",
          "target_link_libraries(commands_tests PRIVATE sonvela_commands sonvela_devsim)\n"
          "# sonvela_programs in a comment is no link\n"
          "target_link_libraries(commands_tests PRIVATE sonvela_programs sonvela_ui_qt)\n");
    Write("curves/CMakeLists.txt", "target_link_libraries(curves_tests PRIVATE sonvela_curves sonvela_link)\n");
    Write("editor/x_test.cpp", "#include \"shell_windows/app.h\"\n");      // a window layer's own tests
    std::vector<std::string> where;
    for (const Finding& f : WindowsInLowerTests(root_)) where.push_back(Describe(f));
    EXPECT_EQ(where, (std::vector<std::string>{
                         "commands/CMakeLists.txt:3: links sonvela_programs (layer 10)",
                         "commands/CMakeLists.txt:3: links sonvela_ui_qt (layer 12)",
                         "commands/gain_test.cpp:2: includes editor_std/std_editor_window.h of editor_std",
                         "commands/gain_test.cpp:4: includes ../editor_860r/fixture.h of editor_860r",
                     }));
}

TEST_F(SourceTree, ControlHeadersBelowTheEditorsAreFound) {
    Write("curves/graph.cpp",
          "#include \"curves/graph.h\"\n"
          "#include \"ui/types.h\"\n"                  // plain values
          "#include \"ui/ui.h\"\n"
          "#include \"editor/editor_controls.h\"\n");
    Write("commands/gain.cpp", "#include \"shell/state.h\"\n#include \"ui/controls.h\"\n");
    Write("linking/links_copy.cpp", "#include \"editor/main_controls.h\"\n");
    Write("linking/frm_copy_out.cpp", "#include \"ui/ui.h\"\n");        // a dialog below the editors
    Write("shell/editor_registry.h", "#include \"ui/ui.h\"\n");          // an interface that names a control
    Write("editor/graph_view.h", "#include \"ui/ui.h\"\n");              // an editor
    Write("ui/form.cpp", "#include \"ui/controls.h\"\n");
    std::vector<std::string> where;
    for (const Finding& f : ControlHeadersBelowTheEditors(root_)) where.push_back(f.file + ":" + std::to_string(f.line));
    EXPECT_EQ(where, (std::vector<std::string>{"commands/gain.cpp:2", "curves/graph.cpp:3", "curves/graph.cpp:4",
                                               "linking/frm_copy_out.cpp:1", "linking/links_copy.cpp:1",
                                               "shell/editor_registry.h:1"}));
}

TEST_F(SourceTree, LookupsByNameAreFoundOutsideTheWindowLayerAndItsMemberBindings) {
    Write("editor_std/std_editor_window.h",
          "#pragma once\n"
          "    ui::Slider& Slider1 = C<ui::Slider>(\"Slider1\");\n"
          "    Arr<ui::Label>& LblCh = A<ui::Label>(\"LblCh\");  // 0..4\n"
          "    ui::Label& Caption = Get<ui::Label>(\"LblCh\");\n");
    Write("commands/gain.cpp",
          "// fam.A<ui::Slider>(\"Slider1\") in a comment is no lookup\n"
          "    auto& s = fam.A<ui::Slider>(\"Slider1\");\n"
          "    f.Array<ui::TextBox>( \"TextHpLpF\")[k].SetText(t);\n"
          "    for (const char* name : {\"Check1\", \"Check3\"}) editor->FindControl(name);\n");
    Write("ui/form.h", "    T& Get<T>(\"Name\");\n");
    const auto found = ControlLookupsByName(root_);
    std::vector<std::string> where;
    for (const Finding& f : found) where.push_back(f.file + ":" + std::to_string(f.line));
    EXPECT_EQ(where, (std::vector<std::string>{"commands/gain.cpp:2", "commands/gain.cpp:3", "commands/gain.cpp:4", "editor_std/std_editor_window.h:4"}));
}

}  // namespace
}  // namespace sonvela
