// A picture box paints what was drawn since its last paint in one go, each item where the scale of
// its moment put it. Its drawing (chains made in one pass, spans filled by row) sets exactly the
// pixels of its plain twin (line by line, pixel by pixel), over a table of drawings at pen widths 1
// to 3.
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "qt_test_support.h"
#include "same_pixels.h"

namespace sonvela::ui::testing {
namespace {

class GraphForm : public Form {
 public:
  explicit GraphForm(Runtime& rt) : Form(rt, "FrmGraph") {}
  PictureBox graph{*this, "Picture1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 4500);
    // No border: the client area is the widget, 200 x 150 pixels.
    graph.Move(150, 150, 3000, 2250);
    graph.SetBorderStyle(0);
    graph.SetBackColor(kWhite);
  }
};

class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhiteColour(255, 255, 255);

class DrawingTest : public QtUiTest {
 protected:
  GraphForm f{rt};
  QWidget* w = nullptr;

  void SetUp() override {
    ShowAndWait(f);
    w = QtBackend::WidgetOf(f.graph);
    ASSERT_EQ(w->size(), QSize(200, 150));
  }
  QImage Shot() { return w->grab().toImage(); }
};

TEST_F(DrawingTest, ManySegmentsAreShownByOnePaint) {
  // A response curve of 2,500 segments: a ramp in 0..2500 x units, 0..150 pixels down.
  f.graph.Scale(0, 0, 2500, 150);
  PaintCounter counter;
  w->installEventFilter(&counter);
  QCoreApplication::processEvents();
  counter.paints = 0;
  for (int i = 0; i < 2500; ++i) {
    f.graph.Line(i, i * 0.05, i + 1, (i + 1) * 0.05, i < 1250 ? 0x0000FF : 0xFF0000);  // red, then blue
  }
  EXPECT_EQ(counter.paints, 0) << "drawing only marks the widget for painting";
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  const QImage img = Shot();
  // x unit 12.5 per pixel: pixel column 40 is unit 500 (y 25), column 160 is unit 2000 (y 100).
  EXPECT_EQ(img.pixelColor(40, 25), kRed);
  EXPECT_EQ(img.pixelColor(160, 100), kBlue);
  EXPECT_EQ(img.pixelColor(160, 60), kWhiteColour);
  w->removeEventFilter(&counter);
}

TEST_F(DrawingTest, ClsThenNewItemsPaintFromScratch) {
  f.graph.Line(0, 750, 3000, 750, 0x0000FF);  // a red line across, pixel row 50
  EXPECT_EQ(Shot().pixelColor(100, 50), kRed);
  // More new items than there were before, without a paint in between: the old ones are gone.
  f.graph.Cls();
  for (int row : {1500, 1650, 1800}) f.graph.Line(0, row, 3000, row, 0xFF0000);  // blue rows 100, 110, 120
  const QImage img = Shot();
  EXPECT_EQ(img.pixelColor(100, 50), kWhiteColour);
  EXPECT_EQ(img.pixelColor(100, 100), kBlue);
  EXPECT_EQ(img.pixelColor(100, 120), kBlue);
}

TEST_F(DrawingTest, ANewBackColourIsShownUnderWhatWasDrawn) {
  f.graph.Line(0, 750, 3000, 750, 0x0000FF);  // a red line across, pixel row 50
  EXPECT_EQ(Shot().pixelColor(100, 100), kWhiteColour);
  f.graph.SetBackColor(0xFF0000);  // blue
  const QImage img = Shot();
  EXPECT_EQ(img.pixelColor(100, 100), kBlue);
  EXPECT_EQ(img.pixelColor(100, 50), kRed);
}

TEST_F(DrawingTest, ItemsKeepThePlaceTheirScaleGaveThemWhenPaintedLater) {
  f.graph.Scale(0, 0, 100, 100);  // 2 px across, 1.5 px down per unit
  f.graph.PSet(10, 20, 0x0000FF);  // red at (20, 30)
  f.graph.Scale(0, 0, 200, 150);   // 1 px per unit
  f.graph.PSet(10, 20, 0xFF0000);  // blue at (10, 20)
  f.graph.SetDrawWidth(5);
  f.graph.PSet(100, 100, 0x0000FF);  // a red dot around (100, 100)
  const QImage img = Shot();
  EXPECT_EQ(img.pixelColor(20, 30), kRed);
  EXPECT_EQ(img.pixelColor(10, 20), kBlue);
  EXPECT_EQ(img.pixelColor(101, 101), kRed);
  EXPECT_EQ(img.pixelColor(104, 104), kWhiteColour);
}

TEST_F(DrawingTest, PolylineIsShownByOnePaintWithItsGapsLeftOpen) {
  f.graph.Scale(0, 0, 200, 150);  // 1 px per unit
  PaintCounter counter;
  w->installEventFilter(&counter);
  QCoreApplication::processEvents();
  counter.paints = 0;
  // A red zigzag along rows 40 and 60, every 10 px; x 100 is not finite, which opens a gap from
  // x 90 to x 110.
  std::vector<DrawPoint> chain;
  for (int x = 0; x <= 190; x += 10) chain.push_back({x == 100 ? std::nan("") : x, x % 20 == 0 ? 40.0 : 60.0});
  f.graph.SetDrawWidth(2);
  f.graph.Polyline(chain, 0x0000FF);
  f.graph.Polyline(std::vector<DrawPoint>{{0, 120}, {199, 120}}, 0xFF0000);  // a blue row 120
  EXPECT_EQ(counter.paints, 0) << "drawing only marks the widget for painting";
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  w->removeEventFilter(&counter);
  const QImage img = Shot();
  EXPECT_EQ(img.pixelColor(20, 40), kRed);
  EXPECT_EQ(img.pixelColor(15, 50), kRed);   // halfway between (10, 60) and (20, 40)
  EXPECT_EQ(img.pixelColor(185, 50), kRed);
  EXPECT_EQ(img.pixelColor(95, 50), kWhiteColour);
  EXPECT_EQ(img.pixelColor(105, 50), kWhiteColour);
  // Two pixels wide along its whole length, ends included; nothing beyond.
  int blueRows = 0;
  for (int y = 115; y <= 125; ++y) blueRows += img.pixelColor(150, y) == kBlue ? 1 : 0;
  EXPECT_EQ(blueRows, 2);
  EXPECT_EQ(img.pixelColor(0, 120), kBlue);
  EXPECT_EQ(img.pixelColor(199, 120), kBlue);
  EXPECT_EQ(img.pixelColor(150, 90), kWhiteColour);
}


// A chain shows the pixels of its lines drawn one by one, from each point back to the one before:
// whole, with points that are not finite (the lines touching them left out), joined to a line of
// the same pen drawn just before it, in the box's own twips and in a user scale.
TEST_F(DrawingTest, PolylineShowsWhatItsLinesDrawnOneByOneShow) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Case {
    const char* what;
    bool userScale;
    std::vector<DrawPoint> points;
    bool leadingLine;  // a line of the same pen ending where the chain starts, drawn before it
  };
  std::vector<DrawPoint> wave;
  for (int x = -300; x <= 3300; x += 45) wave.push_back({double(x), 1100 + 900 * std::sin(x / 200.0)});
  std::vector<DrawPoint> gapped = wave;
  gapped[10].y = nan, gapped[11].x = inf, gapped[30].y = nan, gapped.back().x = nan;
  // After the gap at 5 the chain goes on from where the last line taken ended.
  const std::vector<DrawPoint> back{{0, 500}, {400, 900}, {800, 500}, {1200, 900}, {nan, 0}, {1200, 900}, {1600, 500}};
  const Case cases[] = {{"a whole wave", false, wave, false},
                        {"a whole wave in a user scale", true, wave, false},
                        {"a wave with gaps", false, gapped, false},
                        {"a wave with gaps in a user scale", true, gapped, false},
                        {"a chain resumed where it stopped", false, back, false},
                        {"a wave after a line ending at its start", false, wave, true},
                        {"a wave with gaps after a line", false, gapped, true}};
  for (const Case& c : cases) {
    const auto draw = [&c](PictureBox& g, bool asChain) {
      g.Cls();
      if (c.userScale) g.Scale(0, 0, 2000, 1500);
      g.SetDrawWidth(2);
      if (c.leadingLine) g.Line(c.points[0].x + 100, 300, c.points[0].x, c.points[0].y, 0x0000FF);
      if (asChain) {
        g.Polyline(c.points, 0x0000FF);
        return;
      }
      const auto finite = [](const DrawPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
      for (size_t i = 1; i < c.points.size(); ++i) {
        const DrawPoint &a = c.points[i], &b = c.points[i - 1];
        if (finite(a) && finite(b)) g.Line(a.x, a.y, b.x, b.y, 0x0000FF);
      }
    };
    draw(f.graph, false);
    const QImage want = Shot();
    draw(f.graph, true);
    const QImage shown = Shot();
    int differ = 0, inked = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) {
        differ += shown.pixel(x, y) != want.pixel(x, y) ? 1 : 0;
        inked += want.pixelColor(x, y) == kRed ? 1 : 0;  // 0x0000FF is red
      }
    EXPECT_GT(inked, 50) << c.what;
    EXPECT_EQ(differ, 0) << "pixels differing for " << c.what;
  }
}


// A chain drawn whole shows every one of its points, whatever the box drew before: here lines
// drawn one by one through other points just before, as a curve's page drawn before another.
TEST_F(DrawingTest, AWholeChainShowsItsOwnPointsAfterOtherLines) {
  std::vector<DrawPoint> wave, mirrored;
  for (int x = 0; x <= 3000; x += 45) {
    const double y = 1100 + 900 * std::sin(x / 200.0);
    wave.push_back({double(x), y});
    mirrored.push_back({double(x), 2250 - y});
  }
  const auto byLines = [this](const std::vector<DrawPoint>& points) {
    f.graph.Cls();
    f.graph.SetDrawWidth(2);
    for (size_t i = 1; i < points.size(); ++i)
      f.graph.Line(points[i].x, points[i].y, points[i - 1].x, points[i - 1].y, 0x0000FF);
  };
  byLines(wave);
  const QImage want = Shot();
  byLines(mirrored);
  ASSERT_NE(Shot(), want);
  f.graph.Cls();
  f.graph.SetDrawWidth(2);
  f.graph.Polyline(wave, 0x0000FF);
  const QImage shown = Shot();
  int differ = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) differ += shown.pixel(x, y) != want.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differ, 0) << "pixels differing";
}

