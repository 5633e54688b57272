/*
 * Holds what controls have in common: their properties in the block c_, their place in a
 * container, their geometry and their part in focus and events. A change is stored in the model
 * first and then told to the peer, which reads the new value back. Containers keep their children
 * in lists sorted by creation serial, and controls without a container sit in the form's top-level
 * list. The sight and mouse tests build on the geometry at the end, which turns a container's own
 * units into twips and sums positions up to the form. Most operations do nothing unless the form
 * is loaded or in its design step.
 */
#include "ui/control.h"

#include <algorithm>
#include <stdexcept>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

// A doubled "&" gives one "&", while a single one is dropped and the character after it kept:
// "&Cut && Paste" becomes "Cut & Paste". A lone "&" at the end disappears too.
std::string ShownCaption(const std::string& caption) {
  std::string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

// The switch has no default, so a compiler can warn when a new kind lacks its name; the last
// return only serves a value outside the enumerators.
const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return "Label";
    case ControlKind::Image: return "Image";
    case ControlKind::PictureBox: return "PictureBox";
    case ControlKind::Frame: return "Frame";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::ComboBox: return "ComboBox";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::CommandButton: return "CommandButton";
    case ControlKind::Shape: return "Shape";
    case ControlKind::Line: return "Line";
    case ControlKind::Slider: return "Slider";
    case ControlKind::UpDown: return "UpDown";
    case ControlKind::ProgressBar: return "ProgressBar";
    case ControlKind::Grid: return "Grid";
    case ControlKind::Menu: return "Menu";
    case ControlKind::Timer: return "Timer";
    case ControlKind::CommonDialog: return "CommonDialog";
  }
  return "Control";
}

Control::Control(Form& owner, std::string name, Control* container)
    : owner_(owner), name_(std::move(name)), container_(container), designContainer_(container) {
  // The serial must be set before JoinSiblings, which sorts by it. It also serves as the first
  // z-order rank, so a later control starts in front of an earlier one.
  serial_ = ++owner_.Rt().controlSerial_;
  c_.zRank = serial_;
  // Read before RegisterControl adds this control, so the index is the number of controls already
  // there, capped at INT16_MAX to fit the narrower type. It is kept apart from c_ so that ResetAll
  // can restore it.
  createdTabIndex_ = static_cast<int16_t>(std::min<size_t>(owner_.Controls().size(), INT16_MAX));
  c_.tabIndex = createdTabIndex_;
  owner_.RegisterControl(this);
  JoinSiblings();
}

Control::~Control() {
  ReleaseChildren();  // while this peer still holds them, so their peers can move
  peer_.reset();
  // A control that is already unregistered skips this step.
  if (registered_) owner_.UnregisterControl(this);
  owner_.Rt().ReleaseFocusAndCapture(this);
  owner_.Rt().ForgetHeldRefresh(this);
}

void Control::ReleaseChildren() {
  // The list is taken out first, since the loop files each child in another list, the form's top
  // level.
  const std::vector<Control*> children = std::move(children_);
  children_.clear();
  for (Control* child : children) {
    child->container_ = nullptr;
    // Without this, a later ResetAll of the child would move it back into a container that is
    // gone.
    if (child->designContainer_ == this) child->designContainer_ = nullptr;
    // With container_ already null this picks the form's top-level list. The child's Left and Top
    // keep their numbers and from here on count as twips of the form.
    child->JoinSiblings();
    child->Notify(Prop::Container);
  }
}

Runtime& Control::Rt() const { return owner_.Rt(); }

bool Control::Live() const { return owner_.Loaded() || owner_.Designing(); }

void Control::Notify(Prop what) {
  if (peer_) peer_->Changed(what);
}

void Control::Raise(const std::function<void()>& handler) {
  // The event is recognised by the address of the handler, so callers must pass the member itself;
  // a copy of it would get the empty name.
  const char* event = &handler == &OnClick      ? "Click"
                      : &handler == &OnDblClick  ? "DblClick"
                      : &handler == &OnGotFocus  ? "GotFocus"
                      : &handler == &OnLostFocus ? "LostFocus"
                      : &handler == &OnChange    ? "Change"
                      : &handler == &OnScroll    ? "Scroll"
                                                 : "";
  Raise(event, handler);
}

