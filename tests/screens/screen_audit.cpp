// What a window shows wrongly, judged as a person sees it: from the widgets' geometry and fonts, and
// from the pixels the window renders.
#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "screen_walk.h"
#include "ui/accessible_name.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"

namespace sonvela::screens {
namespace {

using ui::ControlKind;
using ui::ControlWidget;

std::string Str(const QString& s) { return s.toStdString(); }

std::string ControlName(const ui::Control& c) {
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

std::string Box(const QRect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d x %d)", r.x(), r.y(), r.width(), r.height());
    return buf;
}

// True when the widget or one of its containers lies wholly outside what holds it: that is how a
// control is kept out of sight.
bool OutOfSight(const QWidget* w, const QWidget* top) {
    for (; w != nullptr && w != top; w = w->parentWidget()) {
        const QWidget* p = w->parentWidget();
        if (p == nullptr) break;
        if (!p->rect().intersects(w->geometry())) return true;
    }
    return false;
}

// A shown control: its model, its widget, and where the window shows it.
struct Shown {
    const ui::Control* c = nullptr;
    ControlWidget* w = nullptr;
    std::string name;
    QRect clip;  // the part of the window its containers let it show in
    int order = 0;  // painting order in the window: later paints over earlier
};

QPoint Origin(const QWidget* w, const QWidget* window) { return w->mapTo(window, QPoint(0, 0)); }

// The part of the window a widget's containers let it show in, in window coordinates.
QRect ClipOf(const QWidget* w, const QWidget* window) {
    QRect clip = QRect(Origin(w, window), w->size());
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        clip &= QRect(Origin(p, window), p->size());
    }
    return clip;
}

std::vector<Shown> ShownControls(const Sight& sight) {
    std::vector<Shown> out;
    std::map<const QWidget*, int> order;
    int next = 0;
    // Painting order: a widget before its children, children in stacking order.
    std::function<void(const QWidget*)> number = [&](const QWidget* w) {
        order[w] = next++;
        for (const QObject* o : w->children()) {
            if (const auto* child = qobject_cast<const QWidget*>(o); child != nullptr && !child->isWindow()) number(child);
        }
    };
    number(sight.window);
    for (const ui::Control* c : sight.form->Controls()) {
        auto* w = dynamic_cast<ControlWidget*>(ui::QtBackend::WidgetOf(*c));
        if (w == nullptr || !w->isVisibleTo(sight.window) || OutOfSight(w, sight.window)) continue;
        const QRect clip = ClipOf(w, sight.window);
        if (clip.isEmpty()) continue;
        out.push_back({c, w, ControlName(*c), clip, order[w]});
    }
    // A control wholly under an opaque container painted after it (a page put away behind another,
    // the standby panel) is not seen at all.
    std::vector<Shown> seen;
    for (const Shown& s : out) {
        const bool covered = std::any_of(out.begin(), out.end(), [&](const Shown& o) {
            return o.order > s.order && !o.w->isAncestorOf(s.w) && o.c->Kind() == ControlKind::Frame &&
                   o.clip.contains(s.clip);
        });
        if (!covered) seen.push_back(s);
    }
    return seen;
}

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

QString Trimmed(QString s) {
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

std::vector<ShownText> TextsOf(const Shown& s, const QWidget* window) {
    std::vector<ShownText> out;
    const QFontMetrics fm(s.w->font());
    const QPoint at = Origin(s.w, window);
    for (const ControlWidget::TextRoom& t : s.w->TextRooms()) {
        const QString shown = Trimmed(t.text);
        if (shown.trimmed().isEmpty()) continue;
        QRect need = fm.boundingRect(t.room, t.flags, shown);
        // A value box places its text itself (centred, right-aligned or scrolled): its origin says where.
        if (t.origin) need.translate(*t.origin - need.left(), 0);
        const bool oneLine = fm.horizontalAdvance(shown) <= t.room.width() && !shown.contains(QLatin1Char('\n'));
        // The letters themselves on a line of their own: from the baseline, as the font inks them.
        QRect letters = need;
        if (oneLine) {
            const QRect tight = fm.tightBoundingRect(shown);
            letters = QRect(need.left() + tight.left(), need.top() + fm.ascent() + tight.top(), tight.width(), tight.height());
        }
        ShownText st{shown, letters.intersected(t.room).translated(at) & s.clip, false, {}};
        st.cut = st.ink != letters.translated(at);
        if (st.ink.isEmpty()) continue;
        // Words of a text on one line, placed by its alignment in the room.
        if (oneLine) {
            const int full = fm.horizontalAdvance(shown);
            int left = t.room.left();
            if ((t.flags & Qt::AlignRight) != 0) left = t.room.right() + 1 - full;
            if ((t.flags & Qt::AlignHCenter) != 0) left = t.room.left() + (t.room.width() - full) / 2;
            if (t.origin) left = *t.origin;
            int i = 0;
            while (i < shown.size()) {
                if (shown[i].isSpace()) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < shown.size() && !shown[j].isSpace()) ++j;
                const QString word = shown.mid(i, j - i);
                const int x = left + fm.horizontalAdvance(shown.left(i));
                const QRect box(x, st.ink.top() - at.y(), fm.horizontalAdvance(word), st.ink.height());
                st.words.push_back({word, box.translated(at.x(), at.y())});
                i = j;
            }
        } else {
            st.words.push_back({shown, st.ink});
        }
        out.push_back(std::move(st));
    }
    return out;
}

bool IsTransparentLabel(const ui::Control& c) {
    if (c.Kind() != ControlKind::Label) return false;
    const auto& l = static_cast<const ui::Label&>(c);
    return l.BackStyle() == 0 && l.BorderStyle() == 0;
}

// A drawing a caption may lie on: a picture, a picture box or a shape.
bool IsDrawing(const ui::Control& c) {
    return c.Kind() == ControlKind::Image || c.Kind() == ControlKind::PictureBox || c.Kind() == ControlKind::Shape;
}

// A control lying on a picture box: a mark on what the box draws.
bool OnDrawing(const ui::Control& c) {
    return c.Container() != nullptr && c.Container()->Kind() == ControlKind::PictureBox;
}

// A drawn picture: an image or a picture box showing one.
bool IsPicture(const ui::Control& c) {
    if (c.Kind() == ControlKind::Image) return !static_cast<const ui::Image&>(c).Picture().Empty();
    if (c.Kind() == ControlKind::PictureBox) return !static_cast<const ui::PictureBox&>(c).Picture().Empty();
    return false;
}

// A shape drawn only as its outline, or not at all.
bool IsHollowShape(const ui::Control& c) {
    if (c.Kind() != ControlKind::Shape) return false;
    const auto& s = static_cast<const ui::Shape&>(c);
    return s.BackStyle() == 0 && s.FillStyle() == 1;
}

// What of a control a person sees, in window coordinates. On top, all it covers: a transparent
// label covers only its text. Below, what would be missed if covered: a borderless frame only its
// controls, a bordered frame its border, caption and controls, a label without border its text, a
// check box or option button its indicator and caption, an image its picture or border. Lines and
// hollow shapes count elsewhere.
std::vector<QRect> SeenParts(const Shown& s, const std::vector<Shown>& all, const QWidget* window, bool below) {
    const ui::Control& c = *s.c;
    if (c.Kind() == ControlKind::Line || IsHollowShape(c)) return {};
    std::vector<QRect> parts;
    auto texts = [&] {
        for (const ShownText& t : TextsOf(s, window)) parts.push_back(t.ink);
    };
    if (IsTransparentLabel(c)) {
        texts();
        return parts;
    }
    if (c.Kind() == ControlKind::Image) {
        const auto& img = static_cast<const ui::Image&>(c);
        if (img.Picture().Empty() && img.BorderStyle() == 0) return {};
    }
    if (!below) return {s.clip};
    // A label's plain back is only background: below, its text and border count. A mark lying on a
    // drawing (a graph's band marker) counts by its text alone: another covering its edge leaves
    // its number to read.
    if (c.Kind() == ControlKind::Label && (static_cast<const ui::Label&>(c).BorderStyle() == 0 || OnDrawing(c))) {
        texts();
        return parts;
    }
    if (c.Kind() == ControlKind::Frame) {
        if (static_cast<const ui::Frame&>(c).BorderStyle() != 0) {
            const QRect r = s.clip;
            const int top = r.top() + QFontMetrics(s.w->font()).height() / 2;
            parts.push_back(QRect(r.left(), top, r.width(), 2) & r);
            parts.push_back(QRect(r.left(), r.bottom() - 1, r.width(), 2) & r);
            parts.push_back(QRect(r.left(), top, 2, r.bottom() - top) & r);
            parts.push_back(QRect(r.right() - 1, top, 2, r.bottom() - top) & r);
            texts();
        }
        for (const Shown& child : all) {
            if (child.w->parentWidget() != s.w) continue;
            for (const QRect& r : SeenParts(child, all, window, true)) parts.push_back(r);
        }
        return parts;
    }
    if (c.Kind() == ControlKind::CheckBox || c.Kind() == ControlKind::OptionButton) {
        const int indicator = s.w->style()->pixelMetric(c.Kind() == ControlKind::CheckBox ? QStyle::PM_IndicatorWidth
                                                                                         : QStyle::PM_ExclusiveIndicatorWidth);
        const int ih = s.w->style()->pixelMetric(c.Kind() == ControlKind::CheckBox ? QStyle::PM_IndicatorHeight
                                                                                   : QStyle::PM_ExclusiveIndicatorHeight);
        const QRect box(Origin(s.w, window) + QPoint(1, (s.w->height() - ih) / 2), QSize(indicator, ih));
        parts.push_back(box & s.clip);
        texts();
        return parts;
    }
    return {s.clip};
}

// ---- Overlap -------------------------------------------------------------------------------------

void CheckOverlap(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    const std::string where = sight.name + ": ";
    for (const Shown& upper : shown) {
        const std::vector<QRect> top = SeenParts(upper, shown, sight.window, false);
        if (top.empty()) continue;
        for (const Shown& lower : shown) {
            if (lower.w->parentWidget() != upper.w->parentWidget() || lower.order >= upper.order) continue;
            // Shapes lying on shapes make one drawing, and so does a picture lying wholly on a
            // picture (a knob's thumb on its track).
            if (upper.c->Kind() == ControlKind::Shape && lower.c->Kind() == ControlKind::Shape) continue;
            if (IsPicture(*upper.c) && IsPicture(*lower.c) && lower.clip.contains(upper.clip)) continue;
            QRect both;
            for (const QRect& u : top) {
                for (const QRect& l : SeenParts(lower, shown, sight.window, true)) both |= u & l;
            }
            if (both.isEmpty()) continue;
            // A caption lying wholly on a picture or shape is that drawing's caption.
            if (IsTransparentLabel(*upper.c) && IsDrawing(*lower.c) &&
                std::all_of(top.begin(), top.end(), [&](const QRect& r) { return lower.clip.contains(r); })) {
                continue;
            }
            faults.push_back(where + upper.name + " overlap: covers " + lower.name + " at " + Box(both));
        }
    }
}

// ---- Lines ---------------------------------------------------------------------------------------

// The part of segment a-b inside r (Liang-Barsky); nullopt when it misses r.
std::optional<std::pair<QPointF, QPointF>> ClipSegment(QPointF a, QPointF b, const QRectF& r) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return std::nullopt;
    }
    return std::make_pair(QPointF(a.x() + t0 * dx, a.y() + t0 * dy), QPointF(a.x() + t1 * dx, a.y() + t1 * dy));
}

