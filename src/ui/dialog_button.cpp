#include "ui/dialog_button.h"

namespace sonvela::ui {

void StyleDialogButton(Image& face, Label& caption) {
  face.SetPicture(Picture{kDialogButtonPicture, 80, 28});
  face.SetStretch(true);  // the face fills its room at any resolution
  face.SetActsAsButton(true);
  caption.SetBackStyle(0);
  caption.SetAlignment(2);
  caption.SetForeColor(kDialogButtonText);
}

}  // namespace sonvela::ui