void Control::Raise(const char* event, const std::function<void()>& handler) {
  // No event reaches the program before the form is loaded or while its design step runs, so
  // setting properties there sets off no handlers.
  if (!handler || !owner_.Loaded() || owner_.Designing()) return;
  std::function<void()> copy = handler;  // the handler may replace itself
  Rt().Dispatch(copy, {event, this, nullptr});
}

void Control::ResetAll() {
  // The defaults would wipe the rank and tab index that belong to this one control, so both are
  // put back right after. Nothing in this method notifies the peer directly; a kept peer is told
  // to read everything afresh by PeerCommand::Renew.
  c_ = Common{};
  c_.zRank = serial_;
  c_.tabIndex = createdTabIndex_;
  Rehome(designContainer_);
  refreshCount_ = 0;
  ResetKind();
}

void Control::CloneFrom(const Control& other) {
  c_ = other.c_;
  // The copied rank would tie with the original's, so the copy takes a fresh one from the top
  // counter. Its own design container and created tab index stay as they were, and ResetAll goes
  // back to those.
  c_.zRank = ++Rt().zTop_;
  Rehome(other.container_);
  CopyKindFrom(other);
}

// Returns the end of a sentence that starts with the container's name, or null when the container
// will do. No container at all is fine: it means the form's top level.
const char* ContainerProblem(const Form& owner, ControlKind kind, const Control* container) {
  if (container == nullptr) return nullptr;
  if (&container->Owner() != &owner) return "belongs to another form";
  if (!container->IsContainer()) return "is not a container";
  // Menus go only into menus and other kinds only into non-menus, so the two tests must agree. A
  // label put into a menu gets "is a menu".
  if ((container->Kind() == ControlKind::Menu) != (kind == ControlKind::Menu)) {
    return kind == ControlKind::Menu ? "is not a menu" : "is a menu";
  }
  return nullptr;
}

void Control::SetContainer(Control* container) {
  if (!Live() || container == container_) return;
  const char* problem = ContainerProblem(owner_, Kind(), container);
  if (problem == nullptr && container != nullptr && !container->registered_) problem = "is unloaded";
  // Walks from the new container outwards. Meeting this control on the way would close a loop, and
  // walks up the container chain such as EffectivelyVisible would then not end.
  for (const Control* c = container; problem == nullptr && c != nullptr; c = c->container_) {
    if (c == this) problem = "is this control or lies inside it";
  }
  if (problem != nullptr) {
    // A problem is only found for a container that is not null, so its name can be read here.
    throw std::invalid_argument(name_ + ".SetContainer: " + container->Name() + " " + problem);
  }
  // Moved before the peer is told, so that it finds the new container. Left and Top keep their
  // numbers, now read in the new container's units.
  Rehome(container);
  Notify(Prop::Container);
}

const std::vector<Control*>& Control::Siblings() const {
  return container_ != nullptr ? container_->children_ : owner_.topLevel_;
}

// Keeps the list in ascending serial order even when an older control moves in: serial 5 joining
// 3, 7, 9 lands between 3 and 7.
void Control::JoinSiblings() {
  auto& list = container_ != nullptr ? container_->children_ : owner_.topLevel_;
  // Creation order: almost always an append.
  auto at = list.end();
  while (at != list.begin() && (*(at - 1))->serial_ > serial_) --at;
  list.insert(at, this);
}

void Control::LeaveSiblings() {
  auto& list = container_ != nullptr ? container_->children_ : owner_.topLevel_;
  // From the back: controls mostly go in reverse creation order (destruction, run-time elements).
  auto it = std::find(list.rbegin(), list.rend(), this);
  // The base of a reverse iterator points one element past it, so stepping on once first gives the
  // forward iterator to the element found.
  if (it != list.rend()) list.erase(std::next(it).base());
}

