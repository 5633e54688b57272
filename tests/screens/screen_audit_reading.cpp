// The audit's checks of what a person reads and reaches: contrast, dialogs' look and place, names
// of the controls that take input, marks drawn over a text, and the focus walk seen on the screen.
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/accessible_name.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

#include "screen_audit_parts.h"

namespace sonvela::screens::audit {
namespace {

using ui::ControlKind;

// ---- Contrast ------------------------------------------------------------------------------------

double Luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast a text's strokes read at: the pixels that differ between the region with the text and
// without it are its ink, each against the pixel behind it. A person reads the strokes, not their
// single darkest pixel, and thin strokes at small sizes never reach their full colour: the text reads
// at what a tenth of its ink reaches.
struct Reading {
    double stroke = 0, strongest = 0;
};
std::optional<Reading> StrokeContrast(const QImage& with, const QImage& without) {
    std::vector<double> ink;
    for (int y = 0; y < std::min(with.height(), without.height()); ++y) {
        for (int x = 0; x < std::min(with.width(), without.width()); ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (qRed(a) != qRed(b) || qGreen(a) != qGreen(b) || qBlue(a) != qBlue(b)) ink.push_back(Contrast(a, b));
        }
    }
    if (ink.empty()) return std::nullopt;
    std::sort(ink.begin(), ink.end(), std::greater<>());
    return Reading{ink[ink.size() / 10], ink.front()};
}

// Takes a control's texts away while it lives, so that the pixels behind them show: a caption
// becomes a blank (the room stays as it was), a value drawn on the control's own face takes the
// face's colour, a selected item's the selection's.
class TextsAway {
public:
    TextsAway(ui::Control& c, QWidget& w) : c_(c), w_(w), palette_(w.palette()) {
        // A label grown to its caption keeps its size: its text takes its own opaque ground's colour.
        const bool grown = c.Kind() == ControlKind::Label && static_cast<ui::Label&>(c).GrowAboutCentre() &&
                           static_cast<ui::Label&>(c).BackStyle() == 1;
        const bool captioned = c.Kind() == ControlKind::Label || c.Kind() == ControlKind::CommandButton ||
                               c.Kind() == ControlKind::CheckBox || c.Kind() == ControlKind::OptionButton;
        if (captioned && !grown) {
            caption_ = c.Caption();
            if (c.Kind() == ControlKind::Label) {
                auto& l = static_cast<ui::Label&>(c);
                autoSize_ = l.AutoSize();
                l.SetAutoSize(false);
            }
            c.SetCaption(" ");
            return;
        }
        fore_ = c.ForeColor();
        c.SetForeColor(c.BackColor());
        QPalette selection = palette_;
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            selection.setColor(group, QPalette::HighlightedText, selection.color(group, QPalette::Highlight));
        }
        w.setPalette(selection);
    }
    ~TextsAway() {
        if (caption_) c_.SetCaption(*caption_);
        if (autoSize_) static_cast<ui::Label&>(c_).SetAutoSize(true);
        if (fore_) {
            c_.SetForeColor(*fore_);
            w_.setPalette(palette_);
        }
    }
    TextsAway(const TextsAway&) = delete;
    TextsAway& operator=(const TextsAway&) = delete;

private:
    ui::Control& c_;
    QWidget& w_;
    const QPalette palette_;
    std::optional<std::string> caption_;
    std::optional<uint32_t> fore_;
    bool autoSize_ = false;
};

// Colour pairs the windows are defined with whose own contrast falls below what a text needs. A
// text in one of them is a note, not a fault, while its strokes keep as near to the pair's contrast
// as a text needs to keep to its colours: its size stays ours.
struct KeptPair {
    uint32_t fore, ground;  // 0xBBGGRR
    const char* words;
};
constexpr KeptPair kKeptPairs[] = {
    {0x0080FF, 0x404040, "the orange of a setting in force on the editors' ground"},
    {0x0000FF, 0x404040, "the red of the 860R's first input on the editors' ground"},
    {0xFF0000, 0x404040, "the blue of the 860R's second input on the editors' ground"},
    {0xFF00FF, 0x404040, "the magenta of the left output on the 860R's ground"},
    {0x0000C0, 0x404040, "the dark red of the right output on the 860R's ground"},
    {0x0000FF, 0x202020, "the red legend on the View All ground"},
    {0xFF0000, 0x202020, "the blue legend on the View All ground"},
};

// How near to its colours' own contrast a text in a kept pair must read: at the program's sizes the
// strokes of so weak a pair keep 0.8 to 1 of it; a text set too small for its strokes falls below.
constexpr double kStrokeKeeps = 0.75;

QRgb FromBgr(uint32_t c) { return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)); }

