// Forms written as data: one row per control instead of one member and a few statements each.
//
//   using K = ControlKind;
//   constexpr ControlRow kRows[] = {
//       // kind, name, index (-1: none), container {name, index} ({}: the form), left, top, width,
//       // height, properties
//       {K::Frame, "Strip", 0, {}, 120, 120, 900, 4000, {{"Caption", "In 1"}}},
//       {K::Slider, "Fader", 0, {"Strip", 0}, 120, 300, 600, 3000, {{"Max", 100}, {"Orientation", 1}}},
//       {K::CommandButton, "OK", -1, {}, 120, 4300, 1200, 375, {{"Caption", "OK"}, {"Default", true}}},
//   };
//   form.AddControls(kRows);  // once, in the form's constructor
//   form.Array<Slider>("Fader").OnChange = [&](int16_t i) { ... };
//   form.Get<Slider>("Fader", 0).SetValue(3);
//
//  - Rows are created in order; a container's row comes before the rows it holds (a container may
//    also be a member control of the form). Rows that share a name and give an index form one
//    control array (ControlArray<T>), so one handler serves every element.
//  - On every load, after the reset and before Design(), each row's geometry and then its
//    properties are applied in the order written. Lines take X1/Y1/X2/Y2 as properties.
//  - Property names are the names of the kind's setters without "Set" (Caption, Max, Visible, ...).
//    A property takes the value type of its setter: true/false for a flag, a whole number for an
//    integer (within the setter's range: colours 0..0xFFFFFFFF), any number for a double, text for
//    a string, a Picture for a picture. A row that names no such property, gives the wrong type,
//    a taken name or index, or a container that is missing or cannot hold it throws
//    FormTableError naming the row and the property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/control.h"
#include "ui/types.h"

namespace sonvela::ui {

class ControlArrayBase;

// A property value as a row writes it. Text and pictures are referred to, not copied, until
// AddControls has taken them.
class PropValue {
 public:
  enum class Type : uint8_t { Bool, Integer, Real, Text, Picture };
  constexpr PropValue(bool v) : type_(Type::Bool), bool_(v) {}
  constexpr PropValue(int v) : type_(Type::Integer), int_(v) {}
  constexpr PropValue(unsigned v) : type_(Type::Integer), int_(v) {}
  constexpr PropValue(long v) : type_(Type::Integer), int_(v) {}
  constexpr PropValue(long long v) : type_(Type::Integer), int_(v) {}
  constexpr PropValue(double v) : type_(Type::Real), real_(v) {}
  constexpr PropValue(const char* v) : type_(Type::Text), text_(v) {}
  constexpr PropValue(const ui::Picture& v) : type_(Type::Picture), picture_(&v) {}

  Type GetType() const { return type_; }
  bool BoolValue() const { return bool_; }
  int64_t IntValue() const { return int_; }
  double RealValue() const { return type_ == Type::Integer ? static_cast<double>(int_) : real_; }
  const char* TextValue() const { return text_ != nullptr ? text_ : ""; }
  const ui::Picture& PictureValue() const { return *picture_; }
  // "true", "the number 5", "the text \"OK\"", ... for messages.
  std::string Describe() const;

 private:
  Type type_;
  bool bool_ = false;
  int64_t int_ = 0;
  double real_ = 0;
  const char* text_ = nullptr;
  const ui::Picture* picture_ = nullptr;
};

struct PropSetting {
  const char* name;
  PropValue value;
};

// The container of a row: a control of the form by name (and index for an array element);
// {} places the control on the form.
struct ContainerRef {
  const char* name = nullptr;
  int16_t index = -1;
};

namespace detail {
// Makes a row impossible to copy: its property list refers to the braced list written in it, which
// lives exactly as long as the array the row is written in.
struct Pinned {
  constexpr Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};
}  // namespace detail

// One control of a form table. Write rows in an array (constexpr at namespace scope, static, or a
// local const array, for rows made in a loop) and pass it to Form::AddControls, which copies what it
// keeps; rows cannot be copied into containers.
struct ControlRow {
  ControlKind kind;
  const char* name;
  int16_t index = -1;  // -1: not an array element
  ContainerRef container = {};
  double left = 0, top = 0, width = 0, height = 0;
  std::initializer_list<PropSetting> props = {};
  [[no_unique_address]] detail::Pinned pinned = {};
};

// A row the form cannot take. Row() counts from 0 within the rows given to AddControls; Property()
// is "" when the fault is not a property's.
class FormTableError : public std::invalid_argument {
 public:
  FormTableError(const std::string& message, size_t row, std::string property)
      : std::invalid_argument(message), row_(row), property_(std::move(property)) {}
  size_t Row() const { return row_; }
  const std::string& Property() const { return property_; }

 private:
  size_t row_;
  std::string property_;
};

namespace detail {

// The controls a form's rows created and their design, applied on every load.
class TableDesign {
 public:
  explicit TableDesign(Form& form) : form_(form) {}
  ~TableDesign();  // the latest created first
  TableDesign(const TableDesign&) = delete;
  TableDesign& operator=(const TableDesign&) = delete;

  void Add(std::span<const ControlRow> rows);
  void Apply();

 private:
  struct Design {
    Control* control;
    double left, top, width, height;
    std::vector<std::function<void(Control&)>> props;  // each with its value, checked
  };
  struct Owned {
    std::unique_ptr<Control> control;
    std::unique_ptr<ControlArrayBase> array;
  };

  void AddRow(const ControlRow& row, size_t at);

  Form& form_;
  std::vector<Owned> owned_;  // in creation order
  std::unordered_map<std::string, ControlArrayBase*> arrays_;
  std::vector<Design> designs_;  // in row order
};

}  // namespace detail

}  // namespace sonvela::ui
