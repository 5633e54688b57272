// What widgets show: labels' text and size, captions' contrast, mouse pointers, opaque shapes
// and labels, and partial paints of labels, grids and lists that match a whole one; each box's
// indicator for its own state.
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <functional>
#include <map>

#include "contrast.h"
#include "widgets_fixture.h"

namespace sonvela::ui::testing {
namespace {

using namespace widgets;

TEST_F(QtUiTest, AnAutoSizeLabelTakesItsTextsExtentInPixels) {
  PanelForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.label);
  const double tpp = rt.TwipsPerPixelX();
  f.label.SetAutoSize(true);
  struct Case {
    const char* what;
    std::function<void()> change;
    QString shown;
  };
  const Case cases[] = {
      {"on", [] {}, "Gain"},
      {"caption", [&] { f.label.SetCaption("Gain -12.5 dB / 20000 Hz"); }, "Gain -12.5 dB / 20000 Hz"},
      {"font size", [&] { f.label.SetFontSize(16); }, "Gain -12.5 dB / 20000 Hz"},
      {"access key marker", [&] { f.label.SetCaption("&Readout && more"); }, "Readout & more"},
      {"two lines", [&] { f.label.SetCaption("1 kHz\n-3 dB"); }, "1 kHz\n-3 dB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const QSize text = w->fontMetrics().size(0, c.shown);
    EXPECT_EQ(w->size(), text);
    EXPECT_DOUBLE_EQ(f.label.Width(), text.width() * tpp);
    EXPECT_DOUBLE_EQ(f.label.Height(), text.height() * tpp);
    EXPECT_EQ(w->pos(), QPoint(10, 20));
  }
  f.label.SetBorderStyle(1);
  const QSize text = w->fontMetrics().size(0, "1 kHz\n-3 dB");
  EXPECT_EQ(w->size(), text + QSize(4, 4));
}

// A graph's mark: a 120 x 120 twip label (8 x 8 px) on a picture box, grown about its centre.
class MarkForm : public Form {
 public:
  explicit MarkForm(Runtime& rt) : Form(rt, "FrmMark") {}
  PictureBox graph{*this, "Picture1"};
  Label mark{*this, "Label5", &graph};

 protected:
  void Design() override {
    SetClientSizeTwips(4000, 2000);
    graph.Move(150, 150, 3000, 1500);  // 200 x 100 px, its scale in twips
    graph.SetBorderStyle(0);
    mark.Move(600, 600, 120, 120);
    mark.SetCaption("5");
    mark.SetAlignment(2);
    mark.SetBorderStyle(1);
    mark.SetGrowAboutCentre(true);
  }
};

TEST_F(QtUiTest, ALabelGrownAboutItsCentreShowsItsCaptionWholeAndReportsPointsFromItsOwnCorner) {
  MarkForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.mark);
  const double tpp = rt.TwipsPerPixelX();
  const QRect box(40, 40, 8, 8);  // (600, 600) and 120 x 120 twips at 15 twips a pixel
  const int edge = Label::kLabelBorderPx + Label::kLabelGrowPadPx;
  for (const char* caption : {"5", "12", "1 kHz"}) {
    SCOPED_TRACE(caption);
    f.mark.SetCaption(caption);
    const QFontMetrics fm(w->font());
    const int need = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignHCenter, caption).width() + 2 * edge;
    EXPECT_EQ(w->width(), std::max(need, 8));
    EXPECT_GE(w->height(), fm.height() + 2 * edge);
    EXPECT_TRUE(w->geometry().contains(box));
    EXPECT_LE(std::abs(w->geometry().center().x() - box.center().x()), 1);
    EXPECT_DOUBLE_EQ(f.mark.Width(), 120);  // the model keeps its box
    EXPECT_DOUBLE_EQ(f.mark.Left(), 600);
  }
  // A press on what it shows is the mark's, counted from the box's corner.
  std::vector<std::pair<double, double>> pressed;
  f.mark.OnMouseDown = [&](int16_t, int16_t, double x, double y) { pressed.emplace_back(x, y); };
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1, 1));  // its top-left corner, in from the edge
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_DOUBLE_EQ(pressed[0].first, (w->x() + 1 - box.x()) * tpp);
  EXPECT_DOUBLE_EQ(pressed[0].second, (w->y() + 1 - box.y()) * tpp);
  // At the graph's edge it stays within the graph; turned off, it shows its box.
  f.mark.Move(-60, 600, 120, 120);
  EXPECT_EQ(w->x(), 0);
  f.mark.SetGrowAboutCentre(false);
  EXPECT_EQ(w->geometry(), QRect(-4, 40, 8, 8));
}

