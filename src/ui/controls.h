// The control kinds. Property names follow the program's vocabulary; see control.h for conventions.
//
// A value set by code raises no event: the setters of CheckBox.Value, OptionButton.Value,
// ComboBox/ListBox ListIndex, TextBox.Text and SelText, UpDown.Value and Slider.Value only change
// the value. Those of the check box, option button, lists, text box (Text) and up-down return
// whether they changed it, for code that then does what a person's change would. Click and Change
// come from a person's input alone (the runtime's User... entry points, keys and clicks), once each
// time it changes the value: a check box or option button clicked, an item chosen, text typed,
// pasted or cut, an up-down or slider moved.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui/control.h"

namespace sonvela::ui {

// The kinds that only show something, labels and pictures, one of which may act as a button: it
// takes the focus like one, Tab reaches it, and Space or Enter clicks it (a caption that opens a
// popup menu opens it so, at the control). Kept across loads, like the event handlers.
class StaticControl : public Control {
 public:
  using Control::Control;
  bool ActsAsButton() const { return actsAsButton_; }
  void SetActsAsButton(bool v) { actsAsButton_ = v; }
  bool Focusable() const override { return actsAsButton_; }
  // True for a label or a picture that acts as a button.
  static bool IsButton(const Control& c);
  // What pressing such a button does, as assistive technology tells it: a plain push, an on/off
  // switch (a mute, standby, a routing cell, an EQ band's bypass) or the tab of a page. Kept across
  // loads.
  enum class Press : uint8_t { Push, Toggle, PageTab };
  Press PressKind() const { return press_; }
  void SetPressKind(Press v) { press_ = v; }
  // A switch's state (on), or a page tab's (its page in front), as the program shows it; false
  // after a load until the program shows it. Reported as Prop::Value.
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  // A label whose caption tells what its button is set to (a band's filter type) is read by its
  // name and then the caption: "InL EQ band 1 filter type Bell". Kept across loads.
  bool CaptionInName() const { return captionInName_; }
  void SetCaptionInName(bool v) { captionInName_ = v; }
  // A caption that only marks what lies beside it (the numbers of a meter's scale) is no text for
  // assistive technology: not read as content, nor as a name of the control beside it. Kept across
  // loads.
  bool Decorative() const { return decorative_; }
  void SetDecorative(bool v) { decorative_ = v; }

 protected:
  void UserKeyPressAction(int16_t keyAscii) override;  // space / Enter click it
  bool checked_ = false;

 private:
  bool actsAsButton_ = false, captionInName_ = false, decorative_ = false;
  Press press_ = Press::Push;
};

class Label : public StaticControl {
 public:
  using StaticControl::StaticControl;
  static constexpr ControlKind kKind = ControlKind::Label;
  ControlKind Kind() const override { return kKind; }
  int16_t Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
  void SetAlignment(int16_t v);
  int16_t BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
  void SetBackStyle(int16_t v);
  int16_t BorderStyle() const { return borderStyle_; }  // 0 none, 1 fixed single
  void SetBorderStyle(int16_t v);
  // While on, the label's Width and Height follow its caption's extent in its font (as the backend
  // measures it, plus kLabelBorderPx on each side with a border); Left and Top stay. Turning it on
  // sizes the label at once; a caption, font or border change sizes it again. Turning it off keeps
  // the size.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  static constexpr int kLabelBorderPx = 2;
  // While on, the label is shown over its box grown evenly about the box's centre until it holds
  // the caption whole in its font (within its border, kLabelGrowPadPx clear of it), and moved
  // within its container where it would cross the container's edge; Left, Top, Width and Height
  // stay as set. A press anywhere on what is shown is the label's, its point counted from the
  // label's own corner. For a mark placed by its centre whose number must read (a graph's markers).
  bool GrowAboutCentre() const { return growAboutCentre_; }
  void SetGrowAboutCentre(bool v);
  static constexpr int kLabelGrowPadPx = 1;

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void CaptionOrFontChanged() override;

 private:
  void FitToCaption();
  int16_t alignment_ = 0, backStyle_ = 1, borderStyle_ = 0;
  bool autoSize_ = false, growAboutCentre_ = false;
};

class Image : public StaticControl {
 public:
  using StaticControl::StaticControl;
  static constexpr ControlKind kKind = ControlKind::Image;
  ControlKind Kind() const override { return kKind; }
  const ui::Picture& Picture() const { return picture_; }
  void SetPicture(const ui::Picture& v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  int16_t BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int16_t v);

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;

