// The base of every control: the properties all kinds share, containment, events and the peer hook.
//
// Conventions of the whole layer
//  - Properties are read with Name() and written with SetName(v); every value reads back exactly as
//    written (positions are twips as doubles, colours 0xBBGGRR numbers).
//  - Events are public std::function members (OnClick, OnChange, ...). They are raised through the
//    runtime's single dispatch point; a control whose form is not loaded raises nothing. Setting a
//    value from code raises no event: Click and Change come from a person's input (controls.h).
//  - A control belongs to one form for the whole run. While that form is not loaded the control is
//    inert: it reads its default state, ignores every set and raises no event. Loading the form
//    resets every control, runs the form's design step and then Load.
//  - Controls inside a picture box are placed (and report mouse positions) in the picture box's user
//    scale; everywhere else positions are twips relative to the container's client area.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/backend.h"
#include "ui/types.h"

namespace sonvela::ui {

class Form;
class Runtime;
template <class T>
class ControlArray;
class Control;

namespace detail {
// Used by ControlArray: retire a removed run-time element (destroyed once no handler runs) and give a
// new run-time element its peer.
void RetireControl(Form& owner, std::unique_ptr<Control> control);
void AttachRuntimeElement(Form& owner, Control& control);
// Stores `value` when `live` and it differs from `field`; returns whether it did.
template <class V>
bool Assign(bool live, V& field, const std::type_identity_t<V>& value) {
  if (!live || field == value) return false;
  field = value;
  return true;
}
}  // namespace detail

enum class ControlKind : uint8_t {
  Label, Image, PictureBox, Frame, CheckBox, OptionButton, ComboBox, ListBox, TextBox,
  CommandButton, Shape, Line, Slider, UpDown, ProgressBar, Grid, Menu, Timer, CommonDialog,
};

const char* KindName(ControlKind kind);

class Control {
 public:
  // `container` must be a Frame, a PictureBox (or, for menus, the parent Menu) of the same form;
  // nullptr places the control directly on the form.
  Control(Form& owner, std::string name, Control* container = nullptr);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }
  int16_t Index() const { return index_; }  // element index in a control array, -1 otherwise
  Form& Owner() const { return owner_; }
  Runtime& Rt() const;
  Control* Container() const { return container_; }
  // Moves the control into `container` (nullptr: onto the form). Throws std::invalid_argument when
  // `container` cannot hold it: not a container, another form's, unloaded, a menu for a control
  // that is no menu (or the reverse), or this control or one inside it.
  void SetContainer(Control* container);
  // Frames, picture boxes and menus hold other controls.
  virtual bool IsContainer() const { return false; }
  // Children in creation order (controls whose Container() is this one). Each container keeps its
  // own list, so walking it costs the size of the container, not of the form. Controls still
  // inside a container that goes away (an unloaded run-time element, a destroyed control) move to
  // the form's top level; loading the form puts design controls back into their design container.
  const std::vector<Control*>& Children() const { return children_; }
  // The controls that share this one's container (the form's top level when it has none), itself
  // included, in creation order.
  const std::vector<Control*>& Siblings() const;
  // Sets are applied and events raised only while this is true (owner loaded or being designed).
  bool Live() const;

