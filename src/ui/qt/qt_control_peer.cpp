// Control peers: the link between a control and its widget. The peer mirrors what all kinds share
// (geometry, visibility, font, stacking, ...) and leaves the rest to the kind's widget.
#include <QApplication>
#include <QAccessible>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_accessible.h"
#include "ui/qt/qt_internal.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

namespace sonvela::ui {

void DisposeWidget(QtBackend::Impl& d, QWidget* w) {
  if (w == nullptr) return;
  // Inside one of our handlers, or while a dialog or menu (which may be its child) runs.
  if (d.inputDepth > 0 || !d.closers.empty()) {
    w->deleteLater();
  } else {
    delete w;
  }
}

QWidget* ParentWidgetFor(QtBackend::Impl& d, Control& c) {
  if (Control* box = c.Container()) {
    if (auto* p = dynamic_cast<QtControlPeer*>(box->Peer())) return p->ChildParent();
    return nullptr;
  }
  QtFormPeer* fp = d.FormPeerOf(c.Owner());
  return fp != nullptr ? fp->Client() : nullptr;
}

ControlWidget* NewControlWidget(QtControlPeer& peer, QWidget* parent) {
  switch (peer.GetControl().Kind()) {
    case ControlKind::Label: return new LabelWidget(peer, parent);
    case ControlKind::Image: return new ImageWidget(peer, parent);
    case ControlKind::PictureBox: return new PictureBoxWidget(peer, parent);
    case ControlKind::Frame: return new FrameWidget(peer, parent);
    case ControlKind::CheckBox: return new CheckWidget(peer, parent, false);
    case ControlKind::OptionButton: return new CheckWidget(peer, parent, true);
    case ControlKind::ComboBox: return new ComboWidget(peer, parent);
    case ControlKind::ListBox: return new ListWidget(peer, parent);
    case ControlKind::TextBox: return new TextWidget(peer, parent);
    case ControlKind::CommandButton: return new ButtonWidget(peer, parent);
    case ControlKind::Shape: return new ShapeWidget(peer, parent);
    case ControlKind::Line: return new LineWidget(peer, parent);
    case ControlKind::Slider: return new SliderWidget(peer, parent);
    case ControlKind::UpDown: return new UpDownWidget(peer, parent);
    case ControlKind::ProgressBar: return new ProgressWidget(peer, parent);
    case ControlKind::Grid: return new GridWidget(peer, parent);
    case ControlKind::Menu:
    case ControlKind::Timer:
    case ControlKind::CommonDialog: break;
  }
  return nullptr;
}

// ---- QtPlainPeer --------------------------------------------------------------------------------

QtPlainPeer::QtPlainPeer(QtBackend::Impl& d, Control& c)
    : d_(d), c_(c), owner_(c.Owner()), menu_(c.Kind() == ControlKind::Menu) {
  if (menu_) Changed(Prop::Visible);
}

QtPlainPeer::~QtPlainPeer() {
  // The control may be half destroyed already: touch nothing of it.
  if (menu_) {
    if (QtFormPeer* fp = d_.FormPeerOf(owner_)) fp->MenusChangedLater();
  }
}

void QtPlainPeer::Do(PeerCommand) {}

void QtPlainPeer::Changed(Prop what) {
  if (!menu_) return;
  // Items are listed afresh each time a menu opens; only the bar's own entries need a rebuild.
  if (c_.Container() == nullptr || what == Prop::Container) {
    if (QtFormPeer* fp = d_.FormPeerOf(c_.Owner())) fp->MenusChanged();
  }
}

// ---- QtControlPeer ------------------------------------------------------------------------------

QtControlPeer::QtControlPeer(QtBackend::Impl& d, Control& c) : d_(d), c_(c) {
  w_ = NewControlWidget(*this, ParentWidgetFor(d_, c_));
  ApplyAll();
}

QtControlPeer::~QtControlPeer() {
  if (w_) {
    w_->Detach();
    w_->hide();
    DisposeWidget(d_, w_);
  }
}

QWidget* QtControlPeer::Widget() const { return w_.data(); }

QWidget* QtControlPeer::ChildParent() const { return w_.data(); }

void QtControlPeer::ApplyAll() {
  if (!w_) return;
  for (Prop what : {Prop::Font, Prop::ToolTipText, Prop::MousePointer, Prop::Enabled}) Apply(what);
  ApplyGeometry();
  ApplyZOrder();
  Apply(Prop::Visible);
}

void QtControlPeer::ApplyGeometry() {
  if (!w_) return;
  w_->Place();
  // A container's new size may change the units its controls are placed in (a picture box's
  // user scale).
  if (w_->ChildMappingChanged()) {
    ApplyChildGeometry();
  } else if (dynamic_cast<FrameWidget*>(w_.data()) != nullptr) {
    // ... and a frame's size where its border cuts its controls off.
    for (QObject* o : w_->children()) {
      if (auto* child = dynamic_cast<ControlWidget*>(o); child != nullptr && child->Attached()) child->ClipToFrame();
    }
  }
}

void QtControlPeer::ApplyChildGeometry() {
  for (Control* child : c_.Children()) {
    if (auto* p = dynamic_cast<QtControlPeer*>(child->Peer())) p->ApplyGeometry();
  }
}

void QtControlPeer::ApplyZOrder() {
  if (!w_ || w_->parentWidget() == nullptr) return;
  // A widget starts in front of its siblings; most controls come in order anyway, so only one
  // that lies behind a sibling already shown has to go behind it: the nearest of those in front.
  QWidget* above = nullptr;
  const Control* aboveCtl = nullptr;
  for (Control* other : c_.Siblings()) {
    if (other == &c_ || !other->InFrontOf(c_)) continue;
    auto* p = dynamic_cast<QtControlPeer*>(other->Peer());
    if (p == nullptr || p->Widget() == nullptr || p->Widget()->parentWidget() != w_->parentWidget()) continue;
    if (aboveCtl == nullptr || aboveCtl->InFrontOf(*other)) {
      above = p->Widget();
      aboveCtl = other;
    }
  }
  if (above == nullptr) {
    w_->raise();
  } else {
    w_->stackUnder(above);
  }
}

void QtControlPeer::Reparent() {
  if (!w_) return;
  QWidget* parent = ParentWidgetFor(d_, c_);
  if (parent != w_->parentWidget()) w_->setParent(parent);
  ApplyAll();
}

void QtControlPeer::Do(PeerCommand what) {
  if (!w_) return;
  switch (what) {
    case PeerCommand::Focus: {
      // The focus indication follows the model: the control that had it repaints without it. A
      // control standing for a face (a keyboard slider for its thumb) shows it on the face.
      QtFormPeer* form = d_.FormPeerOf(c_.Owner());
      QPointer<QWidget> before = form != nullptr ? form->focusShown : nullptr;
      QWidget* shown = w_.data();
      if (const Control* face = c_.Face(); face != nullptr && face->Peer() != nullptr) {
        if (QWidget* fw = static_cast<QtControlPeer*>(face->Peer())->Widget()) shown = fw;
      }
      if (form != nullptr) form->focusShown = shown;
      // The toolkit tells the bridge itself of a focus it moves within the active window.
      const bool toolkitTells = w_->isEnabled() && w_->isActiveWindow() && QApplication::focusWidget() != w_;
      w_->setFocus(Qt::OtherFocusReason);
      if (before && before != shown) before->update();
      shown->update();
      if (form != nullptr) {
        form->ControlChanged(before);
        form->ControlChanged(shown);
      }
      AnnounceFocus(toolkitTells && QApplication::focusWidget() == w_);
      break;
    }
    case PeerCommand::Refresh:
      if (QtFormPeer* form = d_.FormPeerOf(c_.Owner())) form->ControlChanged(w_);
      // Held: marked now, painted with the window's other marked places when the hold ends.
      if (c_.Rt().RefreshesHeld()) {
        w_->update();
      } else {
        w_->RepaintNow();
      }
      break;
    case PeerCommand::DropDown:
      if (auto* combo = dynamic_cast<ComboWidget*>(w_.data())) combo->DropDown();
      break;
    case PeerCommand::Renew:
      Renew();
      break;
    case PeerCommand::Activate:
    case PeerCommand::Prepare:
    case PeerCommand::ShowModal:
    case PeerCommand::ModalDropped:
      break;
  }
}

void QtControlPeer::Renew() {
  if (!w_->Restart()) {
    // A kind that keeps too much to start again gets a new widget; what the old one contains moves
    // over to it (the contained controls' own renewal follows, in tree order).
    QPointer<ControlWidget> old = w_;
    w_ = NewControlWidget(*this, old->parentWidget());
    const QObjectList contained = old->children();
    for (QObject* o : contained) {
      if (auto* child = dynamic_cast<ControlWidget*>(o)) child->setParent(w_);
    }
    old->Detach();
    old->hide();
    DisposeWidget(d_, old);
  }
  Reparent();
  // The model went back to its defaults without telling the widget: every kind's own state is new.
  for (Prop what : {Prop::ForeColor, Prop::BackColor, Prop::Caption, Prop::Text, Prop::Value, Prop::List,
                    Prop::Picture, Prop::Drawing, Prop::Grid, Prop::Style}) {
    if (w_) w_->ModelChanged(what);
  }
}

// What every kind shares.
void QtControlPeer::Apply(Prop what) {
  switch (what) {
    case Prop::Geometry:
      ApplyGeometry();
      break;
    case Prop::Visible:
      w_->setVisible(c_.Visible());
      break;
    case Prop::Enabled:
      w_->setEnabled(c_.Enabled());
      break;
    case Prop::ToolTipText:
      w_->setToolTip(Q(c_.ToolTipText()));
      break;
    case Prop::MousePointer:
      ApplyCursor(w_, c_.MousePointer(), c_.MouseIcon());
      break;
    case Prop::Font:
      w_->setFont(FontFor(c_.FontName(), c_.FontSize(), c_.FontBold()));
      break;
    case Prop::ZOrder:
      ApplyZOrder();
      break;
    case Prop::Container:
      Reparent();
      break;
    case Prop::Drawing:
    case Prop::Style:
      // A picture box's scale or border moves what it contains.
      if (w_->ChildMappingChanged()) ApplyChildGeometry();
      break;
    default:
      break;
  }
}

void QtControlPeer::Changed(Prop what) {
  if (!w_) return;
  // Where it was and where it is are no longer as the window's first frame drew them.
  QtFormPeer* form = d_.FormPeerOf(c_.Owner());
  if (form != nullptr) form->ControlChanged(w_);
  Apply(what);
  if (!w_) return;
  if (form != nullptr) form->ControlChanged(w_);
  w_->ModelChanged(what);
  if (Heard()) w_->Announce(what);
}

void QtControlPeer::AnnounceFocus(bool toolkitTold) {
  if (w_ && Heard()) w_->AnnounceFocus(toolkitTold);
}

// A window built or loaded unseen tells nothing of the properties its load sets (hundreds of
// notices a screen reader could not keep up with); its showing and activation tell what is there.
bool QtControlPeer::Heard() const {
  if (!AssistiveTechnologyListens(d_)) return false;
  const QtFormPeer* fp = d_.FormPeerOf(c_.Owner());
  return fp != nullptr && fp->Window() != nullptr && fp->Window()->isVisible();
}

}  // namespace sonvela::ui