 private:
  ui::Picture picture_;
  bool stretch_ = false;
  int16_t borderStyle_ = 0;
};

// One drawn item of a picture box, in the box's user scale at the time it was drawn.
struct DrawItem {
  enum class Type : uint8_t { Line, Point };
  Type type = Type::Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a point has x2 == x1, y2 == y1
  uint32_t color = 0;
  int16_t width = 1;  // pen width in pixels (DrawWidth)
  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

class PictureBox : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::PictureBox;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return takesFocus_; }
  bool IsContainer() const override { return true; }
  // False for a picture that only shows (a graph no key acts on): Tab passes it, a click leaves the
  // focus where it is, and assistive technology finds no focus stop there. True by default.
  bool TakesFocus() const { return takesFocus_; }
  void SetTakesFocus(bool v);

  const ui::Picture& Picture() const { return picture_; }
  void SetPicture(const ui::Picture& v);
  int16_t BorderStyle() const { return borderStyle_; }  // 0 none, 1 fixed single (2 pixels each side)
  void SetBorderStyle(int16_t v);
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool v);
  int16_t DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int16_t v);  // below 1 becomes 1

  // User scale. Until one is set, the scale is twips of the client area (ScaleWidth follows Width).
  double ScaleLeft() const;
  double ScaleTop() const;
  double ScaleWidth() const;
  double ScaleHeight() const;
  void SetScaleLeft(double v);
  void SetScaleTop(double v);
  void SetScaleWidth(double v);   // 0 is refused (kept as it was)
  void SetScaleHeight(double v);  // 0 is refused (kept as it was)
  void Scale(double x1, double y1, double x2, double y2);
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void SetCurrentX(double v);
  void SetCurrentY(double v);

  // Drawing persists until Cls. Omitted colours use ForeColor.
  void Cls();
  void Line(double x1, double y1, double x2, double y2);
  void Line(double x1, double y1, double x2, double y2, uint32_t color);
  // Lines from ends[2k] to ends[2k + 1] in ForeColor, as that many Line calls draw them, told to
  // the peer as one change (a graph's grid).
  void Lines(std::span<const DrawPoint> ends);
  void LineTo(double x, double y);  // from (CurrentX, CurrentY)
  void LineTo(double x, double y, uint32_t color);
  void PSet(double x, double y);
  void PSet(double x, double y, uint32_t color);
  // A chain of lines with one pen, told to the peer as one change: every point after the first is
  // joined to the one before it, recorded as the Line item from the later point back to the earlier
  // one (as a curve drawn point by point records it). A point that is not finite breaks the chain:
  // both lines that would touch it are left out.
  void Polyline(std::span<const DrawPoint> points);
  void Polyline(std::span<const DrawPoint> points, uint32_t color);
  // Every line and point drawn since Cls, a chain's lines one by one.
  const std::vector<DrawItem>& DrawnItems() const;
  // Each drawn item's points in twips of the client area, fixed when it was drawn: a painter that
  // paints later (batched) places it where the scale of that moment put it.
  struct TwipsSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  };
  const std::vector<TwipsSegment>& DrawnTwips() const;
  // What was drawn as it was recorded, for a painter: one item, or a chain kept as its points (a
  // curve), whose items are the lines between each point and the one before it that are both finite.
  struct Stroke {
    DrawItem item;    // one item; for a chain its pen (type, colour, width)
    TwipsSegment at;  // one item's points in twips; for a chain not a number, equal to nothing
    uint32_t first = 0, count = 0;  // a chain's points in ChainTwips (count 0: one item)
    bool whole = false;             // a chain all of whose points are finite: no line left out
  };
  const std::vector<Stroke>& Strokes() const { return strokes_; }
  const std::vector<DrawPoint>& ChainTwips() const { return twipsArePoints_ ? chainPoints_ : chainTwips_; }
  // Changes whenever drawn items are taken away (Cls, reload): a painter that has painted the first
  // N items starts again from none when it sees a new epoch.
  uint64_t DrawEpoch() const { return epoch_; }

  // Client area in twips (inside the border).
  double ClientWidthTwips() const override;
  double ClientHeightTwips() const override;
  double ClientInsetTwips() const override;
  // Mouse events report positions in the box's own user scale.
  void EventPoint(double x, double y, double& ex, double& ey) const override;

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  double ChildUnitsPerTwipX() const override;
  double ChildUnitsPerTwipY() const override;
  double ChildOriginX() const override { return ScaleLeft(); }
  double ChildOriginY() const override { return ScaleTop(); }

 private:
  void Add(DrawItem item);
  // The current user scale, to put drawn points in twips of the client area.
  struct TwipsMapping {
    double unitsX, unitsY, left, top;
    double X(double x) const { return (x - left) / unitsX; }
    double Y(double y) const { return (y - top) / unitsY; }
    TwipsSegment operator()(double x1, double y1, double x2, double y2) const { return {X(x1), Y(y1), X(x2), Y(y2)}; }
  };
  TwipsMapping Mapping() const;
  ui::Picture picture_;
  int16_t borderStyle_ = 1;
  bool autoRedraw_ = false;
  int16_t drawWidth_ = 1;
  bool userScale_ = false;
  bool takesFocus_ = true;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
  double currentX_ = 0, currentY_ = 0;
  void AddItem(const DrawItem& item, const TwipsSegment& at);
  void ClearDrawn();
  std::vector<Stroke> strokes_;
  std::vector<DrawPoint> chainPoints_;  // chains' points in user units
  std::vector<DrawPoint> chainTwips_;   // and in twips, unless twipsArePoints_
  // Every chain so far was drawn in the box's own twips (no user scale): its points are its twips,
  // kept once (a curve's 1,600 points are not copied a second time on every redraw).
  bool twipsArePoints_ = true;
  // The strokes as items, made when asked for (tests, tools): the first itemsOf_ strokes.
  mutable std::vector<DrawItem> items_;
  mutable std::vector<TwipsSegment> twips_;
  mutable size_t itemsOf_ = 0;
  uint64_t epoch_ = 0;
};

