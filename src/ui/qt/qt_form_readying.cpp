// A form's window made ready before it shows: the steps of the readying, each short enough for a
// piece of idle time, and the first frame, the client drawn while unseen so that the first showing
// copies pixels instead of painting every control again.
#include <QAccessible>
#include <QBackingStore>
#include <QCloseEvent>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"
#include "ui/qt/qt_internal.h"
#include "ui/runtime.h"


namespace sonvela::ui {

namespace {

// The rows a step of the readying writes of a window's buffer or first frame: some 200 kB of a
// window of 900 pixels across, well under a millisecond even where every page is new to the program.
constexpr int kReadyBandRows = 64;
// The widgets a step of the readying asks for their accessible interface.
constexpr size_t kReadyWidgets = 100;

}  // namespace

// In steps, each short enough for a piece of idle time: what Qt would otherwise do for every widget
// at the first showing (polishing, and the accessible interface each shown widget announces itself
// through), then the buffers a showing paints into, a band at a time.
bool QtFormPeer::PrepareStep() {
  if (!d_.tricks.steppedReadying) return true;
  QWidget* outer = Outer();
  // A window shown (or unloaded, or loaded) since the last step starts again.
  if (outer == nullptr || outer->isVisible()) {
    readying_ = Readying::Start;
    return true;
  }
  if (readying_ != Readying::Start && readyingLoaded_ != form_.Loaded()) readying_ = Readying::Start;
  const bool ahead = !form_.Loaded();
  const QSize whole = outer->size().expandedTo(QSize(1, 1));
  switch (readying_) {
    case Readying::Start:
      readyingLoaded_ = form_.Loaded();
      readyBand_ = 0;
      // A loaded window is about to be shown: a first frame drawn for an earlier showing is gone.
      DropFirstFrame();
      // A window built ahead has its window-system window made in idle time too, not as it shows.
      if (ahead && outer->isWindow()) static_cast<void>(outer->winId());
      readying_ = Readying::Polish;
      return false;
    case Readying::Polish:
      outer->ensurePolished();
      readyWidgets_.clear();
      for (QWidget* w : outer->findChildren<QWidget*>()) {
        if (w->isVisibleTo(outer)) readyWidgets_.emplace_back(w);
      }
      readyBand_ = 0;
      readying_ = Readying::Accessible;
      return false;
    case Readying::Accessible: {
      // Some 5 us a widget: a window of a thousand controls takes several steps.
      const size_t from = static_cast<size_t>(readyBand_) * kReadyWidgets;
      const size_t to = std::min(readyWidgets_.size(), from + kReadyWidgets);
      for (size_t i = from; i < to; ++i) {
        if (readyWidgets_[i]) QAccessible::queryAccessibleInterface(readyWidgets_[i]);
      }
      ++readyBand_;
      if (to == readyWidgets_.size()) {
        readyWidgets_.clear();
        readyBand_ = 0;
        readying_ = Readying::Render;
      }
      return false;
    }
    case Readying::Render: {
      // Rendering a hidden widget first delivers the moves and resizes its widgets still owe; one
      // pixel of a throw-away image is enough for that. A window built ahead (not loaded) is
      // rendered whole once, a band a step, in idle time: the glyphs and pictures it draws are
      // loaded then, not at its first paint (the first window of a process takes tens of ms).
      const QSize size = ahead ? whole : QSize(1, 1);
      const QRect band = QRect(0, readyBand_ * kReadyBandRows, size.width(), kReadyBandRows) & QRect(QPoint(), size);
      if (!band.isEmpty()) {
        // Of the backing stores' format, so that the glyphs cached are those their paints draw.
        QImage scrap(band.size(), QImage::Format_RGB32);
        FlagScope asShown(d_.drawingAsShown, true);
        outer->render(&scrap, QPoint(), QRegion(band), QWidget::RenderFlags());
        ++readyBand_;
        return false;
      }
      readyBand_ = 0;
      readying_ = ahead ? Readying::Store : d_.tricks.firstFrame ? Readying::Frame : Readying::Done;
      return false;
    }
    case Readying::Store: {
      // A window built ahead has the buffer it paints into made, and its pages written, now, a band
      // a step: each page of memory new to the program costs a fault at its first write, some 500
      // of them for a window's buffer, and they were the most of a first showing's wait.
      QBackingStore* store = outer->isWindow() ? outer->backingStore() : nullptr;
      if (store == nullptr) break;
      if (store->size() != whole) {
        store->resize(whole);
        return false;
      }
      const QRect band = QRect(0, readyBand_ * kReadyBandRows, whole.width(), kReadyBandRows) & QRect(QPoint(), whole);
      if (!band.isEmpty()) {
        store->beginPaint(band);
        QPainter(store->paintDevice()).fillRect(band, Qt::black);
        store->endPaint();
        ++readyBand_;
        return false;
      }
      // And what the window system makes for a window's first flush (on X its graphics context), to
      // a window not shown, where nothing is drawn.
      store->flush(QRegion(QRect(0, 0, 1, 1)));
      break;
    }
    case Readying::Frame: {
      // A loaded window is about to be shown: its client is drawn now, a band a step, and its first
      // paint copies it. A control that changes meanwhile is marked stale (ControlChanged).
      if (client_ == nullptr || client_->size().isEmpty()) break;
      const qreal ratio = client_->devicePixelRatioF();
      if (pendingFrame_.isNull() || pendingFrame_.deviceIndependentSize().toSize() != client_->size()) {
        pendingFrame_ = QImage(client_->size() * ratio, QImage::Format_RGB32);
        pendingFrame_.setDevicePixelRatio(ratio);
        readyBand_ = 0;
      }
      const QRect all(QPoint(), client_->size());
      const QRect band = QRect(0, readyBand_ * kReadyBandRows, all.width(), kReadyBandRows) & all;
      if (!band.isEmpty()) {
        // Drawn as the active window its showing makes of it.
        FlagScope asShown(d_.drawingAsShown, true);
        client_->render(&pendingFrame_, band.topLeft(), QRegion(band), QWidget::DrawChildren);
        ++readyBand_;
        return false;
      }
      firstFrame_ = std::exchange(pendingFrame_, QImage());
      firstFrameLeft_ = all;
      // Until then the client paints beneath every control, so that it copies the frame wherever it
      // is still good, whatever covers it.
      for (QWidget* w : client_->findChildren<QWidget*>()) {
        if (!w->testAttribute(Qt::WA_OpaquePaintEvent)) continue;
        w->setAttribute(Qt::WA_OpaquePaintEvent, false);
        firstFrameOpaque_.emplace_back(w);
      }
      break;
    }
    case Readying::Done:
      return true;
  }
  readying_ = Readying::Done;
  return true;
}

void QtFormPeer::DropFirstFrame() {
  firstFrame_ = QImage();
  // A first frame half drawn is drawn again from its start, by the next readying.
  if (!pendingFrame_.isNull()) {
    pendingFrame_ = QImage();
    if (readying_ == Readying::Frame) readying_ = Readying::Start;
  }
  firstFrameLeft_ = QRegion();
  firstFrameStale_ = QRegion();
  fromFirstFrame_ = QRegion();
  firstFrameEnding_ = false;
  for (const QPointer<QWidget>& w : std::exchange(firstFrameOpaque_, {})) {
    if (w) w->setAttribute(Qt::WA_OpaquePaintEvent, true);
  }
}

void QtFormPeer::ControlChanged(const QWidget* w) {
  if ((firstFrame_.isNull() && pendingFrame_.isNull() && fromFirstFrame_.isEmpty()) || w == nullptr ||
      client_ == nullptr) {
    return;
  }
  if (!client_->isAncestorOf(w)) return;
  const QRect at(w->mapTo(client_, QPoint()), w->size());
  firstFrameStale_ += at;
  fromFirstFrame_ -= at;
  // Whether it covers its ground is its own to say again from now on.
  std::erase_if(firstFrameOpaque_, [w](const QPointer<QWidget>& o) { return o == w; });
}

QRegion QtFormPeer::FromFirstFrame(const QWidget* w) const {
  if (fromFirstFrame_.isEmpty() || client_ == nullptr) return {};
  if (w == client_) return fromFirstFrame_;
  if (!client_->isAncestorOf(w)) return {};
  return fromFirstFrame_.translated(-w->mapTo(client_, QPoint()));
}

QRegion QtFormPeer::PaintFirstFrame(QPainter& p, const QRegion& region) {
  // Each paint of the client starts afresh: its parents may have painted over an earlier copy.
  fromFirstFrame_ = QRegion();
  if (firstFrame_.isNull() || client_ == nullptr) return {};
  if (firstFrame_.deviceIndependentSize().toSize() != client_->size()) {
    DropFirstFrame();
    return {};
  }
  // A control repainted at once (a caption drawn before the window shows) paints a part first: the
  // frame is kept for the parts no paint has covered yet, until the event loop's next pass.
  const QRegion good = (region & firstFrameLeft_) - firstFrameStale_;
  firstFrameLeft_ -= region;
  p.save();
  p.setClipRegion(good);
  p.drawImage(QPoint(), firstFrame_);
  p.restore();
  // The controls skip what it drew for the rest of this paint.
  fromFirstFrame_ = good;
  if (!firstFrameEnding_) {
    firstFrameEnding_ = true;
    std::weak_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(
        client_,
        [this, alive] {
          if (!alive.expired()) DropFirstFrame();
        },
        Qt::QueuedConnection);
  }
  return good;
}

}  // namespace sonvela::ui