// The order matters: LeaveSiblings and JoinSiblings both choose their list by container_, so the
// control must leave before the change and join after it. Telling the peer is left to the caller.
void Control::Rehome(Control* to) {
  if (to == container_) return;
  LeaveSiblings();
  container_ = to;
  JoinSiblings();
}

void Control::SetLeft(double v) { Set(c_.left, v, Prop::Geometry); }
void Control::SetTop(double v) { Set(c_.top, v, Prop::Geometry); }
void Control::SetWidth(double v) { Set(c_.width, v, Prop::Geometry); }
void Control::SetHeight(double v) { Set(c_.height, v, Prop::Geometry); }

// NaN leaves a value as it is: Move(100, NaN, NaN, NaN) changes Left alone. The peer hears of one
// geometry change for all four values, and of none if they come out the same.
void Control::Move(double left, double top, double width, double height) {
  if (!Live()) return;
  Common before = c_;
  if (!std::isnan(left)) c_.left = left;
  if (!std::isnan(top)) c_.top = top;
  if (!std::isnan(width)) c_.width = width;
  if (!std::isnan(height)) c_.height = height;
  if (before.left != c_.left || before.top != c_.top || before.width != c_.width ||
      before.height != c_.height) {
    Notify(Prop::Geometry);
  }
}

void Control::SetVisible(bool v) {
  // Hidden, it loses the focus and the mouse capture.
  if (Set(c_.visible, v, Prop::Visible) && !v) Rt().ReleaseFocusAndCapture(this);
}

void Control::SetEnabled(bool v) {
  if (Set(c_.enabled, v, Prop::Enabled) && !v) Rt().ReleaseFocusAndCapture(this);
}

void Control::SetForeColor(uint32_t v) { Set(c_.foreColor, v, Prop::ForeColor); }
void Control::SetBackColor(uint32_t v) { Set(c_.backColor, v, Prop::BackColor); }
void Control::SetCaption(const std::string& v) {
  if (Set(c_.caption, v, Prop::Caption)) CaptionOrFontChanged();
}
void Control::SetToolTipText(const std::string& v) { Set(c_.toolTip, v, Prop::ToolTipText); }
// Told as a tool tip change: both are what assistive technology reads about the control.
void Control::SetAccessibleName(const std::string& v) { Set(c_.accessibleName, v, Prop::ToolTipText); }
void Control::SetAccessibleUnit(const std::string& v) { Set(c_.accessibleUnit, v, Prop::ToolTipText); }
// The tag, like the tab stop and tab index below, has no Prop of its own, so the peer is not told.
void Control::SetTag(const std::string& v) {
  if (Live()) c_.tag = v;
}
void Control::SetMousePointer(int16_t v) { Set(c_.mousePointer, v, Prop::MousePointer); }
void Control::SetMouseIcon(const ui::Picture& v) { Set(c_.mouseIcon, v, Prop::MousePointer); }

void Control::SetFontName(const std::string& v) {
  if (Set(c_.fontName, v, Prop::Font)) CaptionOrFontChanged();
}
void Control::SetFontSize(double v) {
  if (Set(c_.fontSize, v, Prop::Font)) CaptionOrFontChanged();
}
void Control::SetFontBold(bool v) {
  if (Set(c_.fontBold, v, Prop::Font)) CaptionOrFontChanged();
}
void Control::SetTabStop(bool v) {
  if (Live()) c_.tabStop = v;
}
void Control::SetTabIndex(int16_t v) {
  if (Live()) c_.tabIndex = v;
}
void Control::SetDefault(bool v) { Set(c_.isDefault, v, Prop::Style); }
void Control::SetCancel(bool v) { Set(c_.isCancel, v, Prop::Style); }

void Control::ZOrder(int16_t position) {
  if (!Live()) return;
  // Position 0 brings the control to the front and any other value sends it to the back. The
  // runtime's two counters move apart, so no sibling needs a new rank.
  c_.zRank = position == 0 ? ++Rt().zTop_ : --Rt().zBottom_;
  Notify(Prop::ZOrder);
}

bool Control::DrawnOnContainer() const {
  switch (Kind()) {
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Shape:
    case ControlKind::Line: return true;
    default: return false;
  }
}

