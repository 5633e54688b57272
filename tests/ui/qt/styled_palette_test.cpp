// The palettes the style draws combo boxes and command buttons with, on the Qt backend. The style
// keeps what it drew by the palette's identity: controls of one look share one palette, in every
// paint and every window, so a window built anew (an editor reopened for a device of the other
// family) finds its frames drawn already instead of adding a copy of each. A control whose colours
// change is drawn in its new colours at once.
#include <gtest/gtest.h>

#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

// The palette of each combo box frame and button bevel the style is asked to draw, by widget.
class PaletteRecorder : public QProxyStyle {
 public:
  struct Drawn {
    qint64 key;
    QColor base, button, buttonText;
  };
  void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                          const QWidget* w) const override {
    if (cc == CC_ComboBox) Note(opt, w);
    QProxyStyle::drawComplexControl(cc, opt, p, w);
  }
  void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
    if (ce == CE_PushButton || ce == CE_PushButtonBevel) Note(opt, w);
    QProxyStyle::drawControl(ce, opt, p, w);
  }
  mutable std::map<const QWidget*, std::vector<Drawn>> drawn;

 private:
  void Note(const QStyleOption* opt, const QWidget* w) const {
    const QPalette& pal = opt->palette;
    drawn[w].push_back({pal.cacheKey(), pal.color(QPalette::Base), pal.color(QPalette::Button),
                        pal.color(QPalette::ButtonText)});
  }
};

constexpr uint32_t kBlue = 0xFF0000, kYellow = 0x00FFFF, kGreen = 0x00C000;  // BGR, as the controls take them

class Looks : public Form {
 public:
  explicit Looks(Runtime& rt) : Form(rt, "Looks") {}
  ComboBox ComboA{*this, "ComboA"};
  ComboBox ComboB{*this, "ComboB"};
  ComboBox ComboOther{*this, "ComboOther"};
  CommandButton ButtonA{*this, "ButtonA"};
  CommandButton ButtonB{*this, "ButtonB"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 3000);
    for (ComboBox* c : {&ComboA, &ComboB, &ComboOther}) {
      c->AddItem("one");
      c->SetListIndex(0);
    }
    ComboA.Move(120, 120, 1800, 315);
    ComboB.Move(2040, 120, 1800, 315);
    ComboOther.Move(3960, 120, 1800, 315);
    for (ComboBox* c : {&ComboA, &ComboB}) {
      c->SetBackColor(kBlue);
      c->SetForeColor(kYellow);
    }
    ComboOther.SetBackColor(kGreen);
    ButtonA.Move(120, 600, 1800, 375);
    ButtonB.Move(2040, 600, 1800, 375);
    for (CommandButton* b : {&ButtonA, &ButtonB}) {
      b->SetCaption("Go");
      b->SetBackColor(kGreen);
    }
  }
};

class StyledPaletteOnQt : public QtUiTest {
 protected:
  // The form shown, each of its widgets drawing through the recorder, painted three times.
  void ShowAndPaint() {
    ShowAndWait(looks);
    for (Control* c : looks.Controls()) QtBackend::WidgetOf(*c)->setStyle(recorder.get());
    Repaint();
  }
  void Repaint() {
    for (int round = 0; round < 3; ++round) {
      for (Control* c : looks.Controls()) QtBackend::WidgetOf(*c)->repaint();
    }
  }
  const std::vector<PaletteRecorder::Drawn>& DrawnFor(Control& c) {
    return recorder->drawn[QtBackend::WidgetOf(c)];
  }
  // The one palette identity every paint of `c` drew with; 0 when there were several or none.
  qint64 OneKey(Control& c) {
    const auto& d = DrawnFor(c);
    if (d.empty()) return 0;
    for (const auto& x : d)
      if (x.key != d.front().key) return 0;
    return d.front().key;
  }

  std::unique_ptr<PaletteRecorder> recorder = std::make_unique<PaletteRecorder>();
  Looks looks{rt};
};

TEST_F(StyledPaletteOnQt, ControlsOfOneLookDrawWithOnePaletteInEveryPaint) {
  ShowAndPaint();

  const qint64 combo = OneKey(looks.ComboA);
  ASSERT_NE(combo, 0) << "ComboA's paints drew with " << DrawnFor(looks.ComboA).size() << " palettes";
  EXPECT_EQ(OneKey(looks.ComboB), combo);
  EXPECT_EQ(DrawnFor(looks.ComboA).front().base, QColor(0, 0, 255));
  EXPECT_EQ(DrawnFor(looks.ComboA).front().button, QColor(0, 0, 255));
  EXPECT_EQ(DrawnFor(looks.ComboA).front().buttonText, QColor(255, 255, 0));
  const qint64 other = OneKey(looks.ComboOther);
  ASSERT_NE(other, 0);
  EXPECT_NE(other, combo);
  EXPECT_EQ(DrawnFor(looks.ComboOther).front().base, QColor(0, 192, 0));

  const qint64 button = OneKey(looks.ButtonA);
  ASSERT_NE(button, 0);
  EXPECT_EQ(OneKey(looks.ButtonB), button);
  EXPECT_EQ(DrawnFor(looks.ButtonA).front().button, QColor(0, 192, 0));

  // The window built again on new widgets draws with the same palettes.
  ASSERT_TRUE(looks.Unload());
  recorder->drawn.clear();
  ShowAndPaint();
  EXPECT_EQ(OneKey(looks.ComboA), combo);
  EXPECT_EQ(OneKey(looks.ComboOther), other);
  EXPECT_EQ(OneKey(looks.ButtonA), button);
}

TEST_F(StyledPaletteOnQt, AComboBoxWhoseColoursChangeIsDrawnInTheNewOnes) {
  ShowAndPaint();
  const qint64 before = OneKey(looks.ComboA);
  ASSERT_NE(before, 0);

  looks.ComboA.SetBackColor(kGreen);
  looks.ComboA.SetForeColor(0x000000);
  recorder->drawn.clear();
  Repaint();

  ASSERT_FALSE(DrawnFor(looks.ComboA).empty());
  const auto& now = DrawnFor(looks.ComboA).back();
  EXPECT_EQ(now.base, QColor(0, 192, 0));
  EXPECT_EQ(now.button, QColor(0, 192, 0));
  EXPECT_EQ(now.buttonText, QColor(0, 0, 0));
  EXPECT_NE(now.key, before);
  // Its twin keeps its look.
  ASSERT_FALSE(DrawnFor(looks.ComboB).empty());
  EXPECT_EQ(DrawnFor(looks.ComboB).back().key, before);
  EXPECT_EQ(DrawnFor(looks.ComboB).back().base, QColor(0, 0, 255));
}

}  // namespace
}  // namespace sonvela::ui::testing
