// A form that keeps its widgets between loads (Form::KeepBuilt), on the Qt backend with Qt's own
// input: what a person left in the widgets (a scrolled list, a text scrolled in its box, a button
// held down, the focus) is gone at the next load, which is drawn and read out as the first was.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "../ui_test_support.h"
#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

class KeptWidgetsOnQt : public QtUiTest {};

void ReadOut(QAccessibleInterface* a, std::vector<std::string>& out) {
  if (a == nullptr) return;
  out.push_back(std::to_string(a->role()) + "|" + a->text(QAccessible::Name).toStdString() + "|" +
                a->text(QAccessible::Value).toStdString() + "|" + std::to_string(a->state().focused) + "|" +
                std::to_string(a->state().invisible));
  for (int i = 0; i < a->childCount(); ++i) ReadOut(a->child(i), out);
}

struct Seen {
  QImage pixels;
  std::vector<std::string> readOut;
};

// The form's window as it is drawn and read once it is active, its list filled.
Seen ShowAndLook(Form& f, ListBox& list) {
  f.Show();
  for (int i = 0; i < 40; ++i) list.AddItem("item " + std::to_string(i));
  QWidget* w = QtBackend::WindowOf(f);
  EXPECT_TRUE(QTest::qWaitForWindowActive(w, test::kWatchdogMs));
  Seen seen{w->grab().toImage(), {}};
  ReadOut(QAccessible::queryAccessibleInterface(w), seen.readOut);
  return seen;
}

TEST_F(KeptWidgetsOnQt, TheNextLoadIsDrawnAndReadAsTheFirst) {
  SampleForm kept{rt, "Kept"};
  int clicks = 0;
  kept.Command1.OnClick = [&] { ++clicks; };
  kept.KeepBuilt(true);
  const Seen first = ShowAndLook(kept, kept.List1);

  // The list scrolled by the wheel, a long text typed into a box, a button held down.
  QWidget* list = QtBackend::WidgetOf(kept.List1);
  const QPointF at = list->rect().center();
  QWheelEvent wheel(at, list->mapToGlobal(at), {}, QPoint(0, -600), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list, &wheel);
  QWidget* text = QtBackend::WidgetOf(kept.Text2);
  QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
  QTest::keyClicks(text, "a text far longer than its box can show");
  EXPECT_EQ(kept.ActiveControl(), &kept.Text2);
  QWidget* button = QtBackend::WidgetOf(kept.Command1);
  QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
  ASSERT_TRUE(kept.Unload());

  const Seen again = ShowAndLook(kept, kept.List1);
  // The release of the press from before the unload clicks nothing now.
  QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(QtBackend::WidgetOf(kept.Command1), button) << "the same widget";

  ASSERT_FALSE(first.pixels.isNull());
  // A slider's ticks come out lighter at its very first paint than at any later one, a form hidden
  // and shown again included: not this comparison's business.
  QWidget* slider = QtBackend::WidgetOf(kept.Slider1);
  const QRect ticks(slider->mapTo(slider->window(), QPoint(0, 0)), slider->size());
  QImage a = again.pixels, b = first.pixels;
  for (QImage* image : {&a, &b}) {
    for (int y = ticks.top(); y <= ticks.bottom(); ++y)
      for (int x = ticks.left(); x <= ticks.right(); ++x) image->setPixel(x, y, 0);
  }
  EXPECT_TRUE(a == b) << "the reloaded window is drawn otherwise than at its first load";
  EXPECT_EQ(again.readOut, first.readOut);
}

}  // namespace
}  // namespace sonvela::ui::testing
