// Helpers shared by the layer's own sources (not part of the public interface).
#pragma once

namespace sonvela::ui {

// Restores a bool flag on every way out of a scope.
class FlagScope {
 public:
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace sonvela::ui

// Applies a property value when the control is live and the value changes, then tells the peer.
#define SONVELA_SET(field, value, prop)          \
  do {                                           \
    if (!Live() || (field) == (value)) return;   \
    (field) = (value);                           \
    Notify(prop);                                \
  } while (0)
