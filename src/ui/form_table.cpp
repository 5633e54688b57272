/*
 * Turns rows of plain data into live controls and a design that can be replayed. The kind of a row
 * selects its factories and its table of setters, and each property value is checked and converted
 * once, then kept in a closure. After a row's checks the control or array element is created, and
 * its geometry and closures are stored beside a pointer to it. Apply later runs what was stored
 * without looking up names or types again, so mistakes in a row's names and value types surface
 * while rows are added. The add step therefore has to come before the first Apply that should see
 * the rows.
 */
#include "ui/form_table.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"

namespace sonvela::ui {

// Reals go through std::to_string, which writes six decimals, so 2.5 reads "the number 2.500000".
// The last return serves a type_ outside the enumeration.
std::string PropValue::Describe() const {
  switch (type_) {
    case Type::Bool: return bool_ ? "true" : "false";
    case Type::Integer: return "the number " + std::to_string(int_);
    case Type::Real: return "the number " + std::to_string(real_);
    case Type::Text: return "the text \"" + std::string(TextValue()) + "\"";
    case Type::Picture: return "a picture";
  }
  return "a value";
}

namespace detail {

namespace {

// ---- Values as a setter takes them ---------------------------------------------------------------

[[noreturn]] void Mismatch(const PropValue& v, const std::string& wanted) {
  // Knows neither row nor property; AddRow catches this exception and puts both in front. A flag
  // given 1 reads "takes true or false, not the number 1".
  throw std::invalid_argument("takes " + wanted + ", not " + v.Describe());
}

// The setter's argument type picks the branch at compile time. bool has to be tested before the
// integers, because std::is_integral is true for bool too and a flag would then accept whole
// numbers.
template <class T>
T Convert(const PropValue& v) {
  using Type = PropValue::Type;
  if constexpr (std::is_same_v<T, bool>) {
    if (v.GetType() != Type::Bool) Mismatch(v, "true or false");
    return v.BoolValue();
  } else if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    const std::string range = std::to_string(Limits::min()) + ".." + std::to_string(Limits::max());
    if (v.GetType() != Type::Integer) Mismatch(v, "a whole number " + range);
    const int64_t i = v.IntValue();
    // Compared at 64 bits before narrowing. For an int16_t setter 70000 is refused here; the cast
    // alone would turn it into 4464.
    if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max())) {
      Mismatch(v, "a whole number " + range);
    }
    return static_cast<T>(i);
  } else if constexpr (std::is_floating_point_v<T>) {
    // A whole number will do for a floating-point setter, as RealValue converts it. The reverse
    // does not hold: 3.0 is refused by an integer setter.
    if (v.GetType() != Type::Integer && v.GetType() != Type::Real) Mismatch(v, "a number");
    return static_cast<T>(v.RealValue());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (v.GetType() != Type::Text) Mismatch(v, "text");
    return std::string(v.TextValue());
  } else {
    // Listing a setter with some other argument type in a table stops the build here, so such a
    // type needs a branch of its own first.
    static_assert(std::is_same_v<T, ui::Picture>, "a setter of a type tables cannot give");
    if (v.GetType() != Type::Picture) Mismatch(v, "a picture");
    return v.PictureValue();
  }
}

// ---- Properties by name: one table per kind ------------------------------------------------------

using Applier = std::function<void(Control&)>;
// Checks a value for the property and returns what applies it (throws std::invalid_argument).
using Binder = Applier (*)(const PropValue&);

struct PropEntry {
  std::string_view name;
  Binder bind;
};

