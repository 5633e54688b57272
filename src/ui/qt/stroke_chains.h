// The two-pixel lines of a picture box as the chains the canvas fills them in: a run of strokes of
// one pen becomes chains of points in pixels, each point after the first the end of a line that
// starts where the one before ended. A response curve is one chain of some 1,600 points per redraw,
// so the canvas takes them from ChainRun; ChainRunPlain says the same one line at a time, for
// reading and for the plain drawing (stroke_drawing.h) the canvas's is held to.
#pragma once

#include <QPointF>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "ui/controls.h"

namespace sonvela::ui {

// Items drawn in one run, as one chain where they join.
inline bool SamePen(const DrawItem& a, const DrawItem& b) {
  return a.type == b.type && a.color == b.color && a.width == b.width;
}

// Called with each chain in turn, its points in pixels: the first is where its first line starts
// (a line's later end, as a curve records it), each after it the other end of the next line.
using ChainSink = std::function<void(std::span<const QPointF>)>;

// The chains of strokes[from] and the strokes after it up to `to` that have its pen (type, colour
// and width), in drawing order; returns the index of the first stroke after them. A line with an end
// that is not finite is left out; a line that does not start where the last line taken ended starts
// a new chain. A point is its twips times `perTwip`, held within +-1e5 pixels. `chainTwips` holds
// the chains' points (PictureBox::ChainTwips). `room` keeps its capacity between calls and holds
// nothing the next call reads.
size_t ChainRun(std::span<const PictureBox::Stroke> strokes, size_t from, size_t to, const DrawPoint* chainTwips,
                double perTwip, std::vector<QPointF>& room, const ChainSink& sink);

// The same chains, each line of each stroke taken in turn.
size_t ChainRunPlain(std::span<const PictureBox::Stroke> strokes, size_t from, size_t to, const DrawPoint* chainTwips,
                     double perTwip, const ChainSink& sink);

}  // namespace sonvela::ui
