#pragma once
// State changes the toolkit's accessibility bridge does not pass on to assistive technology, told on
// the bridge's own bus connection in the form its other state changes take.

class QAccessibleInterface;

namespace sonvela::ui {

// "expanded" turned on or off for `iface` (a drop-down whose list opens or closes). Nothing is sent
// while no assistive technology has the bridge connected.
void TellExpandedOnBus(QAccessibleInterface* iface, bool expanded);

}  // namespace sonvela::ui
