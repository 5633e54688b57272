#include "ui/controls.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ui/form.h"
#include "ui/internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

namespace {

template <class T>
const T& Same(const Control& other) {
  return static_cast<const T&>(other);
}

template <class V>
V ClampTo(V v, V lo, V hi) {
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

// Characters typed by key code: ASCII as is, 128..255 as the Latin-1 character in UTF-8.
std::string KeyText(int16_t key) {
  auto k = static_cast<unsigned>(key) & 0xFFu;
  if (k < 0x80) return std::string(1, static_cast<char>(k));
  std::string s;
  s += static_cast<char>(0xC0 | (k >> 6));
  s += static_cast<char>(0x80 | (k & 0x3F));
  return s;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// ---- StaticControl --------------------------------------------------------------------------

bool StaticControl::IsButton(const Control& c) {
  return (c.Kind() == ControlKind::Label || c.Kind() == ControlKind::Image) &&
         static_cast<const StaticControl&>(c).ActsAsButton();
}

void StaticControl::SetChecked(bool v) { Set(checked_, v, Prop::Value); }

void StaticControl::UserKeyPressAction(int16_t keyAscii) {
  if (actsAsButton_ && (keyAscii == ' ' || keyAscii == kKeyReturn)) Raise(OnClick);
}

// ---- Label ----------------------------------------------------------------------------------

void Label::SetAlignment(int16_t v) { Set(alignment_, v, Prop::Style); }
void Label::SetBackStyle(int16_t v) { Set(backStyle_, v, Prop::Style); }
void Label::SetBorderStyle(int16_t v) {
  if (Set(borderStyle_, v, Prop::Style)) FitToCaption();
}
void Label::SetAutoSize(bool v) {
  if (Set(autoSize_, v, Prop::Style)) FitToCaption();  // Style: the text no longer wraps
}
void Label::SetGrowAboutCentre(bool v) { Set(growAboutCentre_, v, Prop::Style); }
void Label::CaptionOrFontChanged() { FitToCaption(); }

void Label::FitToCaption() {
  if (!autoSize_ || !Live()) return;
  double w = 0, h = 0;
  Rt().GetBackend().TextExtentTwips(FontName(), FontSize(), FontBold(), ShownCaption(Caption()), w, h);
  // A backend's odd answer must not put a label out of all proportion.
  auto sane = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0e7) : 0.0; };
  w = sane(w), h = sane(h);
  if (borderStyle_ == 1) {
    const double border = 2 * kLabelBorderPx * Rt().TwipsPerPixelX();
    w += border, h += border;
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Move(nan, nan, w, h);
}

void Label::ResetKind() {
  alignment_ = 0, backStyle_ = 1, borderStyle_ = 0, autoSize_ = false, growAboutCentre_ = false, checked_ = false;
}
void Label::CopyKindFrom(const Control& other) {
  const auto& o = Same<Label>(other);
  alignment_ = o.alignment_, backStyle_ = o.backStyle_, borderStyle_ = o.borderStyle_;
  autoSize_ = o.autoSize_, growAboutCentre_ = o.growAboutCentre_, checked_ = o.checked_;
}

// ---- Image ----------------------------------------------------------------------------------

void Image::SetPicture(const ui::Picture& v) { Set(picture_, v, Prop::Picture); }
void Image::SetStretch(bool v) { Set(stretch_, v, Prop::Picture); }
void Image::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
void Image::ResetKind() { picture_ = {}, stretch_ = false, borderStyle_ = 0, checked_ = false; }
void Image::CopyKindFrom(const Control& other) {
  const auto& o = Same<Image>(other);
  picture_ = o.picture_, stretch_ = o.stretch_, borderStyle_ = o.borderStyle_, checked_ = o.checked_;
}

// ---- PictureBox -----------------------------------------------------------------------------

void PictureBox::SetPicture(const ui::Picture& v) { Set(picture_, v, Prop::Picture); }
void PictureBox::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
void PictureBox::SetAutoRedraw(bool v) { Set(autoRedraw_, v, Prop::Drawing); }
void PictureBox::SetDrawWidth(int16_t v) { Set(drawWidth_, std::max<int16_t>(v, 1), Prop::Drawing); }
void PictureBox::SetTakesFocus(bool v) {
  if (Live()) takesFocus_ = v;
}

double PictureBox::ClientInsetTwips() const {
  return borderStyle_ == 0 ? 0.0 : 2.0 * Rt().TwipsPerPixelX();
}
double PictureBox::ClientWidthTwips() const {
  return std::max(0.0, Width() - 2.0 * ClientInsetTwips());
}
double PictureBox::ClientHeightTwips() const {
  return std::max(0.0, Height() - 2.0 * ClientInsetTwips());
}

void PictureBox::EventPoint(double x, double y, double& ex, double& ey) const {
  const double inset = ClientInsetTwips();
  ex = ScaleLeft() + (x - inset) * ChildUnitsPerTwipX();
  ey = ScaleTop() + (y - inset) * ChildUnitsPerTwipY();
}

double PictureBox::ScaleLeft() const { return userScale_ ? scaleLeft_ : 0.0; }
double PictureBox::ScaleTop() const { return userScale_ ? scaleTop_ : 0.0; }
double PictureBox::ScaleWidth() const { return userScale_ ? scaleWidth_ : ClientWidthTwips(); }
double PictureBox::ScaleHeight() const { return userScale_ ? scaleHeight_ : ClientHeightTwips(); }

void PictureBox::SetScaleLeft(double v) {
  if (!Live()) return;
  Scale(v, ScaleTop(), v + ScaleWidth(), ScaleTop() + ScaleHeight());
}
void PictureBox::SetScaleTop(double v) {
  if (!Live()) return;
  Scale(ScaleLeft(), v, ScaleLeft() + ScaleWidth(), v + ScaleHeight());
}
void PictureBox::SetScaleWidth(double v) {
  if (!Live() || v == 0) return;
  Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + v, ScaleTop() + ScaleHeight());
}
void PictureBox::SetScaleHeight(double v) {
  if (!Live() || v == 0) return;
  Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + v);
}

