// A window built ahead is readied in steps on the Qt backend: against a clock on which each step
// costs a millisecond, the readying takes several of the builder's calls, each stopping at its
// deadline, and leaves what a readying in one go leaves: the window-system window made, every
// widget in sight polished, the drawing buffer of the window's size, and the same pixels once shown.
// A window readied while loaded unseen draws its controls as its showing will: in an active window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <cstdint>

#include "../ui_test_support.h"
#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

// Each reading moves it a millisecond on: a piece with an 8 ms deadline takes 8 steps or so.
class TickingClock : public QtBackend::Clock {
 public:
  int64_t NowMs() override { return ++now_; }
  void Sleep(int32_t ms) override { now_ += ms; }

 private:
  std::atomic<int64_t> now_{0};
};

class ReadyingAheadOnQt : public QtUiTest {};

// The calls BuildAheadUntil takes, each with a deadline 8 ms on, to build `f` ahead.
int CallsToBuild(Runtime& rt, Form& f, bool ready) {
  int calls = 0;
  while (++calls < 10000 && !f.BuildAheadUntil(rt.NowUs() + Runtime::kIdleSliceUs, ready)) {
  }
  return calls;
}

TEST_F(ReadyingAheadOnQt, AWindowReadiedInStepsIsReadyAsOneReadiedWhole) {
  SampleForm stepped{rt, "Stepped"};
  SampleForm whole{rt, "Whole"};
  SampleForm unready{rt, "Unready"};
  TickingClock clock;
  backend.SetClock(&clock);
  const int withoutReadying = CallsToBuild(rt, unready, false);
  const int withReadying = CallsToBuild(rt, stepped, true);
  backend.SetClock(nullptr);
  whole.BuildAhead();
  ASSERT_TRUE(stepped.BuiltAhead());
  ASSERT_TRUE(whole.BuiltAhead());
  // A readying in one step would add one call at most.
  EXPECT_GT(withReadying, withoutReadying + 1);

  QImage shown[2];
  int i = 0;
  for (Form* f : {&stepped, &whole}) {
    QWidget* window = QtBackend::WindowOf(*f);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_WState_Created)) << f->Name();
    for (const QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(window)) continue;  // menus polish as they pop up
      EXPECT_TRUE(w->testAttribute(Qt::WA_WState_Polished)) << f->Name() << " " << w->metaObject()->className();
    }
    ASSERT_NE(window->backingStore(), nullptr);
    EXPECT_EQ(window->backingStore()->size(), window->size()) << f->Name();
    ShowAndWait(*f);
    shown[i++] = window->grab().toImage();
    f->Hide();
  }
  EXPECT_EQ(shown[0], shown[1]);
}

// Draws as the application's style does, counting the indicators of check boxes and option buttons.
class IndicatorCount : public QProxyStyle {
 public:
  IndicatorCount() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    if (e == PE_IndicatorCheckBox || e == PE_IndicatorRadioButton) ++drawn;
    QProxyStyle::drawPrimitive(e, o, p, w);
  }
  mutable int drawn = 0;
};

// A window loaded unseen, readied and unloaded again before anyone opens it (as View All is after
// start-up) drew its controls as its showing draws them, in the active window a showing makes: the
// showing finds every indicator it draws kept, and the style draws none anew.
TEST_F(ReadyingAheadOnQt, AWindowReadiedUnseenDrawsItsControlsAsItsShowingWill) {
  auto* style = new IndicatorCount;  // outlives every widget: the application deletes it
  style->setParent(qApp);
  SampleForm f{rt, "Rehearsed"};
  f.KeepBuilt(true);
  f.Load();
  QWidget* window = QtBackend::WindowOf(f);
  ASSERT_NE(window, nullptr);
  window->setStyle(style);
  for (QWidget* w : window->findChildren<QWidget*>()) w->setStyle(style);
  f.Prepare();
  ASSERT_GT(style->drawn, 0);
  ASSERT_TRUE(f.Unload());
  style->drawn = 0;
  ShowAndWait(f);
  ASSERT_TRUE(window->isActiveWindow());
  QCoreApplication::processEvents();
  EXPECT_EQ(style->drawn, 0);
  f.Hide();
}

}  // namespace
}  // namespace sonvela::ui::testing