  // Position and size.
  double Left() const { return c_.left; }
  double Top() const { return c_.top; }
  double Width() const { return c_.width; }
  double Height() const { return c_.height; }
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);
  // NaN leaves a value as it is.
  void Move(double left, double top, double width = std::numeric_limits<double>::quiet_NaN(),
            double height = std::numeric_limits<double>::quiet_NaN());

  bool Visible() const { return c_.visible; }
  void SetVisible(bool v);
  bool Enabled() const { return c_.enabled; }
  virtual void SetEnabled(bool v);
  uint32_t ForeColor() const { return c_.foreColor; }
  void SetForeColor(uint32_t v);
  uint32_t BackColor() const { return c_.backColor; }
  void SetBackColor(uint32_t v);
  const std::string& Caption() const { return c_.caption; }
  void SetCaption(const std::string& v);
  const std::string& ToolTipText() const { return c_.toolTip; }
  void SetToolTipText(const std::string& v);
  const std::string& Tag() const { return c_.tag; }
  void SetTag(const std::string& v);
  // What assistive technology calls the control where its caption and tool tip do not say it
  // (empty: the name follows from them; see ui/accessible_name.h).
  const std::string& AccessibleName() const { return c_.accessibleName; }
  void SetAccessibleName(const std::string& v);
  // What the control's value is counted in ("dBV"), told after its name where the control shows the
  // bare number (see ui::SpokenName); empty for none.
  const std::string& AccessibleUnit() const { return c_.accessibleUnit; }
  void SetAccessibleUnit(const std::string& v);
  int16_t MousePointer() const { return c_.mousePointer; }
  void SetMousePointer(int16_t v);
  // The shape of the custom pointer (kPointerCustom); reported as Prop::MousePointer.
  const ui::Picture& MouseIcon() const { return c_.mouseIcon; }
  void SetMouseIcon(const ui::Picture& v);
  const std::string& FontName() const { return c_.fontName; }
  void SetFontName(const std::string& v);
  double FontSize() const { return c_.fontSize; }
  void SetFontSize(double v);
  bool FontBold() const { return c_.fontBold; }
  void SetFontBold(bool v);
  bool TabStop() const { return c_.tabStop; }
  void SetTabStop(bool v);
  // Place in the form's tab order (ties go by creation order); by default the control's creation
  // order within its form.
  int16_t TabIndex() const { return c_.tabIndex; }
  void SetTabIndex(int16_t v);
  // The form's default and cancel buttons: Enter clicks its enabled, visible Default control
  // wherever the focus is (unless the focused control takes Enter itself), Esc its Cancel control
  // (Runtime::UserKeyPressed). For what acts as a button: a command button, a picture acting as one,
  // a label a dialog uses as one.
  bool Default() const { return c_.isDefault; }
  void SetDefault(bool v);
  bool Cancel() const { return c_.isCancel; }
  void SetCancel(bool v);

  // 0 brings the control to the front of its siblings, 1 sends it to the back.
  void ZOrder(int16_t position = 0);
  // Stacking rank among siblings: higher is more in front. It orders the controls of one layer:
  // those drawn on their container's surface (labels, images, shapes, lines) all lie beneath the
  // controls that have a window of their own, whatever the order in which they were made.
  int64_t ZRank() const { return c_.zRank; }
  bool DrawnOnContainer() const;
  // True when this control lies in front of `other`, a sibling.
  bool InFrontOf(const Control& other) const;
  // Repaints at once (counted, so tests can see it).
  void Refresh();
  int32_t RefreshCount() const { return refreshCount_; }
  // Gives the control the keyboard focus (raising LostFocus/GotFocus). Fails, changing nothing, when
  // the control cannot take the focus: its form is not visible, it or a container is hidden or
  // disabled, or its kind takes no focus.
  bool SetFocus();
  bool HasFocus() const;

  // Derived state.
  bool EffectivelyEnabled() const;  // this, every container and the form enabled
  bool EffectivelyVisible() const;  // this and every container visible (the form aside)
  // True when the control lies entirely outside its container's client area (alive but unseen).
  bool ClippedOut() const;
  // Whether simulated or real mouse input can reach it: form shown, effectively visible and enabled,
  // not clipped out.
  bool CanTakeMouse() const;
  virtual bool Focusable() const { return false; }
  // True when a person can see the control: its form loaded, it and every container visible, some
  // of it inside every container's client area and the form's, and neither it nor a container
  // wholly under a sibling in front (a page put behind another, a slider under its frame).
  bool InSight() const;
  // The control a person sees in this one's place (nullptr: itself). A keyboard slider kept out of
  // sight stands for the thumb it moves: its focus is shown on the thumb, it goes in the tab order
  // at the thumb's place and takes the focus from the user only while the thumb is in sight. Kept
  // across loads, like the event handlers; the face must live as long as this control.
  Control* Face() const { return face_; }
  void SetFace(Control* face) { face_ = face; }
  // True when the place that shows this control's focus (its face, else itself) is in sight, and a
  // face enabled: the user's Tab, click or keys reach the control only then.
  bool FocusInSight() const;
  // True when this control shows the focus: its form is the one in front and the control has the
  // focus, or is the face of the control that has.
  bool ShowsFocus() const;

  // Geometry for backends: position and size in twips relative to the container's client area
  // (converted from a picture box's user scale where needed), and relative to the form's client area.
  void BoundsTwips(double& left, double& top, double& width, double& height) const;
  void FormPositionTwips(double& left, double& top) const;
  // A point in the container's units (a Line's X1/Y1, for instance) as twips in the container's
  // client area.
  void ContainerPointToTwips(double x, double y, double& tx, double& ty) const;
  // Offset of this control's client area from its outer top-left corner (a border), in twips.
  virtual double ClientInsetTwips() const { return 0.0; }
  // Client area size in twips (what contained controls are clipped to).
  virtual double ClientWidthTwips() const { return c_.width; }
  virtual double ClientHeightTwips() const { return c_.height; }
  // A point in twips from the control's top-left corner, in the units its mouse events report (its
  // container's scale; a picture box reports in its own).
  virtual void EventPoint(double x, double y, double& ex, double& ey) const;
  // The area the control covers in its container's client area, in twips; false for a control that
  // covers none (menus, timers, dialogs).
  virtual bool CoveredTwips(double& left, double& top, double& width, double& height) const;

  // Events.
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnGotFocus;
  std::function<void()> OnLostFocus;
  std::function<void()> OnChange;
  std::function<void()> OnScroll;
  std::function<void(int16_t button, int16_t shift, double x, double y)> OnMouseDown;
  std::function<void(int16_t button, int16_t shift, double x, double y)> OnMouseMove;
  std::function<void(int16_t button, int16_t shift, double x, double y)> OnMouseUp;
  std::function<void(int16_t& keyAscii)> OnKeyPress;
  std::function<void(int16_t& keyCode, int16_t shift)> OnKeyDown;
  std::function<void(int16_t& keyCode, int16_t shift)> OnKeyUp;

  ControlPeer* Peer() const { return peer_.get(); }

 protected:
  struct Common {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    uint32_t foreColor = kWindowText;
    uint32_t backColor = kButtonFace;
    std::string caption;
    std::string toolTip;
    std::string tag;
    std::string accessibleName;
    std::string accessibleUnit;
    int16_t mousePointer = kPointerDefault;
    ui::Picture mouseIcon;
    std::string fontName;  // empty: the backend's default font
    double fontSize = 8.25;
    bool fontBold = false;
    bool tabStop = true;
    int16_t tabIndex = 0;
    bool isDefault = false, isCancel = false;
    int64_t zRank = 0;
  };

  // Back to the kind's constructor defaults (the common part is reset by the caller first).
  virtual void ResetKind() = 0;
  // Copies the kind's own state from another control of the same kind (array element cloning).
  virtual void CopyKindFrom(const Control& other) = 0;
  // The caption or the font changed (after the peer was told).
  virtual void CaptionOrFontChanged() {}
  // The form has loaded (peers exist, Load not raised yet).
  virtual void FormLoaded() {}
  // The control (a run-time element) was unloaded; it is destroyed once no handler runs.
  virtual void ElementUnloaded() {}

  // Default reactions to user input, after the event handlers have run.
  virtual void UserClickAction() { Raise(OnClick); }
  virtual void UserKeyDownAction(int16_t /*keyCode*/, int16_t /*shift*/) {}
  virtual void UserKeyPressAction(int16_t /*keyAscii*/) {}
  // Units that contained controls use (a picture box's user scale); 1 elsewhere.
  virtual double ChildUnitsPerTwipX() const { return 1.0; }
  virtual double ChildUnitsPerTwipY() const { return 1.0; }
  virtual double ChildOriginX() const { return 0.0; }
  virtual double ChildOriginY() const { return 0.0; }

  void Notify(Prop what);
  // Stores `value` and tells the peer, when the control is live and the value differs. Returns
  // whether it changed.
  template <class V>
  bool Set(V& field, const std::type_identity_t<V>& value, Prop prop) {
    const bool changed = detail::Assign(Live(), field, value);
    if (changed) Notify(prop);
    return changed;
  }
  // Raises an event through the runtime's dispatch point (nothing when not Live). An event member
  // of this control (OnClick, OnChange, ...) names the event itself; a wrapper passes the name.
  void Raise(const std::function<void()>& handler);
  void Raise(const char* event, const std::function<void()>& handler);
  Common& C() { return c_; }
  const Common& C() const { return c_; }

 private:
  friend class Runtime;
  friend class Form;
  template <class T>
  friend class ControlArray;
  friend void detail::RetireControl(Form&, std::unique_ptr<Control>);
  friend void detail::AttachRuntimeElement(Form&, Control&);

  void ResetAll();
  void CloneFrom(const Control& other);
  // Moves this control from its container's child list into `to`'s (nullptr: the form's top level).
  void Rehome(Control* to);
  void JoinSiblings();
  void LeaveSiblings();
  // The control goes away: what it still holds moves to the form's top level.
  void ReleaseChildren();

  Form& owner_;
  std::string name_;
  int16_t index_ = -1;
  int64_t serial_ = 0;  // creation order within the runtime
  int16_t createdTabIndex_ = 0;  // creation order within the form: the default TabIndex
  bool registered_ = true;
  Control* container_ = nullptr;
  Control* designContainer_ = nullptr;
  Control* face_ = nullptr;
  std::vector<Control*> children_;  // in creation order
  Common c_;
  int32_t refreshCount_ = 0;
  std::unique_ptr<ControlPeer> peer_;
};

}  // namespace sonvela::ui