// What each round draws after a Cls; the widget must then show exactly what a fresh box shows after
// drawing only that round, however much the rounds before covered.
using Round = void (*)(PictureBox&);

// Two-pixel chains, steep and flat, some of them beyond the edges; `phase` moves the wave.
// From x `bentFrom` on, the wave runs flat.
void Wave(PictureBox& g, double phase, int bentFrom = 4000) {
  g.SetDrawWidth(2);
  std::vector<DrawPoint> wave;
  for (int x = -300; x <= 3300; x += 15)
    wave.push_back({double(x), x >= bentFrom ? 1100.0 : 1100 + 1300 * std::sin(x / 180.0 + phase)});
  g.Polyline(wave, 0x0000FF);
  g.Polyline(std::vector<DrawPoint>{{0, 2000}, {2900, 300 + 100 * phase}}, 0x00A000);
}
void Curves(PictureBox& g) { Wave(g, 0); }
void OtherCurves(PictureBox& g) { Wave(g, 1); }
void GridRows(PictureBox& g) {  // the grid's first half: its one-pixel rows
  g.SetDrawWidth(1);
  for (int y = 0; y <= 2250; y += 225) g.Line(0, y, 3000, y, 0x808080);
}
void DrawGrid(PictureBox& g) {  // one-pixel lines along the axes
  GridRows(g);
  for (int x = 0; x <= 3000; x += 300) g.Line(x, 0, x, 2250, 0x808080);
}
void Slants(PictureBox& g) {  // what the painter draws: slanted thin lines and round dots
  g.SetDrawWidth(1);
  g.Line(0, 0, 3000, 2250, 0xFF0000);
  g.Line(3000, 0, 0, 2250, 0xFF0000);
  g.SetDrawWidth(6);
  g.PSet(1500, 1100, 0x00FFFF);
}
void GridAndCurves(PictureBox& g) {
  DrawGrid(g);
  Curves(g);
}
void GridRowsAndCurves(PictureBox& g) {  // a frame beginning with only part of the grid
  GridRows(g);
  Curves(g);
}
void GridAndBentCurves(PictureBox& g) {  // the first half of the wave as before
  DrawGrid(g);
  Wave(g, 0, 1500);
}
// A two-pixel line along pixel row 10.4 with a point 0.15 px off in the middle, which a chain drawn
// whole takes in its one straight run; its right half at `tailY` px. Split at the middle, the two
// halves would set other rows there.
void Ridge(PictureBox& g, double tailY) {
  g.SetDrawWidth(2);
  std::vector<DrawPoint> ridge;
  for (int x = 0; x <= 3000; x += 150) ridge.push_back({double(x), 15 * (x < 1500 ? 10.4 : x == 1500 ? 10.55 : tailY)});
  g.Polyline(ridge, 0x0000FF);
}
void Ridge(PictureBox& g) { Ridge(g, 10.4); }
void OtherRidge(PictureBox& g) { Ridge(g, 10.45); }
void GridAndOtherCurves(PictureBox& g) {
  DrawGrid(g);
  OtherCurves(g);
}
void GridAndSlants(PictureBox& g) {
  DrawGrid(g);
  Slants(g);
}
void GridAndMoreGrid(PictureBox& g) {  // the grid, then lines of the same pen
  DrawGrid(g);
  g.Line(0, 100, 3000, 100, 0x808080);
}
void Nothing(PictureBox&) {}

