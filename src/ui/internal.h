// Helpers shared by the layer's own sources (not part of the public interface).
#pragma once

#include "ui/control.h"

namespace sonvela::ui {

// Why `container` cannot hold a control of `kind` on `owner`, or nullptr when it can (a null
// container, the form's top level, always can).
const char* ContainerProblem(const Form& owner, ControlKind kind, const Control* container);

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

// Keeps deferred destruction from running until an input operation has finished touching the
// control it started on.
class HoldFlush {
 public:
  explicit HoldFlush(int32_t& counter) : counter_(counter) { ++counter_; }
  ~HoldFlush() { --counter_; }
  HoldFlush(const HoldFlush&) = delete;
  HoldFlush& operator=(const HoldFlush&) = delete;

 private:
  int32_t& counter_;
};

// The other control of a CopyKindFrom, of the same kind as the one it is copied into.
template <class T>
const T& Same(const Control& other) {
  return static_cast<const T&>(other);
}

// v held to [lo, hi].
template <class V>
V ClampTo(V v, V lo, V hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

}  // namespace sonvela::ui