// A rectangle's inside, `margin` pixels in from each edge: a line along a control's edge runs beside
// it, a line through a letter's outermost pixel row runs through it.
QRectF Inside(const QRect& r, double margin) { return QRectF(r).adjusted(margin, margin, -margin, -margin); }

void CheckLines(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    const std::string where = sight.name + ": ";
    for (const Shown& line : shown) {
        if (line.c->Kind() != ControlKind::Line) continue;
        const auto& l = static_cast<const ui::Line&>(*line.c);
        // The widget spans the two points: the line runs corner to corner.
        const QRect g(Origin(line.w, sight.window), line.w->size());
        const bool falling = (l.X2() - l.X1()) * (l.Y2() - l.Y1()) >= 0;
        QPointF a(g.left() + 0.5, falling ? g.top() + 0.5 : g.bottom() + 0.5);
        QPointF b(g.right() + 0.5, falling ? g.bottom() + 0.5 : g.top() + 0.5);
        // A level or upright line runs along the middle of its widget, which leaves room for the pen.
        if (l.X1() == l.X2()) a.rx() = b.rx() = g.center().x() + 0.5;
        if (l.Y1() == l.Y2()) a.ry() = b.ry() = g.center().y() + 0.5;
        const auto seen = ClipSegment(a, b, QRectF(line.clip));
        if (!seen) continue;
        std::tie(a, b) = *seen;
        // Over a sibling stacked below it.
        for (const Shown& other : shown) {
            if (other.w->parentWidget() != line.w->parentWidget() || other.order >= line.order) continue;
            if (other.c->Kind() == ControlKind::Line || other.c->Kind() == ControlKind::Shape) continue;
            const auto parts = SeenParts(other, shown, sight.window, true);
            if (std::any_of(parts.begin(), parts.end(), [&](const QRect& r) { return ClipSegment(a, b, Inside(r, 1.5)).has_value(); })) {
                faults.push_back(where + line.name + " line: drawn over " + other.name);
            }
        }
        // Through a text, where nothing opaque painted after the line hides it there.
        for (const Shown& other : shown) {
            if (&other == &line) continue;
            for (const ShownText& t : TextsOf(other, sight.window)) {
                // A line ending where a caption begins leads to it; one running on into its letters
                // crosses it.
                const auto cross = ClipSegment(a, b, Inside(t.ink, 0.5));
                if (!cross || QLineF(cross->first, cross->second).length() <= 2) continue;
                const QPoint mid = ((cross->first + cross->second) / 2).toPoint();
                const bool hidden = std::any_of(shown.begin(), shown.end(), [&](const Shown& o) {
                    const bool ownOpaque = &o == &other && !IsTransparentLabel(*o.c);
                    const bool between = o.order > line.order && o.order < other.order;
                    return (ownOpaque ? o.order > line.order : between) && !IsTransparentLabel(*o.c) &&
                           o.c->Kind() != ControlKind::Line && !IsHollowShape(*o.c) && o.clip.contains(mid);
                });
                if (!hidden) {
                    faults.push_back(where + line.name + " line: crosses the text \"" + Str(t.text) + "\" of " +
                                     other.name);
                }
            }
        }
    }
}