// The colour most of an image shows.
QRgb MostCommon(const QImage& img) {
    std::map<QRgb, int> count;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) ++count[img.pixel(x, y) | 0xFF000000u];
    }
    return std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

std::string Ratio(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f:1", r);
    return buf;
}

// The weakest of a control's texts: each text's ink within the region grabbed with and without the
// texts. A text cut short is named as such elsewhere; what is left of it is no reading.
struct Weakest {
    Reading reading;
    QString text;
};
std::optional<Weakest> WeakestText(const std::vector<ShownText>& texts, const QRect& region, const QImage& with,
                                   const QImage& without) {
    std::optional<Weakest> weakest;
    for (const ShownText& t : texts) {
        if (t.cut) continue;
        const QRect part = (t.ink.adjusted(-1, -1, 1, 1) & region).translated(-region.topLeft());
        const auto reads = StrokeContrast(with.copy(part), without.copy(part));
        if (reads && (!weakest || reads->stroke < weakest->reading.stroke)) weakest = Weakest{*reads, t.text};
    }
    return weakest;
}

// ---- Dialogs -------------------------------------------------------------------------------------

QRect GlobalRect(const QWidget* w) {
    return w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Dark and light as a person tells faces apart: the editors' ground against a dialog's.
bool Dark(QRgb c) { return Luminance(c) < 0.1; }
bool Light(QRgb c) { return Luminance(c) > 0.5; }

// A dark face pasted on a light window. (A light push button on a dark window is the toolkit's own
// and reads as a button.)
std::optional<std::string> FaceAgainstGround(QRgb face, QRgb ground) {
    if (Dark(face) && Light(ground)) return "a dark face on a light dialog";
    return std::nullopt;
}

bool IsDialog(const Sight& sight) {
    return sight.window->isWindow() && (sight.form == nullptr || sight.form->Kind() == ui::FormKind::Dialog);
}

// ---- Names ---------------------------------------------------------------------------------------

// What a person can act on: the kinds that take input. (Every control of an editor answers a click,
// which brings its window to the front, so a handler says nothing.)
bool TakesInput(const ui::Control& c) {
    switch (c.Kind()) {
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
        case ControlKind::TextBox:
        case ControlKind::CommandButton:
        case ControlKind::Slider:
        case ControlKind::UpDown:
        case ControlKind::Grid:
            return true;
        default:
            return false;
    }
}

// ---- Focus ---------------------------------------------------------------------------------------

// The widget that shows a control's focus: its face's (a keyboard slider's thumb), else its own.
ControlWidget* FocusWidgetOf(const ui::Control& c) {
    return dynamic_cast<ControlWidget*>(ui::QtBackend::WidgetOf(c.Face() != nullptr ? *c.Face() : c));
}

// The pixels that change by 3:1 or more between two grabs of one region.
int StrongChanges(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (Contrast(a.pixel(x, y), b.pixel(x, y)) >= 3.0) ++n;
        }
    }
    return n;
}

// What a focus indication must change at least: a line of 48 pixels (a frame around a small item
// of a list, say), or half the control's outline where that is shorter.
constexpr int kFocusPixels = 48;

}  // namespace

void CheckContrast(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults,
                   std::vector<std::string>& notes) {
    QWidget* window = sight.window;
    const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Shown& s : shown) {
        if (!s.w->isEnabled()) continue;
        const std::vector<ShownText> texts = TextsOf(s, window);
        QRect region;
        for (const ShownText& t : texts) region |= t.ink.adjusted(-1, -1, 1, 1) & s.clip;
        region &= whole.rect();
        if (region.isEmpty()) continue;
        auto& c = const_cast<ui::Control&>(*s.c);
        auto grab = [&] { return window->grab(region).toImage().convertToFormat(QImage::Format_RGB32); };
        QImage without;
        {
            const TextsAway away(c, *s.w);
            without = grab();
        }
        const auto reads = WeakestText(texts, region, whole.copy(region), without);
        if (!reads) continue;
        const QFont f = s.w->font();
        const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / s.w->logicalDpiY();
        const bool large = points >= 18 || (f.bold() && points >= 14);
        const double needed = large ? 3.0 : 4.5;
        std::string quoted = "\"";
        quoted += Str(reads->text);
        quoted += '"';
        // A text in a kept pair is noted while its strokes keep near the pair's own contrast.
        const QRgb ground = MostCommon(without);
        const KeptPair* kept = nullptr;
        for (const KeptPair& k : kKeptPairs) {
            if (k.fore == s.c->ForeColor() && FromBgr(k.ground) == ground) kept = &k;
        }
        const double own = Contrast(FromBgr(s.c->ForeColor()), ground);
        if (kept != nullptr && (own >= needed || reads->reading.stroke < own * kStrokeKeeps)) kept = nullptr;
        auto report = [&](const std::string& finding) {
            if (kept == nullptr) {
                faults.push_back(finding);
            } else {
                notes.push_back(finding + "; " + kept->words + ", " + Ratio(own) + " as colours");
            }
        };
        if (reads->reading.stroke < needed) {
            report(sight.name + ": " + s.name + " contrast: " + quoted + " reads " + Ratio(reads->reading.stroke) +
                   " against what lies behind it (its strongest pixel " + Ratio(reads->reading.strongest) + "), needs " +
                   Ratio(needed));
        }
        // The same control disabled must not read stronger (one with the focus is left as it is: the
        // focus would move).
        if (s.c->HasFocus() || s.w->hasFocus()) continue;
        s.w->setEnabled(false);
        const QImage offWith = grab();
        QImage offWithout;
        {
            const TextsAway away(c, *s.w);
            offWithout = grab();
        }
        s.w->setEnabled(true);
        const auto off = WeakestText(texts, region, offWith, offWithout);
        if (off && off->reading.stroke > reads->reading.stroke * 1.1 && reads->reading.stroke < 7.0) {
            report(sight.name + ": " + s.name + " fainter than disabled: " + quoted + " reads " +
                   Ratio(reads->reading.stroke) + " enabled, " + Ratio(off->reading.stroke) + " disabled");
        }
    }
}

