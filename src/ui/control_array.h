// Control arrays: elements of one kind that share a name and their event handlers, addressed by a
// sparse int16 index of 0 or more (for example 1, 4, 5 or 0..5, 10..15, 100..105).
//
//  - Design elements are given to the constructor, as single indexes ({1, 4, 5}) or as ranges
//    (IndexRanges{{0, 134}} or IndexRanges{{0, 5}, {10, 15}, {100}}); they exist for the life of the
//    form object (reset to their design state whenever the form loads, inert while it is not
//    loaded) and cannot be unloaded.
//  - Load(index) creates a run-time element that copies every property of the lowest-index design
//    element (its container included; without design elements: the defaults in the array's
//    container) and starts hidden; Unload(index) removes it. Unloading the form removes every
//    run-time element.
//  - One handler per event for the whole array; it receives the element's index.
//  - Any access to an index that does not exist throws std::out_of_range.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

namespace sonvela::ui {

// first..last, both included; {100} is the single index 100.
struct IndexRange {
  constexpr IndexRange(int16_t only) : first(only), last(only) {}
  constexpr IndexRange(int16_t from, int16_t to) : first(from), last(to) {}
  int16_t first;
  int16_t last;
};

// The design indexes of a control array: single indexes ({1, 4, 5}) or ranges ({{0, 5}, {100}}).
// Note that {0, 134} is the two indexes 0 and 134; the range is {{0, 134}}.
class IndexRanges {
 public:
  IndexRanges() = default;
  IndexRanges(std::initializer_list<int16_t> indexes) {
    for (int16_t i : indexes) ranges_.emplace_back(i);
  }
  IndexRanges(std::initializer_list<IndexRange> ranges) : ranges_(ranges) {}
  // Every index in the order given. Throws std::invalid_argument for a negative index or a range
  // that runs backwards.
  std::vector<int16_t> Expand() const {
    std::vector<int16_t> out;
    for (const IndexRange& r : ranges_) {
      if (r.first < 0 || r.last < r.first) {
        throw std::invalid_argument("bad index range " + std::to_string(r.first) + ".." +
                                    std::to_string(r.last));
      }
      for (int32_t i = r.first; i <= r.last; ++i) out.push_back(static_cast<int16_t>(i));
    }
    return out;
  }

 private:
  std::vector<IndexRange> ranges_;
};

class ControlArrayBase {
 public:
  virtual ~ControlArrayBase() { owner_.UnregisterArray(this); }
  ControlArrayBase(const ControlArrayBase&) = delete;
  ControlArrayBase& operator=(const ControlArrayBase&) = delete;

  const std::string& Name() const { return name_; }
  Form& Owner() const { return owner_; }
  virtual ControlKind ElementKind() const = 0;

 protected:
  ControlArrayBase(Form& owner, std::string name) : owner_(owner), name_(std::move(name)) {
    owner_.RegisterArray(this);
  }
  std::string ElementName(int16_t index) const { return name_ + "(" + std::to_string(index) + ")"; }

 private:
  friend class Form;
  friend class detail::TableDesign;
  // Called by the owner form when it resets (load / unload): drops run-time elements.
  virtual void DropRuntimeElements() = 0;
  // The element at `index`, or nullptr.
  virtual Control* Element(int16_t index) const = 0;
  // Creates a design element in `container`. Throws std::invalid_argument when the index is
  // negative or taken.
  virtual Control& AddDesignElement(int16_t index, Control* container) = 0;

  Form& owner_;
  std::string name_;
};

template <class T>
class ControlArray : public ControlArrayBase {
 public:
  // Throws std::invalid_argument for a negative index or one given twice.
  ControlArray(Form& owner, std::string name, const IndexRanges& designIndexes,
               Control* container = nullptr)
      : ControlArrayBase(owner, std::move(name)), container_(container) {
    for (int16_t i : designIndexes.Expand()) AddDesignElement(i, container_);
  }

  T& operator[](int16_t index) const { return Get(index); }
  T& operator()(int16_t index) const { return Get(index); }
  T& Get(int16_t index) const {
    auto it = elements_.find(index);
    if (it == elements_.end()) throw std::out_of_range(ElementName(index) + " does not exist");
    return *it->second.control;
  }
  bool Exists(int16_t index) const { return elements_.count(index) != 0; }
  // fn(index, element) for every element from `first` to `last`, both included, in ascending order:
  // one search for the whole run (a meter tick walks 135 lamps).
  template <class Fn>
  void ForEachIn(int16_t first, int16_t last, Fn&& fn) const {
    for (auto it = elements_.lower_bound(first); it != elements_.end() && it->first <= last; ++it) {
      fn(it->first, *it->second.control);
    }
  }
  bool IsDesignElement(int16_t index) const {
    auto it = elements_.find(index);
    return it != elements_.end() && it->second.design;
  }
  // Indexes in ascending order.
  std::vector<int16_t> Indexes() const {
    std::vector<int16_t> out;
    out.reserve(elements_.size());
    for (const auto& [i, el] : elements_) out.push_back(i);
    return out;
  }
  int32_t Count() const { return static_cast<int32_t>(elements_.size()); }
  int16_t LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
  int16_t UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
  ControlKind ElementKind() const override { return T::kKind; }