bool Control::InFrontOf(const Control& other) const {
  const bool mine = DrawnOnContainer(), theirs = other.DrawnOnContainer();
  // A control with a window of its own lies in front of one drawn on the container, whatever their
  // ranks: a button of rank 3 covers a label of rank 50. Ranks decide only between two of the same
  // sort.
  if (mine != theirs) return theirs;
  return ZRank() > other.ZRank();
}

void Control::Refresh() {
  if (!Live()) return;
  // Counted even with no peer attached, as under the headless backend.
  ++refreshCount_;
  if (!peer_) return;
  // Under a hold the peer only marks the control; the hold's end paints it.
  if (Rt().RefreshesHeld()) Rt().HoldRefresh(*this);
  peer_->Do(PeerCommand::Refresh);
}

bool Control::SetFocus() {
  if (!owner_.Loaded() || owner_.Designing() || !owner_.Visible() || !Focusable() ||
      !EffectivelyVisible() || !EffectivelyEnabled()) {
    return false;
  }
  // The form comes to the front before the focus moves within it.
  if (Rt().ActiveForm() != &owner_) Rt().Activate(&owner_);
  Rt().MoveFocus(this);
  return true;
}

bool Control::HasFocus() const { return owner_.ActiveControl() == this; }

bool Control::EffectivelyEnabled() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->c_.enabled) return false;
  }
  // The form's own enabled state counts here, whereas EffectivelyVisible leaves out the form's
  // visibility; SetFocus and CanTakeMouse ask for that separately.
  return owner_.Enabled();
}

bool Control::EffectivelyVisible() const {
  for (const Control* c = this; c != nullptr; c = c->container_) {
    if (!c->c_.visible) return false;
  }
  return true;
}

// The plain case covers its whole bounds. A false result stands for a control that covers nothing:
// ClippedOut does not count it as clipped, and FormArea gives it an empty area.
bool Control::CoveredTwips(double& left, double& top, double& width, double& height) const {
  BoundsTwips(left, top, width, height);
  return true;
}

bool Control::ClippedOut() const {
  double l, t, w, h;
  if (!CoveredTwips(l, t, w, h)) return false;
  double cw, ch;
  if (container_ != nullptr) {
    cw = container_->ClientWidthTwips();
    ch = container_->ClientHeightTwips();
  } else {
    cw = owner_.ScaleWidth();
    ch = owner_.ScaleHeight();
  }
  // Touching the edge only counts as outside.
  if (l >= cw || t >= ch || l + w <= 0 || t + h <= 0) return true;
  // Each level is tested against its own container only. A control in the part of a frame that
  // hangs over the form's edge is not clipped by this test; InSight cuts the areas down together
  // and does notice it.
  return container_ != nullptr && container_->ClippedOut();
}

bool Control::CanTakeMouse() const {
  return owner_.Loaded() && owner_.Visible() && EffectivelyVisible() && EffectivelyEnabled() &&
         !ClippedOut();
}

namespace {

// A rectangle in twips of the form's client area.
struct Area {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool Holds(const Area& o) const {
    return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom;
  }
  // Areas that do not overlap come out inverted, which Empty recognises: 0 to 100 met with 200 to
  // 300 gives left 200 and right 100.
  void Meet(const Area& o) {
    left = std::max(left, o.left), top = std::max(top, o.top);
    right = std::min(right, o.right), bottom = std::min(bottom, o.bottom);
  }
};

// What the control covers, in the form's client area (empty for one that covers nothing).
Area FormArea(const Control& c) {
  double l, t, w, h;
  if (!c.CoveredTwips(l, t, w, h)) return {};
  double bl, bt, bw, bh, fl, ft;
  c.BoundsTwips(bl, bt, bw, bh);
  c.FormPositionTwips(fl, ft);
  // The container's client origin in the form, plus the covered rectangle within it.
  const double ox = fl - bl, oy = ft - bt;
  return {ox + l, oy + t, ox + l + w, oy + t + h};
}

Area ClientArea(const Control& container) {
  double l, t;
  container.FormPositionTwips(l, t);
  l += container.ClientInsetTwips();
  t += container.ClientInsetTwips();
  return {l, t, l + container.ClientWidthTwips(), t + container.ClientHeightTwips()};
}

}  // namespace

