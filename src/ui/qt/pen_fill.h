// Wide pen lines written straight into a 32-bit image. A response curve is some 1,600 short
// two-pixel segments per redraw; the painter's general stroker costs hundreds of microseconds for
// them, a direct span fill a few dozen.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <span>
#include <vector>

namespace sonvela::ui {

// An image of 32 bits per pixel to fill into (RGB32 or ARGB32 formats); pixels outside it are
// never touched. With `inked`, every pixel set lies in a rectangle added to it, so that clearing
// those rectangles clears what was drawn.
class PenFill {
 public:
  explicit PenFill(QImage& image, std::vector<QRect>* inked = nullptr);
  // Every pixel of `area` that lies in the image set to `colour`.
  void Fill(const QRect& area, uint32_t colour);
  // The pen of `width` pixels along (x1, y1)-(x2, y2), in pixels, with square ends: the band of that
  // width around the segment, reaching width / 2 beyond each end (a segment of no length is a
  // square). A pixel is set to `colour` when its centre lies in the band; a centre on its left or
  // top edge is left out and one on its right or bottom edge taken, so that a band whose edges lie on
  // pixel boundaries covers exactly the pixels inside them. Where the band's edges cross a row is
  // taken to 2^-32 pixel, so that an edge a rounding put a hair off a boundary lies on it. Nothing
  // is drawn when a coordinate is not finite.
  void Segment(double x1, double y1, double x2, double y2, double width, uint32_t colour);
  // A chain of segments through `points` with one pen, where a run of points going one way across
  // that all lie within `tolerance` pixels (measured upright) of the straight line between its first
  // and last is drawn as that one line: a curve of thousands of sub-pixel steps costs a few dozen
  // lines, and no point is missed by more than the tolerance.
  void Chain(std::span<const QPointF> points, double width, uint32_t colour, double tolerance);

 private:
  uint32_t* bits_;
  qsizetype stride_;  // in pixels
  int w_, h_;
  std::vector<QRect>* inked_;
};

// The same pixels as PenFill, worked out pixel by pixel from the definitions above: what PenFill's
// row spans, shared quotients and running slope bounds are held to. Each segment's ink is the
// smallest rectangle around the pixels it set, as PenFill records it.
class PenFillPlain {
 public:
  explicit PenFillPlain(QImage& image, std::vector<QRect>* inked = nullptr);
  void Fill(const QRect& area, uint32_t colour);
  void Segment(double x1, double y1, double x2, double y2, double width, uint32_t colour);
  void Chain(std::span<const QPointF> points, double width, uint32_t colour, double tolerance);

 private:
  QImage& image_;
  std::vector<QRect>* inked_;
};

}  // namespace sonvela::ui