class Frame : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::Frame;
  ControlKind Kind() const override { return kKind; }
  bool IsContainer() const override { return true; }
  int16_t BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int16_t v);
  // The frame's accessible name stands in front of the names of the controls inside it (a band's
  // column, the channel page): see ui/accessible_name.h.
  bool NamesItsControls() const { return namesItsControls_; }
  void SetNamesItsControls(bool v);

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;

 private:
  int16_t borderStyle_ = 1;
  bool namesItsControls_ = false;
};

class CheckBox : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::CheckBox;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return true; }
  int16_t Value() const { return value_; }  // 0 unchecked, 1 checked, 2 greyed
  bool SetValue(int16_t v);                 // clamped to 0..2; no event; true when it changed

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserClickAction() override;  // toggles (greyed -> checked)
  void UserKeyPressAction(int16_t keyAscii) override;  // space toggles

 private:
  int16_t value_ = 0;
};

// Option buttons with the same container (and form) form one exclusive group.
class OptionButton : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::OptionButton;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return true; }
  bool Value() const { return value_; }
  // true: chooses this one and clears the others of the group; false: clears this one. No event;
  // true when this one's value changed.
  bool SetValue(bool v);

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserClickAction() override;
  void UserKeyPressAction(int16_t keyAscii) override;  // space chooses it
  // The arrow keys move to the next or previous option of the group (those of one container, in
  // tab order, round at the ends) and choose it, as a desktop's option groups do.
  void UserKeyDownAction(int16_t keyCode, int16_t shift) override;

 public:
  // Of a group with an option chosen, only that option is a Tab stop (the arrows reach the rest).
  bool PassedByTab() const;

 private:
  bool value_ = false;
};

// Shared list behaviour of ComboBox (drop-down list) and ListBox. Index arguments out of range
// throw std::out_of_range; ListIndex accepts -1 (nothing selected).
class ListControl : public Control {
 public:
  using Control::Control;
  bool Focusable() const override { return true; }
  void AddItem(const std::string& item, int32_t index = -1);
  void RemoveItem(int32_t index);
  void Clear();
  int32_t ListCount() const { return static_cast<int32_t>(items_.size()); }
  const std::string& List(int32_t index) const;
  int32_t ItemData(int32_t index) const;
  int32_t ListIndex() const { return listIndex_; }
  bool SetListIndex(int32_t index);  // no event; true when it changed
  // The selected item's text ("" when nothing is selected).
  std::string Text() const;

 protected:
  void ResetList();
  void CopyListFrom(const ListControl& other);
  void UserKeyDownAction(int16_t keyCode, int16_t shift) override;  // arrows move the selection

 private:
  friend class Runtime;
  void UserSelect(int32_t index);  // Click when the selection changes
  std::vector<std::string> items_;
  std::vector<int32_t> data_;
  int32_t listIndex_ = -1;
};