// A window opened over another stands over it, where no window manager moves it: its middle on
// that window, clear of the main window's menu bar.
void CheckPlacement(const Sight& sight, std::vector<std::string>& faults) {
    if (sight.owner == nullptr || !sight.window->isWindow()) return;
    const QRect placed = sight.window->frameGeometry(), owner = GlobalRect(sight.owner);
    if (!owner.contains(placed.center())) {
        faults.push_back(sight.name + ": placement: the window " + Box(placed) +
                         " does not lie over the window that opened it " + Box(owner));
    }
    const auto* main = qobject_cast<const QMainWindow*>(sight.owner->window());
    const QWidget* bar = main != nullptr ? main->menuWidget() : nullptr;
    if (bar != nullptr && bar->isVisible() && GlobalRect(bar).intersects(placed)) {
        faults.push_back(sight.name + ": placement: the window " + Box(placed) + " covers the main window's menu bar " +
                         Box(GlobalRect(bar)));
    }
}

// A dialog's buttons and checks share its look: their faces of its kind (a picture button counts
// by its picture's name).
void CheckDialogStyle(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    if (!IsDialog(sight)) return;
    const QImage whole = sight.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = MostCommon(whole);
    for (const Shown& s : shown) {
        const ControlKind k = s.c->Kind();
        const bool button = k == ControlKind::CommandButton || k == ControlKind::CheckBox ||
                            k == ControlKind::OptionButton ||
                            (k == ControlKind::Image &&
                             static_cast<const ui::Image&>(*s.c).Picture().key.find("button") != std::string::npos);
        const QRect r = s.clip & whole.rect();
        if (!button || r.isEmpty()) continue;
        // The face within its rim: a focus frame or a default button's dark outline is no face.
        const QRect face = r.width() > 8 && r.height() > 8 ? r.adjusted(3, 3, -3, -3) : r;
        if (const auto wrong = FaceAgainstGround(MostCommon(whole.copy(face)), ground)) {
            faults.push_back(sight.name + ": " + s.name + " style: " + *wrong);
        }
    }
}

// A message box's buttons: the box's look, their texts readable.
void CheckBoxButtons(const Sight& sight, std::vector<std::string>& faults) {
    auto* box = qobject_cast<QMessageBox*>(sight.window);
    if (box == nullptr) return;
    const QImage whole = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = MostCommon(whole);
    for (QAbstractButton* b : box->buttons()) {
        // Within the box's picture: a button's own has no ground around its rounded face.
        const QRgb faceColour = MostCommon(whole.copy(QRect(b->mapTo(box, QPoint(0, 0)), b->size()).adjusted(2, 2, -2, -2)));
        const std::string name = sight.name + ": button \"" + Str(b->text()) + "\" style: ";
        if (const auto wrong = FaceAgainstGround(faceColour, ground)) faults.push_back(name + *wrong);
        const double reads = Contrast(b->palette().color(QPalette::ButtonText).rgb(), faceColour);
        if (reads < 4.5) faults.push_back(name + "its text reads " + Ratio(reads) + " on its face, needs 4.5:1");
    }
}

