// What the benchmarks on the Qt backend share: the offscreen platform set up quietly, waits for a
// window to be exposed and painted and for Qt to deliver what is pending, and runs of this program
// in fresh processes; the pairs of the program's side and its floor's are in pairs.h.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "pairs.h"

namespace sonvela::bench {

// Window system events (exposure), posted update requests (the painting itself) and deferred
// deletions.
inline void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Until the top-level window of `w` is exposed (five seconds at most), then what that brings (its
// paint), and until the window system has taken the painted pixels. Offscreen a shown window is
// exposed at once; an X server exposes it when it has mapped it, a round trip later, so the wait
// sleeps until the server's next event (a timer wakes it now and then lest it sleep past the
// deadline).
inline void Painted(QWidget* w) {
  QDeadlineTimer deadline(5000);
  QTimer wake;
  wake.start(50);
  for (;;) {
    const QWindow* window = w->window()->windowHandle();
    if ((window != nullptr && window->isExposed()) || deadline.hasExpired()) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  wake.stop();
  Settle();
  QGuiApplication::sync();
}

// Runs the event loop until `done` (ten seconds at most); false on the time-out.
template <class Done>
bool RunUntil(Done done) {
  QDeadlineTimer deadline(10000);
  QTimer wake;
  wake.start(20);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Runs an event loop for `ms`: the program's idle time while a person looks at the screen. A loop
// of its own, as the program's main loop is: the objects the program deleted later go in it too
// (processEvents leaves them to the next loop, a modal window's opened by the next click).
inline void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

namespace detail {
inline QtMessageHandler g_qtHandler = nullptr;
// The offscreen platform warns on every raise and size hint of a window; Qt's other messages
// still go out.
inline void WithoutPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("does not support raise()")) ||
      text.contains(QLatin1String("does not support propagateSizeHints()")))
    return;
  g_qtHandler(type, context, text);
}
}  // namespace detail

// "median: <what> X ms, floor Y ms; per <unit> x ms against y ms" for `units` units of work a run.
inline void PrintMedians(const PairedRuns& r, const char* what, size_t units, const char* unit) {
  const double o = Median(r.ours), f = Median(r.floor), n = static_cast<double>(units);
  std::printf("median: %s %.1f ms, floor %.1f ms; per %s %.2f ms against %.2f ms\n", what, o, f, unit, o / n, f / n);
}

// The program at `path` run with `args` in a fresh process: what it printed, or nothing when it
// failed or ran past two minutes. Its error output is passed on, but Qt's note on a missing runtime
// directory, which every fresh process repeats.
inline std::optional<QString> RunProgram(const QString& path, const QStringList& args) {
  QProcess child;
  child.start(path, args);
  const bool finished = child.waitForFinished(120000);
  for (const QByteArray& line : child.readAllStandardError().split('\n')) {
    if (!line.isEmpty() && !line.contains("XDG_RUNTIME_DIR")) std::fprintf(stderr, "%s\n", line.constData());
  }
  if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
    std::fprintf(stderr, "%s failed (exit %d)\n", qPrintable(args.join(' ')), child.exitCode());
    return std::nullopt;
  }
  return QString::fromLocal8Bit(child.readAllStandardOutput());
}

// This program run again with `args`, in a fresh process (so that nothing an earlier run did has
// warmed it), as RunProgram.
inline std::optional<QString> RunSelf(const QStringList& args) {
  return RunProgram(QCoreApplication::applicationFilePath(), args);
}

// The resident size of this process in MB (0 where the system does not tell it).
inline double ResidentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Before the QApplication: the offscreen platform unless another was asked for, without its
// warnings.
inline void UseOffscreenQuietly() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  detail::g_qtHandler = qInstallMessageHandler(detail::WithoutPlatformWarnings);
}

}  // namespace sonvela::bench
