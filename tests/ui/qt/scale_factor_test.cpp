// A scale factor set for Qt (the desktop's or the user's QT_SCALE_FACTOR) scales whole windows: each
// pixel of the layout shows as that many device pixels, while the layout keeps its pixels per twip
// (the dpi it is laid out by stays the display's), so nothing moves against anything else. The
// toolkit reads the factor once, as it starts: the test runs itself again in a process given one.
#include <QAccessible>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

constexpr const char* kChildMark = "SONVELA_SCALE_FACTOR_CHILD";

class ScaledForm : public Form {
 public:
  explicit ScaledForm(Runtime& rt) : Form(rt, "FrmScaled") {}
  Label label{*this, "Label1"};
  CommandButton button{*this, "Command1"};

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 3000);
    label.Move(150, 300, 1500, 450);
    label.SetCaption("Gain");
    button.Move(1800, 300, 1200, 375);
    button.SetCaption("Store");
  }
};

// Runs the test under way again in a process whose toolkit scale factor is `factor` and checks it
// passed there; true in that process, where the test goes on.
bool InProcessScaledBy(const char* factor) {
  if (!qEnvironmentVariableIsEmpty(kChildMark)) return true;
  const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_SCALE_FACTOR", factor);
  env.insert(kChildMark, "1");
  // The child runs this one test whichever shard the parent is.
  for (const char* shard : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"}) env.remove(shard);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=%1.%2").arg(me->test_suite_name(), me->name())});
  EXPECT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  return false;
}

TEST_F(QtUiTest, AScaleFactorSetForQtScalesTheWindowsAndKeepsTheLayout) {
  if (!InProcessScaledBy("2")) return;
  ScaledForm f(rt);
  ShowAndWait(f);
  QWidget* window = QtBackend::WindowOf(f)->window();
  EXPECT_DOUBLE_EQ(window->windowHandle()->devicePixelRatio(), 2.0);
  // The layout's pixels: 15 twips each at the display's 96 dpi, as without a factor.
  EXPECT_EQ(rt.TwipsPerPixelX(), 15.0);
  EXPECT_EQ(QtBackend::WidgetOf(f.label)->geometry(), QRect(10, 20, 100, 30));
  EXPECT_EQ(QtBackend::WidgetOf(f.button)->geometry(), QRect(120, 20, 80, 25));
  EXPECT_EQ(QtBackend::ClientOf(f)->size(), QSize(300, 200));
  // Each of them two device pixels on the screen.
  EXPECT_EQ(QtBackend::ClientOf(f)->grab().size(), QSize(600, 400));
}

class TenControlsForm : public Form {
 public:
  explicit TenControlsForm(Runtime& rt) : Form(rt, "FrmTen") {}
  Label label{*this, "Label1"};
  CommandButton button{*this, "Command1"};
  TextBox text{*this, "Text1"};
  CheckBox check{*this, "Check1"};
  OptionButton option{*this, "Option1"};
  ComboBox combo{*this, "Combo1"};
  ListBox list{*this, "List1"};
  Slider slider{*this, "Slider1"};
  Frame frame{*this, "Frame1"};
  TextBox inFrame{*this, "Text2", &frame};

 protected:
  void Design() override {
    SetClientSizeTwips(9000, 6000);
    label.Move(165, 135, 1500, 300);
    label.SetCaption("Gain");
    button.Move(1800, 135, 1200, 375);
    button.SetCaption("Store");
    text.Move(3105, 150, 1000, 315);
    check.Move(4350, 150, 1500, 300);
    check.SetCaption("Inverted");
    option.Move(6015, 150, 1500, 300);
    option.SetCaption("Time");
    combo.Move(165, 900, 2000, 315);
    combo.AddItem("Input L");
    list.Move(2400, 900, 2000, 1215);
    list.AddItem("Flat");
    slider.Move(4650, 900, 3000, 450);
    frame.Move(4650, 2400, 3000, 2000);
    frame.SetCaption("Delay");
    inFrame.Move(345, 600, 1000, 315);
  }
};

// At a scale factor of 1.25 assistive technology is told each control where it is drawn: in the
// screen's pixels, each of the layout's pixels drawn as 1.25 of them (told in the layout's pixels,
// a magnifier followed a place a quarter off). A point told back finds the control there.
TEST_F(QtUiTest, AtAScaleFactorTheToldPlacesAreTheDrawnOnes) {
  if (!InProcessScaledBy("1.25")) return;
  TenControlsForm f(rt);
  ShowAndWait(f);
  QWidget* window = QtBackend::WindowOf(f)->window();
  ASSERT_DOUBLE_EQ(window->windowHandle()->devicePixelRatio(), 1.25);
  const QPoint screen = window->screen()->geometry().topLeft();
  const Control* const controls[] = {&f.label, &f.button, &f.text, &f.check,  &f.option,
                                     &f.combo, &f.list,   &f.slider, &f.frame, &f.inFrame};
  for (const Control* c : controls) {
    SCOPED_TRACE(c->Name());
    QWidget* w = QtBackend::WidgetOf(*c);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    // Where the screen shows it: its place in the layout's pixels from the screen's corner, times
    // the factor.
    const QPoint at = w->mapToGlobal(QPoint(0, 0)) - screen;
    const QRectF drawn(QPointF(screen) + QPointF(at) * 1.25, QSizeF(w->size()) * 1.25);
    const QRect told = a->rect();
    EXPECT_LE(std::abs(told.left() - drawn.left()), 2.0) << told.left() << " " << drawn.left();
    EXPECT_LE(std::abs(told.top() - drawn.top()), 2.0) << told.top() << " " << drawn.top();
    EXPECT_LE(std::abs(told.left() + told.width() - drawn.right()), 2.0);
    EXPECT_LE(std::abs(told.top() + told.height() - drawn.bottom()), 2.0);
    // The middle of what is told is the control's own.
    QAccessibleInterface* parent = a->parent();
    ASSERT_NE(parent, nullptr);
    QAccessibleInterface* found = parent->childAt(told.center().x(), told.center().y());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->object(), w);
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