class ComboBox : public ListControl {
 public:
  using ListControl::ListControl;
  static constexpr ControlKind kKind = ControlKind::ComboBox;
  ControlKind Kind() const override { return kKind; }

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserClickAction() override {}  // Click comes from choosing an item
  void UserKeyDownAction(int16_t keyCode, int16_t shift) override;  // F4, Alt+Down or Alt+Up open the list
};

class ListBox : public ListControl {
 public:
  using ListControl::ListControl;
  static constexpr ControlKind kKind = ControlKind::ListBox;
  ControlKind Kind() const override { return kKind; }
  int16_t Columns() const { return columns_; }
  void SetColumns(int16_t v);

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserClickAction() override {}

 private:
  int16_t columns_ = 0;
};

class TextBox : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::TextBox;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return true; }
  const std::string& Text() const { return text_; }
  bool SetText(const std::string& v);  // caret to the end; no event; true when it changed
  int32_t MaxLength() const { return maxLength_; }  // 0 = no limit
  void SetMaxLength(int32_t v);
  bool Locked() const { return locked_; }
  void SetLocked(bool v);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool v);
  int16_t Alignment() const { return alignment_; }
  void SetAlignment(int16_t v);
  int16_t BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int16_t v);
  // Selection in characters (bytes of the text).
  int32_t SelStart() const { return selStart_; }
  void SetSelStart(int32_t v);  // clamped to the text; clears the selection length
  int32_t SelLength() const { return selLength_; }
  void SetSelLength(int32_t v);  // clamped
  std::string SelText() const;
  void SetSelText(const std::string& v);  // replaces the selection; no event

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserClickAction() override { Raise(OnClick); }
  // Typing: printable characters replace the selection at the caret, Backspace deletes; other
  // control characters type nothing.
  void UserKeyPressAction(int16_t keyAscii) override;
  void UserKeyDownAction(int16_t keyCode, int16_t shift) override;  // Delete, Left, Right, Home, End

 private:
  friend class Runtime;
  // Replaces text, the caret after it; true when the text changed.
  bool Replace(int32_t start, int32_t length, const std::string& with);
  // The user's edits: Change when the text changed.
  void UserReplace(int32_t start, int32_t length, const std::string& with);
  void UserSetText(const std::string& v);
  std::string text_;
  int32_t maxLength_ = 0;
  bool locked_ = false, multiLine_ = false;
  int16_t alignment_ = 0, borderStyle_ = 1;
  int32_t selStart_ = 0, selLength_ = 0;
};

class CommandButton : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::CommandButton;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return true; }
  const ui::Picture& Picture() const { return picture_; }
  void SetPicture(const ui::Picture& v);

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserKeyPressAction(int16_t keyAscii) override;  // space / Enter press the button

 private:
  ui::Picture picture_;
};

class Shape : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::Shape;
  ControlKind Kind() const override { return kKind; }
  // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
  int16_t ShapeType() const { return shape_; }
  void SetShapeType(int16_t v);
  int16_t BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque (BackColor)
  void SetBackStyle(int16_t v);
  int16_t FillStyle() const { return fillStyle_; }  // 0 solid, 1 transparent
  void SetFillStyle(int16_t v);
  uint32_t FillColor() const { return fillColor_; }
  void SetFillColor(uint32_t v);
  uint32_t BorderColor() const { return borderColor_; }
  void SetBorderColor(uint32_t v);
  int16_t BorderStyle() const { return borderStyle_; }  // 0 none, 1 solid
  void SetBorderStyle(int16_t v);
  int16_t BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int16_t v);

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;

 private:
  int16_t shape_ = 0, backStyle_ = 0, fillStyle_ = 1;
  uint32_t fillColor_ = 0, borderColor_ = kWindowText;
  int16_t borderStyle_ = 1, borderWidth_ = 1;
};

// A line between two points of its container; Left/Top/Width/Height are not used.
class Line : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::Line;
  ControlKind Kind() const override { return kKind; }
  double X1() const { return x1_; }
  double Y1() const { return y1_; }
  double X2() const { return x2_; }
  double Y2() const { return y2_; }
  void SetX1(double v);
  void SetY1(double v);
  void SetX2(double v);
  void SetY2(double v);
  uint32_t BorderColor() const { return borderColor_; }
  void SetBorderColor(uint32_t v);
  int16_t BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int16_t v);
  int16_t BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int16_t v);
  // The rectangle spanned by the two points.
  bool CoveredTwips(double& left, double& top, double& width, double& height) const override;

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserClickAction() override {}

 private:
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  uint32_t borderColor_ = kWindowText;
  int16_t borderWidth_ = 1, borderStyle_ = 1;
};

