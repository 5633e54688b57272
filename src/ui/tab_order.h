// The order in which Tab walks a form, as a person reads it.
#pragma once

#include <span>

namespace sonvela::ui {

class Control;
class Form;

// Gives the form's focusable controls tab indexes in reading order: the controls of one container
// together, a frame wholly before the next; within a container column by column from the left, each
// column from the top (a control standing for a face, Control::Face, at the face's place). Where
// something spans the columns (a page over the frames below it), the rows it parts come first, each
// read column by column. The controls under each of `last` follow all others, in the
// order given (a toolbar and a tab strip after the page they serve). Tab indexes are reset by every
// load, so a form calls this from its Load.
void OrderTabsByReading(Form& form, std::span<Control* const> last = {});

// Gives the focus to the first stop of the form's tab order that lies inside `within` and that a
// person can reach there (its focus in sight, enabled). False, changing nothing, when there is none
// (or the form is not shown).
bool FocusFirstStopWithin(Form& form, const Control& within);

}  // namespace sonvela::ui
