// Menus as the toolkit shows them: the menu bar, popup menus.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_internal.h"

namespace sonvela::ui {

// Builds toolkit menus from the model's menu tree, recursing into submenus and handing each leaf's
// action to bind with its item. The other functions tell whether an item is still in a loaded
// form's tree, and activate the menu bar of a widget's window.
void FillMenu(QMenu& into, const Menu& parent, const std::function<void(QAction*, Menu*)>& bind) {
  for (Menu* item : parent.Items()) {
    if (!item->Visible()) continue;
    if (item->Caption() == "-") {
      into.addSeparator();
      continue;
    }
    if (!item->Items().empty()) {
      QMenu* child = into.addMenu(Q(item->Caption()));
      child->setEnabled(item->Enabled());
      FillMenu(*child, *item, bind);
      continue;
    }
    QAction* a = into.addAction(Q(item->Caption()));
    a->setEnabled(item->Enabled());
    if (item->Checked()) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    bind(a, item);
  }
}

namespace {

// Compares addresses and never reads through item, so a pointer whose menu is already gone can be
// looked up.
bool Holds(const std::vector<Control*>& controls, const Menu* item) {
  for (Control* c : controls) {
    if (c->Kind() != ControlKind::Menu) continue;
    if (c == item || Holds(c->Children(), item)) return true;
  }
  return false;
}

}  // namespace

bool MenuAlive(const Form& form, const Menu* item) { return form.Loaded() && Holds(form.TopLevel(), item); }

bool OpenMenuBar(QWidget* from) {
  auto* window = qobject_cast<QMainWindow*>(from != nullptr ? from->window() : nullptr);
  // menuWidget() gives null where no bar was set; menuBar() would create an empty one.
  auto* bar = window != nullptr ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
  if (bar == nullptr || !bar->isVisible()) return false;
  for (QAction* a : bar->actions()) {
    if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
      bar->setActiveAction(a);
      return true;
    }
  }
  // On false, DeliverKey goes on to treat F10 as an ordinary key.
  return false;
}

}  // namespace sonvela::ui