// Value set by code raises nothing; the user (keys while focused, or the mouse through the runtime's
// slider entry points) raises Change when the value changes. Left/Up and PageUp decrease, Right/Down
// and PageDown increase, Home/End go to Min/Max.
// How a person reads the value of a slider or an up-down whose raw value stands for another (a
// step of a scale, a place in a list): the number and the text shown for raw value v. The program
// that gives the value its meaning sets it once, as it sets the handlers (a reset of the form keeps
// it); unset, the raw value is what is read.
struct ValueReading {
  std::function<double(int32_t)> number;
  std::function<std::string(int32_t)> text;
  // The text may show the value finer than a step moves it (a delay's whole milliseconds, read as
  // the whole delay): the step told is then no coarser than the text's last decimal, so that a
  // screen reader rounding to the step's decimals reads what the text shows.
  bool finerText = false;
  explicit operator bool() const { return number && text; }
};

class Slider : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::Slider;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return true; }
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  int32_t Value() const { return value_; }
  void SetMin(int32_t v);  // the value is clamped into the new range
  void SetMax(int32_t v);
  void SetValue(int32_t v);  // clamped to Min..Max; no event
  int32_t SmallChange() const { return smallChange_; }
  void SetSmallChange(int32_t v);
  int32_t LargeChange() const { return largeChange_; }
  void SetLargeChange(int32_t v);
  int16_t Orientation() const { return orientation_; }  // 0 horizontal, 1 vertical
  void SetOrientation(int16_t v);
  const ValueReading& Reading() const { return reading_; }
  void SetReading(ValueReading r) { reading_ = std::move(r); }

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserKeyDownAction(int16_t keyCode, int16_t shift) override;

 private:
  friend class Runtime;
  void UserMoveTo(int32_t v, bool scrolling);
  int32_t min_ = 0, max_ = 10, value_ = 0, smallChange_ = 1, largeChange_ = 5;
  int16_t orientation_ = 0;
  std::optional<int32_t> dragStart_;  // value when a thumb drag began
  ValueReading reading_;
};

class UpDown : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::UpDown;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return true; }
  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  int32_t Value() const { return value_; }
  void SetMin(int32_t v);
  void SetMax(int32_t v);
  bool SetValue(int32_t v);  // clamped; no event; true when it changed
  int32_t Increment() const { return increment_; }
  void SetIncrement(int32_t v);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v);
  const ValueReading& Reading() const { return reading_; }
  void SetReading(ValueReading r) { reading_ = std::move(r); }

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserKeyDownAction(int16_t keyCode, int16_t shift) override;  // Up / Down arrows step
  void UserClickAction() override {}

 private:
  friend class Runtime;
  void Step(int16_t direction);  // the user's step: Change when the value changed
  int32_t min_ = 0, max_ = 10, value_ = 0, increment_ = 1;
  bool wrap_ = false;
  ValueReading reading_;
};

class ProgressBar : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::ProgressBar;
  ControlKind Kind() const override { return kKind; }
  double Min() const { return min_; }
  double Max() const { return max_; }
  double Value() const { return value_; }
  void SetMin(double v);
  void SetMax(double v);
  void SetValue(double v);  // kept within Min..Max

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;

 private:
  double min_ = 0, max_ = 100, value_ = 0;
};

// A grid of text cells. Cell indexes out of range throw std::out_of_range.
class Grid : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::Grid;
  ControlKind Kind() const override { return kKind; }
  bool Focusable() const override { return true; }
  int32_t Rows() const { return rows_; }
  void SetRows(int32_t v);  // cells kept where they still fit; Row clamped
  int32_t Cols() const { return cols_; }
  void SetCols(int32_t v);
  int32_t FixedRows() const { return fixedRows_; }
  void SetFixedRows(int32_t v);
  int32_t FixedCols() const { return fixedCols_; }
  void SetFixedCols(int32_t v);
  double ColWidth(int32_t col) const;  // -1: default width
  void SetColWidth(int32_t col, double twips);
  double RowHeight(int32_t row) const;
  void SetRowHeight(int32_t row, double twips);
  const std::string& TextMatrix(int32_t row, int32_t col) const;
  void SetTextMatrix(int32_t row, int32_t col, const std::string& text);
  int32_t Row() const { return row_; }
  void SetRow(int32_t v);
  int32_t Col() const { return col_; }
  void SetCol(int32_t v);
  const std::string& Text() const;  // the current cell
  void SetText(const std::string& v);
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool v);
  // The person made another cell current (a click, Up / Down); never for a set from code.
  std::function<void()> OnRowColChange;

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void UserKeyDownAction(int16_t keyCode, int16_t shift) override;  // Up / Down move the row
  void UserKeyPressAction(int16_t keyAscii) override;  // Return / Space open the current cell

 private:
  friend class Runtime;
  // Makes row, col current as the person's input does: RowColChange when it is another cell.
  void UserMoveTo(int32_t row, int32_t col);
  void Resize(int32_t rows, int32_t cols);
  size_t At(int32_t row, int32_t col) const;
  int32_t rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1, row_ = 1, col_ = 1;
  std::vector<std::string> cells_;
  std::vector<double> colWidths_, rowHeights_;
  bool redraw_ = true;
};