class CaptionForm : public Form {
 public:
  explicit CaptionForm(Runtime& rt) : Form(rt, "FrmCaption") {}
  Image face{*this, "ImgEQType"};
  Label caption{*this, "LblEQType"};

 protected:
  void Design() override {
    SetClientSizeTwips(3000, 1500);
    SetBackColor(0x404040);
    face.Move(300, 300, 1200, 420);
    face.SetPicture(ui::Picture{"button", 40, 16});
    face.SetStretch(true);
    caption.Move(300, 390, 1200, 240);
    caption.SetCaption("Bell");
    caption.SetAlignment(2);
    caption.SetBackStyle(0);
    caption.SetForeColor(0xC0C0C0);
  }
};

// The text of a caption on a button face against the face around it: the pixel farthest from the
// face's own colour (the most common one in the caption's box).
double CaptionContrast(const Label& caption) {
  QWidget* w = QtBackend::WidgetOf(caption);
  const QImage shot = w->window()->grab(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).toImage();
  std::map<QRgb, int> seen;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) ++seen[shot.pixel(x, y)];
  }
  const QRgb ground = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  for (const auto& [colour, n] : seen) best = std::max(best, Contrast(colour, ground));
  return best;
}

// A caption on a drawn button face reads; disabled (the caption, or the caption and its face) it
// reads no better than enabled.
TEST_F(QtUiTest, AnEnabledCaptionOnAButtonFaceReadsAtLeastAsWellAsADisabledOne) {
  CaptionForm f(rt);
  ShowAndWait(f);
  const double enabled = CaptionContrast(f.caption);
  EXPECT_GE(enabled, 4.5);
  f.caption.SetEnabled(false);
  EXPECT_LE(CaptionContrast(f.caption), enabled);
  f.face.SetEnabled(false);
  EXPECT_LE(CaptionContrast(f.caption), enabled);
}

TEST_F(QtUiTest, ALabelShowsItsTextExactlyAsThePainterLaysItOut) {
  // Each change is followed by two paints, the first of a new text and the second of the same one;
  // both must match the painter's own drawText of the same text in the same room, wrapped, aligned
  // and cut off at its edges alike.
  PanelForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.label);
  f.label.SetBackStyle(1);
  f.label.SetBackColor(0xFFFFFF);
  f.label.SetForeColor(0x000000);
  f.label.SetWidth(1200);  // 80 pixels
  f.label.SetHeight(600);
  const int left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
  struct Case {
    const char* what;
    std::function<void()> change;
    QString shown;
    int align;
  };
  const Case cases[] = {
      {"one word", [&] { f.label.SetCaption("Gain"); }, "Gain", left},
      {"centred", [&] { f.label.SetAlignment(2); }, "Gain", centre},
      {"wrapped", [&] { f.label.SetCaption("Frequency of the band [Hz]"); }, "Frequency of the band [Hz]", centre},
      {"right", [&] { f.label.SetAlignment(1); }, "Frequency of the band [Hz]", right},
      {"a word wider than the room", [&] { f.label.SetCaption("Superlongwordthatcannotwrap"); },
       "Superlongwordthatcannotwrap", right},
      {"font size", [&] { f.label.SetFontSize(14); }, "Superlongwordthatcannotwrap", right},
      {"narrower", [&] { f.label.SetWidth(450); }, "Superlongwordthatcannotwrap", right},
      {"two lines", [&] { f.label.SetCaption("1 kHz\n-3 dB"); }, "1 kHz\n-3 dB", right},
      {"a tab", [&] { f.label.SetCaption("Thr\t[dBV]"); }, "Thr\t[dBV]", right},
      {"back to one line", [&] { f.label.SetCaption("-15"); }, "-15", right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const QImage first = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage again = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(w->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setFont(w->font());
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), w->size()), c.align | Qt::AlignTop | Qt::TextWordWrap, c.shown);
    p.end();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(again, expected);
  }
}

