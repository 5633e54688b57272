// A list box in one column shows the text of every row at least half in sight, the chosen one and
// the last included, after a paint of part of it as after a whole paint: each row is compared with
// the row a plain painter draws on its own (its ground, then drawText), whatever is chosen and
// however far the list is scrolled.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <string>
#include <vector>

#include "qt_test_support.h"
#include "same_pixels.h"
#include "ui/qt/qt_internal.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing {
namespace {

constexpr uint32_t kBack = 0xE0F0FF, kFore = 0x402000;
constexpr int kTwipsPerPx = 15;  // at 96 dpi

class RowsForm : public Form {
 public:
  explicit RowsForm(Runtime& rt) : Form(rt, "FrmRows") {}
  TextBox first{*this, "Text1"};  // holds the focus, so that no focus frame lies over a row
  ListBox list{*this, "List1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 4500);
    first.Move(150, 150, 2000, 315);
    first.SetTabIndex(0);
    list.Move(150, 600, 4000, 1500);
    list.SetTabIndex(1);
    list.SetBackColor(kBack);
    list.SetForeColor(kFore);
  }
};

// What a paint of `painted` leaves in the widget (the rest magenta).
QImage Shot(QWidget* w, const QRegion& painted) {
  QImage image(w->size(), QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  w->render(&image, painted.boundingRect().topLeft(), painted, QWidget::RenderFlags());
  return image;
}

// The rows' area: inside the sunken border, left of the scroll bar when one shows.
QRect RowArea(QWidget* w) {
  QRect area = w->rect().adjusted(2, 2, -2, -2);
  for (const QScrollBar* bar : w->findChildren<QScrollBar*>()) {
    if (bar->isVisible()) area.setRight(bar->x() - 1);
  }
  return area;
}

TEST_F(QtUiTest, AListShowsEveryRowInSightAsAPlainPainterDrawsIt) {
  struct Case {
    const char* what;
    int items;
    int fullRows;     // rows wholly in sight at the top
    int partPercent;  // how much of the row below them is in sight
    int chosen;       // -1: none
    int wheelNotches;  // down, three rows each
    int shown;        // rows at least half in sight
  };
  const Case cases[] = {
      {"all in sight, none chosen", 5, 5, 0, -1, 0, 5},
      {"all in sight, the first chosen", 5, 5, 0, 0, 0, 5},
      {"all in sight, the last chosen", 5, 5, 0, 4, 0, 5},
      {"the last row half in sight, none chosen", 5, 4, 50, -1, 0, 5},
      {"the last row two thirds in sight, the first chosen", 5, 4, 67, 0, 0, 5},
      {"a row between chosen, the last half in sight", 5, 4, 50, 2, 0, 5},
      {"the last row chosen, scrolled into sight", 5, 4, 67, 4, 0, 4},
      {"scrolled by the wheel, the row below half in sight", 9, 4, 60, -1, 1, 5},
      {"scrolled by the wheel to the end", 9, 4, 60, -1, 3, 4},
      {"scrolled to a chosen row, then by the wheel", 9, 4, 60, 4, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RowsForm f(rt);
    ShowAndWait(f);
    for (int i = 0; i < c.items; ++i) f.list.AddItem(std::to_string(i + 1) + ": Stage Left gjpqy");
    QWidget* w = QtBackend::WidgetOf(f.list);
    auto* lw = dynamic_cast<ListWidget*>(w);
    ASSERT_NE(lw, nullptr);
    const int rh = w->fontMetrics().height() + 1;
    f.list.SetHeight((4 + rh * c.fullRows + (rh * c.partPercent + 99) / 100) * kTwipsPerPx);
    if (c.chosen >= 0) f.list.SetListIndex(c.chosen);
    for (int notch = 0; notch < c.wheelNotches; ++notch) {
      const QPointF at = w->rect().center();
      QWheelEvent wheel(at, w->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
      QApplication::sendEvent(w, &wheel);
    }
    ASSERT_NE(f.ActiveControl(), &f.list);
    ASSERT_NE(QApplication::focusWidget(), w);

    // The rows at least half in sight, and each as a plain painter draws it alone.
    const QRect area = RowArea(w);
    QImage plain(w->size(), QImage::Format_RGB32);
    plain.fill(QColor(255, 0, 255));
    std::vector<int> inSight;
    {
      QPainter p(&plain);
      p.setFont(w->font());
      for (int i = 0; i < c.items; ++i) {
        const QRect row = lw->ItemRect(i, 0);
        const QRect seen = row & area;
        if (row.isEmpty() || seen.height() * 2 < row.height()) continue;
        inSight.push_back(i);
        const bool chosen = i == c.chosen;
        p.fillRect(seen, chosen ? w->palette().color(QPalette::Highlight) : ToQColor(kBack));
        p.setPen(chosen ? w->palette().color(QPalette::HighlightedText) : ToQColor(kFore));
        const QRect room = row.adjusted(2, 0, -2, 0);
        p.setClipRect(room & area);
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(f.list.List(i)));
        p.setClipping(false);
      }
    }
    ASSERT_FALSE(inSight.empty());
    EXPECT_EQ(static_cast<int>(inSight.size()), c.shown);

    const QRect last = lw->ItemRect(inSight.back(), 0) & area;
    const QRect lastTwo = (lw->ItemRect(inSight[inSight.size() >= 2 ? inSight.size() - 2 : 0], 0) | lw->ItemRect(inSight.back(), 0)) & area;
    struct Paint {
      const char* what;
      QRegion region;
    };
    for (const Paint& paint : {Paint{"a whole paint", QRegion(w->rect())}, Paint{"a paint of the last row", QRegion(last)},
                               Paint{"a paint of the last two rows", QRegion(lastTwo)},
                               Paint{"a paint of a band through the last row", QRegion(last.adjusted(0, 1, 0, -1))}}) {
      SCOPED_TRACE(paint.what);
      const QImage shot = Shot(w, paint.region);
      for (int i : inSight) {
        // The row's text room, above the border's inner line at the foot.
        const QRect seen = lw->ItemRect(i, 0).adjusted(2, 0, -2, 0) & area.adjusted(0, 0, 0, -1) & paint.region.boundingRect();
        if (seen.isEmpty()) continue;
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_TRUE(SameImages(shot.copy(seen), plain.copy(seen), "list", "plain"));
      }
    }
    f.Unload();
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
