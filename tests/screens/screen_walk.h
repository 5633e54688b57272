#pragma once
// Every window of the program on the Qt backend, one after another, each page and tab of both
// editors for every device type, with the device simulator's factory data over loopback TCP. The
// screen audit checks what each shows; the screens tool draws each into a picture.
//
//   UseScreen(120);                        // before the QApplication exists
//   QApplication app(argc, argv);
//   WalkWindows([](const Sight& s) { ... AuditWindow(s) ... });

#include <functional>
#include <string>
#include <vector>

class QImage;
class QWidget;

namespace sonvela {
namespace ui {
class Form;
}

namespace screens {

// The screen the walk runs on: the offscreen platform with one 1280 x 1024 screen of `dpi` logical
// dots per inch. Call before the QApplication is constructed.
void UseScreen(int dpi);

// A window while it is shown: a name fit for a file name ("editor-type3-tab2"), its outer widget
// (a top-level window, or the MDI sub-window of an editor), its form (none for a message box) and,
// for a window opened over another (a dialog, a message box), the outer widget of that one.
struct Sight {
    std::string name;
    QWidget* window = nullptr;
    const ui::Form* form = nullptr;
    QWidget* owner = nullptr;
};

// What a person sees of the sight: a window opened over another is drawn over that one's whole
// top-level window, where each stands; any other window alone.
QImage AsSeen(const Sight& sight);

// Opens every window in turn and calls `visit` while it is shown. Modal windows are visited from
// inside their own loop and closed afterwards.
void WalkWindows(const std::function<void(const Sight&)>& visit);

// What the window shows wrongly, one line per fault naming the window, the control and the rule:
// a text that does not fit its room in the control's font, a value box that does not show the
// start of its text, a control that lies partly outside its container (wholly outside is how a
// control is kept out of sight), a top-level window not wholly on the screen's available area;
// "contrast": a text whose rendered strokes read below 4.5:1 (3:1 large) against the pixels behind
// them; "fainter than disabled": a control whose text reads weaker enabled than disabled;
// "placement": a window opened over another that does not lie over it, or that covers the main
// window's menu bar; "style": on a dialog or message box, a button or check whose face is dark on
// a light dialog, or a message box button whose text reads below 4.5:1 on its face;
// "border": a control in a frame whose own ground covers the frame's border lines;
// "overlap": a control that covers what a person sees of a sibling below it; "line": a line drawn
// over a sibling control or through a text; "placeholder picture": a picture key without a
// drawing; "header": a meter ladder without exactly one header word centred on it; "unnamed": an
// enabled control a person can act on (a box, list, button, check or slider) to which assistive
// technology gives no name; "focus": a stop of the window's Tab cycle (walked with the toolkit's
// key events) that a person does not see whole, or whose focus indication changes too few pixels
// by 3:1.
// A contrast or "fainter than disabled" reading of a text in one of the weak colour pairs the
// windows are defined with is no fault but a note, given to `notes` when asked for, as long as the
// text's size lets it read near its colours' own contrast.
std::vector<std::string> AuditWindow(const Sight& sight, std::vector<std::string>* notes = nullptr);

}  // namespace screens
}  // namespace sonvela
