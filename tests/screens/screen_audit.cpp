// What a window shows wrongly, judged as a person sees it: from the widgets' geometry and fonts, and
// from the pixels the window renders.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_widgets.h"

#include "screen_audit_parts.h"

namespace sonvela::screens {

using namespace audit;

// Gathers every fault of one shown window into a single list, each message opened with the sight's
// name. The window's own place is judged first, then its form's controls, whose list is built once
// and handed to each check in turn. Faults are returned, while notes go out through the optional
// pointer.
std::vector<std::string> AuditWindow(const Sight& sight, std::vector<std::string>* notes) {
    std::vector<std::string> faults, noted;
    const std::string where = sight.name + ": ";
    QWidget* window = sight.window;
    if (window == nullptr) return {where + "no window"};
    // On the screen: the whole top-level window (an editor is reached in the main window's
    // workspace, which scrolls).
    if (window->isWindow()) {
        // Without a screen the area is a null rectangle, which contains nothing, so the window is
        // reported.
        const QRect avail = window->screen() != nullptr ? window->screen()->availableGeometry() : QRect();
        // The frame geometry counts title bar and borders, so a window whose inside fits can still
        // fail.
        if (!avail.contains(window->frameGeometry())) {
            faults.push_back(where + "the window " + Box(window->frameGeometry()) +
                             " is not within the screen's available area");
        }
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub != nullptr && sub->mdiArea() != nullptr) {
        QMdiArea* area = sub->mdiArea();
        const QRect vp = area->viewport()->rect();
        const bool wider = sub->width() > vp.width(), taller = sub->height() > vp.height();
        // Each axis needs its own scroll range: a 900 pixel wide window in an 800 pixel viewport
        // is a fault while the horizontal maximum is 0, even if the workspace scrolls vertically.
        if ((wider && area->horizontalScrollBar()->maximum() <= 0) ||
            (taller && area->verticalScrollBar()->maximum() <= 0)) {
            faults.push_back(where + "the window is larger than the workspace, which does not scroll to it");
        }
    }
    CheckPlacement(sight, faults);
    CheckBoxButtons(sight, faults);
    // Without a form there are no controls to judge, but the window's faults found so far still
    // count.
    if (sight.form == nullptr) return faults;
    const std::vector<Shown> shown = ShownControls(sight);
    CheckDialogStyle(shown, sight, faults);
    CheckFrameBorders(shown, sight, faults);
    CheckFit(shown, sight, faults);
    CheckOverlap(shown, sight, faults);
    CheckLines(shown, sight, faults);
    CheckPictures(shown, sight, faults);
    CheckNames(shown, sight, faults);
    CheckTextsOnDrawings(shown, sight, faults);
    CheckLadderHeaders(shown, sight, faults);
    CheckContrast(shown, sight, faults, noted);
    CheckFocusWalk(shown, sight, faults);
    // Appended, so one list can collect the notes of several windows.
    if (notes != nullptr) notes->insert(notes->end(), noted.begin(), noted.end());
    return faults;
}

}  // namespace sonvela::screens