// A menu-bar entry, a menu item or a submenu; the container is the parent menu (nullptr: the form's
// menu bar). A hidden top-level menu serves as a popup menu (Form::PopupMenu).
class Menu : public Control {
 public:
  Menu(Form& owner, std::string name, Control* parent = nullptr);  // parent: a Menu or nullptr
  static constexpr ControlKind kKind = ControlKind::Menu;
  ControlKind Kind() const override { return kKind; }
  bool IsContainer() const override { return true; }  // of its items
  bool CoveredTwips(double&, double&, double&, double&) const override { return false; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  std::vector<Menu*> Items() const;  // direct items in creation order

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;

 private:
  bool checked_ = false;
};

// Fires OnTimer every Interval ms while Enabled (an Interval of 0 never fires). Ticks keep their
// phase however long the handler runs; a tick that is overdue fires once, not in a burst, and the
// ones after it keep the phase. Setting Enabled, or an Interval other than the current one,
// restarts the countdown; assigning the current Interval changes nothing.
class Timer : public Control {
 public:
  using Control::Control;
  ~Timer() override;
  static constexpr ControlKind kKind = ControlKind::Timer;
  ControlKind Kind() const override { return kKind; }
  int32_t Interval() const { return interval_; }
  void SetInterval(int32_t ms);  // negative is taken as 0; an unchanged value keeps the countdown
  // Sets the interval and starts the countdown over from now, even when the interval does not
  // change: a handler that re-arms at its end has its next tick a whole interval after that end.
  void Rearm(int32_t ms);
  // Setting it restarts the countdown even when the value does not change.
  void SetEnabled(bool v) override;
  // Enabled() with a non-zero Interval on a loaded form.
  bool Running() const;
  bool CoveredTwips(double&, double&, double&, double&) const override { return false; }
  std::function<void()> OnTimer;

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;
  void FormLoaded() override { Restart(); }
  void ElementUnloaded() override;

 private:
  friend class Runtime;
  void Restart();
  int32_t interval_ = 0;
  int64_t due_ = 0;
  uint64_t seq_ = 0;  // orders timers that fall due at the same moment
  bool scheduled_ = false;
  bool firing_ = false;
};

// The common file dialog. ShowOpen/ShowSave return true when a file was chosen (FileName holds the
// full path, FileTitle its last component, FilterIndex the chosen filter). On cancel they return
// false, or throw DialogCancelled when CancelError is set.
class CommonDialog : public Control {
 public:
  using Control::Control;
  static constexpr ControlKind kKind = ControlKind::CommonDialog;
  ControlKind Kind() const override { return kKind; }
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& v);
  int16_t FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int16_t v);
  const std::string& InitDir() const { return initDir_; }
  void SetInitDir(const std::string& v);
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& v);
  const std::string& FileTitle() const { return fileTitle_; }
  int32_t Flags() const { return flags_; }
  void SetFlags(int32_t v);
  bool CancelError() const { return cancelError_; }
  void SetCancelError(bool v);
  const std::string& DialogTitle() const { return dialogTitle_; }
  void SetDialogTitle(const std::string& v);
  bool ShowOpen();
  bool ShowSave();
  bool CoveredTwips(double&, double&, double&, double&) const override { return false; }

 protected:
  void ResetKind() override;
  void CopyKindFrom(const Control& other) override;

 private:
  bool Show(bool save);
  std::string filter_, initDir_, fileName_, fileTitle_, dialogTitle_;
  int16_t filterIndex_ = 0;
  int32_t flags_ = 0;
  bool cancelError_ = false;
};

}  // namespace sonvela::ui
