// Form peers: the window of a form, its client area, its menu bar and its place in the MDI area.
#include <QAccessible>
#include <QAction>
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

// The sub-window of an MDI child: its close box and user moves go to the model.
class FormSubWindow : public QMdiSubWindow {
 public:
  explicit FormSubWindow(QtFormPeer& peer) : peer_(&peer) {
    // The system menu's Close carries the close keys; it acts as the close box does (closeEvent).
    const QList<QKeySequence> standard = QKeySequence::keyBindings(QKeySequence::Close);
    if (QMenu* menu = systemMenu()) {
      for (QAction* a : menu->actions()) {
        if (!standard.isEmpty() && a->shortcuts() == standard) a->setShortcuts(SubWindowCloseKeys(standard));
      }
    }
  }
  void Detach() { peer_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (peer_ == nullptr) return;
    InputScope scope(peer_->D());
    peer_->UserClose();
  }
  void moveEvent(QMoveEvent* e) override {
    QMdiSubWindow::moveEvent(e);
    if (peer_ == nullptr) return;
    InputScope scope(peer_->D());
    peer_->UserMovedOrResized();
  }
  void resizeEvent(QResizeEvent* e) override {
    QMdiSubWindow::resizeEvent(e);
    if (peer_ == nullptr) return;
    InputScope scope(peer_->D());
    peer_->UserMovedOrResized();
  }
  void changeEvent(QEvent* e) override {
    QMdiSubWindow::changeEvent(e);
    if (peer_ == nullptr || e->type() != QEvent::WindowStateChange) return;
    InputScope scope(peer_->D());
    peer_->UserStateChanged();
  }
  bool focusNextPrevChild(bool) override { return false; }

 private:
  QtFormPeer* peer_;
};

}  // namespace

QList<QKeySequence> SubWindowCloseKeys(const QList<QKeySequence>& standard) {
  QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_F4)};
  for (const QKeySequence& k : standard) {
    if (!keys.contains(k)) keys.append(k);
  }
  return keys;
}

// ---- FormClient ------------------------------------------------------------------------------

FormClient::FormClient(QtFormPeer& peer, QWidget* parent) : QWidget(parent), peer_(&peer) {
  setFocusPolicy(Qt::NoFocus);
  // Every pixel of a paint is the first frame's or the form's back colour: the window beneath
  // need not fill its ground there first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FormClient::paintEvent(QPaintEvent* e) {
  if (peer_ == nullptr) return;
  QPainter p(this);
  // The copy first: it decides what is left to the ground and to the controls.
  const QRegion copied = peer_->PaintFirstFrame(p, e->region());
  const QRegion ground = e->region() - copied - peer_->FromFirstFrame(this);
  FillRegion(p, ground, ToQColor(peer_->GetForm().BackColor()));
  p.end();
  AfterPaint(peer_->D());
}

void FormClient::keyPressEvent(QKeyEvent* e) {
  if (peer_ == nullptr) return;
  InputScope scope(peer_->D());
  if (!peer_->D().DeliverKey(this, e, true)) QWidget::keyPressEvent(e);
}

void FormClient::keyReleaseEvent(QKeyEvent* e) {
  if (peer_ == nullptr) return;
  InputScope scope(peer_->D());
  if (!peer_->D().DeliverKey(this, e, false)) QWidget::keyReleaseEvent(e);
}

// ---- FormWindow ------------------------------------------------------------------------------

FormWindow::FormWindow(QtFormPeer& peer) : QMainWindow(nullptr), peer_(&peer) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFocusPolicy(Qt::NoFocus);
}

bool FormWindow::event(QEvent* e) {
  // A modal window's showing and closing tell every blocked window; Qt would pass that on to each of
  // its hundreds of widgets (an editor's whole tree), none of which acts on it. Input is refused at
  // the window, not by the widgets.
  if ((e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowUnblocked) && isWindow()) return true;
  if (e->type() != QEvent::WindowActivate) return QMainWindow::event(e);  // may delete this
  const bool r = QMainWindow::event(e);
  if (peer_ != nullptr && isWindow()) {
    InputScope scope(peer_->D());
    peer_->UserActivated();
  }
  return r;
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // The model decides: QueryUnload may cancel; an unload hides the window.
  e->ignore();
  if (peer_ == nullptr) return;
  InputScope scope(peer_->D());
  peer_->UserClose();
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
  if (peer_ == nullptr) return;
  InputScope scope(peer_->D());
  if (!peer_->D().DeliverKey(this, e, true)) QMainWindow::keyPressEvent(e);
}

