// The controls that show rather than take input: labels, images, the picture box and its drawing,
// frames, shapes and lines. The input controls are in controls_input.cpp, the grid, menus, timers
// and common dialogs in controls_grid_menu.cpp.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

// ---- StaticControl --------------------------------------------------------------------------

bool StaticControl::IsButton(const Control& c) {
  // The kind test must come first: it is what makes the cast to StaticControl valid for a control
  // of unknown kind.
  return (c.Kind() == ControlKind::Label || c.Kind() == ControlKind::Image) &&
         static_cast<const StaticControl&>(c).ActsAsButton();
}

// Raises no event; the peer hears of it as Prop::Value, and only when the value really changes.
void StaticControl::SetChecked(bool v) { Set(checked_, v, Prop::Value); }

// Gives a label or image used as a button the keys of a command button: space and Return raise the
// same OnClick as the mouse. On a plain label or image the keys do nothing.
void StaticControl::UserKeyPressAction(int16_t keyAscii) {
  if (actsAsButton_ && (keyAscii == ' ' || keyAscii == kKeyReturn)) Raise(OnClick);
}

// ---- Label ----------------------------------------------------------------------------------

void Label::SetAlignment(int16_t v) { Set(alignment_, v, Prop::Style); }
void Label::SetBackStyle(int16_t v) { Set(backStyle_, v, Prop::Style); }
void Label::SetBorderStyle(int16_t v) {
  // The border adds to the fitted size, so a real change of style measures again. Without autosize
  // FitToCaption returns at once and the size stays.
  if (Set(borderStyle_, v, Prop::Style)) FitToCaption();
}
void Label::SetAutoSize(bool v) {
  if (Set(autoSize_, v, Prop::Style)) FitToCaption();  // Style: the text no longer wraps
}
void Label::SetGrowAboutCentre(bool v) { Set(growAboutCentre_, v, Prop::Style); }
void Label::CaptionOrFontChanged() { FitToCaption(); }

// Sizes the label to its shown caption: the backend measures the text in the current font, the
// border is added, and Move applies the result. Whatever changes the text, font, border or
// autosize has to end here, or the label keeps a size that fits its former look.
void Label::FitToCaption() {
  if (!autoSize_ || !Live()) return;
  double w = 0, h = 0;
  Rt().GetBackend().TextExtentTwips(FontName(), FontSize(), FontBold(), ShownCaption(Caption()), w, h);
  // A backend's odd answer must not put a label out of all proportion.
  auto sane = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0e7) : 0.0; };
  // The finite test has to precede the clamp, which would pass a NaN through; Move reads NaN as
  // "leave this value", so the label would silently keep its old size. A bad measure counts as 0
  // instead.
  w = sane(w), h = sane(h);
  if (borderStyle_ == 1) {
    // Twice the border, for the two opposite edges, so the measured text keeps its full room
    // inside.
    const double border = 2 * kLabelBorderPx * Rt().TwipsPerPixelX();
    w += border, h += border;
  }
  // NaN for left and top tells Move to keep the position.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Move(nan, nan, w, h);
}

void Label::ResetKind() {
  // Resets write the fields directly, not through the setters, which would ignore the values while
  // the control is not live and notify the peer once per field while it is.
  alignment_ = 0, backStyle_ = 1, borderStyle_ = 0, autoSize_ = false, growAboutCentre_ = false, checked_ = false;
}
void Label::CopyKindFrom(const Control& other) {
  const auto& o = Same<Label>(other);
  alignment_ = o.alignment_, backStyle_ = o.backStyle_, borderStyle_ = o.borderStyle_;
  autoSize_ = o.autoSize_, growAboutCentre_ = o.growAboutCentre_, checked_ = o.checked_;
}

// ---- Image ----------------------------------------------------------------------------------

void Image::SetPicture(const ui::Picture& v) { Set(picture_, v, Prop::Picture); }
// Reported as a picture change, since it alters how the same picture is shown.
void Image::SetStretch(bool v) { Set(stretch_, v, Prop::Picture); }
void Image::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
// checked_ is shared through StaticControl, yet each kind resets and copies it itself.
void Image::ResetKind() { picture_ = {}, stretch_ = false, borderStyle_ = 0, checked_ = false; }
void Image::CopyKindFrom(const Control& other) {
  const auto& o = Same<Image>(other);
  picture_ = o.picture_, stretch_ = o.stretch_, borderStyle_ = o.borderStyle_, checked_ = o.checked_;
}

// ---- PictureBox -----------------------------------------------------------------------------