  // Creates a run-time element. Throws std::logic_error while the form is not loaded and
  // std::invalid_argument when the index is negative or already exists.
  T& Load(int16_t index) {
    if (!Owner().Loaded()) throw std::logic_error(ElementName(index) + ": form is not loaded");
    T& el = Add(index, container_, false);
    if (firstDesign_) el.CloneFrom(*elements_.at(*firstDesign_).control);
    el.C().visible = false;
    detail::AttachRuntimeElement(Owner(), el);
    return el;
  }

  // Removes a run-time element (its destruction is deferred while events are being handled).
  // Throws std::out_of_range for a missing index and std::invalid_argument for a design element.
  void Unload(int16_t index) {
    auto it = elements_.find(index);
    if (it == elements_.end()) throw std::out_of_range(ElementName(index) + " does not exist");
    if (it->second.design) throw std::invalid_argument(ElementName(index) + " is a design element");
    std::unique_ptr<Control> el = std::move(it->second.control);
    elements_.erase(it);
    detail::RetireControl(Owner(), std::move(el));
  }

  // Array events: one handler each, receiving the element's index.
  std::function<void(int16_t index)> OnClick;
  std::function<void(int16_t index)> OnDblClick;
  std::function<void(int16_t index)> OnGotFocus;
  std::function<void(int16_t index)> OnLostFocus;
  std::function<void(int16_t index)> OnChange;
  std::function<void(int16_t index)> OnScroll;
  std::function<void(int16_t index)> OnTimer;  // timer arrays
  std::function<void(int16_t index, int16_t button, int16_t shift, double x, double y)> OnMouseDown;
  std::function<void(int16_t index, int16_t button, int16_t shift, double x, double y)> OnMouseMove;
  std::function<void(int16_t index, int16_t button, int16_t shift, double x, double y)> OnMouseUp;
  std::function<void(int16_t index, int16_t& keyAscii)> OnKeyPress;
  std::function<void(int16_t index, int16_t& keyCode, int16_t shift)> OnKeyDown;
  std::function<void(int16_t index, int16_t& keyCode, int16_t shift)> OnKeyUp;

 private:
  struct Slot {
    std::unique_ptr<T> control;
    bool design = false;
  };

  Control* Element(int16_t index) const override {
    auto it = elements_.find(index);
    return it != elements_.end() ? it->second.control.get() : nullptr;
  }

  Control& AddDesignElement(int16_t index, Control* container) override {
    T& el = Add(index, container, true);
    if (!firstDesign_ || index < *firstDesign_) firstDesign_ = index;
    return el;
  }

  T& Add(int16_t index, Control* container, bool design) {
    if (index < 0) throw std::invalid_argument(ElementName(index) + ": an index is 0 or more");
    if (Exists(index)) throw std::invalid_argument(ElementName(index) + " already exists");
    auto el = std::make_unique<T>(Owner(), Name(), container);
    Wire(*el, index);
    T& ref = *el;
    elements_[index] = Slot{std::move(el), design};
    return ref;
  }

  void DropRuntimeElements() override {
    for (auto it = elements_.begin(); it != elements_.end();) {
      if (it->second.design) {
        ++it;
        continue;
      }
      std::unique_ptr<Control> el = std::move(it->second.control);
      it = elements_.erase(it);
      detail::RetireControl(Owner(), std::move(el));
    }
  }

  void Wire(T& el, int16_t i) {
    el.index_ = i;
    el.OnClick = [this, i] { if (OnClick) OnClick(i); };
    el.OnDblClick = [this, i] { if (OnDblClick) OnDblClick(i); };
    el.OnGotFocus = [this, i] { if (OnGotFocus) OnGotFocus(i); };
    el.OnLostFocus = [this, i] { if (OnLostFocus) OnLostFocus(i); };
    el.OnChange = [this, i] { if (OnChange) OnChange(i); };
    el.OnScroll = [this, i] { if (OnScroll) OnScroll(i); };
    el.OnMouseDown = [this, i](int16_t b, int16_t s, double x, double y) {
      if (OnMouseDown) OnMouseDown(i, b, s, x, y);
    };
    el.OnMouseMove = [this, i](int16_t b, int16_t s, double x, double y) {
      if (OnMouseMove) OnMouseMove(i, b, s, x, y);
    };
    el.OnMouseUp = [this, i](int16_t b, int16_t s, double x, double y) {
      if (OnMouseUp) OnMouseUp(i, b, s, x, y);
    };
    el.OnKeyPress = [this, i](int16_t& k) { if (OnKeyPress) OnKeyPress(i, k); };
    el.OnKeyDown = [this, i](int16_t& k, int16_t s) { if (OnKeyDown) OnKeyDown(i, k, s); };
    el.OnKeyUp = [this, i](int16_t& k, int16_t s) { if (OnKeyUp) OnKeyUp(i, k, s); };
    if constexpr (requires { el.OnTimer; }) {
      el.OnTimer = [this, i] { if (OnTimer) OnTimer(i); };
    }
  }

  Control* container_;
  std::optional<int16_t> firstDesign_;  // the lowest design index
  std::map<int16_t, Slot> elements_;
};

}  // namespace sonvela::ui
