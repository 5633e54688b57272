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

}  // namespace sonvela::ui