// ---- Pictures ------------------------------------------------------------------------------------

void CheckPictures(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    for (const Shown& s : shown) {
        const ui::Picture* pic = nullptr;
        if (s.c->Kind() == ControlKind::Image) pic = &static_cast<const ui::Image&>(*s.c).Picture();
        if (s.c->Kind() == ControlKind::CommandButton) pic = &static_cast<const ui::CommandButton&>(*s.c).Picture();
        if (s.c->Kind() == ControlKind::PictureBox) pic = &static_cast<const ui::PictureBox&>(*s.c).Picture();
        if (pic != nullptr && !pic->Empty() && !ui::HasPicture(pic->key)) {
            faults.push_back(sight.name + ": " + s.name + " placeholder picture: \"" + pic->key + "\" has no drawing");
        }
    }
}

// ---- Meter headers -------------------------------------------------------------------------------

// A ladder: three or more filled shapes of one width, one above the other, in one container.
void CheckLadderHeaders(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    std::map<std::tuple<const QWidget*, int, int>, std::vector<const Shown*>> columns;
    for (const Shown& s : shown) {
        if (s.c->Kind() != ControlKind::Shape || IsHollowShape(*s.c)) continue;
        const QRect g(Origin(s.w, sight.window), s.w->size());
        columns[{s.w->parentWidget(), g.left(), g.width()}].push_back(&s);
    }
    std::vector<std::pair<const Shown*, Word>> words;
    for (const Shown& s : shown) {
        if (s.c->Kind() != ControlKind::Label) continue;
        for (const ShownText& t : TextsOf(s, sight.window)) {
            for (const Word& w : t.words) words.emplace_back(&s, w);
        }
    }
    const int tolerance = 2;
    for (const auto& [key, leds] : columns) {
        if (leds.size() < 3) continue;
        QRect ladder;
        for (const Shown* s : leds) ladder |= QRect(Origin(s->w, sight.window), s->w->size());
        const int line = QFontMetrics(leds.front()->w->font()).height();
        // The words in the row right under the ladder, else right above it.
        auto near = [&](bool below) {
            std::vector<const std::pair<const Shown*, Word>*> out;
            for (const auto& pw : words) {
                const QRect& b = pw.second.box;
                const bool row = below ? b.top() >= ladder.bottom() - 2 && b.top() <= ladder.bottom() + line
                                       : b.bottom() <= ladder.top() + 2 && b.bottom() >= ladder.top() - line;
                if (row && b.right() >= ladder.left() - ladder.width() && b.left() <= ladder.right() + ladder.width()) {
                    out.push_back(&pw);
                }
            }
            return out;
        };
        auto row = near(true);
        if (row.empty()) row = near(false);
        int centred = 0;
        QStringList seen;
        for (const auto* pw : row) {
            const double centre = pw->second.box.left() + pw->second.box.width() / 2.0;
            seen << pw->second.text;
            if (centre >= ladder.left() - tolerance && centre <= ladder.right() + 1 + tolerance) ++centred;
        }
        if (centred != 1) {
            const std::string name = leds.front()->c->Container() != nullptr ? ControlName(*leds.front()->c->Container())
                                                                             : leds.front()->name;
            faults.push_back(sight.name + ": " + name + " header: the meter ladder at x " + std::to_string(ladder.left()) +
                             ".." + std::to_string(ladder.right()) + " has " + std::to_string(centred) +
                             " header words centred on it (near it: \"" + Str(seen.join(QStringLiteral("\", \""))) +
                             "\")");
        }
    }
}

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