void PictureBox::SetPicture(const ui::Picture& v) { Set(picture_, v, Prop::Picture); }
void PictureBox::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
void PictureBox::SetAutoRedraw(bool v) { Set(autoRedraw_, v, Prop::Drawing); }
// The value is raised to 1 before it is compared and stored: setting 0 reads back as 1, and on a
// box already at 1 it notifies nobody.
void PictureBox::SetDrawWidth(int16_t v) { Set(drawWidth_, std::max<int16_t>(v, 1), Prop::Drawing); }
void PictureBox::SetTakesFocus(bool v) {
  if (Live()) takesFocus_ = v;
}

// Any style other than 0 counts as a border of two pixels a side. At 15 twips per pixel the inset
// is 30, so a box 3000 wide has a client area of 3000 - 2 * 30 = 2940.
double PictureBox::ClientInsetTwips() const {
  return borderStyle_ == 0 ? 0.0 : 2.0 * Rt().TwipsPerPixelX();
}
double PictureBox::ClientWidthTwips() const {
  // A box narrower than its two borders has an empty client area, not a negative one;
  // ChildUnitsPerTwipX tests for that 0.
  return std::max(0.0, Width() - 2.0 * ClientInsetTwips());
}
double PictureBox::ClientHeightTwips() const {
  return std::max(0.0, Height() - 2.0 * ClientInsetTwips());
}

// Takes off the border, then converts to the box's own scale. With an inset of 30, a client width
// of 2940 and a user scale of 0 to 100, x = 1500 gives (1500 - 30) * 100 / 2940 = 50.
void PictureBox::EventPoint(double x, double y, double& ex, double& ey) const {
  const double inset = ClientInsetTwips();
  ex = ScaleLeft() + (x - inset) * ChildUnitsPerTwipX();
  ey = ScaleTop() + (y - inset) * ChildUnitsPerTwipY();
}

double PictureBox::ScaleLeft() const { return userScale_ ? scaleLeft_ : 0.0; }
double PictureBox::ScaleTop() const { return userScale_ ? scaleTop_ : 0.0; }
// Without a user scale the width follows the client area, so one unit is one twip and resizing the
// box changes ScaleWidth. With one the numbers stay fixed and resizing changes the size of a unit.
double PictureBox::ScaleWidth() const { return userScale_ ? scaleWidth_ : ClientWidthTwips(); }
double PictureBox::ScaleHeight() const { return userScale_ ? scaleHeight_ : ClientHeightTwips(); }

// Shifts the scale and keeps its extent. Setting any single scale property passes through Scale
// and so turns the user scale on, which fixes the other three at their present values even if they
// followed the client area until now.
void PictureBox::SetScaleLeft(double v) {
  if (!Live()) return;
  Scale(v, ScaleTop(), v + ScaleWidth(), ScaleTop() + ScaleHeight());
}
void PictureBox::SetScaleTop(double v) {
  if (!Live()) return;
  Scale(ScaleLeft(), v, ScaleLeft() + ScaleWidth(), v + ScaleHeight());
}
void PictureBox::SetScaleWidth(double v) {
  // A width of 0 is ignored, as in Scale; a negative one is accepted and turns the axis round.
  if (!Live() || v == 0) return;
  Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + v, ScaleTop() + ScaleHeight());
}
void PictureBox::SetScaleHeight(double v) {
  if (!Live() || v == 0) return;
  Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + v);
}

// Takes two opposite corners, and a scale may run backwards: Scale(0, 100, 100, 0) stores top 100
// and height -100, so y grows upwards and the middle of the box reads 100 - 50 = 50. An empty
// extent is refused because drawing could not be converted back to twips with it. What is already
// drawn keeps its place: its twips were fixed when it was drawn.
void PictureBox::Scale(double x1, double y1, double x2, double y2) {
  if (!Live() || x2 == x1 || y2 == y1) return;
  userScale_ = true;
  scaleLeft_ = x1, scaleTop_ = y1, scaleWidth_ = x2 - x1, scaleHeight_ = y2 - y1;
  Notify(Prop::Drawing);
}

void PictureBox::SetCurrentX(double v) {
  // Only the pen moves; nothing visible changes, so the peer is not told.
  if (Live()) currentX_ = v;
}
void PictureBox::SetCurrentY(double v) {
  if (Live()) currentY_ = v;
}

double PictureBox::ChildUnitsPerTwipX() const {
  double cw = ClientWidthTwips();
  // A box without client width has no ratio; 1 avoids the division by zero.
  return cw > 0 ? ScaleWidth() / cw : 1.0;
}
double PictureBox::ChildUnitsPerTwipY() const {
  double ch = ClientHeightTwips();
  return ch > 0 ? ScaleHeight() / ch : 1.0;
}