void PictureBox::Scale(double x1, double y1, double x2, double y2) {
  if (!Live() || x2 == x1 || y2 == y1) return;
  userScale_ = true;
  scaleLeft_ = x1, scaleTop_ = y1, scaleWidth_ = x2 - x1, scaleHeight_ = y2 - y1;
  Notify(Prop::Drawing);
}

void PictureBox::SetCurrentX(double v) {
  if (Live()) currentX_ = v;
}
void PictureBox::SetCurrentY(double v) {
  if (Live()) currentY_ = v;
}

double PictureBox::ChildUnitsPerTwipX() const {
  double cw = ClientWidthTwips();
  return cw > 0 ? ScaleWidth() / cw : 1.0;
}
double PictureBox::ChildUnitsPerTwipY() const {
  double ch = ClientHeightTwips();
  return ch > 0 ? ScaleHeight() / ch : 1.0;
}

void PictureBox::Cls() {
  if (!Live()) return;
  ClearDrawn();
  ++epoch_;
  currentX_ = ScaleLeft(), currentY_ = ScaleTop();
  Notify(Prop::Drawing);
}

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

const std::vector<DrawItem>& PictureBox::DrawnItems() const {
  for (; itemsOf_ < strokes_.size(); ++itemsOf_) {
    const Stroke& s = strokes_[itemsOf_];
    if (s.count == 0) {
      items_.push_back(s.item);
      twips_.push_back(s.at);
      continue;
    }
    for (size_t i = s.first + 1; i < s.first + s.count; ++i) {
      const DrawPoint &a = chainPoints_[i], &b = chainPoints_[i - 1];
      if (!Finite(a) || !Finite(b)) continue;
      const DrawPoint &at = ChainTwips()[i], &bt = ChainTwips()[i - 1];
      items_.push_back({s.item.type, a.x, a.y, b.x, b.y, s.item.color, s.item.width});
      twips_.push_back({at.x, at.y, bt.x, bt.y});
    }
  }
  return items_;
}

const std::vector<PictureBox::TwipsSegment>& PictureBox::DrawnTwips() const {
  DrawnItems();
  return twips_;
}

void PictureBox::AddItem(const DrawItem& item, const TwipsSegment& at) { strokes_.push_back({item, at, 0, 0, false}); }