// Takes a setter's pointer type apart into class and argument. The argument loses const and
// reference, so a setter taking const std::string& gives std::string, a value a closure can own.
// The general template has no body, so anything but a one-argument member function fails to
// compile.
template <class>
struct SetterOf;
template <class C, class A, class R>
struct SetterOf<R (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

template <auto Setter>
Applier Bind(const PropValue& v) {
  using S = SetterOf<decltype(Setter)>;
  // Convert runs while the closure is being made, so a bad value throws here and not on a later
  // load. The closure owns the converted value and only reads it, which lets it run many times.
  // The static_cast is unchecked: it relies on the control being of the kind whose table held the
  // setter.
  return [value = Convert<typename S::Arg>(v)](Control& c) {
    (static_cast<typename S::Class&>(c).*Setter)(value);
  };
}

template <auto Setter>
constexpr PropEntry P(std::string_view name) {
  return {name, &Bind<Setter>};
}

// Searched after the kind's own table.
constexpr PropEntry kCommon[] = {
    P<&Control::SetLeft>("Left"),
    P<&Control::SetTop>("Top"),
    P<&Control::SetWidth>("Width"),
    P<&Control::SetHeight>("Height"),
    P<&Control::SetVisible>("Visible"),
    P<&Control::SetEnabled>("Enabled"),
    P<&Control::SetForeColor>("ForeColor"),
    P<&Control::SetBackColor>("BackColor"),
    P<&Control::SetCaption>("Caption"),
    P<&Control::SetToolTipText>("ToolTipText"),
    P<&Control::SetAccessibleName>("AccessibleName"),
    P<&Control::SetAccessibleUnit>("AccessibleUnit"),
    P<&Control::SetTag>("Tag"),
    P<&Control::SetMousePointer>("MousePointer"),
    P<&Control::SetMouseIcon>("MouseIcon"),
    P<&Control::SetFontName>("FontName"),
    P<&Control::SetFontSize>("FontSize"),
    P<&Control::SetFontBold>("FontBold"),
    P<&Control::SetTabStop>("TabStop"),
};

constexpr PropEntry kLabel[] = {
    P<&Label::SetAlignment>("Alignment"),
    P<&Label::SetBackStyle>("BackStyle"),
    P<&Label::SetBorderStyle>("BorderStyle"),
    P<&Label::SetAutoSize>("AutoSize"),
    P<&Label::SetGrowAboutCentre>("GrowAboutCentre"),
    P<&Label::SetActsAsButton>("ActsAsButton"),
    P<&Label::SetCaptionInName>("CaptionInName"),
    P<&Label::SetDecorative>("Decorative"),
};
constexpr PropEntry kImage[] = {
    P<&Image::SetPicture>("Picture"),
    P<&Image::SetStretch>("Stretch"),
    P<&Image::SetBorderStyle>("BorderStyle"),
    P<&Image::SetActsAsButton>("ActsAsButton"),
};
constexpr PropEntry kPictureBox[] = {
    P<&PictureBox::SetPicture>("Picture"),
    P<&PictureBox::SetBorderStyle>("BorderStyle"),
    P<&PictureBox::SetAutoRedraw>("AutoRedraw"),
    P<&PictureBox::SetDrawWidth>("DrawWidth"),
    P<&PictureBox::SetTakesFocus>("TakesFocus"),
    P<&PictureBox::SetScaleLeft>("ScaleLeft"),
    P<&PictureBox::SetScaleTop>("ScaleTop"),
    P<&PictureBox::SetScaleWidth>("ScaleWidth"),
    P<&PictureBox::SetScaleHeight>("ScaleHeight"),
    P<&PictureBox::SetCurrentX>("CurrentX"),
    P<&PictureBox::SetCurrentY>("CurrentY"),
};
constexpr PropEntry kFrame[] = {
    P<&Frame::SetBorderStyle>("BorderStyle"),
    P<&Frame::SetNamesItsControls>("NamesItsControls"),
};
constexpr PropEntry kCheckBox[] = {
    P<&CheckBox::SetValue>("Value"),
};
constexpr PropEntry kOptionButton[] = {
    P<&OptionButton::SetValue>("Value"),
};
constexpr PropEntry kListBox[] = {
    P<&ListBox::SetColumns>("Columns"),
};
constexpr PropEntry kTextBox[] = {
    P<&TextBox::SetText>("Text"),
    P<&TextBox::SetMaxLength>("MaxLength"),
    P<&TextBox::SetLocked>("Locked"),
    P<&TextBox::SetMultiLine>("MultiLine"),
    P<&TextBox::SetAlignment>("Alignment"),
    P<&TextBox::SetBorderStyle>("BorderStyle"),
};
constexpr PropEntry kCommandButton[] = {
    P<&CommandButton::SetDefault>("Default"),
    P<&CommandButton::SetCancel>("Cancel"),
    P<&CommandButton::SetPicture>("Picture"),
};
constexpr PropEntry kShape[] = {
    P<&Shape::SetShapeType>("ShapeType"),
    P<&Shape::SetBackStyle>("BackStyle"),
    P<&Shape::SetFillStyle>("FillStyle"),
    P<&Shape::SetFillColor>("FillColor"),
    P<&Shape::SetBorderColor>("BorderColor"),
    P<&Shape::SetBorderStyle>("BorderStyle"),
    P<&Shape::SetBorderWidth>("BorderWidth"),
};
// A line still gets Move with the row's left, top, width and height; the end points follow as
// properties, after it.
constexpr PropEntry kLine[] = {
    P<&Line::SetX1>("X1"),
    P<&Line::SetY1>("Y1"),
    P<&Line::SetX2>("X2"),
    P<&Line::SetY2>("Y2"),
    P<&Line::SetBorderColor>("BorderColor"),
    P<&Line::SetBorderWidth>("BorderWidth"),
    P<&Line::SetBorderStyle>("BorderStyle"),
};
// The order of entries only matters to the search. Values are applied in the order a row writes
// them, so the row decides whether Max or Value is set first.
constexpr PropEntry kSlider[] = {
    P<&Slider::SetMin>("Min"),
    P<&Slider::SetMax>("Max"),
    P<&Slider::SetValue>("Value"),
    P<&Slider::SetSmallChange>("SmallChange"),
    P<&Slider::SetLargeChange>("LargeChange"),
    P<&Slider::SetOrientation>("Orientation"),
};
constexpr PropEntry kUpDown[] = {
    P<&UpDown::SetMin>("Min"),
    P<&UpDown::SetMax>("Max"),
    P<&UpDown::SetValue>("Value"),
    P<&UpDown::SetIncrement>("Increment"),
    P<&UpDown::SetWrap>("Wrap"),
};
constexpr PropEntry kProgressBar[] = {
    P<&ProgressBar::SetMin>("Min"),
    P<&ProgressBar::SetMax>("Max"),
    P<&ProgressBar::SetValue>("Value"),
};
constexpr PropEntry kGrid[] = {
    P<&Grid::SetRows>("Rows"),
    P<&Grid::SetCols>("Cols"),
    P<&Grid::SetFixedRows>("FixedRows"),
    P<&Grid::SetFixedCols>("FixedCols"),
    P<&Grid::SetRow>("Row"),
    P<&Grid::SetCol>("Col"),
    P<&Grid::SetText>("Text"),
    P<&Grid::SetRedraw>("Redraw"),
};
constexpr PropEntry kMenu[] = {
    P<&Menu::SetChecked>("Checked"),
};
constexpr PropEntry kTimer[] = {
    P<&Timer::SetInterval>("Interval"),
};
constexpr PropEntry kCommonDialog[] = {
    P<&CommonDialog::SetFilter>("Filter"),
    P<&CommonDialog::SetFilterIndex>("FilterIndex"),
    P<&CommonDialog::SetInitDir>("InitDir"),
    P<&CommonDialog::SetFileName>("FileName"),
    P<&CommonDialog::SetFlags>("Flags"),
    P<&CommonDialog::SetCancelError>("CancelError"),
    P<&CommonDialog::SetDialogTitle>("DialogTitle"),
};

// ---- Kinds ----------------------------------------------------------------------------------------

struct KindInfo {
  ControlKind kind;
  // Plain function pointers suffice, since the lambdas in Describe capture nothing.
  std::unique_ptr<Control> (*make)(Form& form, const std::string& name, Control* container);
  std::unique_ptr<ControlArrayBase> (*makeArray)(Form& form, const std::string& name);
  std::span<const PropEntry> props;  // the kind's own; kCommon serves every kind
};

// T and props have to belong together. Describe<Label>(kImage) would compile, and Bind would then
// cast a Label to an Image.
template <class T>
constexpr KindInfo Describe(std::span<const PropEntry> props) {
  return {T::kKind,
          [](Form& form, const std::string& name, Control* container) -> std::unique_ptr<Control> {
            return std::make_unique<T>(form, name, container);
          },
          [](Form& form, const std::string& name) -> std::unique_ptr<ControlArrayBase> {
            // No index ranges are given: the elements come later, one row at a time, through
            // AddDesignElement.
            return std::make_unique<ControlArray<T>>(form, name, IndexRanges{});
          },
          props};
}

// A kind without a line here is reported as unknown by AddRow. ComboBox has no properties of its
// own and takes just the common ones.
const KindInfo kKinds[] = {
    Describe<Label>(kLabel),
    Describe<Image>(kImage),
    Describe<PictureBox>(kPictureBox),
    Describe<Frame>(kFrame),
    Describe<CheckBox>(kCheckBox),
    Describe<OptionButton>(kOptionButton),
    Describe<ComboBox>({}),
    Describe<ListBox>(kListBox),
    Describe<TextBox>(kTextBox),
    Describe<CommandButton>(kCommandButton),
    Describe<Shape>(kShape),
    Describe<Line>(kLine),
    Describe<Slider>(kSlider),
    Describe<UpDown>(kUpDown),
    Describe<ProgressBar>(kProgressBar),
    Describe<Grid>(kGrid),
    Describe<Menu>(kMenu),
    Describe<Timer>(kTimer),
    Describe<CommonDialog>(kCommonDialog),
};

const KindInfo* FindKind(ControlKind kind) {
  for (const KindInfo& k : kKinds) {
    if (k.kind == kind) return &k;
  }
  return nullptr;
}

// The kind's own list comes first, so its entry would win over a common one of the same name.
// Names match exactly: "caption" does not find "Caption".
const PropEntry* FindProp(const KindInfo& kind, std::string_view name) {
  for (std::span<const PropEntry> list : {kind.props, std::span<const PropEntry>(kCommon)}) {
    for (const PropEntry& e : list) {
      if (e.name == name) return &e;
    }
  }
  return nullptr;
}

// Gives "Fader(0)" for an element and "OK" for a control with index -1.
std::string Shown(const std::string& name, int16_t index) {
  return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

}  // namespace

// designs_ goes first because it points at controls it does not own. owned_ is then emptied from
// the back by hand, since a vector's destructor promises no such order. An array goes as a whole,
// at the place of its first row.
TableDesign::~TableDesign() {
  designs_.clear();
  while (!owned_.empty()) owned_.pop_back();
}

// Rows are taken one by one and nothing is rolled back: if row 3 throws, rows 0 to 2 stay created
// and keep their designs.
void TableDesign::Add(std::span<const ControlRow> rows) {
  for (size_t at = 0; at < rows.size(); ++at) AddRow(rows[at], at);
}

void TableDesign::AddRow(const ControlRow& row, size_t at) {
  const std::string name = row.name != nullptr ? row.name : "";
  std::string property;
  auto fail = [&](const std::string& what) {
    // Reads name and property by reference, so the text shows how far the row got, as in "Main row
    // 2 (Fader(0)), property Max: ...".
    std::string where = form_.Name() + " row " + std::to_string(at);
    if (!name.empty()) where += " (" + Shown(name, row.index) + ")";
    if (!property.empty()) where += ", property " + property;
    throw FormTableError(where + ": " + what, at, property);
  };

  const KindInfo* kind = FindKind(row.kind);
  if (kind == nullptr) fail("unknown kind " + std::to_string(static_cast<int>(row.kind)));
  if (name.empty()) fail("a row needs a name");
  // The type of index already caps it at 32767, so just the lower end needs a test.
  if (row.index < -1) fail("an index is -1 (none) or 0..32767");
  const char* kindName = KindName(row.kind);

  // The name: new, or another element of an array these rows began.
  ControlArrayBase* array = nullptr;
  // arrays_ knows only arrays begun by rows. A member array of the form, or a row without an index
  // that reuses an array's name, goes on to the FindNamed check instead.
  if (auto it = arrays_.find(name); it != arrays_.end() && row.index >= 0) {
    array = it->second;
    if (array->ElementKind() != row.kind) {
      fail(name + " is an array of " + KindName(array->ElementKind()) + ", not " + kindName);
    }
    if (form_.FindControl(name, row.index) != nullptr) fail("this element exists already");
  } else if (form_.FindNamed(name) != nullptr) {
    fail("the form has a control or array of this name already");
  }

  Control* container = nullptr;
  if (row.container.name != nullptr) {
    const std::string shown = Shown(row.container.name, row.container.index);
    container = form_.FindControl(row.container.name, row.container.index);
    if (container == nullptr) fail("no container " + shown + " (its row comes first)");
    // A null result means the container will do; otherwise the text completes the sentence begun
    // with "container".
    if (const char* problem = ContainerProblem(form_, row.kind, container)) {
      fail("container " + shown + " " + problem);
    }
  }

  // The control stays null until it has been made, further down.
  Design design{nullptr, row.left, row.top, row.width, row.height, {}};
  design.props.reserve(row.props.size());
  for (const PropSetting& setting : row.props) {
    property = setting.name != nullptr ? setting.name : "";
    const PropEntry* entry = FindProp(*kind, property);
    if (entry == nullptr) fail(std::string("no such property of a ") + kindName);
    try {
      // Only bind stands inside the try. FormTableError is itself a std::invalid_argument, so a
      // fail() in here would be caught and wrapped a second time.
      design.props.push_back(entry->bind(setting.value));
    } catch (const std::invalid_argument& e) {
      fail(e.what());
    }
  }
  property.clear();

  if (row.index < 0) {
    owned_.push_back({kind->make(form_, name, container), nullptr});
    // This pointer survives growth of owned_: the unique_ptr moves, the control does not.
    design.control = owned_.back().control.get();
  } else {
    if (array == nullptr) {
      owned_.push_back({nullptr, kind->makeArray(form_, name)});
      array = owned_.back().array.get();
      // Lets the following rows of this name join the array instead of being refused as
      // duplicates.
      arrays_[name] = array;
    }
    // The element gets no entry in owned_, where the array stands for it. The design keeps the
    // element's address, so the array must not relocate its elements.
    design.control = &array->AddDesignElement(row.index, container);
  }
  // Comes last, so a row that throws leaves no design with a null control for Apply to follow.
  designs_.push_back(std::move(design));
}

void TableDesign::Apply() {
  for (const Design& d : designs_) {
    // Geometry goes first so that a property can override it: a row with left 120 and {"Left",
    // 300} has SetLeft(300) called after the move.
    d.control->Move(d.left, d.top, d.width, d.height);
    for (const Applier& apply : d.props) apply(*d.control);
  }
}

}  // namespace detail

}  // namespace sonvela::ui
