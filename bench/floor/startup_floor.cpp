// The floor of startup_bench: a plain Qt program with the same Qt set-up as the program (no high-dpi
// scaling, Qt's own event loop) that shows a window of the splash's size painting a picture like the
// splash's (a gradient, a curve and a title), waits the given pause on a precise timer started as
// that window is shown, then shows a main window of the given size with a menu bar and closes the
// first. Prints the milliseconds from the monotonic time given (its parent's, taken as it started
// this process) to the first window painted and to the main window painted.
//
//   startup_floor <start ns> <width> <height> <pause ms>

#include <QApplication>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "../qt_bench.h"

namespace {

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Picture : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRectF r = rect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(22, 30, 48));
    g.setColorAt(1, QColor(60, 78, 110));
    p.fillRect(r, g);
    QPainterPath curve;
    for (int i = 0; i <= 64; ++i) {
      const double t = i / 64.0;
      const QPointF at(r.width() * t, r.center().y() + r.height() * 0.18 * (std::sin(t * 6.2) * (1 - t) - 0.3 * t));
      if (i == 0) {
        curve.moveTo(at);
      } else {
        curve.lineTo(at);
      }
    }
    p.setPen(QPen(QColor(250, 170, 60), 5));
    p.drawPath(curve);
    QFont f = p.font();
    f.setPixelSize(static_cast<int>(r.height() / 6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(235, 240, 250));
    p.drawText(r.adjusted(0, 0, 0, -r.height() / 2), Qt::AlignCenter, QStringLiteral("Sonvela"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const long long startNs = std::atoll(argv[1]);
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_NO_GLIB", "1");
  sonvela::bench::UseOffscreenQuietly();
  QApplication app(argc, argv);
  Picture splash;
  splash.setWindowFlags(Qt::SplashScreen);
  splash.resize(648, 647);
  QMainWindow window;
  window.resize(std::atoi(argv[2]), std::atoi(argv[3]));
  window.menuBar()->addMenu(QStringLiteral("Connect"))->addAction(QStringLiteral("Connect"));
  QTimer pause;
  pause.setSingleShot(true);
  pause.setTimerType(Qt::PreciseTimer);
  QObject::connect(&pause, &QTimer::timeout, [&] {
    window.show();
    splash.close();
  });
  pause.start(std::atoi(argv[4]));
  splash.show();
  sonvela::bench::Painted(&splash);
  const long long splashNs = NowNs();
  while (!window.isVisible()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  sonvela::bench::Painted(&window);
  std::printf("%.3f %.3f\n", static_cast<double>(splashNs - startNs) / 1e6,
              static_cast<double>(NowNs() - startNs) / 1e6);
  return 0;
}