TEST_F(QtUiTest, MousePointersBecomeCursorsAndTheCustomOneIsDrawnFromItsPicture) {
  PanelForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.label);
  QWidget* client = QtBackend::ClientOf(f);
  struct Case {
    int16_t pointer;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {kPointerArrow, Qt::ArrowCursor},
      {kPointerCross, Qt::CrossCursor},
      {kPointerHourglass, Qt::WaitCursor},
      {kPointerArrowHourglass, Qt::BusyCursor},
      {kPointerCustom, Qt::ArrowCursor},  // no MouseIcon yet: the neutral fallback
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    f.label.SetMousePointer(c.pointer);
    f.SetMousePointer(c.pointer);
    ASSERT_TRUE(w->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(w->cursor().shape(), c.shape);
    EXPECT_EQ(client->cursor().shape(), c.shape);
  }

  // The custom pointer follows its picture, also when the picture changes while it is shown.
  f.label.SetMouseIcon({"knob", 20, 40});
  EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(w->cursor().pixmap().size(), QSize(20, 40));
  EXPECT_EQ(w->cursor().hotSpot(), QPoint(10, 20));
  f.label.SetMouseIcon({"led_red", 16, 16});
  EXPECT_EQ(w->cursor().pixmap().size(), QSize(16, 16));
  f.SetMouseIcon({"button", 0, 0});
  EXPECT_EQ(client->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(client->cursor().pixmap().size(), QSize(32, 32));
  f.label.SetMouseIcon({"no such picture", 16, 16});
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

  f.label.SetMousePointer(kPointerDefault);
  f.SetMousePointer(kPointerDefault);
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
  EXPECT_FALSE(client->testAttribute(Qt::WA_SetCursor));
}

// The pixels a widget leaves unpainted when rendered alone onto magenta.
int UncoveredPixels(QWidget& w) {
  QImage shot(w.size(), QImage::Format_RGB32);
  shot.fill(QColor(255, 0, 255));
  w.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
  int uncovered = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) uncovered += shot.pixelColor(x, y) == QColor(255, 0, 255) ? 1 : 0;
  }
  return uncovered;
}

// A shape the toolkit takes as opaque has nothing painted beneath it, so its own painting must
// cover every pixel of its widget; any other shape leaves its surroundings to show through.
class ShapesForm : public Form {
 public:
  explicit ShapesForm(Runtime& rt) : Form(rt, "FrmShapes") {}
  Shape shape{*this, "Shape1"};

 protected:
  void Design() override { SetClientSizeTwips(4000, 3000); }
};

struct ShapeCase {
  int16_t type, backStyle, borderStyle, borderWidth;
  double width, height;  // twips
  bool opaque;
};

TEST_F(QtUiTest, AnOpaqueShapeCoversEveryPixelItsWidgetHas) {
  const ShapeCase cases[] = {
      {0, 1, 1, 1, 255, 135, true},  {0, 1, 1, 1, 240, 120, true},  {0, 1, 6, 1, 1005, 495, true},
      {0, 1, 1, 1, 30, 30, true},  {0, 1, 1, 1, 15, 15, false},   {0, 0, 1, 1, 255, 135, false}, {0, 1, 0, 1, 255, 135, false},
      {0, 1, 2, 1, 255, 135, false}, {0, 1, 1, 3, 255, 135, false}, {2, 1, 1, 1, 255, 135, false},
      {3, 1, 1, 1, 255, 255, false}, {4, 1, 1, 1, 255, 135, false},
  };
  ShapesForm f{rt};
  ShowAndWait(f);
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " back " << c.backStyle << " border " << c.borderStyle
                                    << "/" << c.borderWidth << " " << c.width << "x" << c.height);
    f.shape.Move(150, 150, c.width, c.height);
    f.shape.SetShapeType(c.type);
    f.shape.SetBackStyle(c.backStyle);
    f.shape.SetBorderStyle(c.borderStyle);
    f.shape.SetBorderWidth(c.borderWidth);
    f.shape.SetBackColor(0x00FF00);
    QWidget* w = QtBackend::WidgetOf(f.shape);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
    if (!c.opaque) continue;
    EXPECT_EQ(UncoveredPixels(*w), 0);
  }
}

