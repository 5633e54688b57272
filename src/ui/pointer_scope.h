#pragma once
// A window's mouse pointer for the life of a scope (the busy pointer while work runs).

#include <cstdint>

#include "ui/types.h"

namespace sonvela::ui {

class Form;

// Sets a window's mouse pointer for a scope and the default pointer on every way out; does nothing
// for a null window, and leaves a window alone that has closed meanwhile.
class PointerScope {
public:
  PointerScope(Form* window, int16_t pointer);
  ~PointerScope();
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;

private:
  Form* window_;
  int32_t handle_;
};

}  // namespace sonvela::ui
