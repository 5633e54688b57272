// What the benchmarks on the Qt backend share: the offscreen platform set up quietly, and waits for
// a window to be exposed and for Qt to deliver what is pending.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace sonvela::bench {

// Window system events (exposure), posted update requests (the painting itself) and deferred
// deletions.
inline void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Until the top-level window of `w` is exposed, then what that brings (its paint).
inline void Painted(QWidget* w) {
  for (int i = 0; i < 1000; ++i) {
    const QWindow* window = w->window()->windowHandle();
    if (window != nullptr && window->isExposed()) break;
    QCoreApplication::processEvents();
  }
  Settle();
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

// Before the QApplication: the offscreen platform unless another was asked for, without its
// warnings.
inline void UseOffscreenQuietly() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  detail::g_qtHandler = qInstallMessageHandler(detail::WithoutPlatformWarnings);
}

}  // namespace sonvela::bench