// The same for a label: with an opaque back colour it fills its widget, with a transparent back the
// frame beneath shows through. One label takes the cases in turn, as a program changes its style.
class LabelsForm : public Form {
 public:
  explicit LabelsForm(Runtime& rt) : Form(rt, "FrmLabels") {}
  Label label{*this, "Label1"};

 protected:
  void Design() override {
    SetClientSizeTwips(4000, 3000);
    label.Move(150, 150, 1200, 240);
  }
};

TEST_F(QtUiTest, AnOpaqueLabelCoversEveryPixelItsWidgetHas) {
  struct LabelCase {
    int16_t backStyle, borderStyle;
    const char* caption;
    bool opaque;
  };
  const LabelCase cases[] = {
      {1, 0, "-3.5", true}, {0, 0, "-3.5", false}, {1, 1, "A1", true}, {1, 0, "", true}, {0, 1, "", false},
  };
  LabelsForm f{rt};
  ShowAndWait(f);
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "back " << c.backStyle << " border " << c.borderStyle << " \"" << c.caption << "\"");
    f.label.SetBackStyle(c.backStyle);
    f.label.SetBorderStyle(c.borderStyle);
    f.label.SetBackColor(0xC0C0C0);
    f.label.SetCaption(c.caption);
    QWidget* w = QtBackend::WidgetOf(f.label);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
    if (!c.opaque) continue;
    EXPECT_EQ(UncoveredPixels(*w), 0);
  }
}

class GridForm : public Form {
 public:
  explicit GridForm(Runtime& rt) : Form(rt, "FrmRows") {}
  Grid grid{*this, "Grid1"};

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 3000);
    grid.Move(150, 150, 3000, 2460);  // room for all six rows: no scroll bar
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetRows(6);
    grid.SetCols(1);
    grid.SetColWidth(0, 2985);
    for (int r = 0; r < grid.Rows(); ++r) {
      grid.SetRowHeight(r, 300);  // 20 px
      grid.SetTextMatrix(r, 0, "row " + std::to_string(r));
    }
  }
};

// Collects the regions a widget paints.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
  std::vector<QRegion> regions;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
};

// A label beyond the client area's right edge is not repainted when its caption changes; whatever
// brings it into sight paints all of it, with the caption it has then.
TEST_F(QtUiTest, ALabelOutOfSightIsPaintedWhenItComesIntoSight) {
  struct Case {
    const char* how;
    std::function<void(LabelsForm&)> bring;
  };
  const Case cases[] = {
      {"the window widened", [](LabelsForm& f) { f.SetClientSizeTwips(6000, 3000); }},
      {"the label moved in", [](LabelsForm& f) { f.label.Move(150, 150); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LabelsForm f{rt};
    ShowAndWait(f);
    f.label.Move(4500, 150);  // the client area is 4000 twips wide
    f.label.SetBackStyle(1);
    f.label.SetCaption("before");
    QCoreApplication::processEvents();
    QWidget* w = QtBackend::WidgetOf(f.label);
    ASSERT_NE(w, nullptr);
    PaintLog log(w);
    f.label.SetCaption("-12.5");
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.regions.empty());
    c.bring(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.regions.empty(); }, test::kWatchdogMs));
    EXPECT_EQ(log.regions.back().boundingRect(), w->rect());
    f.Unload();
  }
}

