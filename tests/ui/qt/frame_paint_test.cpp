// A frame repaints only what a change beneath a transparent control inside it needs, and never
// loses its caption or border to it: the screen shows the frame as a full paint would.
#include <QImage>
#include <QRegion>
#include <QScreen>

#include "qt_test_support.h"
#include "same_pixels.h"
#include "ui/qt/qt_internal.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing {
namespace {

class CaptionForm : public Form {
 public:
  explicit CaptionForm(Runtime& rt) : Form(rt, "FrmCaption") {}
  Frame frame{*this, "Frame1"};
  Label inside{*this, "Label1", &frame};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 3000);
    frame.Move(150, 150, 5000, 2400);
    frame.SetCaption("Noise Gate Settings");
  }
};

// What the screen shows of `w` now, as last painted: no paint is made for the picture.
QImage OnScreen(QWidget* w) {
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  return top->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// A transparent label whose rows reach into the caption's band (below the border line, above the
// caption's last row) changes: the frame beneath it repaints that piece with the caption in it.
TEST_F(QtUiTest, ATransparentControlsChangeInTheCaptionBandKeepsTheCaption) {
  CaptionForm f(rt);
  ShowAndWait(f);
  QWidget* frame = QtBackend::WidgetOf(f.frame);
  ASSERT_NE(frame, nullptr);
  const int band = frame->fontMetrics().height();
  const double tpp = rt.TwipsPerPixelX();
  f.inside.SetBackStyle(0);
  f.inside.Move(6 * tpp, (band / 2 + 4) * tpp, 160 * tpp, band * tpp);
  ASSERT_LT(band / 2 + 4, band);
  QCoreApplication::processEvents();
  const QImage whole = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(OnScreen(frame).convertToFormat(QImage::Format_RGB32) == whole);
  for (const char* caption : {" ", "", " "}) {
    f.inside.SetCaption(caption);  // nothing to show, but a change: the piece beneath repaints
    QCoreApplication::processEvents();
    EXPECT_TRUE(OnScreen(frame).convertToFormat(QImage::Format_RGB32) == whole) << "after \"" << caption << "\"";
  }
  f.Unload();
}

// A caption that the frame's border lines would cross shows only within them, also once the frame
// has shrunk under it.
TEST_F(QtUiTest, AControlInAFrameShowsOnlyWithinItsBorderLines) {
  CaptionForm f(rt);
  ShowAndWait(f);
  const double tpp = rt.TwipsPerPixelX();
  f.inside.SetCaption("EQ Flat");
  f.inside.Move(0, 60 * tpp, 200 * tpp, 16 * tpp);
  QCoreApplication::processEvents();
  auto* frame = dynamic_cast<FrameWidget*>(QtBackend::WidgetOf(f.frame));
  QWidget* label = QtBackend::WidgetOf(f.inside);
  ASSERT_TRUE(frame != nullptr && label != nullptr);
  const auto shownOver = [&] {
    QRegion shown(label->geometry());
    if (!label->mask().isEmpty()) shown &= label->mask().translated(label->pos());
    return shown - QRegion(frame->InnerRect());
  };
  EXPECT_TRUE(shownOver().isEmpty()) << "the left border";
  f.frame.SetWidth(150 * tpp);  // now the right border runs through it too
  QCoreApplication::processEvents();
  EXPECT_TRUE(shownOver().isEmpty()) << "the right border";
  EXPECT_FALSE(label->mask().isEmpty());
  f.Unload();
}

// A form's or a frame's ground filled rectangle by rectangle sets the pixels the whole area clipped
// to the region set, and the painter keeps the clip it had: what is painted next is cut as before.
TEST(FillRegionTest, SetsThePixelsOfAFillClippedToTheRegion) {
  QImage ground(60, 40, QImage::Format_RGB32);
  for (int y = 0; y < ground.height(); ++y)
    for (int x = 0; x < ground.width(); ++x) ground.setPixel(x, y, qRgb(x * 4, y * 6, 90));
  // What the paint may reach: a client with an opaque control on it.
  const QRegion reach = QRegion(2, 1, 56, 37) - QRegion(20, 30, 8, 8);
  const QColor face(32, 32, 32), after(200, 10, 10);
  const auto paint = [&](const QRegion& region, bool byRects) {
    QImage image = ground.copy();
    QPainter p(&image);
    p.setClipRegion(reach);
    if (byRects) {
      FillRegion(p, region, face);
    } else {
      p.save();
      p.setClipRegion(region, Qt::IntersectClip);
      p.fillRect(image.rect(), face);
      p.restore();
    }
    p.fillRect(QRect(0, 20, 60, 4), after);  // cut by `reach` alone
    return image;
  };
  struct Case {
    const char* what;
    QRegion region;
  };
  const Case cases[] = {
      {"the ground around two more controls", reach - QRegion(10, 10, 30, 15) - QRegion(45, 5, 10, 30)},
      {"one rectangle", QRegion(30, 2, 20, 25)},
      {"nothing", QRegion()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameImages(paint(c.region, true), paint(c.region, false), "by rectangles", "clipped to the region"))
        << c.what;
  }
  const QImage byRects = paint(cases[0].region, true);
  ASSERT_GT(cases[0].region.rectCount(), 3);
  EXPECT_EQ(byRects.pixel(0, 0), ground.pixel(0, 0));      // outside the reach
  EXPECT_EQ(byRects.pixel(3, 2), face.rgb());              // the ground
  EXPECT_EQ(byRects.pixel(15, 12), ground.pixel(15, 12));  // under a control
  EXPECT_EQ(byRects.pixel(15, 21), after.rgb());           // painted after, over a control
  EXPECT_EQ(byRects.pixel(24, 33), ground.pixel(24, 33));  // a hole in the reach
  EXPECT_EQ(byRects.pixel(59, 21), ground.pixel(59, 21));  // the clip held after the fill
}

}  // namespace
}  // namespace sonvela::ui::testing
