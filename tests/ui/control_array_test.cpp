/*
 * Exercises control arrays, groups of like controls reached through one member by sparse integer
 * index, on small forms driven by simulated clicks and an advanced clock. Each form lays out its
 * design elements in Design(), and the fixture shows an ArrayForm before each test body runs. The
 * tests then check lookup, shared event handlers, and elements loaded and unloaded at run time.
 * Design elements are fixed: loading an index already in use or unloading a design element throws,
 * while unloading the form drops just the run-time ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

class ArrayForm : public Form {
 public:
  explicit ArrayForm(Runtime& rt) : Form(rt, "FrmArrays") {}
  Frame Holder{*this, "Holder"};
  ControlArray<Label> Labels{*this, "Labels", {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15,
                                               100, 101, 102, 103, 104, 105}};
  // Members are built in declaration order, so Holder has to come before this array, which takes
  // its address as container.
  ControlArray<OptionButton> Options{*this, "Options", {1, 4, 5}, &Holder};
  ControlArray<Timer> Meter{*this, "Meter", {35}};

 protected:
  void Design() override {
    SetClientSizeTwips(12000, 4000);
    Holder.Move(0, 0, 5000, 3000);
    // Walks Indexes() instead of counting, since subscripting a gap such as 6 throws. Lefts are
    // 100 apart for a width of 90, so labels never overlap; the last starts at 105 * 100 = 10500,
    // inside the 12000 client width.
    for (int16_t i : Labels.Indexes()) {
      Labels[i].Move(100.0 * i, 0, 90, 200);
      std::string caption = "L";
      caption += std::to_string(i);
      Labels[i].SetCaption(caption);
    }
    for (int16_t i : Options.Indexes()) Options[i].Move(120, 300.0 * i, 1000, 255);
    Meter[35].SetEnabled(false);
    Meter[35].SetInterval(0);
  }
};

class ControlArrayTest : public UiTest {
 protected:
  // Built from the inherited rt, which exists by then because base classes are constructed before
  // members.
  ArrayForm f{rt};
  void SetUp() override { f.Show(); }
};

TEST_F(ControlArrayTest, SparseIndexesAndMissingOnesThrow) {
  EXPECT_EQ(f.Labels.Count(), 18);
  EXPECT_EQ(f.Labels.LBound(), 0);
  EXPECT_EQ(f.Labels.UBound(), 105);
  EXPECT_EQ(f.Labels[103].Caption(), "L103");
  EXPECT_EQ(f.Labels[103].Index(), 103);
  // Covers both gaps (6, 9 and 16, 99), one past the upper bound and one below zero.
  for (int16_t missing : {6, 9, 16, 99, 106, -1}) {
    EXPECT_THROW(f.Labels[missing], std::out_of_range) << missing;
  }
  EXPECT_EQ(f.Options.Indexes(), (std::vector<int16_t>{1, 4, 5}));
}

TEST_F(ControlArrayTest, ARunOfIndexesVisitsOnlyTheElementsThatExistInIt) {
  struct Case {
    int16_t first, last;
    std::vector<int16_t> visited;
  };
  // Both ends are inclusive and need not exist themselves: 104..200 stops at 105 and -5..1 starts
  // at 0. A reversed run such as 15..14 visits nothing and does not throw.
  const Case cases[] = {
      {3, 11, {3, 4, 5, 10, 11}}, {6, 9, {}},  {104, 200, {104, 105}},
      {0, 0, {0}},                {15, 14, {}}, {-5, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> visited;
    f.Labels.ForEachIn(c.first, c.last, [&](int16_t i, Label& l) {
      visited.push_back(i);
      EXPECT_EQ(&l, &f.Labels[i]);
    });
    EXPECT_EQ(visited, c.visited) << c.first << ".." << c.last;
  }
}

TEST_F(ControlArrayTest, OneHandlerPerEventReceivesTheIndex) {
  std::vector<int16_t> clicked;
  f.Labels.OnClick = [&](int16_t i) { clicked.push_back(i); };
  std::vector<std::pair<int16_t, double>> downs;
  f.Labels.OnMouseDown = [&](int16_t i, int16_t, int16_t, double, double y) { downs.push_back({i, y}); };
  rt.UserClick(f.Labels[12]);
  rt.UserClick(f.Labels[101]);
  EXPECT_EQ(clicked, (std::vector<int16_t>{12, 101}));
  // The labels are 200 high, so a y of 100 is halfway down the label, measured from its own top.
  EXPECT_EQ(downs, (std::vector<std::pair<int16_t, double>>{{12, 100}, {101, 100}}));
  // Option arrays are one group per container, like single options.
  f.Options.OnClick = [&](int16_t i) { clicked.push_back(i); };
  f.Options[4].SetValue(true);
  f.Options[5].SetValue(true);
  // Options 4 and 5 share Holder, so choosing 5 clears 4.
  EXPECT_FALSE(f.Options[4].Value());
}

TEST_F(ControlArrayTest, TimerElementPerSlotCreatedAndRemovedAtRunTime) {
  std::vector<std::string> ticks;
  f.Meter.OnTimer = [&](int16_t i) {
    ticks.push_back(std::to_string(i) + "@" + std::to_string(hb.Now()));
    // Shortens the period from inside the tick: the first comes at 2000 and the next at 2000 + 80
    // = 2080, not at 4000.
    f.Meter[i].SetInterval(80);
  };
  // Elements clone the design element (disabled, interval 0) and start hidden.
  Timer& slot3 = f.Meter.Load(3);
  EXPECT_FALSE(slot3.Enabled());
  EXPECT_EQ(slot3.Interval(), 0);
  slot3.SetInterval(2000);
  slot3.SetEnabled(true);
  Timer& slot0 = f.Meter.Load(0);
  slot0.SetInterval(2000);
  slot0.SetEnabled(true);
  EXPECT_THROW(f.Meter.Load(3), std::invalid_argument);
  hb.Advance(2080);
  // Ticks due at the same moment come in the order the timers were set up, 3 before 0, not by
  // index.
  EXPECT_EQ(ticks, (std::vector<std::string>{"3@2000", "0@2000", "3@2080", "0@2080"}));
  // A tick may unload its own element: destruction waits until the handler has returned.
  f.Meter.OnTimer = [&](int16_t i) {
    ticks.push_back("last " + std::to_string(i));
    f.Meter.Unload(i);
    f.Meter.Load(i + 20).SetInterval(5);  // usable at once; disabled like the design element
  };
  ticks.clear();
  hb.Advance(80);
  // Both were next due at 2160, which this advance just reaches. The replacements 23 and 20 add no
  // ticks despite their interval of 5, because they were never enabled.
  EXPECT_EQ(ticks, (std::vector<std::string>{"last 3", "last 0"}));
  EXPECT_FALSE(f.Meter.Exists(3));
  EXPECT_THROW(f.Meter[3], std::out_of_range);
  EXPECT_THROW(f.Meter.Unload(35), std::invalid_argument);
  EXPECT_EQ(f.Meter.Indexes(), (std::vector<int16_t>{20, 23, 35}));
  // Unloading the form removes the run-time elements; loading again starts from the design.
  f.Unload();
  EXPECT_EQ(f.Meter.Indexes(), (std::vector<int16_t>{35}));
  // An unloaded form still lists its design elements but refuses new ones.
  EXPECT_THROW(f.Meter.Load(1), std::logic_error);
  f.Show();
  EXPECT_EQ(f.Meter.Indexes(), (std::vector<int16_t>{35}));
}

TEST_F(ControlArrayTest, LoadedElementsCopyTheDesignElementButStartHidden) {
  // Changed after Design() has run, so the copy below shows that Load takes the element's current
  // state.
  f.Labels[0].SetForeColor(0x80FF);
  Label& extra = f.Labels.Load(200);
  EXPECT_EQ(extra.Caption(), "L0");
  EXPECT_EQ(extra.ForeColor(), 0x80FFu);
  EXPECT_FALSE(extra.Visible());
  EXPECT_EQ(extra.Index(), 200);
  int clicks = 0;
  // Sums indexes, so 200 confirms both that the click arrived and which index it carried.
  f.Labels.OnClick = [&](int16_t i) { clicks += i; };
  extra.SetVisible(true);
  extra.SetLeft(2000);
  rt.UserClick(extra);
  EXPECT_EQ(clicks, 200);
}

class RangeForm : public Form {
 public:
  explicit RangeForm(Runtime& rt) : Form(rt, "FrmRanges") {}
  Frame Rack{*this, "Rack"};
  ControlArray<Slider> Fader{*this, "Fader", IndexRanges{{0, 134}}, &Rack};
  // Ranges include both ends and a single number stands for itself: 6 + 6 + 1 = 13 elements.
  ControlArray<Label> Marks{*this, "Marks", IndexRanges{{0, 5}, {10, 15}, {100}}};

 protected:
  void Design() override {
    Rack.Move(0, 0, 9000, 3000);
    for (int16_t i : Fader.Indexes()) Fader[i].Move(60.0 * i, 0, 60, 2000);
    // Captions 10 alone, so a copy made from element 0 can be told from one made from a neighbour.
    Marks[10].SetCaption("ten");
  }
};

TEST_F(ControlArrayTest, DesignElementsOverIndexRanges) {
  RangeForm r{rt};
  r.Show();
  EXPECT_EQ(r.Fader.Count(), 135);
  EXPECT_EQ(r.Fader.LBound(), 0);
  EXPECT_EQ(r.Fader.UBound(), 134);
  EXPECT_EQ(r.Rack.Children().size(), 135u);
  EXPECT_EQ(r.Fader[134].Left(), 60.0 * 134);
  std::vector<int16_t> marks = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 100};
  EXPECT_EQ(r.Marks.Indexes(), marks);
  EXPECT_EQ(r.Marks.UBound(), 100);
  // Run-time elements fit between and beside the ranges; design elements stay.
  Label& seven = r.Marks.Load(7);
  EXPECT_EQ(seven.Caption(), "");  // copies the lowest design element, 0
  r.Marks.Load(101);
  EXPECT_FALSE(r.Marks.IsDesignElement(7));
  EXPECT_TRUE(r.Marks.IsDesignElement(100));
  EXPECT_EQ(r.Marks.UBound(), 101);
  // Refused in turn: an index already in use, a negative index, and the removal of a design
  // element.
  EXPECT_THROW(r.Marks.Load(100), std::invalid_argument);
  EXPECT_THROW(r.Marks.Load(-2), std::invalid_argument);
  EXPECT_THROW(r.Marks.Unload(15), std::invalid_argument);
  r.Marks.Unload(7);
  r.Marks.Unload(101);
  EXPECT_EQ(r.Marks.Indexes(), marks);
  EXPECT_EQ(r.Marks[10].Caption(), "ten");
}

TEST_F(ControlArrayTest, BadDesignIndexesAreRefused) {
  Form bare{rt, "FrmBare"};
  EXPECT_THROW((ControlArray<Label>{bare, "Backwards", IndexRanges{{5, 1}}}), std::invalid_argument);
  // 5 is already the inclusive end of the first range, so listing it again is a duplicate.
  EXPECT_THROW((ControlArray<Label>{bare, "Twice", IndexRanges{{0, 5}, {5}}}), std::invalid_argument);
  EXPECT_THROW((ControlArray<Label>{bare, "Negative", {-1}}), std::invalid_argument);
  EXPECT_TRUE(bare.Controls().empty());  // nothing of a refused array stays
}

}  // namespace
}  // namespace sonvela::ui::testing
