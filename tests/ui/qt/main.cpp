// One QApplication for the whole test run, on Qt's windowless platform unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/qt_backend.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  sonvela::ui::PrepareQtEnvironment();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
