#pragma once
// A load handed a FIFO must find out that it is no file without waiting for a writer. One that
// waits would hang the run; this guard turns the wait into a test failure and then lets it end.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sonvela::testing_support {

// While it lives, nobody writes to the FIFO at `path`. A load still waiting in the FIFO's open when
// the guard has run out of patience fails the test, and a writer then hands it `bytes` and closes
// so that the test goes on. No guard runs for a name that is no FIFO.
class FifoWriterGuard {
public:
    FifoWriterGuard(std::string path, std::vector<uint8_t> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {
        struct stat st {};
        if (::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) thread_ = std::thread([this] { Watch(); });
    }
    ~FifoWriterGuard() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    FifoWriterGuard(const FifoWriterGuard&) = delete;
    FifoWriterGuard& operator=(const FifoWriterGuard&) = delete;

private:
    // Far beyond what a load that does not wait takes on any build; it only ends a hang.
    static constexpr std::chrono::seconds kPatience{10};

    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, kPatience, [this] { return done_; })) return;
        ADD_FAILURE() << "a load of the FIFO " << path_ << " waited for a writer";
        while (!done_) {
            lock.unlock();
            // Opens only while a reader has the FIFO open, as one waiting in its open does.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, bytes_.data(), bytes_.size());
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lock.lock();
        }
    }

    std::string path_;
    std::vector<uint8_t> bytes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace sonvela::testing_support
