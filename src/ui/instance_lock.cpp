#include "ui/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonvela::ui {

namespace {

// A directory we may keep the lock in: a real directory (no symlink), ours, closed to others.
bool PrivateDirectory(const std::string& dir) {
  struct stat st {};
  if (dir.empty() || dir[0] != '/' || lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string InstanceLock::DefaultDirectory() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && PrivateDirectory(xdg)) {
    return xdg;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
  std::string dir = base + "/sonvela-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return PrivateDirectory(dir) ? dir : "";
}

InstanceLock::InstanceLock(const std::string& dir, const std::string& name) {
  std::string d = dir.empty() ? DefaultDirectory() : dir;
  if (!dir.empty()) {
    if (mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
  if (!PrivateDirectory(d) || name.empty() || name.find('/') != std::string::npos) return;
  path_ = d + "/" + name;
  int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = (errno == EWOULDBLOCK);
    close(fd);
    return;
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock; the file stays for the next start
}

}  // namespace sonvela::ui
