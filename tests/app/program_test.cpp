// The whole program on the Qt backend, as a user starts it: the splash window, then the MDI main
// window "Sonvela", whose closing asks before the program ends.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../ui/qt/skipping_clock.h"
#include "shell_windows/app.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

QMainWindow* VisibleMainWindow(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* mw = qobject_cast<QMainWindow*>(w);
    if (mw != nullptr && mw->isVisible() && mw->windowTitle() == title &&
        qobject_cast<QMdiArea*>(mw->centralWidget()) != nullptr)
      return mw;
  }
  return nullptr;
}

// Calls `shown` for each top-level window as it shows, while it lives.
class ShowWatch : public QObject {
public:
  explicit ShowWatch(std::function<void(QWidget*)> shown) : shown_(std::move(shown)) {
    QApplication::instance()->installEventFilter(this);
  }
  ~ShowWatch() override { QApplication::instance()->removeEventFilter(this); }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && w->isWindow()) shown_(w);
    }
    return false;
  }

private:
  std::function<void(QWidget*)> shown_;
};

TEST(Program, StartsWithTheSplashThenTheMainWindowAndEndsWhenClosingIsConfirmed) {
  ui::QtBackend backend;
  test::SkippingClock clock(backend);  // the splash's time passes in a turn of the loop
  ui::Runtime rt(backend);
  const int64_t startMs = rt.NowMs();

  int64_t mainShownAfterMs = -1;
  QString question, questionTitle;
  // A window other than a message box shown before the main window. Noted as each window shows:
  // the splash's time passes at once on the program's clock, sooner than a poll would look.
  bool sawSplashFirst = false;
  ShowWatch firstShown([&](QWidget* w) {
    if (qobject_cast<QMessageBox*>(w) != nullptr || VisibleMainWindow("Sonvela") != nullptr) return;
    sawSplashFirst = true;
  });
  std::vector<std::string> warnings;
  bool watchdogFired = false;
  QObject owner;
  QTimer poll(&owner);
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &owner, [&] {
    if (mainShownAfterMs < 0) {
      // The offscreen screen is 800 x 600: start-up warns that the editors will not fit.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        warnings.push_back(box->text().toStdString());
        box->button(QMessageBox::Ok)->click();
        return;
      }
      if (QMainWindow* mw = VisibleMainWindow("Sonvela")) {
        mainShownAfterMs = rt.NowMs() - startMs;
        // The close box asks in a nested loop: close from outside this timer's own slot, which Qt
        // does not re-enter.
        QTimer::singleShot(0, mw, [mw] { mw->close(); });
      }
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      question = box->text();
      questionTitle = box->windowTitle();
      box->button(QMessageBox::Yes)->click();
      poll.stop();
    }
  });
  poll.start();
  QTimer::singleShot(test::kWatchdogMs, &owner, [&] {
    watchdogFired = true;
    rt.End();
  });

  const int code = RunProgram(rt, [&backend] {
    backend.Run();
    return 0;
  });

  EXPECT_FALSE(watchdogFired);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(sawSplashFirst);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].substr(0, 58), "The size of the edit window exceed the size of the monitor");
  EXPECT_GE(mainShownAfterMs, 2000);  // the splash stays for its 2000 ms, on the program's clock
  EXPECT_EQ(question.toStdString(), "               Are you sure ? ");
  EXPECT_EQ(questionTitle.toStdString(), "Exit");
  EXPECT_TRUE(backend.ProgramHasEnded());
  EXPECT_EQ(VisibleMainWindow("Sonvela"), nullptr);
}

}  // namespace
}  // namespace sonvela

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A private lock folder, so that a running copy of the program does not refuse this one.
  char dir[] = "/tmp/sonvela-app-test-XXXXXX";
  if (mkdtemp(dir) != nullptr) setenv("XDG_RUNTIME_DIR", dir, 1);
  sonvela::ui::PrepareQtEnvironment();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::remove((std::string(dir) + "/sonvela.lock").c_str());
  rmdir(dir);
  return rc;
}
