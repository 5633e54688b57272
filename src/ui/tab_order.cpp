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

  struct Box {
    Control* c;
    double left, top, right, bottom;
  };

  // Frames drawn edge on edge share a border of a pixel or so: an overlap this small still parts them.
  static constexpr double kTouch = 60;

  // The boxes in bands along one axis (columns from the left, or rows from the top): a band ends
  // where the next box starts past everything already in it.
  static std::vector<std::vector<Box>> Bands(std::vector<Box> boxes, bool columns) {
    auto lo = [columns](const Box& b) { return columns ? b.left : b.top; };
    auto hi = [columns](const Box& b) { return columns ? b.right : b.bottom; };
    std::stable_sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) { return lo(a) < lo(b); });
    std::vector<std::vector<Box>> bands;
    double reach = 0;
    for (const Box& b : boxes) {
      if (bands.empty() || lo(b) > reach - kTouch) {
        bands.emplace_back();
        reach = hi(b);
      } else {
        reach = std::max(reach, hi(b));
      }
      bands.back().push_back(b);
    }
    return bands;
  }

  // Siblings column by column: the columns that nothing spans from the left, each read on its own;
  // where one box spans them all, the rows from the top, each read on its own. Boxes that part
  // neither way go in rows, a box joining the row of the first one whose upper half it starts in,
  // each row from the left.
  static void Read(std::vector<Box> boxes, std::vector<Control*>& out) {
    if (boxes.size() > 1) {
      for (bool columns : {true, false}) {
        auto bands = Bands(boxes, columns);
        if (bands.size() < 2) continue;
        for (auto& band : bands) Read(std::move(band), out);
        return;
      }
    }
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
    for (size_t i = 0; i < boxes.size();) {
      const Box& first = boxes[i];
      size_t j = i + 1;
      while (j < boxes.size() && boxes[j].top < (first.top + first.bottom) / 2) ++j;
      std::stable_sort(boxes.begin() + static_cast<std::ptrdiff_t>(i), boxes.begin() + static_cast<std::ptrdiff_t>(j),
                       [](const Box& a, const Box& b) { return a.left < b.left; });
      for (size_t k = i; k < j; ++k) out.push_back(boxes[k].c);
      i = j;
    }
  }

  void Visit(Control* c) {
    if (auto it = stops.find(c); it != stops.end()) {
      for (Control* stop : it->second) stop->SetTabIndex(next++);
    }
    if (holding.count(c) != 0) Level(c->Children());
  }

  void Level(const std::vector<Control*>& children) {
    std::vector<Box> boxes;
    for (Control* c : children) {
      if (later.count(c) != 0 || (stops.count(c) == 0 && holding.count(c) == 0)) continue;
      double l, t, w, h;
      c->BoundsTwips(l, t, w, h);
      boxes.push_back({c, l, t, l + w, t + h});
    }
    std::vector<Control*> order;
    Read(std::move(boxes), order);
    for (Control* c : order) Visit(c);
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
  // No control of a window not shown takes the focus (an editor chooses its page as it loads,
  // unseen): nothing to look for among its hundreds of controls.
  if (!form.Loaded() || !form.Visible()) return false;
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