// A refresh paints at once what the model changed: after a new cell text only that row, after
// anything else as much as it shows.
TEST_F(QtUiTest, AGridRefreshPaintsTheRowsThatChanged) {
  ASSERT_EQ(rt.LogicalDpi(), 96) << "the offscreen platform reports 96 dpi";
  constexpr int kRows = 6;
  struct Case {
    const char* what;
    std::function<void(Grid&)> change;
    std::vector<int> painted;  // rows whose middles the refresh paints; the others it leaves
  };
  const Case cases[] = {
      {"one cell's text", [](Grid& g) { g.SetTextMatrix(3, 0, "IP:127.0.0.5 - changed - On-line"); }, {3}},
      {"two cells' texts", [](Grid& g) {
         g.SetTextMatrix(0, 0, "first");
         g.SetTextMatrix(5, 0, "last");
       }, {0, 5}},
      {"the same text again", [](Grid& g) { g.SetTextMatrix(2, 0, "row 2"); }, {0, 1, 2, 3, 4, 5}},
      {"the current row", [](Grid& g) { g.SetRow(4); }, {0, 1, 2, 3, 4, 5}},
      {"enabled", [](Grid& g) { g.SetEnabled(false); }, {0, 1, 2, 3, 4, 5}},
      {"a column width", [](Grid& g) { g.SetColWidth(0, 1500); }, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridForm f(rt);
    ShowAndWait(f);
    QWidget* w = QtBackend::WidgetOf(f.grid);
    QCoreApplication::processEvents();
    PaintLog paints(w);
    c.change(f.grid);
    f.grid.Refresh();
    ASSERT_EQ(paints.regions.size(), 1u) << "painted before the refresh returned";
    const QRegion& painted = paints.regions.front();
    for (int r = 0; r < kRows; ++r) {
      const QPoint middle(w->width() / 2, 2 + 20 * r + 10);
      const bool expected = std::find(c.painted.begin(), c.painted.end(), r) != c.painted.end();
      EXPECT_EQ(painted.contains(middle), expected) << "row " << r;
    }
    f.Unload();
  }
}

// A paint of one row's band shows there what a paint of the whole grid shows, also where the rows
// are lower than their texts.
TEST_F(QtUiTest, AGridPaintOfOneRowShowsThereWhatAWholePaintShows) {
  ASSERT_EQ(rt.LogicalDpi(), 96) << "the offscreen platform reports 96 dpi";
  struct Case {
    const char* what;
    int rowPx;
  };
  const Case cases[] = {{"rows of 20 px", 20}, {"rows lower than their texts", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridForm f(rt);
    ShowAndWait(f);
    for (int r = 0; r < f.grid.Rows(); ++r) {
      f.grid.SetRowHeight(r, c.rowPx * 15);
      f.grid.SetTextMatrix(r, 0, "\u00C5gjpqy|" + std::to_string(r));
    }
    QWidget* w = QtBackend::WidgetOf(f.grid);
    ASSERT_NE(w, nullptr);
    const QRect band(2, 2 + 3 * c.rowPx, w->width() - 4, c.rowPx);
    // What a paint of `painted` leaves in the band (render puts the region's corner at the offset).
    const auto shot = [&](const QRegion& painted) {
      QImage image(w->size(), QImage::Format_RGB32);
      image.fill(QColor(255, 0, 255));
      w->render(&image, painted.boundingRect().topLeft(), painted, QWidget::RenderFlags());
      return image.copy(band);
    };
    EXPECT_EQ(shot(QRegion(band)), shot(QRegion(w->rect())));
    f.Unload();
  }
}

class ListForm : public Form {
 public:
  explicit ListForm(Runtime& rt) : Form(rt, "FrmList") {}
  ListBox list{*this, "List1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 3000);
    list.Move(150, 150, 5400, 1500);
    list.SetColumns(3);
    for (int i = 0; i < 14; ++i) list.AddItem(std::to_string(i + 1) + ": \u00C5gjpqy|WWW");
    list.SetListIndex(5);
  }
};

// A paint of part of a list in columns (a window over it moved away) leaves there what a whole paint
// does: the items it crosses, the chosen one among them, and nothing of those it does not.
TEST_F(QtUiTest, AListPaintOfPartOfItShowsThereWhatAWholePaintShows) {
  ListForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.list);
  ASSERT_NE(w, nullptr);
  auto* lw = dynamic_cast<ControlWidget*>(w);
  ASSERT_NE(lw, nullptr);
  const QRect chosen = lw->ItemRect(5, 0), next = lw->ItemRect(6, 0), other = lw->ItemRect(9, 0);
  struct Case {
    const char* what;
    QRect band;
  };
  const Case cases[] = {
      {"inside the chosen item", chosen.adjusted(4, 3, -4, -3)},
      {"the chosen item and the one below it", QRect(chosen.topLeft(), next.bottomRight()).adjusted(6, 5, -6, -5)},
      {"across two columns", QRect(chosen.center().x(), other.top() + 2, other.center().x() - chosen.center().x(), 5)},
      {"one line through a row of every column", QRect(2, next.center().y(), w->width() - 4, 1)},
  };
  for (const bool enabled : {true, false}) {
    f.list.SetEnabled(enabled);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (enabled ? "" : ", disabled"));
      // What a paint of `painted` leaves in the band (render puts the region's corner at the offset).
      const auto shot = [&](const QRegion& painted) {
        QImage image(w->size(), QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        w->render(&image, painted.boundingRect().topLeft(), painted, QWidget::RenderFlags());
        return image.copy(c.band);
      };
      EXPECT_EQ(shot(QRegion(c.band)), shot(QRegion(w->rect())));
    }
  }
}

