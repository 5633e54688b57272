// The pieces the audit's checks share: the controls a window shows and the texts they show.
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_widgets.h"

#include "screen_audit_parts.h"

namespace sonvela::screens::audit {

using ui::ControlKind;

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

}  // namespace sonvela::screens::audit