void PictureBox::Cls() {
  if (!Live()) return;
  ClearDrawn();
  // Between two clearings the strokes are only added to, so a changed epoch_ tells a cleared and
  // refilled drawing from one that merely grew.
  ++epoch_;
  // The pen returns to the scale's origin, which is 0, 0 without a user scale.
  currentX_ = ScaleLeft(), currentY_ = ScaleTop();
  Notify(Prop::Drawing);
}

// These fields depend on one another and must be cleared together: strokes hold positions in
// chainPoints_, and itemsOf_ counts the strokes already expanded into items_ and twips_. With no
// chain left, points and twips agree again.
void PictureBox::ClearDrawn() {
  strokes_.clear();
  chainPoints_.clear();
  chainTwips_.clear();
  twipsArePoints_ = true;
  items_.clear();
  twips_.clear();
  itemsOf_ = 0;
}

PictureBox::TwipsMapping PictureBox::Mapping() const {
  return {ChildUnitsPerTwipX(), ChildUnitsPerTwipY(), ScaleLeft(), ScaleTop()};
}

namespace {
bool Finite(const DrawPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

// Expands strokes into single items on demand. itemsOf_ remembers how far earlier calls came, so
// each stroke is expanded once. items_ and twips_ grow in step: the same index means the same item
// in both.
const std::vector<DrawItem>& PictureBox::DrawnItems() const {
  for (; itemsOf_ < strokes_.size(); ++itemsOf_) {
    const Stroke& s = strokes_[itemsOf_];
    // A count of 0 marks a single item that carries its own coordinates; a chain has at least two
    // points.
    if (s.count == 0) {
      items_.push_back(s.item);
      twips_.push_back(s.at);
      continue;
    }
    // Each line runs from the later point to the earlier one: P0, P1, P2 give P1-P0 and P2-P1.
    for (size_t i = s.first + 1; i < s.first + s.count; ++i) {
      const DrawPoint &a = chainPoints_[i], &b = chainPoints_[i - 1];
      // A point that is not finite breaks the chain on both sides: with the third of five points
      // missing, only the first and the last line remain.
      if (!Finite(a) || !Finite(b)) continue;
      const DrawPoint &at = ChainTwips()[i], &bt = ChainTwips()[i - 1];
      items_.push_back({s.item.type, a.x, a.y, b.x, b.y, s.item.color, s.item.width});
      twips_.push_back({at.x, at.y, bt.x, bt.y});
    }
  }
  return items_;
}

const std::vector<PictureBox::TwipsSegment>& PictureBox::DrawnTwips() const {
  // Called for its effect: it brings twips_ up to date.
  DrawnItems();
  return twips_;
}

void PictureBox::AddItem(const DrawItem& item, const TwipsSegment& at) { strokes_.push_back({item, at, 0, 0, false}); }

void PictureBox::Add(DrawItem item) {
  if (!Live()) return;
  // The pen's width replaces whatever the caller put in the item, which is why the callers just
  // pass 1.
  item.width = drawWidth_;
  currentX_ = item.x2, currentY_ = item.y2;
  // Converted now, in the scale of the moment, so a later change of scale or size does not move
  // the item.
  AddItem(item, Mapping()(item.x1, item.y1, item.x2, item.y2));
  Notify(Prop::Drawing);
}

void PictureBox::Polyline(std::span<const DrawPoint> points) { Polyline(points, ForeColor()); }
void PictureBox::Polyline(std::span<const DrawPoint> points, uint32_t color) {
  if (!Live() || points.size() < 2) return;
  // The chain is kept as its points, each with its twips in the one scale of the moment: a curve's
  // 1,600 lines are neither recorded nor read one by one.
  const TwipsMapping twips = Mapping();
  const size_t first = chainPoints_.size();
  // It points into the caller's span, so it stays valid when chainPoints_ grows below.
  const DrawPoint* last = nullptr;  // the earlier point of the last line, where the pen stays
  // A curve's points are all finite: one pass without branches tells it, then the last line is the
  // last two points'. v - v is +0 (no bit set) for every finite v, not a number otherwise.
  const auto gapsIn = [](std::span<const DrawPoint> of) {
    uint64_t marks = 0;
    for (const DrawPoint& p : of) marks |= std::bit_cast<uint64_t>((p.x - p.x) + (p.y - p.y));
    return marks != 0;
  };
  bool gaps = gapsIn(points);
  if (!gaps) {
    // Lines are drawn from the later point to the earlier, so the last one ends at the last point
    // but one.
    last = &points[points.size() - 2];
  } else {
    bool bFinite = Finite(points[0]);
    // Looks for the last pair of finite neighbours, as DrawnItems will. For A, B, a gap, D the
    // only line is B-A and the pen ends at A.
    for (size_t i = 1; i < points.size(); ++i) {
      const bool aFinite = Finite(points[i]);
      if (aFinite && bFinite) last = &points[i - 1];
      bFinite = aFinite;
    }
  }
  // No two finite neighbours means no line: nothing is stored, the pen stays and the peer is not
  // told.
  if (last == nullptr) return;
  const bool ownTwips = twips.unitsX == 1 && twips.unitsY == 1 && twips.left == 0 && twips.top == 0;
  // Until now every chain's points were also its twips, so a plain copy gives the older chains
  // theirs and keeps both vectors index for index alike.
  if (twipsArePoints_ && !ownTwips) {
    // The first chain in a user scale: from now on the twips are kept apart.
    chainTwips_ = chainPoints_;
    twipsArePoints_ = false;
  }
  chainPoints_.insert(chainPoints_.end(), points.begin(), points.end());
  if (!twipsArePoints_) {
    chainTwips_.resize(chainPoints_.size());
    // Taken after the resize, which may move the storage.
    DrawPoint* t = chainTwips_.data() + first;
    if (ownTwips) {
      // The box's own twips (no user scale): each point is its twips, no division needed.
      std::copy(points.begin(), points.end(), t);
    } else {
      for (const DrawPoint& p : points) *t++ = {twips.X(p.x), twips.Y(p.y)};
      // A scale can put a finite point out of range.
      if (!gaps) gaps = gapsIn(std::span<const DrawPoint>(chainTwips_).subspan(first));
    }
  }
  // The item of a chain only lends its type, colour and width to the lines made from it; its
  // coordinates are not used.
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  strokes_.push_back({{DrawItem::Type::Line, 0, 0, 0, 0, color, drawWidth_},
                      {kNone, kNone, kNone, kNone},
                      static_cast<uint32_t>(first),
                      static_cast<uint32_t>(points.size()),
                      !gaps});
  currentX_ = last->x, currentY_ = last->y;
  Notify(Prop::Drawing);
}

void PictureBox::Line(double x1, double y1, double x2, double y2) {
  Line(x1, y1, x2, y2, ForeColor());
}
void PictureBox::Line(double x1, double y1, double x2, double y2, uint32_t color) {
  Add({DrawItem::Type::Line, x1, y1, x2, y2, color, 1});
}
// Takes the points in pairs, each pair a separate line, with one conversion scale and one
// notification for the whole batch. An odd point at the end is ignored: five points give two
// lines.
void PictureBox::Lines(std::span<const DrawPoint> ends) {
  if (!Live() || ends.size() < 2) return;
  const TwipsMapping twips = Mapping();
  const uint32_t color = ForeColor();
  for (size_t i = 0; i + 1 < ends.size(); i += 2) {
    const DrawPoint& a = ends[i];
    const DrawPoint& b = ends[i + 1];
    AddItem({DrawItem::Type::Line, a.x, a.y, b.x, b.y, color, drawWidth_}, twips(a.x, a.y, b.x, b.y));
  }
  // The size check above ensures at least one line was added, so back() is valid.
  currentX_ = strokes_.back().item.x2, currentY_ = strokes_.back().item.y2;
  Notify(Prop::Drawing);
}
void PictureBox::LineTo(double x, double y) { LineTo(x, y, ForeColor()); }
void PictureBox::LineTo(double x, double y, uint32_t color) {
  // The old pen position is read into the item before Add moves the pen to x, y.
  Add({DrawItem::Type::Line, currentX_, currentY_, x, y, color, 1});
}
void PictureBox::PSet(double x, double y) { PSet(x, y, ForeColor()); }
void PictureBox::PSet(double x, double y, uint32_t color) {
  // Both ends are the same point, so Add leaves the pen on it.
  Add({DrawItem::Type::Point, x, y, x, y, color, 1});
}

void PictureBox::ResetKind() {
  // No key acts on a picture: Tab passes it by (a click still gives it the focus).
  C().tabStop = false;
  picture_ = {};
  borderStyle_ = 1, autoRedraw_ = false, drawWidth_ = 1, userScale_ = false, takesFocus_ = true;
  scaleLeft_ = scaleTop_ = scaleWidth_ = scaleHeight_ = 0;
  currentX_ = currentY_ = 0;
  ClearDrawn();
  // Counts on instead of returning to 0, so a reset also shows as a new epoch.
  ++epoch_;
}
// Copies the look and the scale but not the drawing or the pen position: a cloned element does not
// take over what was drawn on its model.
void PictureBox::CopyKindFrom(const Control& other) {
  const auto& o = Same<PictureBox>(other);
  picture_ = o.picture_, borderStyle_ = o.borderStyle_, autoRedraw_ = o.autoRedraw_;
  drawWidth_ = o.drawWidth_, userScale_ = o.userScale_, takesFocus_ = o.takesFocus_;
  scaleLeft_ = o.scaleLeft_, scaleTop_ = o.scaleTop_;
  scaleWidth_ = o.scaleWidth_, scaleHeight_ = o.scaleHeight_;
}

// ---- Frame ----------------------------------------------------------------------------------

void Frame::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
void Frame::SetNamesItsControls(bool v) { Set(namesItsControls_, v, Prop::ToolTipText); }
void Frame::ResetKind() { borderStyle_ = 1, namesItsControls_ = false; }
void Frame::CopyKindFrom(const Control& other) {
  borderStyle_ = Same<Frame>(other).borderStyle_;
  namesItsControls_ = Same<Frame>(other).namesItsControls_;
}

// ---- Shape ----------------------------------------------------------------------------------

void Shape::SetShapeType(int16_t v) { Set(shape_, v, Prop::Style); }
void Shape::SetBackStyle(int16_t v) { Set(backStyle_, v, Prop::Style); }
void Shape::SetFillStyle(int16_t v) { Set(fillStyle_, v, Prop::Style); }
void Shape::SetFillColor(uint32_t v) { Set(fillColor_, v, Prop::Style); }
void Shape::SetBorderColor(uint32_t v) { Set(borderColor_, v, Prop::Style); }
void Shape::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
// Stored as given, with no lower limit, unlike the picture box's draw width.
void Shape::SetBorderWidth(int16_t v) { Set(borderWidth_, v, Prop::Style); }
void Shape::ResetKind() {
  shape_ = 0, backStyle_ = 0, fillStyle_ = 1, fillColor_ = 0, borderColor_ = kWindowText;
  borderStyle_ = 1, borderWidth_ = 1;
  // This overrides a common default. It holds because the caller resets the common part before it
  // calls ResetKind.
  C().backColor = kWindowBackground;
}
void Shape::CopyKindFrom(const Control& other) {
  const auto& o = Same<Shape>(other);
  shape_ = o.shape_, backStyle_ = o.backStyle_, fillStyle_ = o.fillStyle_;
  fillColor_ = o.fillColor_, borderColor_ = o.borderColor_;
  borderStyle_ = o.borderStyle_, borderWidth_ = o.borderWidth_;
}

// ---- Line -----------------------------------------------------------------------------------

void Line::SetX1(double v) { Set(x1_, v, Prop::Geometry); }
void Line::SetY1(double v) { Set(y1_, v, Prop::Geometry); }
void Line::SetX2(double v) { Set(x2_, v, Prop::Geometry); }
void Line::SetY2(double v) { Set(y2_, v, Prop::Geometry); }
// The ends may lie in any order and the container's scale may run backwards, so they are sorted
// only after conversion. Ends at 600, 100 and 200, 400 twips give left 200, top 100, width 400,
// height 300. The line's thickness is not counted: an upright line has width 0.
bool Line::CoveredTwips(double& left, double& top, double& width, double& height) const {
  double ax, ay, bx, by;
  ContainerPointToTwips(x1_, y1_, ax, ay);
  ContainerPointToTwips(x2_, y2_, bx, by);
  left = std::min(ax, bx), top = std::min(ay, by), width = std::abs(ax - bx), height = std::abs(ay - by);
  return true;
}
void Line::SetBorderColor(uint32_t v) { Set(borderColor_, v, Prop::Style); }
void Line::SetBorderWidth(int16_t v) { Set(borderWidth_, v, Prop::Style); }
void Line::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
void Line::ResetKind() {
  x1_ = y1_ = x2_ = y2_ = 0;
  borderColor_ = kWindowText, borderWidth_ = 1, borderStyle_ = 1;
}
void Line::CopyKindFrom(const Control& other) {
  const auto& o = Same<ui::Line>(other);
  x1_ = o.x1_, y1_ = o.y1_, x2_ = o.x2_, y2_ = o.y2_;
  borderColor_ = o.borderColor_, borderWidth_ = o.borderWidth_, borderStyle_ = o.borderStyle_;
}

}  // namespace sonvela::ui
