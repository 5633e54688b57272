// Captions drawn from a kept layout: every paint, the first, the one that lays the text out and
// those drawn from what was kept, sets the pixels drawText sets, in whatever room and font, and the
// text's bounds are those the font's metrics give. A window rendered before it shows paints with
// the direction left to the text, and keeps its captions as a shown window does.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include "ui/qt/qt_widgets.h"

namespace sonvela::ui {
namespace {

constexpr QRgb kGround = 0xFF202020, kInk = 0xFFC0C0C0;

struct Case {
  const char* name;
  QString text;
  QRect room;
  int flags;
};

QFont Font(int points, bool bold) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

// The caption painted onto a fresh ground of `dpi` dots per inch by `draw`, with a painter of
// `direction`: a widget's painter starts left to right, one that renders a window not shown leaves
// it to the text.
template <class Draw>
QImage Painted(const QFont& font, int dpi, Draw draw, Qt::LayoutDirection direction = Qt::LeftToRight) {
  QImage image(120, 60, QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(kGround);
  QPainter p(&image);
  p.setLayoutDirection(direction);
  p.setFont(font);
  p.setPen(QColor::fromRgb(kInk));
  draw(p);
  return image;
}

TEST(LaidText, EveryPaintSetsThePixelsDrawTextSets) {
  const Case cases[] = {
      {"centred with a leading blank", QStringLiteral(" 0"), QRect(4, 4, 26, 13), Qt::AlignHCenter | Qt::AlignTop},
      {"right", QStringLiteral("20 kHz"), QRect(3, 5, 60, 13), Qt::AlignRight | Qt::AlignTop},
      {"check box caption", QStringLiteral("+ InR"), QRect(17, 2, 80, 13),
       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap},
      {"wrapped on three lines", QStringLiteral("No Input from the left"), QRect(2, 1, 40, 50),
       Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap},
      {"wrapped in a room one line high", QStringLiteral("No Input from the left"), QRect(2, 1, 40, 14),
       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
      {"wrapped, centred upright in a room one line high", QStringLiteral("No Input from the left"),
       QRect(2, 1, 40, 14), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap},
      {"wider than its room", QStringLiteral("View All Graph"), QRect(10, 10, 30, 9),
       Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
  };
  // One font at two resolutions: the same font is laid out otherwise at each.
  struct Look {
    QFont font;
    int dpi;
  };
  for (const Look& look : {Look{Font(8, false), 96}, Look{Font(8, true), 96}, Look{Font(8, false), 120},
                           Look{Font(11, false), 96}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (look.font.bold() ? ", bold " : ", ") +
                   std::to_string(look.font.pointSize()) + " pt at " + std::to_string(look.dpi) + " dpi");
      const QImage wanted = Painted(look.font, look.dpi, [&](QPainter& p) { p.drawText(c.room, c.flags, c.text); });
      QFont drawn;
      const QRect wantedBounds = [&] {
        QRect bounds;
        Painted(look.font, look.dpi, [&](QPainter& p) {
          drawn = p.font();
          bounds = QFontMetrics(drawn).boundingRect(c.room, c.flags, c.text);
        });
        return bounds;
      }();
      PaintKept kept;
      for (int paint = 1; paint <= 3; ++paint) {
        SCOPED_TRACE(paint);
        EXPECT_EQ(Painted(look.font, look.dpi, [&](QPainter& p) { DrawLaidText(kept, p, c.room, c.flags, c.text); }),
                  wanted);
        // Where a focus frame goes round it.
        EXPECT_EQ(LaidTextBounds(kept, drawn, look.dpi, c.room, c.flags, c.text), wantedBounds);
      }
    }
  }
}

// A caption kept from earlier paints never stands in for another: whatever decides the layout
// changes (the text, the font, the resolution, the room), the next paints set drawText's pixels for
// what is drawn now and the bounds are the new text's.
TEST(LaidText, WhatWasKeptNeverStandsInForACaptionThatChanged) {
  struct Drawn {
    QString text;
    QFont font;
    int dpi;
    QRect room;
  };
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
  const Drawn first{QStringLiteral("Bypass"), Font(8, false), 96, QRect(17, 2, 80, 30)};
  struct Change {
    const char* name;
    Drawn then;
  };
  const Change changes[] = {
      {"the text", {QStringLiteral("Bypast"), first.font, first.dpi, first.room}},
      {"the font", {first.text, Font(8, true), first.dpi, first.room}},
      {"the resolution", {first.text, first.font, 120, first.room}},
      {"the room, to one where the text wraps", {first.text, first.font, first.dpi, QRect(17, 2, 22, 30)}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    PaintKept kept;
    for (int paint = 1; paint <= 2; ++paint) {
      Painted(first.font, first.dpi, [&](QPainter& p) { DrawLaidText(kept, p, first.room, flags, first.text); });
    }
    const Drawn& d = c.then;
    const QImage wanted = Painted(d.font, d.dpi, [&](QPainter& p) { p.drawText(d.room, flags, d.text); });
    QRect wantedBounds;
    QFont font;
    Painted(d.font, d.dpi, [&](QPainter& p) {
      font = p.font();
      wantedBounds = QFontMetrics(font).boundingRect(d.room, flags, d.text);
    });
    for (int paint = 1; paint <= 2; ++paint) {
      SCOPED_TRACE(paint);
      EXPECT_EQ(Painted(d.font, d.dpi, [&](QPainter& p) { DrawLaidText(kept, p, d.room, flags, d.text); }), wanted);
      EXPECT_EQ(LaidTextBounds(kept, font, d.dpi, d.room, flags, d.text), wantedBounds);
    }
  }
}

// Painted with the direction left to the text, as a window is rendered before it shows: each paint
// sets drawText's pixels, and a caption is laid out at its second paint and kept, as on a shown
// window, so that the window's first showing finds it laid out. A text written right to left is
// drawText's to draw, every time.
TEST(LaidText, ACaptionRenderedBeforeItsWindowShowsIsKeptAsOnScreen) {
  const QFont font = Font(8, false);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
  const QRect room(17, 2, 80, 21);
  struct Case {
    const char* name;
    QString text;
    bool kept;
  };
  const Case cases[] = {
      {"left to right", QStringLiteral("+ InL"), true},
      {"right to left", QString::fromUtf8("\u05D9\u05DE\u05D9\u05DF"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage wanted =
        Painted(font, 96, [&](QPainter& p) { p.drawText(room, flags, c.text); }, Qt::LayoutDirectionAuto);
    PaintKept kept;
    for (int paint = 1; paint <= 3; ++paint) {
      SCOPED_TRACE(paint);
      EXPECT_EQ(Painted(font, 96, [&](QPainter& p) { DrawLaidText(kept, p, room, flags, c.text); },
                        Qt::LayoutDirectionAuto),
                wanted);
    }
    int laidOut = 0;
    for (const Laid& laid : kept.laidTexts) laidOut += laid.layout ? 1 : 0;
    EXPECT_EQ(laidOut, c.kept ? 1 : 0);
  }
}

}  // namespace
}  // namespace sonvela::ui
