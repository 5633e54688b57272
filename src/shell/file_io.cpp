#include "shell/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace sonvela {
namespace {

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes now; false when the close reports a failure (a delayed write error).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::string_view kTempMark = ".tmp";

// The temporary names of one save: the target's name, ".tmp", this process's id, "-", a counter.
std::string TemporaryName(const std::string& path, int attempt) {
    return path + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// True when `name` is a temporary name of `target` (both without their folder); `pid` is then the
// id of the process that made it, or -1 when the digits name no possible process.
bool IsTemporaryOf(std::string_view name, std::string_view target, long long& pid) {
    if (name.size() <= target.size() + kTempMark.size() || name.substr(0, target.size()) != target) return false;
    name.remove_prefix(target.size());
    if (name.substr(0, kTempMark.size()) != kTempMark) return false;
    name.remove_prefix(kTempMark.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return false;
    const std::string_view id = name.substr(0, dash);
    if (!AllDigits(id) || !AllDigits(name.substr(dash + 1))) return false;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), pid);
    if (ec != std::errc{} || end != id.data() + id.size() || pid <= 0 || pid > 0x7FFFFFFF) pid = -1;
    return true;
}

// A temporary file is debris once its maker is gone; this process saves one file at a time, so
// its own are debris too. A file another running process is still writing is left alone.
bool MakerGone(long long pid) {
    if (pid < 0 || pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files of `target` in `folder` that an interrupted save left behind:
// regular files with exactly that name pattern, nothing else.
void RemoveDebris(const std::string& folder, const std::string& target) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        long long pid = -1;
        if (!IsTemporaryOf(e->d_name, target, pid) || !MakerGone(pid)) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(dir);
}

// A new named file beside `path`, opened exclusively so that no existing file is ever reused.
int CreateNamed(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = TemporaryName(path, attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives the complete unnamed file `fd` a temporary name beside `path`; false when the system
// allows neither way of naming it.
bool NameUnnamed(int fd, const std::string& path, std::string& tempPath) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = TemporaryName(path, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno == EEXIST) continue;
        if (::linkat(fd, "", AT_FDCWD, tempPath.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

bool Discard(const std::string& tempPath) {
    ::unlink(tempPath.c_str());
    return false;
}

// The rename is what replaces an existing file in one step.
bool MoveIntoPlace(const std::string& tempPath, const std::string& path) {
    return std::rename(tempPath.c_str(), path.c_str()) == 0 || Discard(tempPath);
}

}  // namespace

FileRead ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    // Without O_NONBLOCK the open of a pipe waits for a writer; no terminal becomes ours.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return errno == ENOENT ? FileRead::NotFound : FileRead::Failed;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return FileRead::Failed;
    std::vector<uint8_t> buf(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd.Get(), buf.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileRead::Failed;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    buf.resize(got);
    out = std::move(buf);
    return FileRead::Ok;
}

bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    return file_io_detail::ReplaceFile(path, bytes, file_io_detail::TempForm::Unnamed);
}

namespace file_io_detail {

bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, TempForm form) {
    const std::filesystem::path target(path);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return false;
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    RemoveDebris(folder, name);

    struct stat old {};
    const bool keepMode = ::stat(path.c_str(), &old) == 0;
    const auto fill = [&](int fd) {
        return (!keepMode || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    };
    std::string temp;
    if (form == TempForm::Unnamed) {
        // Unnamed until it is complete, so that a crash while writing leaves nothing behind.
        Fd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (fd.Get() >= 0) {
            if (!fill(fd.Get())) return false;
            if (NameUnnamed(fd.Get(), path, temp)) return fd.Close() ? MoveIntoPlace(temp, path) : Discard(temp);
        }
    }
    Fd fd(CreateNamed(path, temp));
    if (fd.Get() < 0) return false;
    const bool filled = fill(fd.Get());
    if (!fd.Close() || !filled) return Discard(temp);
    return MoveIntoPlace(temp, path);
}

}  // namespace file_io_detail
}  // namespace sonvela