void PictureBox::Add(DrawItem item) {
  if (!Live()) return;
  item.width = drawWidth_;
  currentX_ = item.x2, currentY_ = item.y2;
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
    last = &points[points.size() - 2];
  } else {
    bool bFinite = Finite(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
      const bool aFinite = Finite(points[i]);
      if (aFinite && bFinite) last = &points[i - 1];
      bFinite = aFinite;
    }
  }
  if (last == nullptr) return;
  const bool ownTwips = twips.unitsX == 1 && twips.unitsY == 1 && twips.left == 0 && twips.top == 0;
  if (twipsArePoints_ && !ownTwips) {
    // The first chain in a user scale: from now on the twips are kept apart.
    chainTwips_ = chainPoints_;
    twipsArePoints_ = false;
  }
  chainPoints_.insert(chainPoints_.end(), points.begin(), points.end());
  if (!twipsArePoints_) {
    chainTwips_.resize(chainPoints_.size());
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
void PictureBox::Lines(std::span<const DrawPoint> ends) {
  if (!Live() || ends.size() < 2) return;
  const TwipsMapping twips = Mapping();
  const uint32_t color = ForeColor();
  for (size_t i = 0; i + 1 < ends.size(); i += 2) {
    const DrawPoint& a = ends[i];
    const DrawPoint& b = ends[i + 1];
    AddItem({DrawItem::Type::Line, a.x, a.y, b.x, b.y, color, drawWidth_}, twips(a.x, a.y, b.x, b.y));
  }
  currentX_ = strokes_.back().item.x2, currentY_ = strokes_.back().item.y2;
  Notify(Prop::Drawing);
}
void PictureBox::LineTo(double x, double y) { LineTo(x, y, ForeColor()); }
void PictureBox::LineTo(double x, double y, uint32_t color) {
  Add({DrawItem::Type::Line, currentX_, currentY_, x, y, color, 1});
}
void PictureBox::PSet(double x, double y) { PSet(x, y, ForeColor()); }
void PictureBox::PSet(double x, double y, uint32_t color) {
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
  ++epoch_;
}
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

// ---- CheckBox -------------------------------------------------------------------------------

bool CheckBox::SetValue(int16_t v) {
  v = ClampTo<int16_t>(v, 0, 2);
  if (!Live() || v == value_) return false;
  value_ = v;
  Notify(Prop::Value);
  return true;
}
void CheckBox::UserClickAction() {
  if (SetValue(value_ == 1 ? 0 : 1)) Raise(OnClick);
}
void CheckBox::UserKeyPressAction(int16_t keyAscii) {
  if (keyAscii == ' ') UserClickAction();
}
void CheckBox::ResetKind() { value_ = 0; }
void CheckBox::CopyKindFrom(const Control& other) { value_ = Same<CheckBox>(other).value_; }

// ---- OptionButton ---------------------------------------------------------------------------

bool OptionButton::SetValue(bool v) {
  if (!Live() || v == value_) return false;
  value_ = v;
  Notify(Prop::Value);
  if (!v) return true;
  for (Control* c : Siblings()) {
    if (c != this && c->Kind() == ControlKind::OptionButton) {
      auto* o = static_cast<OptionButton*>(c);
      if (o->value_) {
        o->value_ = false;
        o->Notify(Prop::Value);
      }
    }
  }
  return true;
}
void OptionButton::UserClickAction() {
  if (SetValue(true)) Raise(OnClick);
}
void OptionButton::UserKeyPressAction(int16_t keyAscii) {
  if (keyAscii == ' ') UserClickAction();
}
namespace {

// The options of o's group a person can reach: shown, enabled and in sight, in tab order.
std::vector<OptionButton*> ReachableGroup(const OptionButton& o) {
  std::vector<OptionButton*> group;
  for (Control* c : o.Siblings()) {
    if (c->Kind() == ControlKind::OptionButton && c->EffectivelyVisible() && c->EffectivelyEnabled() &&
        c->FocusInSight()) {
      group.push_back(static_cast<OptionButton*>(c));
    }
  }
  std::stable_sort(group.begin(), group.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  return group;
}

}  // namespace

void OptionButton::UserKeyDownAction(int16_t keyCode, int16_t) {
  int step = 0;
  if (keyCode == kKeyDown || keyCode == kKeyRight) step = 1;
  if (keyCode == kKeyUp || keyCode == kKeyLeft) step = -1;
  if (step == 0) return;
  const std::vector<OptionButton*> group = ReachableGroup(*this);
  const auto at = std::find(group.begin(), group.end(), this);
  if (group.size() < 2 || at == group.end()) return;
  const auto n = static_cast<std::ptrdiff_t>(group.size());
  OptionButton* next = group[static_cast<size_t>(((at - group.begin()) + step + n) % n)];
  next->SetFocus();
  if (next->HasFocus()) next->UserClickAction();
}

bool OptionButton::PassedByTab() const {
  if (value_) return false;
  for (const OptionButton* o : ReachableGroup(*this)) {
    if (o->value_) return true;
  }
  return false;
}

void OptionButton::ResetKind() { value_ = false; }
void OptionButton::CopyKindFrom(const Control&) { value_ = false; }  // a new element is not chosen

// ---- ListControl ----------------------------------------------------------------------------

void ListControl::AddItem(const std::string& item, int32_t index) {
  if (!Live()) return;
  if (index < -1 || index > ListCount()) throw std::out_of_range(Name() + ".AddItem: bad index");
  if (index == -1) index = ListCount();
  items_.insert(items_.begin() + index, item);
  data_.insert(data_.begin() + index, 0);
  if (listIndex_ >= index) ++listIndex_;
  Notify(Prop::List);
}

void ListControl::RemoveItem(int32_t index) {
  if (!Live()) return;
  if (index < 0 || index >= ListCount()) throw std::out_of_range(Name() + ".RemoveItem: bad index");
  items_.erase(items_.begin() + index);
  data_.erase(data_.begin() + index);
  if (listIndex_ == index) {
    listIndex_ = -1;
  } else if (listIndex_ > index) {
    --listIndex_;
  }
  Notify(Prop::List);
}

void ListControl::Clear() {
  if (!Live()) return;
  items_.clear();
  data_.clear();
  listIndex_ = -1;
  Notify(Prop::List);
}

const std::string& ListControl::List(int32_t index) const {
  if (index < 0 || index >= ListCount()) throw std::out_of_range(Name() + ".List: bad index");
  return items_[static_cast<size_t>(index)];
}

int32_t ListControl::ItemData(int32_t index) const {
  if (index < 0 || index >= ListCount()) throw std::out_of_range(Name() + ".ItemData: bad index");
  return data_[static_cast<size_t>(index)];
}

bool ListControl::SetListIndex(int32_t index) {
  if (!Live()) return false;
  if (index < -1 || index >= ListCount()) throw std::out_of_range(Name() + ".ListIndex: bad index");
  if (index == listIndex_) return false;
  listIndex_ = index;
  Notify(Prop::List);
  return true;
}

void ListControl::UserSelect(int32_t index) {
  if (SetListIndex(index)) Raise(OnClick);
}

std::string ListControl::Text() const {
  return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)] : std::string();
}

