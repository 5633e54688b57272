#pragma once
// Faults a save must survive: a writer killed part-way, a file size limit that stops a write
// half-way (standing in for a full disk); and a scratch folder to watch what is left beside a file.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace sonvela::testing_support {

// A scratch folder of its own, removed with everything in it. It lies in memory where the system
// offers a memory file system, so that the many flushes of a kill loop cost next to nothing.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "sonvela-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool Made() const { return !path_.empty(); }
    std::string PathOf(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs `write(k)` for k = 0, 1, 2, ... in a forked child and kills it at a random point,
// `kills` times; after each kill the file at `path` must hold `contents[0]` or `contents[1]`
// exactly. `write(k)` is to write contents[k % 2].
inline void KillWritersAndCheck(const std::string& path, const std::vector<uint8_t> (&contents)[2], int kills,
                                const std::function<void(int)>& write) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> pauseUs(0, 400);
    for (int n = 0; n < kills; ++n) {
        int started[2] = {-1, -1};
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);  // never outlives a parent that failed to kill it
            ::close(started[0]);
            [[maybe_unused]] const ssize_t sent = ::write(started[1], "w", 1);
            ::close(started[1]);
            for (int k = 0;; ++k) write(k);
        }
        ::close(started[1]);
        ASSERT_GT(child, 0);
        char mark = 0;
        [[maybe_unused]] const ssize_t got = ::read(started[0], &mark, 1);  // ends early only if the child died
        ::close(started[0]);
        ::usleep(static_cast<useconds_t>(pauseUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::vector<uint8_t> now = FileBytes(path);
        ASSERT_TRUE(now == contents[0] || now == contents[1])
            << "after kill " << n << " the file holds " << now.size() << " bytes, neither content";
    }
}

// Runs `save` while files cannot grow beyond `limit` bytes (SIGXFSZ ignored, so that the write
// fails instead of the process ending); returns its result.
template <class Save>
bool WithFileSizeLimit(rlim_t limit, Save save) {
    rlimit old{};
    if (::getrlimit(RLIMIT_FSIZE, &old) != 0) {
        ADD_FAILURE() << "no file size limit to set";
        return false;
    }
    rlimit small = old;
    small.rlim_cur = limit;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ADD_FAILURE() << "file size limit not set";
    const bool result = save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

inline unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace sonvela::testing_support
