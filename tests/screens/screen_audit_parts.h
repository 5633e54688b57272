#pragma once
// The pieces the screen audit's checks share: which controls a window shows and where, the texts
// they show, and the checks themselves, each judging one way a window can show wrongly.

#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/control.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::screens::audit {

using ui::ControlWidget;

// A shown control: its model, its widget, and where the window shows it.
struct Shown {
    const ui::Control* c = nullptr;
    ControlWidget* w = nullptr;
    std::string name;
    QRect clip;  // the part of the window its containers let it show in
    int order = 0;  // painting order in the window: later paints over earlier
};

// A text as it stands in the window: the ink's box in window coordinates (within its room and the
// containers' clip), its words with their boxes.
struct Word {
    QString text;
    QRect box;
};
struct ShownText {
    QString text;
    QRect ink;
    bool cut = false;  // part of it lies outside its room or its containers
    std::vector<Word> words;
};

std::string Str(const QString& s);
std::string ControlName(const ui::Control& c);
std::string Box(const QRect& r);
bool OutOfSight(const QWidget* w, const QWidget* top);
QPoint Origin(const QWidget* w, const QWidget* window);
QRect ClipOf(const QWidget* w, const QWidget* window);
std::vector<Shown> ShownControls(const Sight& sight);
QString Trimmed(QString s);
std::vector<ShownText> TextsOf(const Shown& s, const QWidget* window);
bool IsTransparentLabel(const ui::Control& c);
bool IsDrawing(const ui::Control& c);
bool OnDrawing(const ui::Control& c);
bool IsPicture(const ui::Control& c);
bool IsHollowShape(const ui::Control& c);
std::vector<QRect> SeenParts(const Shown& s, const std::vector<Shown>& all, const QWidget* window, bool below);

// The checks: each adds a fault per thing a person would see wrongly.
void CheckOverlap(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckLines(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckPictures(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckLadderHeaders(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckFrameBorders(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckTextsOnDrawings(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckFit(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckContrast(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults,
                   std::vector<std::string>& notes);
void CheckPlacement(const Sight& sight, std::vector<std::string>& faults);
void CheckDialogStyle(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckBoxButtons(const Sight& sight, std::vector<std::string>& faults);
void CheckNames(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);
void CheckFocusWalk(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults);

}  // namespace sonvela::screens::audit
