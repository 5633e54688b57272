// A picture box's drawn items as pixels. The canvas draws with DrawStrokes: a curve's two-pixel
// line made into chains from its points in one pass and filled by PenFill's row spans, where the
// painter's stroker would cost many times more. DrawStrokesPlain draws the same items with the
// plain twins of both (ChainRunPlain, PenFillPlain), one line and one pixel at a time; the two are
// held to the same pixels.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstddef>
#include <vector>

#include "ui/controls.h"

namespace sonvela::ui {

// Items [from, to) of `box` onto `target`, over what it holds, at `perTwip` pixels per twip; true
// when the painter drew some. With `inked`, every pixel set by the fills (not the painter's) lies in
// a rectangle added to it. `room` keeps its capacity between calls and holds nothing the next call
// reads.
bool DrawStrokes(QImage& target, const PictureBox& box, size_t from, size_t to, double perTwip,
                 std::vector<QRect>* inked, std::vector<QPointF>& room);
// As DrawStrokes; `clearVectorState` false leaves the vector registers as the painter left them
// (SpeedTricks::clearVectorState).
bool DrawStrokesWith(QImage& target, const PictureBox& box, size_t from, size_t to, double perTwip,
                     std::vector<QRect>* inked, std::vector<QPointF>& room, bool clearVectorState);
bool DrawStrokesPlain(QImage& target, const PictureBox& box, size_t from, size_t to, double perTwip,
                      std::vector<QRect>* inked, std::vector<QPointF>& room);

}  // namespace sonvela::ui