void ListControl::UserKeyDownAction(int16_t keyCode, int16_t) {
  if (ListCount() == 0) return;
  if (keyCode == kKeyDown || keyCode == kKeyRight) {
    UserSelect(std::min(listIndex_ + 1, ListCount() - 1));
  } else if (keyCode == kKeyUp || keyCode == kKeyLeft) {
    UserSelect(std::max(listIndex_ - 1, 0));
  } else if (keyCode == kKeyHome) {
    UserSelect(0);
  } else if (keyCode == kKeyEnd) {
    UserSelect(ListCount() - 1);
  }
}

void ListControl::ResetList() {
  items_.clear();
  data_.clear();
  listIndex_ = -1;
  C().backColor = kWindowBackground;
}

void ListControl::CopyListFrom(const ListControl& other) {
  items_ = other.items_;
  data_ = other.data_;
  listIndex_ = other.listIndex_;
}

void ComboBox::ResetKind() { ResetList(); }

void ComboBox::UserKeyDownAction(int16_t keyCode, int16_t shift) {
  const bool alt = (shift & kAltMask) != 0;
  if ((keyCode == kKeyF4 && shift == 0) || (alt && (keyCode == kKeyDown || keyCode == kKeyUp))) {
    if (ListCount() > 0 && Peer() != nullptr) Peer()->Do(PeerCommand::DropDown);
    return;
  }
  if (alt) return;  // Alt with another key is the window's, not a step through the list
  ListControl::UserKeyDownAction(keyCode, shift);
}
void ComboBox::CopyKindFrom(const Control& other) { CopyListFrom(Same<ComboBox>(other)); }

void ListBox::SetColumns(int16_t v) { Set(columns_, v, Prop::List); }
void ListBox::ResetKind() {
  ResetList();
  columns_ = 0;
}
void ListBox::CopyKindFrom(const Control& other) {
  CopyListFrom(Same<ListBox>(other));
  columns_ = Same<ListBox>(other).columns_;
}

// ---- TextBox --------------------------------------------------------------------------------

bool TextBox::SetText(const std::string& v) {
  if (!Live() || v == text_) return false;
  text_ = v;
  selStart_ = static_cast<int32_t>(text_.size());
  selLength_ = 0;
  Notify(Prop::Text);
  return true;
}

void TextBox::UserSetText(const std::string& v) {
  if (SetText(v)) Raise(OnChange);
}

void TextBox::SetMaxLength(int32_t v) {
  if (Live()) maxLength_ = std::max(v, 0);
}
void TextBox::SetLocked(bool v) {
  if (Live()) locked_ = v;
}
void TextBox::SetMultiLine(bool v) { Set(multiLine_, v, Prop::Style); }
void TextBox::SetAlignment(int16_t v) { Set(alignment_, v, Prop::Style); }
void TextBox::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }

void TextBox::SetSelStart(int32_t v) {
  if (!Live()) return;
  selStart_ = ClampTo<int32_t>(v, 0, static_cast<int32_t>(text_.size()));
  selLength_ = 0;
  Notify(Prop::Text);
}

void TextBox::SetSelLength(int32_t v) {
  if (!Live()) return;
  selLength_ = ClampTo<int32_t>(v, 0, static_cast<int32_t>(text_.size()) - selStart_);
  Notify(Prop::Text);
}