// ---- Dialogs -------------------------------------------------------------------------------------

QRect GlobalRect(const QWidget* w) {
    return w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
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

// ---- Frame borders -------------------------------------------------------------------------------

// A control that paints its own ground over all of its area.
bool PaintsItsGround(const ui::Control& c) {
    switch (c.Kind()) {
        case ControlKind::Label: return static_cast<const ui::Label&>(c).BackStyle() != 0;
        case ControlKind::Shape: return static_cast<const ui::Shape&>(c).BackStyle() != 0;
        case ControlKind::Line: return false;
        default: return true;
    }
}

// What a person sees of a frame's border stays: no control inside paints its ground over the lines.
void CheckFrameBorders(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    for (const Shown& s : shown) {
        const auto* frame = dynamic_cast<const ui::FrameWidget*>(s.w->parentWidget());
        if (frame == nullptr || !frame->Attached() || !PaintsItsGround(*s.c)) continue;
        if (static_cast<const ui::Frame&>(frame->Ctl()).BorderStyle() == 0) continue;
        QRegion painted(s.w->geometry());
        if (!s.w->mask().isEmpty()) painted &= s.w->mask().translated(s.w->pos());
        const QRegion border = QRegion(frame->rect()) - QRegion(frame->InnerRect());
        const QRegion over = painted & border;
        if (!over.isEmpty()) {
            faults.push_back(sight.name + ": " + s.name + " border: its ground covers the border of " +
                             ControlName(frame->Ctl()) + " at " + Box(over.boundingRect()));
        }
    }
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

// ---- Fit -----------------------------------------------------------------------------------------

void CheckFit(const std::vector<Shown>& shown, const Sight& sight, std::vector<std::string>& faults) {
    const std::string where = sight.name + ": ";
    for (const Shown& s : shown) {
        const std::string name = where + s.name;
        QWidget* parent = s.w->parentWidget();
        if (parent != nullptr && !parent->rect().contains(s.w->geometry()) && s.c->Kind() != ControlKind::Line) {
            const QRect g = s.w->geometry();
            faults.push_back(name + " lies partly outside its container (" + std::to_string(g.x()) + ", " +
                             std::to_string(g.y()) + ", " + std::to_string(g.width()) + " x " +
                             std::to_string(g.height()) + " in " + std::to_string(parent->width()) + " x " +
                             std::to_string(parent->height()) + ")");
        }
        const QFontMetrics fm(s.w->font());
        for (const ControlWidget::TextRoom& t : s.w->TextRooms()) {
            // Blanks at the end show nothing.
            const QString shownText = Trimmed(t.text);
            const QRect need = fm.boundingRect(t.room, t.flags, shownText);
            // Lines, not pixels, count in height: a line may lose the blank below its letters.
            const int line = std::max(1, fm.lineSpacing());
            const int linesNeeded = std::max(1, (need.height() + line / 2) / line);
            const int linesRoom = std::max(1, (t.room.height() + fm.descent()) / line);
            if (need.width() > t.room.width() || linesNeeded > linesRoom) {
                faults.push_back(name + " \"" + Str(t.text) + "\" needs " + std::to_string(need.width()) + " x " +
                                 std::to_string(need.height()) + " px, has " + std::to_string(t.room.width()) +
                                 " x " + std::to_string(t.room.height()));
            }
            if (t.origin && *t.origin < t.room.left()) {
                faults.push_back(name + " \"" + Str(t.text) + "\" does not show its start");
            }
        }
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

}  // namespace

std::vector<std::string> AuditWindow(const Sight& sight, std::vector<std::string>* notes) {
    std::vector<std::string> faults, noted;
    const std::string where = sight.name + ": ";
    QWidget* window = sight.window;
    if (window == nullptr) return {where + "no window"};
    // On the screen: the whole top-level window (an editor is reached in the main window's
    // workspace, which scrolls).
    if (window->isWindow()) {
        const QRect avail = window->screen() != nullptr ? window->screen()->availableGeometry() : QRect();
        if (!avail.contains(window->frameGeometry())) {
            faults.push_back(where + "the window " + Box(window->frameGeometry()) +
                             " is not within the screen's available area");
        }
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub != nullptr && sub->mdiArea() != nullptr) {
        QMdiArea* area = sub->mdiArea();
        const QRect vp = area->viewport()->rect();
        const bool wider = sub->width() > vp.width(), taller = sub->height() > vp.height();
        if ((wider && area->horizontalScrollBar()->maximum() <= 0) ||
            (taller && area->verticalScrollBar()->maximum() <= 0)) {
            faults.push_back(where + "the window is larger than the workspace, which does not scroll to it");
        }
    }
    CheckPlacement(sight, faults);
    CheckBoxButtons(sight, faults);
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
    if (notes != nullptr) notes->insert(notes->end(), noted.begin(), noted.end());
    return faults;
}

}  // namespace sonvela::screens
