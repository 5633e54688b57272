// What the developer pages quote in backticks still exists: a path names a file or folder of the
// tree, a name is a word of the code. A page that keeps a renamed function or a moved file fails
// here, on the commit that renames or moves it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace sonvela {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool IsCodeFile(const fs::path& p) {
    static const std::set<std::string> kExt{".h", ".cpp", ".c", ".py", ".sh", ".txt", ".in", ".cmake", ".json"};
    return kExt.contains(p.extension().string()) || p.filename() == "run" || p.parent_path().filename() == "scripts";
}

// Every word of the code, the build files and the scripts (strings included: control names live there).
std::unordered_set<std::string> CodeWords(const fs::path& root) {
    std::unordered_set<std::string> words;
    for (const char* top : {"src", "tests", "bench", "scripts", ".ci", "packaging", "CMakeLists.txt"}) {
        const fs::path base = root / top;
        if (!fs::exists(base)) continue;
        std::vector<fs::path> files;
        if (fs::is_regular_file(base)) files.push_back(base);
        else
            for (const auto& e : fs::recursive_directory_iterator(base))
                if (e.is_regular_file() && IsCodeFile(e.path())) files.push_back(e.path());
        for (const fs::path& f : files) {
            const std::string text = ReadAll(f);
            for (size_t i = 0; i < text.size();) {
                const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
                if (!word(text[i])) { ++i; continue; }
                size_t j = i;
                while (j < text.size() && word(text[j])) ++j;
                words.emplace(text, i, j - i);
                i = j;
            }
        }
    }
    return words;
}

// The pages a newcomer reads: the map and each folder's own page.
std::vector<fs::path> Pages(const fs::path& root) {
    std::vector<fs::path> pages;
    if (fs::is_directory(root / "docs"))
        for (const auto& e : fs::recursive_directory_iterator(root / "docs"))
            if (e.path().extension() == ".md") pages.push_back(e.path());
    for (const char* top : {"src", "tests", "bench"})
        if (fs::is_directory(root / top))
            for (const auto& e : fs::recursive_directory_iterator(root / top))
                if (e.path().filename() == "README.md") pages.push_back(e.path());
    return pages;
}

// A quoted path exists from the repository's root, from src/ or beside the page; a bare file name
// anywhere in the code (a trailing ":line" is not part of it; a "*" or a brace list matches one
// file or more).
bool PathExists(const fs::path& root, const fs::path& pageDir, std::string q) {
    q = std::regex_replace(q, std::regex(R"((:\d+(-\d+)?)+$)"), "");
    if (q.find('/') == std::string::npos && q.find_first_of("*{") == std::string::npos)
        for (const char* top : {"src", "tests", "bench"})
            if (fs::is_directory(root / top))
                for (const auto& e : fs::recursive_directory_iterator(root / top))
                    if (e.path().filename() == q) return true;
    if (const auto brace = q.find('{'); brace != std::string::npos) {
        const auto close = q.find('}', brace);
        if (close == std::string::npos) return false;
        std::stringstream alts(q.substr(brace + 1, close - brace - 1));
        for (std::string alt; std::getline(alts, alt, ',');)
            if (!PathExists(root, pageDir, q.substr(0, brace) + alt + q.substr(close + 1))) return false;
        return true;
    }
    for (const fs::path& base : {root, root / "src", pageDir}) {
        const fs::path p = base / q;
        if (q.find('*') == std::string::npos) {
            if (fs::exists(p)) return true;
            continue;
        }
        const fs::path dir = p.parent_path();
        if (!fs::is_directory(dir)) continue;
        std::string pattern;
        for (char c : p.filename().string()) pattern += c == '*' ? std::string(".*") : std::regex_replace(std::string(1, c), std::regex(R"([.^$|()\[\]{}+?\\])"), R"(\$&)");
        const std::regex re(pattern);
        for (const auto& e : fs::directory_iterator(dir))
            if (std::regex_match(e.path().filename().string(), re)) return true;
    }
    return false;
}

struct Quote {
    std::string text;
    bool isPath;
};