// The box grabbed as two halves: neither paint reaches the whole client, so each is copied from
// the canvas, not painted in place.
QImage InHalves(QWidget* w) {
  const int half = w->height() / 2;
  QImage whole(w->size(), QImage::Format_RGB32);
  QPainter p(&whole);
  p.drawImage(0, 0, w->grab(QRect(0, 0, w->width(), half)).toImage());
  p.drawImage(0, half, w->grab(QRect(0, half, w->width(), w->height() - half)).toImage());
  return whole;
}

int PixelsDiffering(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return differ;
}

TEST_F(DrawingTest, AfterClsOnlyWhatWasDrawnSinceIsShown) {
  struct Step {
    const char* what;
    Round round;
  };
  // In this order: ink cleared by its rectangles; a frame repeated whole; frames beginning with the
  // same grid, put back from it after pen lines, after the painter, with nothing after it, and with
  // more of its own pen; a frame beginning with only the grid's rows; frames that no longer begin
  // with it; a frame beginning with half of the chain before it; nothing drawn.
  const Step steps[] = {{"grid and curves", GridAndCurves},
                        {"grid", DrawGrid},
                        {"grid and curves", GridAndCurves},
                        {"the same again", GridAndCurves},
                        {"grid and other curves", GridAndOtherCurves},
                        {"grid and curves", GridAndCurves},
                        {"grid and curves bent", GridAndBentCurves},
                        {"grid and curves", GridAndCurves},
                        {"grid and slants", GridAndSlants},
                        {"grid and curves", GridAndCurves},
                        {"grid", DrawGrid},
                        {"grid and more grid", GridAndMoreGrid},
                        {"grid and curves", GridAndCurves},
                        {"the same again", GridAndCurves},
                        {"grid rows and curves", GridRowsAndCurves},
                        {"grid and curves", GridAndCurves},
                        {"curves", Curves},
                        {"a ridge", Ridge},
                        {"a ridge with another tail", OtherRidge},
                        {"slants", Slants},
                        {"grid", DrawGrid},
                        {"nothing", Nothing},
                        {"curves", Curves},
                        {"nothing", Nothing}};
  // A new frame shown whole (a window being shown) is painted in place; one shown in parts comes
  // from the canvas, which a frame painted in place left behind. Both, and each after the other.
  enum class Shown { Whole, InParts, EachInTurn };
  for (Shown way : {Shown::InParts, Shown::Whole, Shown::EachInTurn}) {
    SCOPED_TRACE(way == Shown::Whole ? "shown whole" : way == Shown::InParts ? "shown in parts" : "each in turn");
    bool whole = way == Shown::Whole;
    for (const Step& step : steps) {
      f.graph.Cls();
      step.round(f.graph);
      GraphForm fresh(rt);
      ShowAndWait(fresh);
      step.round(fresh.graph);
      const QImage want = InHalves(QtBackend::WidgetOf(fresh.graph));
      EXPECT_EQ(PixelsDiffering(whole ? Shot() : InHalves(w), want), 0) << "pixels differing after " << step.what;
      // Drawn on without a Cls: from the canvas, whichever way the frame was shown.
      for (PictureBox* g : {&f.graph, &fresh.graph}) {
        g->SetDrawWidth(1);
        g->Line(0, 30, 3000, 30, 0x00FF00);
      }
      EXPECT_EQ(PixelsDiffering(InHalves(w), InHalves(QtBackend::WidgetOf(fresh.graph))), 0)
          << "pixels differing after a line more on " << step.what;
      fresh.Unload();
      if (way == Shown::EachInTurn) whole = !whole;
    }
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr uint32_t kRedPen = 0x0000FF, kGreenPen = 0x00C000, kGreyPen = 0x808080;
// A system colour, looked up in the palette: the window text.
constexpr uint32_t kWindowText = 0x80000008;
constexpr double kPerTwip = 1.0 / 15;  // 96 dots per inch
const QSize kGraphSize(200, 150);

std::vector<DrawPoint> Points(std::function<double(double)> y, double x0, double x1, int n) {
  std::vector<DrawPoint> out;
  for (int k = 0; k < n; ++k) {
    const double x = x0 + (x1 - x0) * k / (n - 1);
    out.push_back({x, y(x)});
  }
  return out;
}

struct Drawing {
  std::string name;
  std::function<void(PictureBox&)> draw;
};

// Drawn in the box's scale of 1 unit a pixel unless a drawing sets its own.
std::vector<Drawing> Drawings() {
  std::vector<Drawing> d;
  d.push_back({"a response graph: grid lines, then a curve of 1,600 points on a log scale", [](PictureBox& p) {
                 p.Scale(std::log10(20.0), 18, std::log10(20000.0), -18);
                 std::vector<DrawPoint> grid;
                 for (double f : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0})
                   grid.insert(grid.end(), {{std::log10(f), 18}, {std::log10(f), -18}});
                 for (int db = -12; db <= 12; db += 6)
                   grid.insert(grid.end(), {{std::log10(20.0), double(db)}, {std::log10(20000.0), double(db)}});
                 p.SetForeColor(kGreyPen);
                 const int16_t width = p.DrawWidth();
                 p.SetDrawWidth(1);
                 p.Lines(grid);
                 p.SetDrawWidth(width);
                 p.Polyline(Points([](double x) {
                              const double f = std::pow(10.0, x);
                              return 9 / (1 + std::pow((f - 120) / 40, 2)) - 6 / (1 + std::pow((f - 3000) / 900, 2)) -
                                     20 * std::log10(1 + std::pow(f / 12000, 4)) + 3 * std::sin(40 * x);
                            }, std::log10(20.0), std::log10(20000.0), 1600),
                            kRedPen);
               }});
  d.push_back({"steep rises, flat runs and slopes in between", [](PictureBox& p) {
                 p.Polyline(std::vector<DrawPoint>{{10, 140}, {10.1, 10},   {10.2, 140}, {60, 140}, {60, 75},
                                                   {110, 75}, {111, 74},    {160, 20},   {161, 140}, {161.05, 141},
                                                   {190, 139.9}, {190.3, 10}},
                            kRedPen);
                 // Sub-pixel steps that wobble about a slope: merged into few lines.
                 p.Polyline(Points([](double x) { return 100 - 0.3 * x + 0.15 * std::sin(7 * x); }, 0, 200, 2000),
                            kGreenPen);
               }});
  d.push_back({"clipped at every edge", [](PictureBox& p) {
                 p.Polyline(std::vector<DrawPoint>{{100, 75}, {-40, 60}, {20, 20}, {60, -30}, {120, 40}, {260, 50},
                                                   {180, 120}, {150, 190}, {100, 75}},
                            kRedPen);
                 p.Line(-1, -1, -1, 151, kGreenPen);
                 p.Line(0, 0, 199, 0, kGreenPen);
                 p.Line(199.5, -20, 199.5, 170, kGreenPen);
                 p.Line(-30, 149.5, 230, 149.5, kGreenPen);
                 p.Line(-50, 100, 250, 10, kGreyPen);
                 p.PSet(0, 0, kRedPen);
                 p.PSet(199.9, 149.9, kRedPen);
                 p.PSet(-0.6, 75, kRedPen);
               }});
  d.push_back({"values not finite and huge, as bad bytes give them", [](PictureBox& p) {
                 p.Polyline(std::vector<DrawPoint>{{0, 10},   {20, kNaN},  {40, 30},    {60, kInf},  {80, 50},
                                                   {100, 60}, {-kInf, 70}, {120, 80},   {140, 1e300}, {160, 1e18},
                                                   {170, -1e300}, {180, 40}, {kNaN, kNaN}, {190, 20}, {199, 30}},
                            kRedPen);
                 p.Line(10, 75, 1e300, 75, kGreenPen);
                 p.Line(kNaN, 0, 100, 100, kGreenPen);
                 p.Line(20, 20, 1e300, 1e300, kGreyPen);
                 p.Line(-1e300, 140, 1e300, 145, kGreyPen);
                 p.PSet(kInf, 10, kRedPen);
                 p.PSet(50, 1e300, kRedPen);
               }});
  d.push_back({"a scale that puts finite values out of range", [](PictureBox& p) {
                 p.Scale(0, 0, 1e-300, 150);
                 // Far out across and half as far down: held within reach, the line keeps its slope.
                 p.Polyline(std::vector<DrawPoint>{{0, 10}, {1e-302, 20}, {1.0, 5e5}, {5e-301, 80}, {1.0, 40}}, kRedPen);
                 p.Line(0, 75, 1e-301, 75, kGreenPen);
               }});
  d.push_back({"single lines joined and apart, and lines of no length", [](PictureBox& p) {
                 p.SetCurrentX(5), p.SetCurrentY(5);
                 for (int k = 1; k <= 12; ++k) p.LineTo(5 + 15 * k, k % 2 == 0 ? 5 : 145, kRedPen);
                 p.Line(30, 30, 60, 90, kGreenPen);
                 p.Line(61, 90, 90, 30, kGreenPen);
                 p.Line(100, 100, 100, 100, kGreenPen);
                 p.Line(120.5, 100.5, 120.5, 100.5, kGreenPen);
               }});
  d.push_back({"points", [](PictureBox& p) {
                 for (int k = 0; k < 40; ++k) p.PSet(5 * k + 0.25 * (k % 4), 75 + 60 * std::sin(k / 3.0), kRedPen);
               }});
  d.push_back({"every pen's path, in a system colour and in changing colours", [](PictureBox& p) {
                 p.Polyline(Points([](double x) { return 40 + 30 * std::sin(x / 20); }, 0, 200, 400), kWindowText);
                 p.Line(0, 100, 200, 100, kWindowText);
                 p.Line(100, 0, 100, 150, kWindowText);
                 p.Line(0, 0, 200, 150, kWindowText);
                 p.PSet(150, 120, kWindowText);
                 // A run of one-line chains, each its own colour.
                 for (int k = 0; k < 20; ++k)
                   p.Polyline(std::vector<DrawPoint>{{10.0 * k, 130}, {10.0 * k + 10, 120.0 + (k % 3) * 5}},
                              k % 2 == 0 ? kRedPen : kGreenPen);
               }});
  return d;
}

TEST_F(DrawingTest, ThePlainTwinSetsTheSamePixelsAndTheBoxShowsThem) {
  for (const Drawing& d : Drawings()) {
    for (int16_t width = 1; width <= 3; ++width) {
      SCOPED_TRACE(d.name + ", width " + std::to_string(width));
      f.graph.Cls();
      f.graph.Scale(0, 0, 200, 150);
      f.graph.SetDrawWidth(width);
      d.draw(f.graph);
      EXPECT_TRUE(PlainTwinDrawsAlike(f.graph, kGraphSize, kPerTwip));
      const QImage fast = DrawnBy(DrawStrokes, f.graph, kGraphSize, kPerTwip, 0xFFFFFFFF);
      EXPECT_TRUE(SameImages(w->grab().toImage().convertToFormat(QImage::Format_RGB32), fast, "shown", "canvas"));
    }
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
