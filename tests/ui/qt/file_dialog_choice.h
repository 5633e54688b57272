#pragma once
// Chooses a name in an open file dialog as a person does: typed into its name box, then accepted.
// The toolkit's selectFile leaves the name box alone once the box has the focus, and whether the
// dialog's activation has come by the time a test acts is up to how busy the machine is.

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace sonvela::test {

// False while the dialog has no name box yet.
inline bool TypeNameAndAccept(QFileDialog& dialog, const QString& name) {
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (box == nullptr) return false;
  box->setText(name);
  static_cast<QDialog&>(dialog).accept();
  return true;
}

}  // namespace sonvela::test