// What a backticked span claims: a path (has a slash or a file's extension) or a name (an
// identifier, maybe qualified or called); prose, captions and code samples claim nothing here.
std::optional<Quote> Claim(const std::string& q) {
    static const std::regex kPath(R"([\w.*{},-]*(/[\w.*{},-]*)+(:\d+(-\d+)?)*|[\w*-]+\.(h|cpp|c|md|py|sh|txt|in)(:\d+(-\d+)?)*)");
    static const std::regex kName(R"([A-Za-z_]\w*(::[A-Za-z_~]\w*)*(\(\))?)");
    if (std::regex_match(q, kPath)) return Quote{q, true};
    if (std::regex_match(q, kName)) return Quote{q, false};
    return std::nullopt;
}

std::vector<std::string> Missing(const fs::path& root) {
    const auto words = CodeWords(root);
    std::vector<std::string> missing;
    for (const fs::path& page : Pages(root)) {
        std::istringstream lines(ReadAll(page));
        int lineNo = 0;
        bool fence = false;
        for (std::string line; std::getline(lines, line);) {
            ++lineNo;
            if (line.starts_with("```")) { fence = !fence; continue; }
            if (fence) continue;
            static const std::regex kTick("`([^`]+)`");
            for (std::sregex_iterator it(line.begin(), line.end(), kTick), end; it != end; ++it) {
                const auto claim = Claim((*it)[1].str());
                if (!claim) continue;
                bool ok = true;
                if (claim->isPath) {
                    ok = PathExists(root, page.parent_path(), claim->text);
                } else {
                    std::string name = std::regex_replace(claim->text, std::regex(R"(\(\)$)"), "");
                    for (size_t from = 0; ok;) {
                        const size_t to = name.find("::", from);
                        std::string part = name.substr(from, to == std::string::npos ? std::string::npos : to - from);
                        if (!part.empty() && part[0] == '~') part.erase(0, 1);
                        ok = words.contains(part);
                        if (to == std::string::npos) break;
                        from = to + 2;
                    }
                }
                if (!ok)
                    missing.push_back(fs::relative(page, root).string() + ":" + std::to_string(lineNo) + ": `" +
                                      claim->text + "`");
            }
        }
    }
    return missing;
}

TEST(QuotedNames, EveryFileAndNameThePagesQuoteExists) {
    const auto missing = Missing(SONVELA_ROOT_DIR);
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "quoted but not in the tree:" << list;
}

// The check itself: a page that quotes a renamed function, a moved file or a missing folder fails;
// a caption, a code sample and what exists pass.
TEST(QuotedNames, TheCheckTellsAStaleQuoteFromALiveOne) {
    const fs::path scratch = fs::temp_directory_path() / ("quoted_names_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "src/ui/qt");
    fs::create_directories(scratch / "docs");
    std::ofstream(scratch / "src/ui/qt/qt_form.cpp") << "void QtFormPeer::PaintFirstFrame() {}\nauto n = \"cmdOK\";\n";
    std::ofstream(scratch / "src/ui/README.md") << "See `qt/qt_form.cpp` and `form.h`.\n";
    std::ofstream(scratch / "docs/architecture.md")
        << "`QtFormPeer::PaintFirstFrame` in `ui/qt/qt_form.cpp:378-574`, `ui/qt/*.cpp`, `cmdOK`, "
           "`\"Sonvela\"`, `HeadlessBackend hb;`, `860R`\n"
           "```\nNotThere\n```\n"
           "`QtFormPeer::PaintFirstFrameGone`, `ui/qt/qt_gone.cpp`, `ui/{qt,headless}`, `qt_form.cpp`, "
           "`gone.h`\n";
    const auto missing = Missing(scratch);
    fs::remove_all(scratch);
    const std::vector<std::string> expected{
        "docs/architecture.md:5: `QtFormPeer::PaintFirstFrameGone`",
        "docs/architecture.md:5: `gone.h`",
        "docs/architecture.md:5: `ui/qt/qt_gone.cpp`",
        "docs/architecture.md:5: `ui/{qt,headless}`",
        "src/ui/README.md:1: `form.h`",
    };
    std::vector<std::string> sorted = missing;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected);
}

}  // namespace
}  // namespace sonvela