void FormWindow::keyReleaseEvent(QKeyEvent* e) {
  if (peer_ == nullptr) return;
  InputScope scope(peer_->D());
  if (!peer_->D().DeliverKey(this, e, false)) QMainWindow::keyReleaseEvent(e);
}

void FormWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (peer_ == nullptr || e->type() != QEvent::WindowStateChange || !isWindow()) return;
  InputScope scope(peer_->D());
  peer_->UserStateChanged();
}

void FormWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  if (peer_ == nullptr || !isWindow()) return;
  InputScope scope(peer_->D());
  peer_->UserMovedOrResized();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (peer_ == nullptr || !isWindow()) return;
  InputScope scope(peer_->D());
  peer_->UserMovedOrResized();
}

// ---- QtFormPeer ------------------------------------------------------------------------------

QtFormPeer::QtFormPeer(QtBackend::Impl& d, Form& form) : d_(d), form_(form) { BuildWindow(); }

QtFormPeer::~QtFormPeer() {
  *alive_ = false;
  EndModal();
  for (auto& m : menus_) {
    if (m) m->deleteLater();
  }
  if (client_) client_->Detach();
  if (window_) window_->Detach();
  if (sub_) {
    static_cast<FormSubWindow*>(sub_.data())->Detach();
    sub_->hide();
    DisposeWidget(d_, sub_);
  } else if (window_) {
    window_->hide();
    DisposeWidget(d_, window_);
  }
}

QWidget* QtFormPeer::Outer() const {
  if (sub_) return sub_.data();
  return window_.data();
}

QWidget* QtFormPeer::Client() const {
  if (mdi_) return mdi_.data();
  return client_.data();
}

void QtFormPeer::BuildWindow() {
  window_ = new FormWindow(*this);
  window_->setWindowTitle(Q(form_.Caption()));
  if (form_.Kind() == FormKind::MdiMain) {
    mdi_ = new QMdiArea(window_);
    mdi_->setFocusPolicy(Qt::NoFocus);
    // An editor larger than the workspace is reached by scrolling.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    window_->setCentralWidget(mdi_);
    QtBackend::Impl* d = &d_;
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(mdi_, &QMdiArea::subWindowActivated, window_, [d, alive](QMdiSubWindow* s) {
      if (alive.expired() || s == nullptr || d->rt == nullptr) return;
      InputScope scope(*d);
      if (auto* fw = dynamic_cast<FormWindow*>(s->widget())) {
        (void)fw;
        for (Form* f : d->rt->Forms()) {
          QtFormPeer* p = d->FormPeerOf(*f);
          if (p != nullptr && p->Window() == s->widget()) {
            p->UserActivated();
            break;
          }
        }
      }
    });
  } else {
    client_ = new FormClient(*this, window_);
    window_->setCentralWidget(client_);
  }
  if (form_.Kind() == FormKind::MdiChild && d_.rt != nullptr) {
    if (Form* main = d_.rt->MdiMain()) {
      QtFormPeer* mp = d_.FormPeerOf(*main);
      if (mp != nullptr && mp->MdiArea() != nullptr) {
        auto* sub = new FormSubWindow(*this);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWidget(window_);
        mp->MdiArea()->addSubWindow(sub);
        sub->hide();
        sub_ = sub;
      }
    }
  }
  ApplyAll();
}

void QtFormPeer::ApplyAll() {
  ApplyStyle();
  RebuildMenus();
  Changed(Prop::BackColor);
  Changed(Prop::MousePointer);
  Changed(Prop::Enabled);
  ApplyGeometry();
}

