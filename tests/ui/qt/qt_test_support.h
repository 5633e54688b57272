// A fresh Qt-backed program per test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "ui/qt/qt_backend.h"
#include "ui/ui.h"

namespace sonvela::ui::testing {

class QtUiTest : public ::testing::Test {
 protected:
  QtBackend backend;
  Runtime rt{backend};
  std::vector<std::string> log;

  void TearDown() override {
    EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Shows the form and waits until its window can take input.
  static void ShowAndWait(Form& f) {
    f.Show();
    QWidget* w = QtBackend::WindowOf(f);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->window()));
  }

  // Runs `step` every few milliseconds inside whatever event loop is running until it returns
  // true. A watchdog ends the program after `limitMs` so that a failing test cannot hang.
  void Repeatedly(std::function<bool()> step, int limitMs = 20000) {
    auto* t = new QTimer(&owner_);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, t, [t, step] {
      if (step()) t->stop();
    });
    t->start();
    QTimer::singleShot(limitMs, &owner_, [this] {
      watchdogFired_ = true;
      rt.End();
    });
  }
  bool WatchdogFired() const { return watchdogFired_; }

 private:
  QObject owner_;
  bool watchdogFired_ = false;
};

// A form with nothing but a file dialog.
class FileForm : public Form {
 public:
  explicit FileForm(Runtime& rt) : Form(rt, "FrmFiles") {}
  CommonDialog dialog{*this, "CommonDialog1"};
};

}  // namespace sonvela::ui::testing
