// The floor of startup_bench: a plain Qt program that shows a main window of the given size with a
// menu bar, with the same Qt set-up as the program (no high-dpi scaling, Qt's own event loop).
// Prints the milliseconds from the monotonic time given (its parent's, taken as it started this
// process) to the window painted, and of them those it waited for a processor.
//
//   startup_floor <start ns> <width> <height>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "../qt_bench.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const long long startNs = std::atoll(argv[1]);
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_NO_GLIB", "1");
  sonvela::bench::UseOffscreenQuietly();
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
  window.menuBar()->addMenu(QStringLiteral("Connect"))->addAction(QStringLiteral("Connect"));
  window.show();
  sonvela::bench::Painted(&window);
  const long long nowNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::printf("%.3f %.3f\n", static_cast<double>(nowNs - startNs) / 1e6, sonvela::bench::RunQueueWaitMs());
  return 0;
}
