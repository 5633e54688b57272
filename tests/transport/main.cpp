#include <QCoreApplication>

#include <gtest/gtest.h>

// The serial and TCP objects need an application object; its event loop is only run where a test says so.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