void QtFormPeer::ApplyStyle() {
  if (sub_ || !window_) {
    if (sub_) {
      Qt::WindowFlags f = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (form_.ControlBox()) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (form_.MinButton()) f |= Qt::WindowMinimizeButtonHint;
      if (form_.MaxButton()) f |= Qt::WindowMaximizeButtonHint;
      if (form_.BorderStyle() == 0) f = Qt::SubWindow | Qt::FramelessWindowHint;
      sub_->setWindowFlags(f);
    }
    return;
  }
  Qt::WindowFlags f;
  const int16_t bs = form_.BorderStyle();
  if (form_.Kind() == FormKind::Dialog || bs == 3) {
    f = Qt::Dialog;
  } else if (bs == 4 || bs == 5) {
    f = Qt::Tool;
  } else {
    f = Qt::Window;
  }
  if (bs == 0) {
    f |= Qt::FramelessWindowHint;
  } else {
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form_.ControlBox()) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form_.ControlBox() && form_.MinButton() && bs != 3) f |= Qt::WindowMinimizeButtonHint;
    if (form_.ControlBox() && form_.MaxButton() && bs != 3) f |= Qt::WindowMaximizeButtonHint;
  }
  if (window_->windowFlags() != f) {
    const bool shown = window_->isVisible();
    window_->setWindowFlags(f);
    if (shown) window_->show();
  }
}

void QtFormPeer::FrameExtent(int32_t& w, int32_t& h) const {
  w = 0, h = 0;
  if (window_ && window_->menuWidget() != nullptr && !window_->menuWidget()->isHidden()) {
    QWidget* bar = window_->menuWidget();
    h += bar->isVisible() ? bar->height() : bar->sizeHint().height();
  }
  if (sub_) {
    const QMargins m = sub_->contentsMargins();
    w += m.left() + m.right();
    h += m.top() + m.bottom();
  } else if (form_.BorderStyle() != 0) {
    w += d_.decoW;
    h += d_.decoH;
  }
}

