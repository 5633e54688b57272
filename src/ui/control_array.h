// Control arrays: elements of one kind that share a name and their event handlers, addressed by a
// sparse int16 index (for example 1, 4, 5 or 0..5, 10..15, 100..105).
//
//  - Design elements are given to the constructor; they exist for the life of the form object (reset
//    to their design state whenever the form loads, inert while it is not loaded) and cannot be
//    unloaded.
//  - Load(index) creates a run-time element that copies every property of the lowest-index design
//    element (or, without design elements, the defaults) and starts hidden; Unload(index) removes it.
//    Unloading the form removes every run-time element.
//  - One handler per event for the whole array; it receives the element's index.
//  - Any access to an index that does not exist throws std::out_of_range.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

namespace sonvela::ui {

class ControlArrayBase {
 public:
  virtual ~ControlArrayBase() = default;

 protected:
  friend class Form;
  // Called by the owner form when it resets (load / unload): drops run-time elements.
  virtual void DropRuntimeElements() = 0;
};

template <class T>
class ControlArray : public ControlArrayBase {
 public:
  ControlArray(Form& owner, std::string name, std::initializer_list<int16_t> designIndexes,
               Control* container = nullptr)
      : owner_(owner), name_(std::move(name)), container_(container) {
    for (int16_t i : designIndexes) {
      auto el = std::make_unique<T>(owner_, name_, container_);
      Wire(*el, i);
      elements_[i] = std::move(el);
      design_.push_back(i);
    }
    owner_.RegisterArray(this);
  }
  ~ControlArray() override { owner_.UnregisterArray(this); }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  const std::string& Name() const { return name_; }
  Form& Owner() const { return owner_; }

  T& operator[](int16_t index) const { return Get(index); }
  T& operator()(int16_t index) const { return Get(index); }
  T& Get(int16_t index) const {
    auto it = elements_.find(index);
    if (it == elements_.end()) {
      throw std::out_of_range(name_ + "(" + std::to_string(index) + ") does not exist");
    }
    return *it->second;
  }
  bool Exists(int16_t index) const { return elements_.count(index) != 0; }
  bool IsDesignElement(int16_t index) const {
    for (int16_t d : design_) {
      if (d == index) return true;
    }
    return false;
  }
  // Indexes in ascending order.
  std::vector<int16_t> Indexes() const {
    std::vector<int16_t> out;
    for (const auto& [i, el] : elements_) out.push_back(i);
    return out;
  }
  int32_t Count() const { return static_cast<int32_t>(elements_.size()); }
  int16_t LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
  int16_t UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }

  // Creates a run-time element. Throws std::logic_error while the form is not loaded and
  // std::invalid_argument when the index already exists.
  T& Load(int16_t index) {
    if (!owner_.Loaded()) {
      throw std::logic_error(name_ + "(" + std::to_string(index) + "): form is not loaded");
    }
    if (Exists(index)) {
      throw std::invalid_argument(name_ + "(" + std::to_string(index) + ") is already loaded");
    }
    auto el = std::make_unique<T>(owner_, name_, container_);
    Wire(*el, index);
    T& ref = *el;
    elements_[index] = std::move(el);
    if (!design_.empty()) {
      int16_t first = design_.front();
      for (int16_t d : design_) first = d < first ? d : first;
      ref.CloneFrom(*elements_[first]);
    }
    ref.C().visible = false;
    detail::AttachRuntimeElement(owner_, ref);
    return ref;
  }

  // Removes a run-time element (its destruction is deferred while events are being handled).
  // Throws std::out_of_range for a missing index and std::invalid_argument for a design element.
  void Unload(int16_t index) {
    auto it = elements_.find(index);
    if (it == elements_.end()) {
      throw std::out_of_range(name_ + "(" + std::to_string(index) + ") does not exist");
    }
    if (IsDesignElement(index)) {
      throw std::invalid_argument(name_ + "(" + std::to_string(index) + ") is a design element");
    }
    std::unique_ptr<Control> el = std::move(it->second);
    elements_.erase(it);
    detail::RetireControl(owner_, std::move(el));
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
  void DropRuntimeElements() override {
    for (auto it = elements_.begin(); it != elements_.end();) {
      if (IsDesignElement(it->first)) {
        ++it;
        continue;
      }
      std::unique_ptr<Control> el = std::move(it->second);
      it = elements_.erase(it);
      detail::RetireControl(owner_, std::move(el));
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

  Form& owner_;
  std::string name_;
  Control* container_;
  std::vector<int16_t> design_;
  std::map<int16_t, std::unique_ptr<T>> elements_;
};

}  // namespace sonvela::ui
