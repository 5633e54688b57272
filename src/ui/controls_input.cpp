// The controls a person sets: check boxes, option buttons, lists and drop-downs, text boxes,
// command buttons, sliders, up-downs and the progress bar that shows a value alike.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

namespace {

// Characters typed by key code: ASCII as is, 128..255 as the Latin-1 character in UTF-8.
std::string KeyText(int16_t key) {
  // Only the low eight bits count. From 128 up, two bytes are enough: 0xE9 gives 0xC0 | 3 = 0xC3
  // and 0x80 | 0x29 = 0xA9, the UTF-8 form of é.
  auto k = static_cast<unsigned>(key) & 0xFFu;
  if (k < 0x80) return std::string(1, static_cast<char>(k));
  std::string s;
  s += static_cast<char>(0xC0 | (k >> 6));
  s += static_cast<char>(0x80 | (k & 0x3F));
  return s;
}

// UTF-8 bytes after the first of a character have the top bits 10. The text box uses this to keep
// the caret and deletions on whole characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// ---- CheckBox -------------------------------------------------------------------------------

bool CheckBox::SetValue(int16_t v) {
  // Clamping comes before the comparison, so 5 on a box already at 2 counts as no change. The
  // result says whether the value changed, and the caller decides on that whether to raise an
  // event.
  v = ClampTo<int16_t>(v, 0, 2);
  if (!Live() || v == value_) return false;
  value_ = v;
  Notify(Prop::Value);
  return true;
}
void CheckBox::UserClickAction() {
  // A click switches between 0 and 1; a box at 2 goes to 1, and no click leads to 2.
  if (SetValue(value_ == 1 ? 0 : 1)) Raise(OnClick);
}
void CheckBox::UserKeyPressAction(int16_t keyAscii) {
  if (keyAscii == ' ') UserClickAction();
}
void CheckBox::ResetKind() { value_ = 0; }
void CheckBox::CopyKindFrom(const Control& other) { value_ = Same<CheckBox>(other).value_; }

// ---- OptionButton ---------------------------------------------------------------------------

bool OptionButton::SetValue(bool v) {
  // Sets the option and, when it becomes chosen, clears the others in its group. No event is
  // raised here; UserClickAction does that for the option clicked, so options cleared along the
  // way change without a Click.
  if (!Live() || v == value_) return false;
  value_ = v;
  Notify(Prop::Value);
  // Clearing an option leaves the others alone, so a group may have none chosen.
  if (!v) return true;
  for (Control* c : Siblings()) {
    if (c != this && c->Kind() == ControlKind::OptionButton) {
      auto* o = static_cast<OptionButton*>(c);
      if (o->value_) {
        // The field is written directly instead of through SetValue, since clearing needs no
        // further pass over the group; the display still has to be told.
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
  // The sort is stable, so options with equal tab indexes keep their order among the siblings.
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
  // With fewer than two reachable options there is nowhere to go, and an option that isn't
  // reachable itself has no place in the group to step from.
  if (group.size() < 2 || at == group.end()) return;
  const auto n = static_cast<std::ptrdiff_t>(group.size());
  // Adding n before the remainder keeps the index from going negative: from the first of three, a
  // step of -1 gives (0 - 1 + 3) % 3 = 2, the last one.
  OptionButton* next = group[static_cast<size_t>(((at - group.begin()) + step + n) % n)];
  next->SetFocus();
  // Choosing follows the focus, so the option is clicked only if the focus really arrived there.
  if (next->HasFocus()) next->UserClickAction();
}

// Lets Tab treat the group as one stop, at the chosen option. If no reachable option is chosen,
// none is passed by, so the group can still be entered with the keyboard.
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
  // An index equal to the count is allowed and appends, as -1 does.
  if (index < -1 || index > ListCount()) throw std::out_of_range(Name() + ".AddItem: bad index");
  if (index == -1) index = ListCount();
  items_.insert(items_.begin() + index, item);
  // items_ and data_ run in parallel, one entry of each per row, so each insertion, removal and
  // clearing must touch both.
  data_.insert(data_.begin() + index, 0);
  // Keeps the same item selected when one goes in at or before it: with index 2 selected,
  // inserting at 1 moves the selection to 3. No selection, -1, is below any insertion index and
  // stays.
  if (listIndex_ >= index) ++listIndex_;
  Notify(Prop::List);
}

void ListControl::RemoveItem(int32_t index) {
  if (!Live()) return;
  if (index < 0 || index >= ListCount()) throw std::out_of_range(Name() + ".RemoveItem: bad index");
  items_.erase(items_.begin() + index);
  data_.erase(data_.begin() + index);
  // Removing the selected item leaves nothing selected; removing one above it moves the index down
  // by one so that it still names the same item. No Click is raised in either case.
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
  // Here -1 is legal and means no selection, unlike in List and ItemData, where an index must name
  // an existing item.
  if (index < -1 || index >= ListCount()) throw std::out_of_range(Name() + ".ListIndex: bad index");
  if (index == listIndex_) return false;
  listIndex_ = index;
  Notify(Prop::List);
  return true;
}

// The route for a person's choice: Click follows only when the selection changes, so choosing the
// selected item again raises nothing.
void ListControl::UserSelect(int32_t index) {
  if (SetListIndex(index)) Raise(OnClick);
}

std::string ListControl::Text() const {
  return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)] : std::string();
}

void ListControl::UserKeyDownAction(int16_t keyCode, int16_t) {
  // Without this, End would ask for index -1 and Home for index 0 of an empty list, which
  // SetListIndex rejects with an exception.
  if (ListCount() == 0) return;
  if (keyCode == kKeyDown || keyCode == kKeyRight) {
    // From no selection, -1, both Down and Up arrive at item 0. At either end the index stays the
    // same, so UserSelect raises no Click.
    UserSelect(std::min(listIndex_ + 1, ListCount() - 1));
  } else if (keyCode == kKeyUp || keyCode == kKeyLeft) {
    UserSelect(std::max(listIndex_ - 1, 0));
  } else if (keyCode == kKeyHome) {
    UserSelect(0);
  } else if (keyCode == kKeyEnd) {
    UserSelect(ListCount() - 1);
  }
}

// Shared by the list kinds, whose ResetKind calls it before setting fields of their own. It sends
// no notice, unlike Clear, and doesn't depend on Live().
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
  // F4 counts only without modifiers, while Alt with Up or Down counts whatever other modifiers
  // are held.
  if ((keyCode == kKeyF4 && shift == 0) || (alt && (keyCode == kKeyDown || keyCode == kKeyUp))) {
    // The list belongs to the on-screen peer, which may not exist yet. The key is used up either
    // way, so an empty or peerless box doesn't go on to step through its items.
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
  // Moving the start drops the selection, so to select a range the start must be set before the
  // length.
  selStart_ = ClampTo<int32_t>(v, 0, static_cast<int32_t>(text_.size()));
  selLength_ = 0;
  Notify(Prop::Text);
}

void TextBox::SetSelLength(int32_t v) {
  if (!Live()) return;
  // The length is limited to what follows the start: with ten bytes and a start of 7, a request
  // for 5 gives 3. SelText and Replace rely on the selection lying inside the text.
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

// Common step for edits by code and by a person. The caret ends after the inserted text: replacing
// two bytes at 1 in "abcd" with "X" gives "aXd" and caret 2. The range must lie within the text,
// as std::string::replace throws if the start is past the end.
bool TextBox::Replace(int32_t start, int32_t length, const std::string& with) {
  std::string next = text_;
  next.replace(static_cast<size_t>(start), static_cast<size_t>(length), with);
  selStart_ = start + static_cast<int32_t>(with.size());
  selLength_ = 0;
  const bool changed = next != text_;
  if (changed) text_ = std::move(next);
  // Sent even when the text comes out the same, because the caret or the selection may have
  // changed.
  Notify(Prop::Text);
  return changed;
}

void TextBox::UserReplace(int32_t start, int32_t length, const std::string& with) {
  if (Replace(start, length, with)) Raise(OnChange);
}

void TextBox::UserKeyPressAction(int16_t keyAscii) {
  // A locked box refuses typing here and Delete in UserKeyDownAction, while the arrow keys, Home
  // and End still move the caret.
  if (locked_) return;
  if (keyAscii == kKeyBack) {
    if (selLength_ > 0) {
      UserReplace(selStart_, selLength_, "");
    } else if (selStart_ > 0) {
      // Steps back over continuation bytes to the first byte of the character, so one Backspace
      // removes it whole: after "é" the caret is at 2, byte 1 is a continuation, and bytes 0 and 1
      // both go.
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
    // A line break is two bytes, and both count towards the maximum length below.
    typed = "\r\n";
  } else if (keyAscii >= 32 && keyAscii != 127) {
    typed = KeyText(keyAscii);
  } else {
    return;  // other control characters type nothing
  }
  // A maximum of 0 means no limit. The selected bytes are subtracted because typing replaces them:
  // with a limit of 5 and "hello", a letter is refused, but with two letters selected 5 - 2 + 1 =
  // 4 fits. Text that doesn't fit is refused whole, not cut. SetText and SetSelText don't apply
  // the limit.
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
      // The mirror of Backspace: the end moves forward past continuation bytes, so the whole
      // character after the caret goes.
      int32_t to = selStart_ + 1;
      while (to < size && IsContinuation(text_[static_cast<size_t>(to)])) ++to;
      UserReplace(selStart_, to - selStart_, "");
    }
  } else if (keyCode == kKeyLeft) {
    // Left counts from the start of the selection and Right from its end, each going one whole
    // character further; SetSelStart then drops the selection.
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
  // The copy takes the text but not the other box's selection; its caret starts at the end, as
  // after SetText.
  selStart_ = static_cast<int32_t>(text_.size()), selLength_ = 0;
}

// ---- CommandButton --------------------------------------------------------------------------

void CommandButton::SetPicture(const ui::Picture& v) { Set(picture_, v, Prop::Picture); }
void CommandButton::UserKeyPressAction(int16_t keyAscii) {
  // Raises Click directly, with no value to compare, so each such key press counts as a click.
  if (keyAscii == ' ' || keyAscii == kKeyReturn) Raise(OnClick);
}
void CommandButton::ResetKind() { picture_ = {}; }
void CommandButton::CopyKindFrom(const Control& other) {
  const auto& o = Same<CommandButton>(other);
  picture_ = o.picture_;
}

// ---- Slider ---------------------------------------------------------------------------------

void Slider::SetMin(int32_t v) {
  if (!Live()) return;
  min_ = v;
  // The lower limit is applied last, so it wins if the limits cross: with a minimum of 8 and a
  // maximum of 5 the value becomes 8. The other setters and UserMoveTo use the same order.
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

// Moves the thumb for a person, either as one step of a drag or as a finished move. Key presses
// pass false for scrolling, so each counts as a finished move.
void Slider::UserMoveTo(int32_t v, bool scrolling) {
  v = std::max(std::min(v, max_), min_);
  if (scrolling) {
    // A thumb drag: Scroll for each step; the release reports Change once against where it began.
    if (!dragStart_) dragStart_ = value_;
    // The start of the drag is noted before this return, so a first report without movement still
    // marks where the drag began.
    if (v == value_) return;
    value_ = v;
    Notify(Prop::Value);
    Raise(OnScroll);
    return;
  }
  // After a drag, value_ already holds the last step, so the comparison needs the noted start:
  // dragging from 3 through 5 to 7 raises Scroll twice and, on release, Change once. Dragging back
  // to 3 raises no Change. Without a drag the current value is the start.
  const int32_t before = dragStart_.value_or(value_);
  // Must be cleared before the event, so the next move doesn't compare with an old start.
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
  // The range and steps must be set together with the value, since value_ is assigned here without
  // clamping.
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
  // The limits may be given in either order, so they are sorted before clamping.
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

// Moves one increment in the arrow's direction and raises Change if the value really moved.
// SetValue alone raises nothing.
void UpDown::Step(int16_t direction) {
  const int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
  // Min above Max turns the arrows round, as the common control does.
  const int32_t sign = (min_ <= max_ ? 1 : -1) * (direction >= 0 ? 1 : -1);
  // Computed in 64 bits, so a value near the end of the 32-bit range can't overflow before it is
  // brought back. With limits 10 and 0 the sign is reversed, so stepping up from 5 by 1 gives 4.
  int64_t next = static_cast<int64_t>(value_) + static_cast<int64_t>(sign) * increment_;
  // Wrapping goes to the opposite limit and drops the excess: in 0 to 10, stepping from 9 by 3
  // reaches 12 and becomes 0, or 10 without wrapping. A step that ends on the current value raises
  // no Change.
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
  // The other limit is pushed along so the range stays in order before the value is clamped to it:
  // with 0 to 100 and a value of 40, a minimum of 150 makes all three 150. SetMax does the same
  // downwards.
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

}  // namespace sonvela::ui
