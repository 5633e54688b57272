#include "ui/accessible_name.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "ui/control.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/types.h"

namespace sonvela::ui {

namespace {

// How far a label may stand from the control it names, in twips.
constexpr double kLeftGap = 900, kRowGap = 2400, kRightGap = 600, kAboveGap = 480, kBelowGap = 120, kSlack = 60;

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Shown(const std::string& caption) { return Trimmed(ShownCaption(caption)); }

// A caption as it is read out: as shown, or its spoken form when the form gives one.
std::string Said(const Control& c, const std::string& caption) {
  std::string shown = Shown(caption);
  for (const SpokenForm& f : c.Owner().SpokenForms()) {
    if (f.shown == shown) return std::string(f.spoken);
  }
  return shown;
}

// A caption that names `c` ("Frequency [Hz]"), without the bracketed unit when `c` tells its unit
// after its name anyway (SpokenName).
std::string NamingCaption(const Control& c, const Control& captioned) {
  std::string caption = Said(captioned, captioned.Caption());
  if (c.AccessibleUnit().empty()) return caption;
  const auto open = caption.find('['), close = caption.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return caption;
  return Trimmed(caption.erase(open, close - open + 1));
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

bool ShowsCaption(ControlKind k) {
  return k == ControlKind::Label || k == ControlKind::Frame || k == ControlKind::CheckBox ||
         k == ControlKind::OptionButton || k == ControlKind::CommandButton || k == ControlKind::Menu;
}

bool Overlap(double a0, double a1, double b0, double b1) { return a0 < b1 && b0 < a1; }

enum Sides : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8, kOn = 16 };

// The nearest captioned label beside `c` on one of `sides`, in the same container.
std::string AdjoiningLabel(const Control& c, unsigned sides, double leftGap = kLeftGap) {
  const double l = c.Left(), t = c.Top(), r = l + c.Width(), b = t + c.Height();
  double best = std::numeric_limits<double>::max();
  std::string name;
  for (const Control* s : c.Siblings()) {
    if (s == &c || s->Kind() != ControlKind::Label || !s->Visible()) continue;
    if (static_cast<const Label*>(s)->Decorative()) continue;
    const std::string caption = NamingCaption(c, *s);
    // A mark between boxes (the dots of an address) names neither.
    if (std::none_of(caption.begin(), caption.end(), [](unsigned char ch) { return std::isalnum(ch) != 0; })) continue;
    const double sl = s->Left(), st = s->Top(), sr = sl + s->Width(), sb = st + s->Height();
    const bool rows = Overlap(t, b, st, sb), columns = Overlap(l, r, sl, sr);
    // The gap, and how far the two are off centre: of two captions under a button, the one
    // centred on it.
    const double offX = std::abs((sl + sr) - (l + r)) / 4, offY = std::abs((st + sb) - (t + b)) / 4;
    double d = best;
    if ((sides & kOn) != 0 && rows && columns) {
      d = offX + offY;
    } else if ((sides & kLeft) != 0 && rows && sr <= l + kSlack && l - sr <= leftGap) {
      d = std::max(0.0, l - sr) + offY;
    } else if ((sides & kRight) != 0 && rows && sl >= r - kSlack && sl - r <= kRightGap) {
      d = std::max(0.0, sl - r) + offY;
    } else if ((sides & kAbove) != 0 && columns && sb <= t + kSlack && t - sb <= kAboveGap) {
      d = std::max(0.0, t - sb) + offX;
    } else if ((sides & kBelow) != 0 && columns && st >= b - kSlack && st - b <= kBelowGap) {
      d = std::max(0.0, st - b) + offX;
    }
    if (d < best) best = d, name = caption;
  }
  return name;
}

// The caption of the nearest frame around `c` that has one.
std::string FrameCaption(const Control& c) {
  for (const Control* in = c.Container(); in != nullptr; in = in->Container()) {
    if (in->Kind() != ControlKind::Frame) continue;
    std::string caption = NamingCaption(c, *in);
    if (!caption.empty()) return caption;
  }
  return {};
}

}  // namespace

namespace {

// True when `words` stands in `text` as whole words ("Q" is not in "EQ band 1").
bool HoldsWords(const std::string& text, const std::string& words) {
  for (auto at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
    const auto end = at + words.size();
    if ((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' ')) return true;
  }
  return false;
}

}  // namespace

std::string JoinNameParts(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const std::string la = Lower(a), lb = Lower(b);
  if (HoldsWords(lb, la)) return b;
  if (HoldsWords(la, lb)) return a;
  return a + " " + b;
}

namespace {

std::string OwnName(const Control& c);

// The names of the frames around `c` that name their controls, outermost first ("InL", "EQ band 3").
std::string ContainerContext(const Control& c) {
  std::string context;
  for (const Control* in = c.Container(); in != nullptr; in = in->Container()) {
    if (in->Kind() == ControlKind::Frame && static_cast<const Frame*>(in)->NamesItsControls()) {
      context = JoinNameParts(in->AccessibleName(), context);
    }
  }
  return context;
}

}  // namespace

std::string DescriptiveName(const Control& c) {
  const std::string own = OwnName(c);
  switch (c.Kind()) {
    case ControlKind::Label:
      // A text is read as it stands; a caption that is a button is one of the frame's controls.
      if (StaticControl::IsButton(c)) return JoinNameParts(ContainerContext(c), own);
      return own;
    case ControlKind::Shape:
    case ControlKind::Line:
      return own;
    case ControlKind::Frame:
      // A frame with no caption or name of its own only groups: the frames around it already
      // told their names, so a screen reader would otherwise say the page's name twice.
      if (own.empty()) return own;
      return JoinNameParts(ContainerContext(c), own);
    default:
      return JoinNameParts(ContainerContext(c), own);
  }
}

namespace {

std::string OwnName(const Control& c) {
  const ControlKind kind = c.Kind();
  if (kind == ControlKind::Label && static_cast<const Label&>(c).CaptionInName()) {
    return JoinNameParts(c.AccessibleName(), Said(c, c.Caption()));
  }
  if (!c.AccessibleName().empty()) return c.AccessibleName();
  const std::string own = ShowsCaption(kind) ? Said(c, c.Caption()) : std::string();
  const std::string& tip = c.ToolTipText();
  switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: {
      if (own.empty()) {
        // A bare box at the end of a row is named by the row's caption.
        const std::string label = AdjoiningLabel(c, kOn | kRight | kLeft | kBelow, kRowGap);
        return label.empty() ? tip : JoinNameParts(FrameCaption(c), label);
      }
      if (kind == ControlKind::OptionButton) return own;
      const std::string context = AdjoiningLabel(c, kLeft);
      return JoinNameParts(context.empty() ? FrameCaption(c) : context, own);
    }
    case ControlKind::Image: {
      // The caption under an image button names it before a mark lying on it; a bare picture (a
      // fader's thumb) is called by its frame.
      for (unsigned side : {kBelow, kOn}) {
        std::string label = AdjoiningLabel(c, side);
        if (!label.empty()) return label;
      }
      return tip.empty() ? FrameCaption(c) : tip;
    }
    case ControlKind::ListBox: {
      // A list is read by the caption over it; its tool tip tells what a click in it does.
      const std::string caption = JoinNameParts(FrameCaption(c), AdjoiningLabel(c, kLeft | kAbove));
      return caption.empty() ? tip : caption;
    }
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::Slider:
    case ControlKind::UpDown:
      if (!tip.empty()) return tip;
      return JoinNameParts(FrameCaption(c), AdjoiningLabel(c, kLeft | kAbove));
    case ControlKind::ProgressBar: {
      // A bar is read by the text over it ("Reading program 03"), else by its window: without a
      // name a screen reader says only the percentage.
      if (!tip.empty()) return tip;
      const std::string label = AdjoiningLabel(c, kLeft | kAbove);
      return label.empty() ? Shown(c.Owner().Caption()) : label;
    }
    default:
      return own.empty() ? tip : own;
  }
}

}  // namespace

std::string SpokenName(const Control& c) {
  std::string name = DescriptiveName(c);
  const std::string& unit = c.AccessibleUnit();
  if (unit.empty()) return name;
  return name.empty() ? unit : name + ", " + unit;
}

std::string CaptionUnit(std::string_view caption) {
  const auto open = caption.find('['), close = caption.rfind(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return Trimmed(std::string(caption.substr(open + 1, close - open - 1)));
}

}  // namespace sonvela::ui