bool Control::InSight() const {
  if (!owner_.Loaded() || !EffectivelyVisible()) return false;
  // First cut down to what the form and every container leave of it, so that the covering test
  // below looks only at the part that could show.
  Area seen = FormArea(*this);
  seen.Meet({0, 0, owner_.ScaleWidth(), owner_.ScaleHeight()});
  for (const Control* k = container_; k != nullptr && !seen.Empty(); k = k->container_) {
    seen.Meet(ClientArea(*k));
  }
  if (seen.Empty()) return false;
  // Only a control with a window of its own hides what lies under it; what is drawn on the
  // container's surface lies beneath every such control anyway.
  for (const Control* a = this; a != nullptr; a = a->container_) {
    // Siblings of each container are looked at too, since one lying over a frame hides what is in
    // the frame. A sibling's own visible flag is enough, as the containers they share are already
    // known to be visible.
    for (const Control* s : a->Siblings()) {
      if (s == a || !s->c_.visible || s->DrawnOnContainer() || !s->InFrontOf(*a)) continue;
      // One sibling must cover all that is left; two that hide half each still leave the control
      // in sight.
      if (FormArea(*s).Holds(seen)) return false;
    }
  }
  return true;
}

bool Control::FocusInSight() const {
  // A greyed face takes no keys, as it takes no drag.
  if (face_ != nullptr) return face_->EffectivelyEnabled() && face_->InSight();
  return InSight();
}

bool Control::ShowsFocus() const {
  // One focus frame on screen, in the window in front: a form keeps its focus behind a dialog it
  // opened, not its frame.
  if (Rt().ActiveForm() != &owner_) return false;
  if (HasFocus()) return true;
  const Control* focused = owner_.ActiveControl();
  // The focused control may show its focus on another control, its face, and this is that face.
  return focused != nullptr && focused->face_ == this;
}

void Control::ContainerPointToTwips(double x, double y, double& tx, double& ty) const {
  if (container_ == nullptr) {
    tx = x, ty = y;
    return;
  }
  // With an origin of 10 and 0.05 units per twip, x = 60 is (60 - 10) / 0.05 = 1000 twips. At the
  // form's top level the values are twips already.
  tx = (x - container_->ChildOriginX()) / container_->ChildUnitsPerTwipX();
  ty = (y - container_->ChildOriginY()) / container_->ChildUnitsPerTwipY();
}

void Control::BoundsTwips(double& left, double& top, double& width, double& height) const {
  ContainerPointToTwips(c_.left, c_.top, left, top);
  if (container_ == nullptr) {
    width = c_.width, height = c_.height;
  } else {
    // A size is a length, so it is scaled without taking off the origin: 25 units at 0.05 per twip
    // are 500 twips.
    width = c_.width / container_->ChildUnitsPerTwipX();
    height = c_.height / container_->ChildUnitsPerTwipY();
  }
}

void Control::FormPositionTwips(double& left, double& top) const {
  double w, h;
  BoundsTwips(left, top, w, h);
  if (container_ != nullptr) {
    double cl, ct;
    // Adds up the positions of all containers outwards, with each one's client inset: a control at
    // 200 in a top-level frame at 1000 with an inset of 30 lies at 1230.
    container_->FormPositionTwips(cl, ct);
    left += cl + container_->ClientInsetTwips();
    top += ct + container_->ClientInsetTwips();
  }
}

void Control::EventPoint(double x, double y, double& ex, double& ey) const {
  // The point is relative to the control's top-left corner, so the container's origin plays no
  // part: 300 twips at 0.05 units per twip are reported as 15.
  ex = container_ != nullptr ? x * container_->ChildUnitsPerTwipX() : x;
  ey = container_ != nullptr ? y * container_->ChildUnitsPerTwipY() : y;
}

}  // namespace sonvela::ui