std::string TextBox::SelText() const {
  return text_.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void TextBox::SetSelText(const std::string& v) {
  if (!Live()) return;
  Replace(selStart_, selLength_, v);
}

bool TextBox::Replace(int32_t start, int32_t length, const std::string& with) {
  std::string next = text_;
  next.replace(static_cast<size_t>(start), static_cast<size_t>(length), with);
  selStart_ = start + static_cast<int32_t>(with.size());
  selLength_ = 0;
  const bool changed = next != text_;
  if (changed) text_ = std::move(next);
  Notify(Prop::Text);
  return changed;
}

void TextBox::UserReplace(int32_t start, int32_t length, const std::string& with) {
  if (Replace(start, length, with)) Raise(OnChange);
}

void TextBox::UserKeyPressAction(int16_t keyAscii) {
  if (locked_) return;
  if (keyAscii == kKeyBack) {
    if (selLength_ > 0) {
      UserReplace(selStart_, selLength_, "");
    } else if (selStart_ > 0) {
      int32_t from = selStart_ - 1;
      while (from > 0 && IsContinuation(text_[static_cast<size_t>(from)])) --from;
      UserReplace(from, selStart_ - from, "");
    }
    return;
  }
  std::string typed;
  if (keyAscii == kKeyReturn) {
    if (!multiLine_) {
      Notify(Prop::Value);  // Enter takes a one-line box's value: it is told again as the value
      return;
    }
    typed = "\r\n";
  } else if (keyAscii >= 32 && keyAscii != 127) {
    typed = KeyText(keyAscii);
  } else {
    return;  // other control characters type nothing
  }
  if (maxLength_ > 0 &&
      text_.size() - static_cast<size_t>(selLength_) + typed.size() > static_cast<size_t>(maxLength_)) {
    return;
  }
  UserReplace(selStart_, selLength_, typed);
}

void TextBox::UserKeyDownAction(int16_t keyCode, int16_t) {
  const auto size = static_cast<int32_t>(text_.size());
  if (keyCode == kKeyDelete) {
    if (locked_) return;
    if (selLength_ > 0) {
      UserReplace(selStart_, selLength_, "");
    } else if (selStart_ < size) {
      int32_t to = selStart_ + 1;
      while (to < size && IsContinuation(text_[static_cast<size_t>(to)])) ++to;
      UserReplace(selStart_, to - selStart_, "");
    }
  } else if (keyCode == kKeyLeft) {
    int32_t p = std::max(selStart_ - 1, 0);
    while (p > 0 && IsContinuation(text_[static_cast<size_t>(p)])) --p;
    SetSelStart(p);
  } else if (keyCode == kKeyRight) {
    int32_t p = std::min(selStart_ + selLength_ + 1, size);
    while (p < size && IsContinuation(text_[static_cast<size_t>(p)])) ++p;
    SetSelStart(p);
  } else if (keyCode == kKeyHome) {
    SetSelStart(0);
  } else if (keyCode == kKeyEnd) {
    SetSelStart(size);
  }
}

void TextBox::ResetKind() {
  text_.clear();
  maxLength_ = 0, locked_ = false, multiLine_ = false, alignment_ = 0, borderStyle_ = 1;
  selStart_ = selLength_ = 0;
  C().backColor = kWindowBackground;
}
void TextBox::CopyKindFrom(const Control& other) {
  const auto& o = Same<TextBox>(other);
  text_ = o.text_, maxLength_ = o.maxLength_, locked_ = o.locked_, multiLine_ = o.multiLine_;
  alignment_ = o.alignment_, borderStyle_ = o.borderStyle_;
  selStart_ = static_cast<int32_t>(text_.size()), selLength_ = 0;
}

// ---- CommandButton --------------------------------------------------------------------------

void CommandButton::SetPicture(const ui::Picture& v) { Set(picture_, v, Prop::Picture); }
void CommandButton::UserKeyPressAction(int16_t keyAscii) {
  if (keyAscii == ' ' || keyAscii == kKeyReturn) Raise(OnClick);
}
void CommandButton::ResetKind() { picture_ = {}; }
void CommandButton::CopyKindFrom(const Control& other) {
  const auto& o = Same<CommandButton>(other);
  picture_ = o.picture_;
}

// ---- Shape ----------------------------------------------------------------------------------

void Shape::SetShapeType(int16_t v) { Set(shape_, v, Prop::Style); }
void Shape::SetBackStyle(int16_t v) { Set(backStyle_, v, Prop::Style); }
void Shape::SetFillStyle(int16_t v) { Set(fillStyle_, v, Prop::Style); }
void Shape::SetFillColor(uint32_t v) { Set(fillColor_, v, Prop::Style); }
void Shape::SetBorderColor(uint32_t v) { Set(borderColor_, v, Prop::Style); }
void Shape::SetBorderStyle(int16_t v) { Set(borderStyle_, v, Prop::Style); }
void Shape::SetBorderWidth(int16_t v) { Set(borderWidth_, v, Prop::Style); }
void Shape::ResetKind() {
  shape_ = 0, backStyle_ = 0, fillStyle_ = 1, fillColor_ = 0, borderColor_ = kWindowText;
  borderStyle_ = 1, borderWidth_ = 1;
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

// ---- Slider ---------------------------------------------------------------------------------

void Slider::SetMin(int32_t v) {
  if (!Live()) return;
  min_ = v;
  value_ = std::max(std::min(value_, max_), min_);
  Notify(Prop::Value);
}
void Slider::SetMax(int32_t v) {
  if (!Live()) return;
  max_ = v;
  value_ = std::max(std::min(value_, max_), min_);
  Notify(Prop::Value);
}
void Slider::SetValue(int32_t v) { Set(value_, std::max(std::min(v, max_), min_), Prop::Value); }
void Slider::SetSmallChange(int32_t v) {
  if (Live()) smallChange_ = v;
}
void Slider::SetLargeChange(int32_t v) {
  if (Live()) largeChange_ = v;
}
void Slider::SetOrientation(int16_t v) { Set(orientation_, v, Prop::Style); }

void Slider::UserMoveTo(int32_t v, bool scrolling) {
  v = std::max(std::min(v, max_), min_);
  if (scrolling) {
    // A thumb drag: Scroll for each step; the release reports Change once against where it began.
    if (!dragStart_) dragStart_ = value_;
    if (v == value_) return;
    value_ = v;
    Notify(Prop::Value);
    Raise(OnScroll);
    return;
  }
  const int32_t before = dragStart_.value_or(value_);
  dragStart_.reset();
  if (v != value_) {
    value_ = v;
    Notify(Prop::Value);
  }
  if (v != before) Raise(OnChange);
}

void Slider::UserKeyDownAction(int16_t keyCode, int16_t) {
  switch (keyCode) {
    case kKeyLeft:
    case kKeyUp: UserMoveTo(value_ - smallChange_, false); break;
    case kKeyRight:
    case kKeyDown: UserMoveTo(value_ + smallChange_, false); break;
    case kKeyPageUp: UserMoveTo(value_ - largeChange_, false); break;
    case kKeyPageDown: UserMoveTo(value_ + largeChange_, false); break;
    case kKeyHome: UserMoveTo(min_, false); break;
    case kKeyEnd: UserMoveTo(max_, false); break;
    default: break;
  }
}

void Slider::ResetKind() {
  min_ = 0, max_ = 10, value_ = 0, smallChange_ = 1, largeChange_ = 5, orientation_ = 0;
  dragStart_.reset();
}
void Slider::CopyKindFrom(const Control& other) {
  const auto& o = Same<Slider>(other);
  min_ = o.min_, max_ = o.max_, value_ = o.value_;
  smallChange_ = o.smallChange_, largeChange_ = o.largeChange_, orientation_ = o.orientation_;
}

// ---- UpDown ---------------------------------------------------------------------------------

void UpDown::SetMin(int32_t v) {
  if (!Live()) return;
  min_ = v;
  Notify(Prop::Value);
}
void UpDown::SetMax(int32_t v) {
  if (!Live()) return;
  max_ = v;
  Notify(Prop::Value);
}
bool UpDown::SetValue(int32_t v) {
  const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = ClampTo(v, lo, hi);
  if (!Live() || v == value_) return false;
  value_ = v;
  Notify(Prop::Value);
  return true;
}
void UpDown::SetIncrement(int32_t v) {
  if (Live()) increment_ = v;
}
void UpDown::SetWrap(bool v) {
  if (Live()) wrap_ = v;
}

void UpDown::Step(int16_t direction) {
  const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
  // Min above Max turns the arrows round, as the common control does.
  const int32_t sign = (min_ <= max_ ? 1 : -1) * (direction >= 0 ? 1 : -1);
  int64_t next = static_cast<int64_t>(value_) + static_cast<int64_t>(sign) * increment_;
  if (next > hi) next = wrap_ ? lo : hi;
  if (next < lo) next = wrap_ ? hi : lo;
  if (SetValue(static_cast<int32_t>(next))) Raise(OnChange);
}

void UpDown::UserKeyDownAction(int16_t keyCode, int16_t) {
  if (keyCode == kKeyUp || keyCode == kKeyRight) Step(1);
  if (keyCode == kKeyDown || keyCode == kKeyLeft) Step(-1);
}

void UpDown::ResetKind() { min_ = 0, max_ = 10, value_ = 0, increment_ = 1, wrap_ = false; }
void UpDown::CopyKindFrom(const Control& other) {
  const auto& o = Same<UpDown>(other);
  min_ = o.min_, max_ = o.max_, value_ = o.value_, increment_ = o.increment_, wrap_ = o.wrap_;
}

// ---- ProgressBar ----------------------------------------------------------------------------

void ProgressBar::SetMin(double v) {
  if (!Live()) return;
  min_ = v;
  if (max_ < min_) max_ = min_;
  value_ = ClampTo(value_, min_, max_);
  Notify(Prop::Value);
}
void ProgressBar::SetMax(double v) {
  if (!Live()) return;
  max_ = v;
  if (min_ > max_) min_ = max_;
  value_ = ClampTo(value_, min_, max_);
  Notify(Prop::Value);
}
void ProgressBar::SetValue(double v) { Set(value_, ClampTo(v, min_, max_), Prop::Value); }
void ProgressBar::ResetKind() { min_ = 0, max_ = 100, value_ = 0; }
void ProgressBar::CopyKindFrom(const Control& other) {
  const auto& o = Same<ProgressBar>(other);
  min_ = o.min_, max_ = o.max_, value_ = o.value_;
}

// ---- Grid -----------------------------------------------------------------------------------

size_t Grid::At(int32_t row, int32_t col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
    throw std::out_of_range(Name() + ": cell (" + std::to_string(row) + ", " +
                            std::to_string(col) + ") out of range");
  }
  return static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col);
}

