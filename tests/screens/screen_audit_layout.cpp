// The audit's checks of where things stand: controls over one another, lines and pictures cut,
// meter headers, frame borders, texts that do not fit their room.
#include <QFontMetrics>
#include <QLineF>
#include <QRegion>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "screen_walk.h"
#include "ui/controls.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_widgets.h"

#include "screen_audit_parts.h"

namespace sonvela::screens::audit {
namespace {

using ui::ControlKind;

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

}  // namespace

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

}  // namespace sonvela::screens::audit
