// How texts read as drawn: a disabled control's text reads dimmer than the same text enabled, yet
// still shows, on dark and light grounds; the selected row of a list or grid reads clearly.
#include <QImage>
#include <QPalette>

#include <algorithm>
#include <string>

#include "contrast.h"
#include "qt_test_support.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing {
namespace {

// One control of each kind that draws a caption or a value, all on one ground in one colour.
class GroundForm : public Form {
 public:
  GroundForm(Runtime& rt, uint32_t ground, uint32_t fore) : Form(rt, "FrmGround"), ground_(ground), fore_(fore) {}
  Frame holder{*this, "FrameGround"};
  Label label{*this, "LblCaption", &holder};
  CheckBox check{*this, "ChkCaption", &holder};
  OptionButton option{*this, "OptCaption", &holder};
  CommandButton button{*this, "CmdCaption", &holder};
  TextBox text{*this, "TxtValue", &holder};
  ComboBox combo{*this, "CboValue", &holder};
  Frame frame{*this, "FrameCaption", &holder};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 4500);
    holder.Move(0, 0, 6000, 4500);
    holder.SetBorderStyle(0);
    holder.SetBackColor(ground_);
    label.SetBackStyle(0);
    for (Control* c : std::initializer_list<Control*>{&label, &check, &option, &button, &frame}) c->SetCaption("Bypass");
    text.SetText("Bypass");
    label.Move(120, 120, 2400, 300);
    check.Move(120, 600, 2400, 300);
    option.Move(120, 1080, 2400, 300);
    button.Move(120, 1560, 2400, 420);
    text.Move(120, 2160, 2400, 330);
    combo.Move(120, 2640, 2400, 330);
    combo.AddItem("Bypass");
    combo.SetListIndex(0);
    frame.Move(3000, 120, 2800, 1500);
    for (Control* c : std::initializer_list<Control*>{&label, &check, &option, &button, &text, &combo, &frame}) {
      c->SetForeColor(fore_);
      c->SetBackColor(ground_);
      c->SetFontSize(10);
    }
  }

 private:
  uint32_t ground_, fore_;
};

// The strongest contrast of any pixel of `room` drawn with the text against the same pixel drawn
// without it.
double Strongest(const QImage& with, const QImage& without, const QRect& room) {
  double best = 1;
  const QRect r = room & with.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) best = std::max(best, Contrast(with.pixel(x, y), without.pixel(x, y)));
  }
  return best;
}

class TextContrastTest : public QtUiTest {};

TEST_F(TextContrastTest, DisabledTextReadsDimmerThanEnabledButStillShows) {
  using Pick = Control& (*)(GroundForm&);
  const struct {
    const char* name;
    Pick control;
  } kinds[] = {
      {"label", [](GroundForm& f) -> Control& { return f.label; }},
      {"check box", [](GroundForm& f) -> Control& { return f.check; }},
      {"option button", [](GroundForm& f) -> Control& { return f.option; }},
      {"command button", [](GroundForm& f) -> Control& { return f.button; }},
      {"frame", [](GroundForm& f) -> Control& { return f.frame; }},
      {"text box", [](GroundForm& f) -> Control& { return f.text; }},
      {"combo box", [](GroundForm& f) -> Control& { return f.combo; }},
  };
  // The editors' dark ground with the orange of a chosen caption and the grey of the others; the
  // dialogs' light grounds with black and a dark blue.
  const struct {
    uint32_t ground, fore;
  } grounds[] = {{0x404040, 0x0080FF}, {0x404040, 0xC0C0C0}, {0xF0F0F0, 0x000000}, {0xC0C0C0, 0x800000}};
  for (const auto& g : grounds) {
    GroundForm f(rt, g.ground, g.fore);
    ShowAndWait(f);
    for (const auto& k : kinds) {
      Control& c = k.control(f);
      auto* w = static_cast<ControlWidget*>(QtBackend::WidgetOf(c));
      ASSERT_NE(w, nullptr) << k.name;
      QRect room;
      for (const ControlWidget::TextRoom& t : w->TextRooms()) room |= t.room;
      ASSERT_FALSE(room.isEmpty()) << k.name;
      // What lies behind the text is the same pixels drawn with the text in the ground's colour.
      auto shot = [&](bool enabled, bool text) {
        c.SetEnabled(enabled);
        c.SetForeColor(text ? g.fore : g.ground);
        QCoreApplication::processEvents();
        return w->parentWidget()->grab(w->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
      };
      const double enabled = Strongest(shot(true, true), shot(true, false), room);
      const double disabled = Strongest(shot(false, true), shot(false, false), room);
      c.SetForeColor(g.fore);
      c.SetEnabled(true);
      const std::string where = std::string(k.name) + " fore " + std::to_string(g.fore) + " on " + std::to_string(g.ground);
      EXPECT_LT(disabled, enabled * 0.8) << where << ": " << enabled << " enabled, " << disabled << " disabled";
      EXPECT_GT(disabled, 1.4) << where << ": the disabled text can hardly be seen";
    }
    f.Unload();
  }
}

// A list and a grid whose row a user clicked: the row's text on the selection colour.
class SelectionForm : public Form {
 public:
  explicit SelectionForm(Runtime& rt) : Form(rt, "FrmSelection") {}
  ListBox list{*this, "List1"};
  Grid grid{*this, "MSFlexGrid1"};

 protected:
  void Design() override {
    SetClientSizeTwips(7000, 3000);
    list.Move(120, 120, 3000, 1500);
    for (const char* item : {"01: Main Hall Wide 1", "02: MAXIMUM WARM MIX", "03: Program Empty"}) list.AddItem(item);
    grid.Move(3600, 120, 3000, 1500);
    grid.SetRows(3);
    grid.SetCols(1);
    grid.SetFixedCols(0);
    grid.SetColWidth(0, 2900);
    for (int32_t r = 0; r < 3; ++r) grid.SetTextMatrix(r, 0, "IP:127.0.0.1 - Hall " + std::to_string(r));
  }
};

TEST_F(TextContrastTest, AClickedRowReadsOnTheSelectionColour) {
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    const QPalette pal = QApplication::palette();
    EXPECT_GE(Contrast(pal.color(group, QPalette::Highlight).rgb(), pal.color(group, QPalette::HighlightedText).rgb()),
              7.0)
        << "group " << group;
  }
  SelectionForm f(rt);
  ShowAndWait(f);
  for (Control* c : std::initializer_list<Control*>{&f.list, &f.grid}) {
    QWidget* w = QtBackend::WidgetOf(*c);
    ASSERT_NE(w, nullptr);
    // The second row, a little in from its left end.
    const QPoint at(12, w->fontMetrics().height() * 3 / 2 + 3);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb fill = QApplication::palette().color(QPalette::Highlight).rgb();
    // The row is filled with the selection colour where the click was, and its letters read on it.
    EXPECT_LT(Contrast(shot.pixel(6, at.y()), fill), 1.05) << c->Name();
    double best = 1;
    for (int x = 3; x < w->width() / 2; ++x) {
      for (int y = at.y() - 4; y <= at.y() + 4; ++y) best = std::max(best, Contrast(shot.pixel(x, y), fill));
    }
    EXPECT_GE(best, 6.0) << c->Name();
  }
  f.Unload();
}

}  // namespace
}  // namespace sonvela::ui::testing
