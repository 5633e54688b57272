// Single-instance detection per user: an exclusive flock on a file in a user-private directory.
// The kernel frees the lock when the process ends, also after a crash.
#pragma once

#include <string>

namespace sonvela::ui {

class InstanceLock {
 public:
  // Takes the lock file `name` in `dir` (created 0700 when missing; refused when it is not a
  // directory owned by this user and closed to others). An empty dir picks the default:
  // $XDG_RUNTIME_DIR when it is usable, else a "sonvela-<uid>" 0700 folder under the temporary
  // directory that must be owned by this user.
  explicit InstanceLock(const std::string& dir = "", const std::string& name = "sonvela.lock");
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this object holds the lock (no other instance holds it).
  bool Held() const { return fd_ >= 0; }
  // True when the lock could not be taken because another instance holds it (false for other
  // failures such as an unsafe directory).
  bool HeldElsewhere() const { return heldElsewhere_; }
  const std::string& Path() const { return path_; }
  static std::string DefaultDirectory();

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string path_;
};

}  // namespace sonvela::ui
