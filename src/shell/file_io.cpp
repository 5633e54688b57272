#include "shell/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Hands the descriptor over to the caller.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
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

// Temporary names of earlier versions: the target's name, ".tmp", the maker's process id, "-", a
// counter, both numbers written plainly (no sign, no leading zero). Only recognised, so that their
// leftovers still go.
constexpr std::string_view kOldTempMark = ".tmp";

// The number `s` as the earlier writer wrote one: digits only, no leading zero, at most ten.
std::optional<long long> PlainNumber(std::string_view s) {
    if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    if (s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return n;
}

// The highest process id the system gives out; the largest it can be configured to where it does
// not say.
long long HighestPid() {
    std::vector<uint8_t> raw;
    if (ReadFilePrefix("/proc/sys/kernel/pid_max", 16, raw) == FileRead::Ok) {
        std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
        if (const auto n = PlainNumber(text); n && *n > 1) return *n - 1;
    }
    return 4194304;
}

// The id of the process that made `name`, when `name` is exactly a temporary name of the earlier
// form for `target` (both without their folder) and its id is one a process can have.
std::optional<pid_t> OldTemporaryMaker(std::string_view name, std::string_view target, long long highestPid) {
    if (name.size() <= target.size() + kOldTempMark.size() || name.substr(0, target.size()) != target) return {};
    name.remove_prefix(target.size());
    if (name.substr(0, kOldTempMark.size()) != kOldTempMark) return {};
    name.remove_prefix(kOldTempMark.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return {};
    const auto pid = PlainNumber(name.substr(0, dash));
    if (!pid || !PlainNumber(name.substr(dash + 1)) || *pid < 1 || *pid > highestPid) return {};
    return static_cast<pid_t>(*pid);
}

// A temporary file of the earlier form is debris once its maker is gone; this process saves one
// file at a time, so its own are debris too. A file another running process may still be writing
// is left alone.
bool MakerGone(pid_t pid) { return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH); }

// Temporary names: ".", a tag of the target's name, "~", random characters. The tag keeps the name
// short whatever the target's length; the random part keeps anyone from taking the name first.
constexpr std::size_t kTagLength = 8;
constexpr std::size_t kRandomLength = 16;
constexpr std::size_t kTempNameLength = 1 + kTagLength + 1 + kRandomLength;
constexpr std::string_view kRandomChars = "abcdefghijklmnopqrstuvwxyz234567";  // 5 bits each
constexpr int kNameAttempts = 16;

std::string TagOf(std::string_view target) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : target) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    std::string tag(kTagLength, '0');
    for (std::size_t i = kTagLength; i-- > 0; h >>= 4) tag[i] = "0123456789abcdef"[h & 15u];
    return tag;
}

// A fresh temporary name for the target tagged `tag`; empty when the system has no random bytes.
std::string NewTemporaryName(const std::string& tag) {
    std::array<uint8_t, kRandomLength> random{};
    std::size_t got = 0;
    while (got < random.size()) {
        const ssize_t n = ::getrandom(random.data() + got, random.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    std::string name = "." + tag + "~";
    for (const uint8_t r : random) name += kRandomChars[r % kRandomChars.size()];
    return name;
}

bool IsTemporaryOf(std::string_view name, std::string_view tag) {
    return name.size() == kTempNameLength && name[0] == '.' && name.substr(1, kTagLength) == tag &&
           name[1 + kTagLength] == '~' &&
           name.substr(2 + kTagLength).find_first_not_of(kRandomChars) == std::string_view::npos;
}

// Removes the temporary file `name` (seen as `seen`) unless the save that made it still runs: a
// save holds its file's lock until the file is in place, and the system drops the lock of a
// process that ends.
void RemoveIfUnlocked(int dirFd, const char* name, const struct stat& seen) {
    constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int raw = ::openat(dirFd, name, O_RDONLY | kOpen);
    if (raw < 0) raw = ::openat(dirFd, name, O_WRONLY | kOpen);
    const Fd fd(raw);
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) return;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(dirFd, name, 0);
}

// Removes the temporary files of `target` in `folder` that an interrupted save of this user left
// behind: regular files of the user's with exactly a temporary name of it, nothing else.
void RemoveDebris(const std::string& folder, const std::string& target) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    const std::string tag = TagOf(target);
    const long long highestPid = HighestPid();
    while (const dirent* e = ::readdir(dir)) {
        const std::optional<pid_t> maker = OldTemporaryMaker(e->d_name, target, highestPid);
        if (maker ? !MakerGone(*maker) : !IsTemporaryOf(e->d_name, tag)) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid()) {
            continue;
        }
        if (maker) {
            ::unlinkat(dirFd, e->d_name, 0);
        } else {
            RemoveIfUnlocked(dirFd, e->d_name, st);
        }
    }
    ::closedir(dir);
}

// What a save replaces: the name of a regular file, or a free name, reached through no link.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0;
};

constexpr int kMaxLinks = 40;  // as many as the system's own name lookup follows

