#pragma once
// A picture button (an image with a clickable caption over it) on a light dialog takes the face
// the toolkit draws for its own push buttons, the message boxes' included, and dark text: one
// button look on the dialog and on the boxes it raises. The picture acts as the button: a focus
// stop that Space and Enter click, called by its caption.
//
//   StyleDialogButton(ImgBtnCursor[1], LblShowCursor[1]);   // then place both

#include "ui/controls.h"

namespace sonvela::ui {

inline constexpr const char* kDialogButtonPicture = "dialog_button";
inline constexpr uint32_t kDialogButtonText = kBlack;

void StyleDialogButton(Image& face, Label& caption);

}  // namespace sonvela::ui