void QtFormPeer::ApplyGeometry() {
  QWidget* outer = Outer();
  if (outer == nullptr) return;
  if (outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
  FlagScope applying(applying_, true);
  int l = d_.Px(form_.Left()), t = d_.Px(form_.Top());
  const int w = std::max(0, d_.Px(form_.Width())), h = std::max(0, d_.Px(form_.Height()));
  if (sub_) {
    sub_->setGeometry(l, t, w, h);
    return;
  }
  const int deco = form_.BorderStyle() != 0;
  const QSize size(std::max(1, w - deco * d_.decoW), std::max(1, h - deco * d_.decoH));
  // A window opens on the screen: never with its title bar above or beside the available area.
  if (const QScreen* screen = window_->screen(); screen != nullptr) {
    const QRect a = screen->availableGeometry();
    l = std::clamp(l, a.left(), std::max(a.left(), a.left() + a.width() - w));
    t = std::clamp(t, a.top(), std::max(a.top(), a.top() + a.height() - h));
  }
  const int16_t bs = form_.BorderStyle();
  if (bs == 1 || bs == 3 || bs == 4) {
    window_->setMinimumSize(size);
    window_->setMaximumSize(size);
  } else {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  window_->move(l, t);
  window_->resize(size);
}

// A window of its own with no place given opens centred on the window it was opened from (the
// modal window in front, else the active one, else the main window), as a window manager places
// a dialog; where none runs it would open in the screen's corner, over the main window's menu bar.
void QtFormPeer::PlaceOverOwner() {
  if (sub_ || mdi_ || d_.rt == nullptr || d_.self == nullptr) return;
  if (form_.Kind() == FormKind::MdiMain || form_.Left() != 0 || form_.Top() != 0) return;
  PixelRect owner{};
  const auto ownerRect = [&](Form* f) {
    if (f == nullptr || f == &form_ || !f->Loaded() || !f->Visible()) return false;
    QtFormPeer* p = d_.FormPeerOf(*f);
    if (p == nullptr || p->Outer() == nullptr || !p->Outer()->isVisible()) return false;
    return d_.self->WindowRect(*f, owner);
  };
  if (!ownerRect(d_.rt->TopModal()) && !ownerRect(d_.rt->ActiveForm()) && !ownerRect(d_.rt->MdiMain())) return;
  const int w = d_.Px(form_.Width()), h = d_.Px(form_.Height());
  const int l = (owner.left + owner.right - w) / 2, t = (owner.top + owner.bottom - h) / 2;
  const double tpp = d_.Tpp();
  // The screen's available area still bounds it (ApplyGeometry); a place of 0, 0 would read as
  // none given, so the window keeps at least one pixel of it.
  form_.Move(std::max(l, 1) * tpp, std::max(t, 1) * tpp);
}

void QtFormPeer::ApplyVisible() {
  QWidget* outer = Outer();
  if (outer == nullptr) return;
  if (form_.Visible()) {
    // A readying cut short by the showing is of no use any more.
    pendingFrame_ = QImage();
    readying_ = Readying::Start;
    if (!outer->isVisible()) PlaceOverOwner();
    if (sub_) window_->show();
    // The main window opens filling the screen's available area.
    const bool fill = mdi_ && !shownOnce_ && form_.WindowState() == kStateNormal;
    shownOnce_ = true;
    switch (form_.WindowState()) {
      case kStateMinimized: outer->showMinimized(); break;
      case kStateMaximized: outer->showMaximized(); break;
      default:
        if (fill) {
          // Maximizing is a window manager's to honour; where none does, the window would keep its
          // design size, so it takes the screen's available area itself first.
          if (const QScreen* screen = window_->screen(); screen != nullptr) {
            window_->setGeometry(screen->availableGeometry());
          }
          outer->showMaximized();
        } else {
          outer->show();
        }
        break;
    }
    if (!sub_ && form_.BorderStyle() != 0) d_.LearnDecoration(window_);
  } else {
    DropFirstFrame();
    outer->hide();
    EndModal();
  }
}

void QtFormPeer::Changed(Prop what) {
  if (!window_) return;
  // What changes every pixel of the client is not in its first frame (a size is checked at the paint).
  if (what == Prop::BackColor || what == Prop::Enabled || what == Prop::Style) DropFirstFrame();
  switch (what) {
    case Prop::Visible:
      ApplyVisible();
      break;
    case Prop::Geometry:
      ApplyGeometry();
      break;
    case Prop::Caption:
      window_->setWindowTitle(Q(form_.Caption()));
      if (sub_) sub_->setWindowTitle(Q(form_.Caption()));
      break;
    case Prop::BackColor:
      if (mdi_) {
        mdi_->setBackground(ToQColor(form_.BackColor()));
      } else if (client_) {
        client_->update();
      }
      break;
    case Prop::MousePointer:
      ApplyCursor(Client(), form_.MousePointer(), form_.MouseIcon());
      break;
    case Prop::Enabled:
      if (QWidget* c = Client()) c->setEnabled(form_.Enabled());
      break;
    case Prop::Style:
      ApplyStyle();
      ApplyGeometry();
      break;
    case Prop::WindowState:
      if (QWidget* outer = Outer(); outer != nullptr && form_.Visible()) {
        switch (form_.WindowState()) {
          case kStateMinimized: outer->showMinimized(); break;
          case kStateMaximized: outer->showMaximized(); break;
          default:
            outer->showNormal();
            ApplyGeometry();
            break;
        }
      }
      break;
    case Prop::ZOrder:
      if (QWidget* outer = Outer()) outer->raise();
      break;
    default:
      break;
  }
}

void QtFormPeer::Do(PeerCommand what) {
  if (!window_) return;
  switch (what) {
    case PeerCommand::Activate:
      if (!d_.systemActivation) {
        if (sub_ && sub_->mdiArea() != nullptr) {
          if (sub_->mdiArea()->activeSubWindow() != sub_) sub_->mdiArea()->setActiveSubWindow(sub_);
        } else if (window_->isVisible()) {
          window_->raise();
          window_->activateWindow();
        }
      }
      // One focus frame on screen, in the window in front: the window that was there shows its
      // focus without one now (a dialog opened from a picture left the picture its frame).
      for (Form* other : d_.rt->Forms()) {
        QtFormPeer* p = d_.FormPeerOf(*other);
        if (p == nullptr || !p->focusShown) continue;
        p->focusShown->update();
        p->ControlChanged(p->focusShown);
      }
      // The window in front: assistive technology hears where its focus is (a window loaded unseen
      // told nothing of it when its load put it there).
      if (Control* c = form_.ActiveControl()) {
        if (auto* p = dynamic_cast<QtControlPeer*>(c->Peer())) p->AnnounceFocus();
      }
      break;
    case PeerCommand::Refresh:
      if (QWidget* c = Client()) c->repaint();
      break;
    case PeerCommand::Focus:
    case PeerCommand::DropDown:
      break;
    case PeerCommand::Prepare:
      PrepareHidden();
      break;
    case PeerCommand::ShowModal:
      PrepareModal();
      break;
    case PeerCommand::ModalDropped:
      DropModal();
      break;
    case PeerCommand::Renew:
      Renew();
      break;
  }
}

// As BuildWindow leaves a new window: no first frame, no focus shown or held, and every property
// of the form as the model has it now.
void QtFormPeer::Renew() {
  DropFirstFrame();
  readying_ = Readying::Start;
  focusShown = nullptr;
  if (QWidget* held = window_->focusWidget()) held->clearFocus();
  window_->setWindowTitle(Q(form_.Caption()));
  if (sub_) sub_->setWindowTitle(Q(form_.Caption()));
  ApplyAll();
}

void QtFormPeer::PrepareHidden() {
  readying_ = Readying::Start;
  while (!PrepareStep()) {
  }
}

void QtFormPeer::MenusChanged() { RebuildMenus(); }

void QtFormPeer::MenusChangedLater() {
  if (!window_ || menusQueued_) return;
  menusQueued_ = true;
  std::weak_ptr<bool> alive = alive_;
  QMetaObject::invokeMethod(
      window_,
      [this, alive] {
        if (alive.expired()) return;
        menusQueued_ = false;
        if (form_.Loaded()) RebuildMenus();
      },
      Qt::QueuedConnection);
}

void QtFormPeer::RebuildMenus() {
  if (!window_) return;
  std::vector<Menu*> tops;
  for (Control* c : form_.TopLevel()) {
    if (c->Kind() == ControlKind::Menu && c->Visible()) {
      tops.push_back(static_cast<Menu*>(c));
    }
  }
  // Old menus may be the sender of the signal being handled right now: delete them later.
  for (auto& m : menus_) {
    if (m) m->deleteLater();
  }
  menus_.clear();
  if (tops.empty()) {
    if (window_->menuWidget() != nullptr) window_->menuWidget()->hide();
    return;
  }
  QMenuBar* bar = window_->menuBar();
  bar->clear();
  bar->show();
  QtBackend::Impl* d = &d_;
  Form* form = &form_;
  for (Menu* top : tops) {
    auto* qm = new QMenu(Q(top->Caption()), bar);
    qm->setEnabled(top->Enabled());
    menus_.emplace_back(qm);
    auto choose = [d, form](Menu* item) {
      InputScope scope(*d);
      if (d->rt != nullptr && !d->ended && MenuAlive(*form, item)) d->rt->UserChooseMenu(*item);
    };
    if (top->Items().empty()) {
      // An entry without items acts at once.
      QAction* a = bar->addAction(Q(top->Caption()));
      a->setEnabled(top->Enabled());
      QObject::connect(a, &QAction::triggered, a, [choose, top] { choose(top); });
      qm->deleteLater();
      menus_.pop_back();
      continue;
    }
    bar->addMenu(qm);
    // The entry's Click runs as it opens (it may update its items), then the items are listed.
    QObject::connect(qm, &QMenu::aboutToShow, qm, [qm, top, choose, form] {
      choose(top);
      qm->clear();
      if (!MenuAlive(*form, top)) return;
      FillMenu(*qm, *top, [&choose](QAction* a, Menu* item) {
        QObject::connect(a, &QAction::triggered, a, [choose, item] { choose(item); });
      });
    });
    // Something to show before the first opening (menus with no visible items stay empty).
    qm->addAction(QString())->setVisible(false);
  }
}

// Qt takes a modality only at a showing: a window already shown is hidden and shown again, which
// the window system sees as a second mapping; the runtime asks before the first showing instead.
void QtFormPeer::PrepareModal() { SetModality(Qt::ApplicationModal); }

// A window made modal for a showing that was not run modal goes on modeless.
void QtFormPeer::DropModal() {
  if (modalLoop_ == nullptr) SetModality(Qt::NonModal);
}

void QtFormPeer::SetModality(Qt::WindowModality modality) {
  if (sub_ || !window_) return;
  if (window_->windowModality() == modality) return;
  const bool shown = window_->isVisible();
  if (shown) window_->hide();
  window_->setWindowModality(modality);
  if (shown && form_.Loaded() && form_.Visible()) ApplyVisible();
}

void QtFormPeer::EndModal() {
  if (modalLoop_) modalLoop_->quit();
  modalLoop_ = nullptr;
  if (window_ && !sub_ && window_->windowModality() != Qt::NonModal && !window_->isVisible()) {
    window_->setWindowModality(Qt::NonModal);
  }
}

void QtFormPeer::UserClose() {
  if (d_.rt == nullptr || d_.ended || !form_.Loaded()) return;
  d_.rt->UserCloseForm(form_);
}

void QtFormPeer::UserActivated() {
  if (d_.rt == nullptr || d_.ended || !form_.Loaded() || !form_.Visible()) return;
  FlagScope system(d_.systemActivation, true);
  // The MDI main window coming to the front re-activates its active child.
  if (mdi_ && mdi_->activeSubWindow() != nullptr) {
    for (Form* f : d_.rt->Forms()) {
      QtFormPeer* p = d_.FormPeerOf(*f);
      if (p != nullptr && p != this && p->Window() == mdi_->activeSubWindow()->widget()) {
        if (f->Loaded() && f->Visible()) {
          d_.rt->UserActivateForm(*f);
          return;
        }
      }
    }
  }
  d_.rt->UserActivateForm(form_);
}

void QtFormPeer::UserStateChanged() {
  if (applying_ || d_.rt == nullptr || d_.ended || !form_.Loaded()) return;
  QWidget* outer = Outer();
  if (outer == nullptr) return;
  const Qt::WindowStates s = outer->windowState();
  const int16_t state = (s & Qt::WindowMinimized)   ? kStateMinimized
                        : (s & Qt::WindowMaximized) ? kStateMaximized
                                                    : kStateNormal;
  if (state != form_.WindowState()) d_.rt->UserSetWindowState(form_, state);
}

void QtFormPeer::UserMovedOrResized() {
  if (applying_ || d_.rt == nullptr || d_.ended || !form_.Loaded() || !form_.Visible()) return;
  QWidget* outer = Outer();
  if (outer == nullptr || (outer->windowState() & Qt::WindowMinimized)) return;
  if (!sub_ && form_.BorderStyle() != 0) d_.LearnDecoration(window_);
  QRect r;
  if (sub_) {
    r = sub_->geometry();
  } else {
    int32_t ew = 0, eh = 0;
    FrameExtent(ew, eh);
    int32_t bw = 0, bh = 0;  // the menu bar is inside the main window already
    if (form_.BorderStyle() != 0) bw = d_.decoW, bh = d_.decoH;
    r = QRect(window_->frameGeometry().topLeft(), window_->size() + QSize(bw, bh));
  }
  const double tpp = d_.Tpp();
  if (r.x() != d_.Px(form_.Left()) || r.y() != d_.Px(form_.Top())) {
    d_.rt->UserMoveForm(form_, r.x() * tpp, r.y() * tpp);
  }
  if (!form_.Loaded()) return;
  if (r.width() != d_.Px(form_.Width()) || r.height() != d_.Px(form_.Height())) {
    d_.rt->UserResizeForm(form_, r.width() * tpp, r.height() * tpp);
  }
}

}  // namespace sonvela::ui
