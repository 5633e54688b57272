#include "ui/qt/stroke_chains.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cmath>

namespace sonvela::ui {

namespace {

// Points far outside only waste the rasteriser's time; nothing finite is dropped.
constexpr double kFarPx = 1.0e5;

// Each point's twips times perTwip, held within +-kFarPx, into `out`: the points of a whole chain
// after its first line. Finite points only: min and max clamp as std::clamp does a finite value.
void ToPixels(std::span<const DrawPoint> twips, double perTwip, QPointF* out) {
#if defined(__SSE2__)
  // A point's two coordinates at once, as QPointF lays them out.
  static_assert(sizeof(QPointF) == 2 * sizeof(double) && sizeof(DrawPoint) == 2 * sizeof(double));
  const __m128d scale = _mm_set1_pd(perTwip), low = _mm_set1_pd(-kFarPx), high = _mm_set1_pd(kFarPx);
  for (size_t k = 0; k < twips.size(); ++k) {
    const __m128d at = _mm_mul_pd(_mm_loadu_pd(&twips[k].x), scale);
    _mm_storeu_pd(reinterpret_cast<double*>(out + k), _mm_min_pd(_mm_max_pd(at, low), high));
  }
#else
  for (size_t k = 0; k < twips.size(); ++k)
    out[k] = QPointF(std::min(std::max(twips[k].x * perTwip, -kFarPx), kFarPx),
                     std::min(std::max(twips[k].y * perTwip, -kFarPx), kFarPx));
#endif
}

}  // namespace

size_t ChainRun(std::span<const PictureBox::Stroke> strokes, size_t from, size_t to, const DrawPoint* chainTwips,
                double perTwip, std::vector<QPointF>& room, const ChainSink& sink) {
  const auto px = [perTwip](double twipsValue) { return std::clamp(twipsValue * perTwip, -kFarPx, kFarPx); };
  // The chain being made, from the last point back to the first, in `room`.
  std::vector<QPointF>& chain = room;
  size_t chained = 0;  // points in it
  const auto endChain = [&] {
    sink(std::span<const QPointF>(chain.data(), chained));
    chained = 0;
  };
  // Written coordinate by coordinate: a point built first and copied in stalled on every point.
  const auto addToChain = [&](double x, double y) {
    chain[chained].setX(x);
    chain[chained].setY(y);
    ++chained;
  };
  // v - v is 0 for every finite v, not a number otherwise.
  const auto finite = [](const PictureBox::TwipsSegment& s) {
    return (s.x1 - s.x1) + (s.y1 - s.y1) + (s.x2 - s.x2) + (s.y2 - s.y2) == 0;
  };
  // Each point of a chain is taken once: a line that starts where the one before ended adds only its
  // other end.
  bool joined = false;  // a line was taken: (bx, by) is where it started
  double bx = 0, by = 0;
  const auto take = [&](const PictureBox::TwipsSegment& s) {
    if (!finite(s)) return;
    if (!joined || s.x2 != bx || s.y2 != by) {
      if (chained > 0) endChain();
      addToChain(px(s.x2), px(s.y2));
    }
    addToChain(px(s.x1), px(s.y1));
    joined = true, bx = s.x1, by = s.y1;
  };
  const DrawItem& pen = strokes[from].item;
  size_t i = from;
  for (; i < to && SamePen(strokes[i].item, pen); ++i) {
    const PictureBox::Stroke& st = strokes[i];
    // A chain holds one point more than its lines.
    const size_t needed = chained + (st.count == 0 ? 1 : st.count - 1) + 1;
    if (chain.size() < needed) chain.resize(std::max(needed, 2 * chain.size()));
    if (st.count == 0) {
      take(st.at);
      continue;
    }
    const DrawPoint* p = chainTwips + st.first;
    if (st.whole) {
      // Every line is taken and each after the first starts where the one before ended: the later
      // points are converted in one pass.
      take(PictureBox::TwipsSegment{p[1].x, p[1].y, p[0].x, p[0].y});
      ToPixels(std::span<const DrawPoint>(p + 2, st.count - 2), perTwip, chain.data() + chained);
      chained += st.count - 2;
      bx = p[st.count - 1].x, by = p[st.count - 1].y;
      continue;
    }
    // A chain's line that follows one just taken starts where that one ended, so it adds only its
    // later point; any other line is taken as a line on its own.
    bool before = (p[0].x - p[0].x) + (p[0].y - p[0].y) == 0;
    bool following = false;
    uint32_t last = 0;  // the later point of the last line taken
    for (uint32_t k = 1; k < st.count; ++k) {
      const bool here = (p[k].x - p[k].x) + (p[k].y - p[k].y) == 0;
      if (here && before) {
        if (following) {
          addToChain(px(p[k].x), px(p[k].y));
        } else {
          if (last > 0) bx = p[last].x, by = p[last].y;
          take(PictureBox::TwipsSegment{p[k].x, p[k].y, p[k - 1].x, p[k - 1].y});
        }
        last = k;
      }
      following = here && before;
      before = here;
    }
    if (last > 0) bx = p[last].x, by = p[last].y;
  }
  if (chained > 0) endChain();
  return i;
}

size_t ChainRunPlain(std::span<const PictureBox::Stroke> strokes, size_t from, size_t to, const DrawPoint* chainTwips,
                     double perTwip, const ChainSink& sink) {
  const auto px = [perTwip](double x, double y) {
    return QPointF(std::clamp(x * perTwip, -kFarPx, kFarPx), std::clamp(y * perTwip, -kFarPx, kFarPx));
  };
  std::vector<QPointF> chain;
  // Where the last line taken started, for the next line to join.
  bool joined = false;
  double startX = 0, startY = 0;
  const auto line = [&](double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    if (!joined || x2 != startX || y2 != startY) {
      if (!chain.empty()) sink(chain);
      chain.clear();
      chain.push_back(px(x2, y2));
    }
    chain.push_back(px(x1, y1));
    joined = true, startX = x1, startY = y1;
  };
  const DrawItem& pen = strokes[from].item;
  size_t i = from;
  for (; i < to && SamePen(strokes[i].item, pen); ++i) {
    const PictureBox::Stroke& st = strokes[i];
    if (st.count == 0) {
      line(st.at.x1, st.at.y1, st.at.x2, st.at.y2);
      continue;
    }
    // A chain's lines run from each point back to the one before.
    const DrawPoint* p = chainTwips + st.first;
    for (uint32_t k = 1; k < st.count; ++k) line(p[k].x, p[k].y, p[k - 1].x, p[k - 1].y);
  }
  if (!chain.empty()) sink(chain);
  return i;
}

}  // namespace sonvela::ui