class BoxesForm : public Form {
 public:
  explicit BoxesForm(Runtime& rt) : Form(rt, "FrmBoxes") {}
  CheckBox check1{*this, "Check1"};
  CheckBox check2{*this, "Check2"};
  OptionButton option1{*this, "Option1"};
  OptionButton option2{*this, "Option2"};

 protected:
  void Design() override {
    SetClientSizeTwips(4000, 3000);
    check1.Move(150, 150, 1500, 300);
    check2.Move(150, 600, 1500, 300);
    option1.Move(150, 1050, 1500, 300);
    option2.Move(150, 1500, 1500, 300);
    for (Control* c : std::initializer_list<Control*>{&check1, &check2, &option1, &option2}) c->SetBackColor(0x00FFFF);
    check1.SetCaption("First");
    check2.SetCaption("Second");
    option1.SetCaption("One");
    option2.SetCaption("Two");
  }
};

// The left of `w` up to where its caption's focus frame may begin, as the style draws the indicator
// in `state` on the box's ground.
QImage StyleIndicator(QWidget& w, bool radio, QStyle::State state, QRgb ground) {
  QStyle* style = w.style();
  const int iw = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
  const int ih = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
  QStyleOptionButton opt;
  opt.initFrom(&w);
  opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
  opt.state |= state;
  opt.rect = QRect(1, (w.height() - ih) / 2, iw, ih);
  QImage image(w.size(), QImage::Format_RGB32);
  image.fill(ground);
  QPainter p(&image);
  style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, &w);
  p.end();
  return image.copy(0, 0, iw + 2, w.height());
}

QImage ShownIndicator(QWidget& w, int width) {
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, width, w.height());
}

TEST_F(QtUiTest, EachBoxShowsTheIndicatorOfItsOwnState) {
  struct Step {
    const char* name;
    int16_t check1, check2;
    bool checksEnabled;
    bool option1;
  };
  const Step steps[] = {
      {"both ticked", 1, 1, true, true},
      {"first cleared", 0, 1, true, false},
      {"first grey, second cleared", 2, 0, true, true},
      {"both ticked, disabled", 1, 1, false, false},
      {"enabled again", 1, 0, true, true},
  };
  BoxesForm f{rt};
  ShowAndWait(f);
  const QRgb ground = qRgb(255, 255, 0);
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    f.check1.SetValue(st.check1);
    f.check2.SetValue(st.check2);
    f.check1.SetEnabled(st.checksEnabled);
    f.check2.SetEnabled(st.checksEnabled);
    (st.option1 ? f.option1 : f.option2).SetValue(true);
    QCoreApplication::processEvents();
    const auto checkState = [](int16_t v) {
      return v == 1 ? QStyle::State_On : v == 2 ? QStyle::State_NoChange : QStyle::State_Off;
    };
    const struct {
      Control* box;
      bool radio;
      QStyle::State state;
    } boxes[] = {
        {&f.check1, false, checkState(st.check1)},
        {&f.check2, false, checkState(st.check2)},
        {&f.option1, true, st.option1 ? QStyle::State_On : QStyle::State_Off},
        {&f.option2, true, st.option1 ? QStyle::State_Off : QStyle::State_On},
    };
    for (const auto& b : boxes) {
      SCOPED_TRACE(b.box->Name());
      QWidget* w = QtBackend::WidgetOf(*b.box);
      ASSERT_NE(w, nullptr);
      const QImage expected = StyleIndicator(*w, b.radio, b.state, ground);
      EXPECT_EQ(ShownIndicator(*w, expected.width()), expected);
    }
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