void Grid::Resize(int32_t rows, int32_t cols) {
  rows = std::max(rows, 0), cols = std::max(cols, 0);
  std::vector<std::string> next(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  for (int32_t r = 0; r < std::min(rows, rows_); ++r) {
    for (int32_t c = 0; c < std::min(cols, cols_); ++c) {
      next[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] =
          std::move(cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)]);
    }
  }
  cells_ = std::move(next);
  rows_ = rows, cols_ = cols;
  colWidths_.resize(static_cast<size_t>(cols), -1.0);
  rowHeights_.resize(static_cast<size_t>(rows), -1.0);
  fixedRows_ = std::min(fixedRows_, rows_);
  fixedCols_ = std::min(fixedCols_, cols_);
  row_ = ClampTo(row_, 0, std::max(rows_ - 1, 0));
  col_ = ClampTo(col_, 0, std::max(cols_ - 1, 0));
  Notify(Prop::Grid);
}

void Grid::SetRows(int32_t v) {
  if (Live()) Resize(v, cols_);
}
void Grid::SetCols(int32_t v) {
  if (Live()) Resize(rows_, v);
}
void Grid::SetFixedRows(int32_t v) {
  Set(fixedRows_, ClampTo(v, 0, rows_), Prop::Grid);
}
void Grid::SetFixedCols(int32_t v) {
  Set(fixedCols_, ClampTo(v, 0, cols_), Prop::Grid);
}