std::optional<std::string> LinkText(const std::string& link) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
        if (n <= 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// The rule the system applies, where it is switched on, to links in sticky folders everybody may
// write to (/tmp): such a link is followed only when it is the follower's or the folder's owner's.
// The writer follows links itself, so it applies the rule itself: a link another user planted
// there never steers a save.
bool MayFollow(const struct stat& folder, const struct stat& link) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Puts the names of `text` in front of those still to be resolved; a closing "/" asks for a folder,
// which "." stands for.
void PutInFront(std::string_view text, std::deque<std::string>& rest) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('/', at), text.size());
        if (end > at) names.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (!names.empty() && text.back() == '/') names.emplace_back(".");
    rest.insert(rest.begin(), names.begin(), names.end());
}

// Follows `path` name by name, with every symbolic link on the way (in a folder of the path or at
// its end, alone or in a chain), to the regular file or free name it ends at; nothing when it ends
// at anything else (a folder, a pipe, a device node), loops, cannot be read or passes a link the
// rule above does not let this user follow. The result is reached through no link.
std::optional<Target> Resolve(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string done = path.front() == '/' ? "/" : ".";  // a folder reached through no link
    std::deque<std::string> rest;
    PutInFront(path, rest);
    for (int links = 0; !rest.empty();) {
        const std::string at = (done == "/" ? done : done + "/") + rest.front();
        rest.pop_front();
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT && rest.empty()) return Target{at, false, 0};
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat folder {};
            if (++links > kMaxLinks || ::lstat(done.c_str(), &folder) != 0 || !MayFollow(folder, st)) {
                return std::nullopt;
            }
            const auto text = LinkText(at);
            if (!text) return std::nullopt;
            if (text->front() == '/') {
                done.clear();
                done.push_back('/');
            }
            PutInFront(*text, rest);
            continue;
        }
        if (rest.empty()) return S_ISREG(st.st_mode) ? std::optional<Target>(Target{at, true, st.st_mode}) : std::nullopt;
        if (!S_ISDIR(st.st_mode)) return std::nullopt;
        done = at;
    }
    return std::nullopt;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// A new named file in `folder`, opened exclusively so that no existing file is ever reused, and
// locked; -1 when none can be made.
int CreateNamed(const std::string& folder, const std::string& tag, mode_t mode, std::string& tempPath) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = NewTemporaryName(tag);
        if (name.empty()) return -1;
        tempPath = InFolder(folder, name);
        Fd fd(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Between its making and its locking another save may have taken the file for a leftover:
        // then it holds the lock or has removed the file, and a new name is taken.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::unlink(tempPath.c_str());
            continue;
        }
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0) return -1;
        if (st.st_nlink == 0) continue;
        return fd.Release();
    }
    return -1;
}

// Gives the complete unnamed file `fd` a temporary name in `folder`; false when the system allows
// neither way of naming it.
bool NameUnnamed(int fd, const std::string& folder, const std::string& tag, std::string& tempPath) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = NewTemporaryName(tag);
        if (name.empty()) return false;
        tempPath = InFolder(folder, name);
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
    return file_io_detail::Calls().Rename(tempPath.c_str(), path.c_str()) == 0 || Discard(tempPath);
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

PlaceCalls& Calls() {
    static PlaceCalls calls{::fsync, ::rename};
    return calls;
}

// The new file is closed only after its rename: its lock marks it as a running save's until it is
// in place. A close then reports nothing about the bytes, which the fsync has already put on disk.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, TempForm form) {
    const std::optional<Target> target = Resolve(path);
    if (!target) return false;
    const std::filesystem::path at(target->path);
    const std::string name = at.filename().string();
    if (name.empty() || name == "." || name == "..") return false;
    const std::string folder = at.has_parent_path() ? at.parent_path().string() : std::string(".");
    RemoveDebris(folder, name);
    const std::string tag = TagOf(name);

    // Private until it has the old file's bits, which never pass on set-id or sticky.
    const mode_t createMode = target->exists ? 0600 : 0666;
    const auto fill = [&](int fd) {
        return (!target->exists || ::fchmod(fd, target->mode & 0777) == 0) && WriteAll(fd, bytes) &&
               Calls().Fsync(fd) == 0;
    };
    std::string temp;
    if (form == TempForm::Unnamed) {
        // Unnamed until it is complete, so that a crash while writing leaves nothing behind.
        const Fd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode));
        if (fd.Get() >= 0) {
            // Locked before it has a name, so that no other save ever takes it for a leftover. On a
            // file system without locks the save goes on unlocked, and other saves find no lock to
            // take and leave its file alone.
            (void)::flock(fd.Get(), LOCK_EX | LOCK_NB);
            if (!fill(fd.Get())) return false;
            if (NameUnnamed(fd.Get(), folder, tag, temp)) return MoveIntoPlace(temp, target->path);
        }
    }
    const Fd fd(CreateNamed(folder, tag, createMode, temp));
    if (fd.Get() < 0) return false;
    if (!fill(fd.Get())) return Discard(temp);
    return MoveIntoPlace(temp, target->path);
}

}  // namespace file_io_detail
}  // namespace sonvela
