/*
 * Pairs a pointer change with its reset, tied to the window handle seen at entry.
 */
#include "ui/pointer_scope.h"

#include "ui/form.h"

namespace sonvela::ui {

PointerScope::PointerScope(Form* window, int16_t pointer)
    : window_(window), handle_(window != nullptr ? window->Handle() : 0) {
  if (window_ != nullptr) window_->SetMousePointer(pointer);
}

PointerScope::~PointerScope() {
  // The Form object must outlive this scope, since even a closed one is queried here.
  if (window_ != nullptr && window_->Loaded() && window_->Handle() == handle_) {
    window_->SetMousePointer(kPointerDefault);
  }
}

}  // namespace sonvela::ui