void CheckNames(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    for (const Shown& s : shown) {
        // A graph tells what it shows only by its name: it is named whether or not it takes input.
        const bool graph = s.c->Kind() == ControlKind::PictureBox;
        if (!graph && (!s.w->isEnabled() || !TakesInput(*s.c))) continue;
        if (ui::DescriptiveName(*s.c).empty()) {
            faults.push_back(sight.name + ": " + s.name + " unnamed: assistive technology gives it no name");
        }
    }
}

// Tab through the window's whole cycle with the toolkit's own key events. Every stop must be a
// control a person sees, whole (its face's, for one that stands for a face), and must show that it
// has the focus: between its region with the focus and without it, pixels change by 3:1 or more,
// at least as many as kFocusPixels asks. The focus goes back where it was.
void CheckFocusWalk(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    const ui::Form& form = *sight.form;
    ui::Runtime& rt = form.Rt();
    if (rt.ActiveForm() != &form) return;
    ui::Control* const before = rt.FocusedControl();
    QWidget* keys = ui::QtBackend::ClientOf(form);
    if (keys == nullptr) return;
    auto shownOf = [&](const QWidget* w) -> const Shown* {
        for (const Shown& s : shown) {
            if (s.w == w) return &s;
        }
        return nullptr;
    };
    struct Stop {
        const ui::Control* c;
        ControlWidget* w;
        QRect box;
        QImage with;
    };
    std::vector<Stop> stops;
    auto region = [&](const QRect& box) {
        return sight.window->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto judge = [&](const Stop& stop, const QImage& without) {
        const int needed = std::min(stop.box.width() + stop.box.height(), kFocusPixels);
        const int changed = StrongChanges(stop.with, without);
        if (changed < needed) {
            faults.push_back(sight.name + ": " + ControlName(*stop.c) + " focus: shows no focus (" + std::to_string(changed) +
                             " pixels change by 3:1, needs " + std::to_string(needed) + ")");
        }
    };
    constexpr int kMaxStops = 400;
    QImage firstWithout;
    for (int i = 0; i < kMaxStops; ++i) {
        QTest::keyClick(keys, Qt::Key_Tab);
        const ui::Control* c = rt.FocusedControl();
        if (c == nullptr || &c->Owner() != &form) break;
        if (!stops.empty() && c == stops.front().c) {
            if (stops.size() > 1 && !stops.back().box.isEmpty()) judge(stops.back(), region(stops.back().box));
            if (stops.size() > 1 && !stops.front().box.isEmpty()) judge(stops.front(), firstWithout);
            break;
        }
        ControlWidget* w = FocusWidgetOf(*c);
        const Shown* seen = w != nullptr ? shownOf(w) : nullptr;
        const QRect whole = w != nullptr ? QRect(Origin(w, sight.window), w->size()) : QRect();
        if (seen == nullptr || seen->clip != whole) {
            faults.push_back(sight.name + ": " + ControlName(*c) + " focus: Tab stop " + std::to_string(stops.size() + 1) +
                             (seen == nullptr ? " lies out of sight" : " is cut off at " + Box(seen->clip)));
            stops.push_back({c, w, {}, {}});
            continue;
        }
        if (!stops.empty() && !stops.back().box.isEmpty()) judge(stops.back(), region(stops.back().box));
        if (stops.size() > 0 && !stops.front().box.isEmpty()) firstWithout = region(stops.front().box);
        stops.push_back({c, w, whole, region(whole)});
    }
    if (before != nullptr && rt.FocusedControl() != before) before->SetFocus();
}

// ---- Marks on a drawing --------------------------------------------------------------------------

// A text lying on a picture box (a graph's band marker) reads only on a plain ground: where the lines
// the box draws (its grid, a curve) show through the text's room, they run through its letters.
void CheckTextsOnDrawings(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    QWidget* window = sight.window;
    for (const Shown& s : shown) {
        if (s.c->Kind() != ControlKind::Label || !OnDrawing(*s.c)) continue;
        const std::vector<ShownText> texts = TextsOf(s, window);
        QRect region;
        for (const ShownText& t : texts) region |= t.ink & s.clip;
        if (region.isEmpty()) continue;
        QImage behind;
        {
            const TextsAway away(const_cast<ui::Control&>(*s.c), *s.w);
            behind = window->grab(region).toImage().convertToFormat(QImage::Format_RGB32);
        }
        const QRgb ground = MostCommon(behind);
        int crossing = 0;
        for (int y = 0; y < behind.height(); ++y) {
            for (int x = 0; x < behind.width(); ++x) crossing += (behind.pixel(x, y) | 0xFF000000u) != ground ? 1 : 0;
        }
        if (crossing > 0) {
            faults.push_back(sight.name + ": " + s.name + " crossed: " + std::to_string(crossing) +
                             " pixels of the drawing show through its text \"" + Str(texts.front().text) + "\"");
        }
    }
}

}  // namespace sonvela::screens::audit
