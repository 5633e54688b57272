// Repaints held together: under a hold a control's Refresh paints nothing; the outermost hold's end
// paints each control asked once, before it returns, with what the control shows then.
#include <QPaintEvent>

#include <functional>
#include <map>
#include <string>

#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

class BoxesForm : public Form {
 public:
  explicit BoxesForm(Runtime& rt) : Form(rt, "FrmBoxes") {}
  TextBox First{*this, "First"};
  TextBox Second{*this, "Second"};
  ControlArray<TextBox> Cells{*this, "Cells", {0}};

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 3000);
    First.Move(150, 150, 1200, 300);
    Second.Move(150, 600, 1200, 300);
    Cells[0].Move(150, 1050, 1200, 300);
  }
};

// The paints each watched widget got, and the text its control showed at its last paint.
class Paints : public QObject {
 public:
  void Watch(TextBox& box) {
    QWidget* w = QtBackend::WidgetOf(box);
    ASSERT_NE(w, nullptr);
    boxes_[w] = &box;
    w->installEventFilter(this);
  }
  int Count(TextBox& box) const { return count_.count(QtBackend::WidgetOf(box)) ? count_.at(QtBackend::WidgetOf(box)) : 0; }
  std::string Shown(TextBox& box) const {
    return shown_.count(QtBackend::WidgetOf(box)) ? shown_.at(QtBackend::WidgetOf(box)) : std::string();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    auto* w = static_cast<QWidget*>(o);
    ++count_[w];
    shown_[w] = boxes_.at(w)->Text();
    return false;
  }

 private:
  std::map<QObject*, TextBox*> boxes_;
  std::map<QObject*, int> count_;
  std::map<QObject*, std::string> shown_;
};

class RefreshHoldTest : public QtUiTest {
 protected:
  void SetUp() override {
    ShowAndWait(f);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    f.Unload();
    QtUiTest::TearDown();
  }
  BoxesForm f{rt};
};

TEST_F(RefreshHoldTest, HeldRefreshesPaintOnceEachWhenTheOutermostHoldEnds) {
  Paints paints;
  paints.Watch(f.First);
  paints.Watch(f.Second);

  // Without a hold a refresh paints before it returns.
  f.First.SetText("1");
  f.First.Refresh();
  EXPECT_EQ(paints.Count(f.First), 1);
  EXPECT_EQ(paints.Shown(f.First), "1");

  {
    const Runtime::RefreshHold outer(rt);
    f.First.SetText("2");
    f.First.Refresh();
    {
      const Runtime::RefreshHold inner(rt);
      f.Second.SetText("3");
      f.Second.Refresh();
      f.First.SetText("4");
      f.First.Refresh();
    }
    EXPECT_TRUE(rt.RefreshesHeld());
    EXPECT_EQ(paints.Count(f.First), 1) << "painted under the hold";
    EXPECT_EQ(paints.Count(f.Second), 0) << "painted under the hold";
    EXPECT_EQ(f.First.RefreshCount(), 3) << "every refresh asked is counted";
  }
  // No event loop has turned since: the hold's end painted them, once each, as they are now.
  EXPECT_FALSE(rt.RefreshesHeld());
  EXPECT_EQ(paints.Count(f.First), 2);
  EXPECT_EQ(paints.Count(f.Second), 1);
  EXPECT_EQ(paints.Shown(f.First), "4");
  EXPECT_EQ(paints.Shown(f.Second), "3");
}

// The last control asked goes or is hidden before the hold ends: the others asked still paint at
// its end.
TEST_F(RefreshHoldTest, AControlGoneOrHiddenUnderTheHoldLeavesTheOthersPainted) {
  const struct {
    const char* what;
    std::function<void(BoxesForm&)> drop;
  } cases[] = {
      {"unloaded", [](BoxesForm& f) { f.Cells.Unload(1); }},
      {"hidden", [](BoxesForm& f) { f.Cells[1].SetVisible(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextBox& cell = f.Cells.Load(1);
    cell.Move(150, 1500, 1200, 300);
    cell.SetVisible(true);
    QCoreApplication::processEvents();
    Paints paints;
    paints.Watch(f.First);
    {
      const Runtime::RefreshHold hold(rt);
      f.First.SetText(c.what);
      f.First.Refresh();
      cell.SetText("last");
      cell.Refresh();
      c.drop(f);
      EXPECT_EQ(paints.Count(f.First), 0);
    }
    EXPECT_EQ(paints.Count(f.First), 1);
    EXPECT_EQ(paints.Shown(f.First), c.what);
    if (f.Cells.Count() > 1) f.Cells.Unload(1);
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
