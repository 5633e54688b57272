// A scale factor set for Qt (the desktop's or the user's QT_SCALE_FACTOR) scales whole windows: each
// pixel of the layout shows as that many device pixels, while the layout keeps its pixels per twip
// (the dpi it is laid out by stays the display's), so nothing moves against anything else. The
// toolkit reads the factor once, as it starts: the test runs itself again in a process given one.
#include <QProcess>
#include <QProcessEnvironment>
#include <QWindow>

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

TEST_F(QtUiTest, AScaleFactorSetForQtScalesTheWindowsAndKeepsTheLayout) {
  if (qEnvironmentVariableIsEmpty(kChildMark)) {
    const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert(kChildMark, "1");
    // The child runs this one test whichever shard of the suite the parent is.
    env.remove("GTEST_SHARD_INDEX");
    env.remove("GTEST_TOTAL_SHARDS");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(me->test_suite_name(), me->name())});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return;
  }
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

}  // namespace
}  // namespace sonvela::ui::testing
