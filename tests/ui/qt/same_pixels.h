// A picture box's items drawn as the canvas draws them and as the plain twin draws them, each onto a
// copy of the same ground, compared pixel for pixel.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "ui/controls.h"
#include "ui/qt/stroke_drawing.h"

namespace sonvela::ui::testing {

using StrokeDrawing = decltype(&DrawStrokes);

// Every item of `box` drawn by `draw` onto an image of `size` filled with `ground`.
inline QImage DrawnBy(StrokeDrawing draw, const PictureBox& box, QSize size, double perTwip, QRgb ground,
                      std::vector<QRect>* inked = nullptr, bool* painted = nullptr) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(ground);
  std::vector<QPointF> room;
  const bool used = draw(image, box, 0, box.Strokes().size(), perTwip, inked, room);
  if (painted != nullptr) *painted = used;
  return image;
}

// Success when the images are alike; otherwise the first pixel that differs, in rows from the top.
inline ::testing::AssertionResult SameImages(const QImage& a, const QImage& b, const char* aName, const char* bName) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "the images differ in size";
  if (a == b) return ::testing::AssertionSuccess();
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  if (differing == 0) return ::testing::AssertionFailure() << "the images differ in format";
  const auto rgb = [](QRgb c) { return QColor::fromRgb(c).name().toStdString(); };
  return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                                       << "): " << aName << " " << rgb(a.pixel(firstX, firstY)) << ", " << bName
                                       << " " << rgb(b.pixel(firstX, firstY));
}

// The canvas's drawing and the plain one set the same pixels of a `size` image, and where the fills
// alone drew, record the same ink.
inline ::testing::AssertionResult PlainTwinDrawsAlike(const PictureBox& box, QSize size, double perTwip,
                                                      QRgb ground = 0xFFFFFFFF) {
  std::vector<QRect> fastInk, plainInk;
  bool painted = false;
  const QImage fast = DrawnBy(DrawStrokes, box, size, perTwip, ground, &fastInk, &painted);
  const QImage plain = DrawnBy(DrawStrokesPlain, box, size, perTwip, ground, &plainInk);
  ::testing::AssertionResult same = SameImages(fast, plain, "canvas", "plain");
  if (!same) return same;
  if (!painted && fastInk != plainInk) return ::testing::AssertionFailure() << "the ink recorded differs";
  return ::testing::AssertionSuccess();
}

}  // namespace sonvela::ui::testing