double Grid::ColWidth(int32_t col) const {
  if (col < 0 || col >= cols_) throw std::out_of_range(Name() + ".ColWidth: bad column");
  return colWidths_[static_cast<size_t>(col)];
}
void Grid::SetColWidth(int32_t col, double twips) {
  if (!Live()) return;
  if (col < 0 || col >= cols_) throw std::out_of_range(Name() + ".ColWidth: bad column");
  colWidths_[static_cast<size_t>(col)] = twips;
  Notify(Prop::Grid);
}
double Grid::RowHeight(int32_t row) const {
  if (row < 0 || row >= rows_) throw std::out_of_range(Name() + ".RowHeight: bad row");
  return rowHeights_[static_cast<size_t>(row)];
}
void Grid::SetRowHeight(int32_t row, double twips) {
  if (!Live()) return;
  if (row < 0 || row >= rows_) throw std::out_of_range(Name() + ".RowHeight: bad row");
  rowHeights_[static_cast<size_t>(row)] = twips;
  Notify(Prop::Grid);
}

const std::string& Grid::TextMatrix(int32_t row, int32_t col) const { return cells_[At(row, col)]; }
void Grid::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
  if (!Live()) return;
  cells_[At(row, col)] = text;
  Notify(Prop::Grid);
}

void Grid::SetRow(int32_t v) {
  if (!Live()) return;
  if (v < 0 || v >= rows_) throw std::out_of_range(Name() + ".Row: bad row");
  Set(row_, v, Prop::Grid);
}
void Grid::SetCol(int32_t v) {
  if (!Live()) return;
  if (v < 0 || v >= cols_) throw std::out_of_range(Name() + ".Col: bad column");
  Set(col_, v, Prop::Grid);
}

const std::string& Grid::Text() const {
  static const std::string kEmpty;
  if (rows_ == 0 || cols_ == 0) return kEmpty;
  return cells_[At(row_, col_)];
}
void Grid::SetText(const std::string& v) {
  if (!Live() || rows_ == 0 || cols_ == 0) return;
  SetTextMatrix(row_, col_, v);
}
void Grid::SetRedraw(bool v) { Set(redraw_, v, Prop::Grid); }

void Grid::UserKeyDownAction(int16_t keyCode, int16_t) {
  if (rows_ == 0) return;
  if (keyCode == kKeyDown && row_ + 1 < rows_) UserMoveTo(row_ + 1, col_);
  if (keyCode == kKeyUp && row_ > fixedRows_) UserMoveTo(row_ - 1, col_);
}

void Grid::UserMoveTo(int32_t row, int32_t col) {
  const int32_t rowBefore = row_, colBefore = col_;
  SetRow(row);
  SetCol(col);
  if (row_ != rowBefore || col_ != colBefore) Raise("RowColChange", OnRowColChange);
}

// As a double-click on it would; a heading cell opens nothing.
void Grid::UserKeyPressAction(int16_t keyAscii) {
  if (keyAscii != ' ' && keyAscii != kKeyReturn) return;
  if (row_ < fixedRows_ || col_ < fixedCols_ || row_ >= rows_ || col_ >= cols_) return;
  Rt().UserOpenCell(*this, row_, col_);
}

