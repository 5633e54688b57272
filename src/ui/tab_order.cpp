#include "ui/tab_order.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "ui/control.h"
#include "ui/form.h"

namespace sonvela::ui {
namespace {

struct Walk {
  std::map<const Control*, std::vector<Control*>> stops;  // a place and the controls it shows
  std::set<const Control*> holding;                       // containers with a place inside
  std::set<const Control*> later;                         // the `last` roots
  int16_t next = 0;

  // Siblings in reading order: rows from the top, a control joining the row of the first one
  // whose upper half it starts in; each row from the left.
  static std::vector<Control*> Read(std::vector<Control*> items) {
    struct Placed {
      Control* c;
      double left, top, height;
    };
    std::vector<Placed> placed;
    for (Control* c : items) {
      double l, t, w, h;
      c->BoundsTwips(l, t, w, h);
      placed.push_back({c, l, t, h});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.top < b.top; });
    std::vector<Control*> out;
    for (size_t i = 0; i < placed.size();) {
      const Placed& first = placed[i];
      size_t j = i + 1;
      while (j < placed.size() && placed[j].top < first.top + first.height / 2) ++j;
      std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(i), placed.begin() + static_cast<std::ptrdiff_t>(j),
                       [](const Placed& a, const Placed& b) { return a.left < b.left; });
      for (size_t k = i; k < j; ++k) out.push_back(placed[k].c);
      i = j;
    }
    return out;
  }

  void Visit(Control* c) {
    if (auto it = stops.find(c); it != stops.end()) {
      for (Control* stop : it->second) stop->SetTabIndex(next++);
    }
    if (holding.count(c) != 0) Level(c->Children());
  }

  void Level(const std::vector<Control*>& children) {
    std::vector<Control*> items;
    for (Control* c : children) {
      if (later.count(c) == 0 && (stops.count(c) != 0 || holding.count(c) != 0)) items.push_back(c);
    }
    for (Control* c : Read(items)) Visit(c);
  }
};

}  // namespace

void OrderTabsByReading(Form& form, std::span<Control* const> last) {
  Walk walk;
  for (Control* c : form.Controls()) {
    if (!c->Focusable()) continue;
    Control* place = c->Face() != nullptr ? c->Face() : c;
    walk.stops[place].push_back(c);
    for (const Control* k = place->Container(); k != nullptr; k = k->Container()) walk.holding.insert(k);
  }
  walk.later.insert(last.begin(), last.end());
  walk.Level(form.TopLevel());
  for (Control* root : last) {
    if (root != nullptr) walk.Visit(root);
  }
}

bool FocusFirstStopWithin(Form& form, const Control& within) {
  std::vector<Control*> stops;
  for (Control* c : form.Controls()) {
    if (!c->Focusable() || !c->TabStop() || !c->EffectivelyEnabled() || !c->FocusInSight()) continue;
    const Control* place = c->Face() != nullptr ? c->Face() : c;
    for (const Control* k = place->Container(); k != nullptr; k = k->Container()) {
      if (k == &within) {
        stops.push_back(c);
        break;
      }
    }
  }
  // Ties go by creation order, as Tab takes them.
  std::stable_sort(stops.begin(), stops.end(), [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  for (Control* c : stops) {
    if (c->SetFocus()) return true;
  }
  return false;
}

}  // namespace sonvela::ui
