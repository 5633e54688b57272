#pragma once
// A sender fixture with the main window's two file dialogs and a temporary program folder of its
// own, removed after each test; the headless backend answers the dialogs.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_window.h"
#include "../shell/fifo_guard.h"
#include "main_stand_in.h"
#include "sender_fixture.h"

namespace sonvela::testing_support {

// Names a load may be given that are no regular file it can read.
enum class NotAFile { Folder, Fifo, NoReadPermission, DevNull, DevZero };

inline constexpr NotAFile kNotAFiles[] = {NotAFile::Folder, NotAFile::Fifo, NotAFile::NoReadPermission,
                                          NotAFile::DevNull, NotAFile::DevZero};

inline std::string NotAFileName(const testing::TestParamInfo<NotAFile>& info) {
    switch (info.param) {
        case NotAFile::Folder: return "Folder";
        case NotAFile::Fifo: return "Fifo";
        case NotAFile::NoReadPermission: return "NoReadPermission";
        case NotAFile::DevNull: return "DevNull";
        case NotAFile::DevZero: return "DevZero";
    }
    return "";
}

class FileFixture : public SenderFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sonvela-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        main_.Show();
        s_->AppFolder = dir_;
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_, ec)) {
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // Opens a device of `type` over loopback with no editor window (the slot's editor closed).
    void OpenWithoutEditor(int type) {
        Open(type == 3 ? 0 : type);
        if (HasFatalFailure()) return;
        hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        ASSERT_TRUE(F().Unload());
        if (type != 3) return;
        // The slot now holds an 860R: a simulator of that type behind the same slot.
        s_->TcpLink->TcpDisconnect(kSlot.Number());
        sim_ = std::make_unique<devsim::Simulator>(3);
        ASSERT_TRUE(sim_->ListenTcp("127.0.0.1", 0));
        ASSERT_EQ(s_->TcpLink->TcpConnect(kSlot.Number(), "127.0.0.1", sim_->Port(), 5000), 0);
        s_->Slot(kSlot).DevType = 3;
        sim_->ClearRequests();
    }

    // A standard device with its editor open, or an 860R slot with none (the standard window is no
    // 860R editor).
    void OpenType(int type) {
        if (type == 3) {
            OpenWithoutEditor(3);
        } else {
            Open(type);
        }
    }

    std::string PathOf(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }
    static void WriteFile(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every file name in the program folder, subfolders included.
    std::vector<std::string> FolderListing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Bytes 0, 1, 2, ... (mod 251) with an offset, so that no two nearby records look alike.
    static Bytes Pattern(size_t n, int offset) {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i + static_cast<size_t>(offset)) % 251);
        return b;
    }
    // "text|title" of each message box shown so far, the editor's closing question left out.
    std::vector<std::string> Messages() const {
        std::vector<std::string> t;
        for (const auto& m : hb_.MessageBoxes()) {
            if (m.text != kCloseEditorText) t.push_back(m.text + "|" + m.title);
        }
        return t;
    }

    // Makes `kind` under `name` in the program folder (the device nodes are the system's) and
    // returns its path; empty when this user's rights make an unreadable file readable.
    std::string MakeNotAFile(NotAFile kind, const std::string& name, const Bytes& content) {
        const std::string path = PathOf(name);
        switch (kind) {
            case NotAFile::Folder:
                std::filesystem::create_directory(path);
                return path;
            case NotAFile::Fifo:
                return ::mkfifo(path.c_str(), 0644) == 0 ? path : std::string();
            case NotAFile::NoReadPermission:
                WriteFile(path, content);
                ::chmod(path.c_str(), 0200);
                return ::access(path.c_str(), R_OK) == 0 ? std::string() : path;
            case NotAFile::DevNull: return "/dev/null";
            case NotAFile::DevZero: return "/dev/zero";
        }
        return {};
    }

    MainStandIn main_{rt_, *s_};
    std::string dir_;
};

}  // namespace sonvela::testing_support