void Grid::ResetKind() {
  rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1, row_ = 1, col_ = 1;
  cells_.assign(4, std::string());
  colWidths_.assign(2, -1.0);
  rowHeights_.assign(2, -1.0);
  redraw_ = true;
  C().backColor = kWindowBackground;
}
void Grid::CopyKindFrom(const Control& other) {
  const auto& o = Same<Grid>(other);
  rows_ = o.rows_, cols_ = o.cols_, fixedRows_ = o.fixedRows_, fixedCols_ = o.fixedCols_;
  row_ = o.row_, col_ = o.col_, cells_ = o.cells_, colWidths_ = o.colWidths_;
  rowHeights_ = o.rowHeights_, redraw_ = o.redraw_;
}

// ---- Menu -----------------------------------------------------------------------------------

Menu::Menu(Form& owner, std::string name, Control* parent) : Control(owner, std::move(name), parent) {}

void Menu::SetChecked(bool v) { Set(checked_, v, Prop::Checked); }
std::vector<Menu*> Menu::Items() const {
  std::vector<Menu*> out;
  for (Control* c : Children()) {
    if (c->Kind() == ControlKind::Menu) out.push_back(static_cast<Menu*>(c));
  }
  return out;
}
void Menu::ResetKind() { checked_ = false; }
void Menu::CopyKindFrom(const Control& other) { checked_ = Same<Menu>(other).checked_; }

// ---- Timer ----------------------------------------------------------------------------------

Timer::~Timer() { Rt().UnscheduleTimer(this); }

void Timer::SetEnabled(bool v) {
  if (!Live()) return;
  C().enabled = v;
  Restart();
}

void Timer::ElementUnloaded() { Rt().UnscheduleTimer(this); }

bool Timer::Running() const { return Owner().Loaded() && Enabled() && interval_ > 0; }

void Timer::SetInterval(int32_t ms) {
  ms = std::max(ms, 0);
  if (!Live() || ms == interval_) return;
  interval_ = ms;
  Restart();
}

void Timer::Rearm(int32_t ms) {
  if (!Live()) return;
  interval_ = std::max(ms, 0);
  Restart();
}

void Timer::Restart() {
  if (Running()) {
    Rt().ScheduleTimer(this);
  } else {
    Rt().UnscheduleTimer(this);
  }
}

void Timer::ResetKind() {
  interval_ = 0;
  Rt().UnscheduleTimer(this);
}
void Timer::CopyKindFrom(const Control& other) {
  interval_ = Same<Timer>(other).interval_;
  Restart();
}

// ---- CommonDialog ---------------------------------------------------------------------------

void CommonDialog::SetFilter(const std::string& v) {
  if (Live()) filter_ = v;
}
void CommonDialog::SetFilterIndex(int16_t v) {
  if (Live()) filterIndex_ = v;
}
void CommonDialog::SetInitDir(const std::string& v) {
  if (Live()) initDir_ = v;
}
void CommonDialog::SetFileName(const std::string& v) {
  if (Live()) fileName_ = v;
}
void CommonDialog::SetFlags(int32_t v) {
  if (Live()) flags_ = v;
}
void CommonDialog::SetCancelError(bool v) {
  if (Live()) cancelError_ = v;
}
void CommonDialog::SetDialogTitle(const std::string& v) {
  if (Live()) dialogTitle_ = v;
}
bool CommonDialog::ShowOpen() { return Show(false); }
bool CommonDialog::ShowSave() { return Show(true); }

bool CommonDialog::Show(bool save) {
  if (!Owner().Loaded() || Rt().Ended()) return false;
  FileDialogRequest req;
  req.save = save;
  req.filter = filter_;
  req.filterIndex = filterIndex_;
  req.initDir = initDir_;
  req.fileName = fileName_;
  req.title = dialogTitle_;
  req.flags = flags_;
  req.owner = &Owner();
  FileDialogResult res = Rt().ShowFileDialog(req);
  if (!res.ok) {
    if (cancelError_) throw DialogCancelled();
    return false;
  }
  fileName_ = res.path;
  const auto slash = fileName_.find_last_of("/\\");
  fileTitle_ = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
  filterIndex_ = res.filterIndex;
  return true;
}

void CommonDialog::ResetKind() {
  filter_.clear(), initDir_.clear(), fileName_.clear(), fileTitle_.clear(), dialogTitle_.clear();
  filterIndex_ = 0, flags_ = 0, cancelError_ = false;
}
void CommonDialog::CopyKindFrom(const Control& other) {
  const auto& o = Same<CommonDialog>(other);
  filter_ = o.filter_, initDir_ = o.initDir_, fileName_ = o.fileName_, fileTitle_ = o.fileTitle_;
  dialogTitle_ = o.dialogTitle_, filterIndex_ = o.filterIndex_, flags_ = o.flags_;
  cancelError_ = o.cancelError_;
}

}  // namespace sonvela::ui
