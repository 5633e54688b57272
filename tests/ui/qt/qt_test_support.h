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
#include "watchdog.h"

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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->window(), test::kWatchdogMs));
  }

  // Runs `step` every few milliseconds inside whatever event loop is running until it returns
  // true. A watchdog ends the program when the step has not got there after `limitMs`, so that a
  // failing test cannot hang; it is a bound, never a deadline: a loaded machine stays well inside.
  void Repeatedly(std::function<bool()> step, int limitMs = test::kWatchdogMs) {
    auto* t = new QTimer(&owner_);
    auto* limit = new QTimer(&owner_);
    t->setInterval(10);
    limit->setSingleShot(true);
    QObject::connect(t, &QTimer::timeout, t, [t, limit, step] {
      if (!step()) return;
      t->stop();
      limit->stop();
    });
    QObject::connect(limit, &QTimer::timeout, limit, [this, t] {
      t->stop();
      watchdogFired_ = true;
      rt.End();
    });
    t->start();
    limit->start(limitMs);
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
