// Forms given as rows of data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

using K = ControlKind;
using List = std::vector<Control*>;

// The constexpr table below can refer to this picture by address but cannot read it, because it is
// const and not constexpr. It therefore needs static storage and a place above the table.
const Picture kKnob{"knob", 16, 16};

// Rows written once, as constants.
constexpr ControlRow kMixerRows[] = {
    {K::Menu, "MnuFile", -1, {}, 0, 0, 0, 0, {{"Caption", "&File"}}},
    {K::Menu, "MnuRecent", 0, {"MnuFile"}, 0, 0, 0, 0, {{"Caption", "One"}, {"Checked", true}}},
    {K::Menu, "MnuRecent", 1, {"MnuFile"}, 0, 0, 0, 0, {{"Caption", "Two"}}},
    {K::PictureBox, "Bus", -1, {}, 0, 4200, 9000, 1500, {{"BorderStyle", 0}, {"ScaleWidth", 100}}},
    {K::Line, "Zero", -1, {"Bus"}, 0, 0, 0, 0, {{"X1", 0}, {"Y1", 0.5}, {"X2", 100}, {"Y2", 0.5}}},
    {K::CommandButton, "OK", -1, {}, 7000, 5800, 1200, 375,
     {{"Caption", "OK"}, {"Default", true}, {"Picture", kKnob}, {"ForeColor", 0xFF00}}},
    {K::Timer, "Tick", 0, {}, 0, 0, 0, 0, {{"Interval", 100}, {"Enabled", true}}},
    {K::Timer, "Tick", 1, {}, 0, 0, 0, 0, {{"Interval", 250}}},
};

// Element indexes run 0..39. Tests use 39 as the last strip and kStrips itself as the first
// missing index, and one loads Fader(200) at run time, so that index has to stay free of rows.
constexpr int16_t kStrips = 40;

// A strip of eight controls per input, three containers deep: Strip(i) > Meter(i) > Led(i).
void AddStrip(Form& form, int16_t s) {
  // A named local, because the Strip row only borrows its c_str(), which must stay valid until
  // AddControls has run. Captions count from one: strip 3 reads "In 4".
  const std::string caption = "In " + std::to_string(s + 1);
  // Strips are 200 wide and start every 220, which leaves gaps of 20. Strip 39 starts at 120 +
  // 8580 = 8700 and ends at 8900, inside the client width of 9000 that Design sets.
  const double left = 120.0 + 220.0 * s;
  // A container's row has to come before the rows that name it, hence Strip, then Meter, then Led.
  // The fader's Value is its own index, so a test can tell one element from another.
  const ControlRow rows[] = {
      {K::Frame, "Strip", s, {}, left, 120, 200, 4000, {{"Caption", caption.c_str()}}},
      {K::PictureBox, "Meter", s, {"Strip", s}, 20, 200, 60, 1000, {{"ScaleHeight", -60}, {"ScaleTop", 0}}},
      {K::Shape, "Led", s, {"Meter", s}, 0, -60, 60, 10, {{"FillColor", 0x00FF00}, {"FillStyle", 0}}},
      {K::Slider, "Fader", s, {"Strip", s}, 20, 1300, 160, 2000,
       {{"Orientation", 1}, {"Max", 100}, {"Value", s}, {"LargeChange", 10}}},
      {K::CheckBox, "Mute", s, {"Strip", s}, 20, 3400, 160, 200, {{"Caption", "M"}}},
      {K::OptionButton, "Solo", s, {"Strip", s}, 20, 3600, 160, 200, {{"Caption", "S"}}},
      {K::Label, "Gain", s, {"Strip", s}, 20, 3800, 160, 180, {{"Alignment", 2}, {"Caption", "0 dB"}}},
      {K::TextBox, "Trim", s, {"Strip", s}, 20, 20, 160, 160, {{"Text", "0"}, {"MaxLength", 3}}},
  };
  // One call per strip: the control arrays grow by one element with each call, and a row may name
  // containers that an earlier row of the same call made.
  form.AddControls(rows);
}

// Mixes one member control with rows added in the constructor, and overrides one row value in
// Design. It holds 329 controls: Title, 8 from kMixerRows and 8 for each of 40 strips.
class MixerForm : public Form {
 public:
  explicit MixerForm(Runtime& rt) : Form(rt, "FrmMixer") {
    // These rows go in ahead of the strips, which fixes the top-level order the first test checks:
    // Title, MnuFile and so on, with the last strip at the end.
    AddControls(kMixerRows);
    for (int16_t s = 0; s < kStrips; ++s) AddStrip(*this, s);
  }
  Label Title{*this, "Title"};  // members and rows live side by side
  // A plain member that no unload resets, so it counts design runs over the form's whole life.
  int designRuns = 0;

 protected:
  // Runs on each load, after the row values are in place, so what it sets wins over a row.
  void Design() override {
    ++designRuns;
    SetClientSizeTwips(9000, 6500);
    // Only element 0 changes: its row says Max 100 and it ends at 50, while Fader(1) keeps 100.
    Get<Slider>("Fader", 0).SetMax(50);  // Design runs after the rows
  }
};

// GoogleTest builds a new fixture for each test, so changes to the form never reach the next one.
class FormTableTest : public UiTest {
 protected:
  // Constructed with its rows but not loaded. A test that needs the loaded form calls Show itself.
  MixerForm f{rt};
};

TEST_F(FormTableTest, RowsBuildNestedContainersAndArraysThatLoadLikeMembers) {
  // Has to be on before Show, since loading is what creates the peers to be logged.
  hb.SetRecordPeers(true);
  f.Show();
  EXPECT_EQ(f.Controls().size(), 8u + kStrips * 8u + 1u);
  // Array gives the whole control array by name, while Get with an index gives a single element of
  // it.
  const auto& strips = f.Array<Frame>("Strip");
  EXPECT_EQ(strips.Count(), kStrips);
  Frame& strip3 = f.Get<Frame>("Strip", 3);
  EXPECT_EQ(strip3.Caption(), "In 4");
  // Children holds direct contents only, in row order. Led(3) is absent because it sits in
  // Meter(3), one level further down.
  EXPECT_EQ(strip3.Children(), (List{&f.Get<PictureBox>("Meter", 3), &f.Get<Slider>("Fader", 3),
                                     &f.Get<CheckBox>("Mute", 3), &f.Get<OptionButton>("Solo", 3),
                                     &f.Get<Label>("Gain", 3), &f.Get<TextBox>("Trim", 3)}));
  EXPECT_EQ(f.Get<Shape>("Led", 3).Container(), &f.Get<PictureBox>("Meter", 3));
  EXPECT_EQ(f.Get<Shape>("Led", 3).FillColor(), 0x00FF00u);
  EXPECT_EQ(f.Get<Slider>("Fader", 7).Value(), 7);
  EXPECT_EQ(f.Get<Slider>("Fader", 7).Orientation(), 1);
  EXPECT_EQ(f.Get<Slider>("Fader", 0).Max(), 50);
  EXPECT_EQ(f.Get<Slider>("Fader", 1).Max(), 100);
  EXPECT_EQ(f.Get<Label>("Gain", 39).Alignment(), 2);
  EXPECT_EQ(f.Get<Menu>("MnuFile").Items(), (std::vector<Menu*>{&f.Get<Menu>("MnuRecent", 0),
                                                                 &f.Get<Menu>("MnuRecent", 1)}));
  EXPECT_TRUE(f.Get<Menu>("MnuRecent", 0).Checked());
  const auto& ok = f.Get<CommandButton>("OK");
  EXPECT_TRUE(ok.Default());
  EXPECT_EQ(ok.Picture(), kKnob);
  EXPECT_EQ(ok.ForeColor(), 0xFF00u);
  // 0.5 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(f.Get<Line>("Zero").Y2(), 0.5);
  EXPECT_EQ(f.Get<PictureBox>("Bus").ScaleWidth(), 100);
  // Members exist before the constructor adds rows.
  EXPECT_EQ(f.TopLevel()[0], &f.Title);
  EXPECT_EQ(f.TopLevel()[1], &f.Get<Menu>("MnuFile"));
  EXPECT_EQ(f.TopLevel().back(), &f.Get<Frame>("Strip", kStrips - 1));
  // Peers: a container's before what it holds, as for members.
  const auto& l = hb.PeerLog();
  // Turns a log line into its position, so that a smaller number means an earlier creation.
  auto pos = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
  EXPECT_LT(pos("create Strip(3)"), pos("create Meter(3)"));
  EXPECT_LT(pos("create Meter(3)"), pos("create Led(3)"));
}

// One handler serves a whole array and receives the index of the element that raised the event.
TEST_F(FormTableTest, OneHandlerPerArrayAndTimersFromRows) {
  f.Show();
  std::vector<std::string> events;
  f.Array<Slider>("Fader").OnChange = [&](int16_t i) {
    // Reads the slider inside the handler, which shows that the new value is already in place when
    // OnChange runs: 40, not the 12 from the row.
    events.push_back("fader " + std::to_string(i) + "=" + std::to_string(f.Get<Slider>("Fader", i).Value()));
  };
  f.Array<CheckBox>("Mute").OnClick = [&](int16_t i) { events.push_back("mute " + std::to_string(i)); };
  f.Array<Timer>("Tick").OnTimer = [&](int16_t i) { events.push_back("tick " + std::to_string(i)); };
  rt.UserSliderSet(f.Get<Slider>("Fader", 12), 40);
  rt.UserClick(f.Get<CheckBox>("Mute", 39));
  // Tick(0) is due at 100 and 200 ms, Tick(1) once at 250 ms, which gives the three ticks expected
  // below. The Tick(1) row sets no Enabled, so this also relies on timers being enabled by
  // default.
  hb.Advance(250);
  EXPECT_EQ(events, (std::vector<std::string>{"fader 12=40", "mute 39", "tick 0", "tick 0", "tick 1"}));
  // Option groups per strip: each Solo is alone in its container.
  f.Get<OptionButton>("Solo", 1).SetValue(true);
  // Selecting an option clears the others in the same container only. Solo(1) and Solo(2) lie in
  // different strips, so the first stays selected.
  f.Get<OptionButton>("Solo", 2).SetValue(true);
  EXPECT_TRUE(f.Get<OptionButton>("Solo", 1).Value());
}

// Two exception types keep two mistakes apart: out_of_range when name and index find nothing,
// invalid_argument when the control or array exists but is of another kind.
TEST_F(FormTableTest, TypedLookupReportsWrongNamesKindsAndIndexes) {
  f.Show();
  EXPECT_THROW(f.Get<Slider>("Fadr", 1), std::out_of_range);
  EXPECT_THROW(f.Get<Slider>("Fader", kStrips), std::out_of_range);
  // Fader is an array, so asking for it without an index finds no control.
  EXPECT_THROW(f.Get<Slider>("Fader"), std::out_of_range);
  // OK is a single control and not a Slider either. The index that does not fit decides the
  // exception, not the kind.
  EXPECT_THROW(f.Get<Slider>("OK", 0), std::out_of_range);
  EXPECT_THROW(f.Array<Slider>("OK"), std::out_of_range);
  // Caught by hand instead of with EXPECT_THROW because the exact message matters: it names form,
  // element, actual kind and requested kind.
  try {
    f.Get<Label>("Fader", 3);
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "FrmMixer: Fader(3) is of kind Slider, not Label");
  }
  try {
    f.Array<Label>("Fader");
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "FrmMixer: Fader is an array of Slider, not Label");
  }
  // A base type matches an element of a derived kind, and the lookup yields the very same object.
  EXPECT_EQ(&f.Get<Control>("Fader", 3), &f.Get<Slider>("Fader", 3));
  EXPECT_THROW(f.Get<ListControl>("Title"), std::invalid_argument);
}

// Changes value, container, caption and text, adds an element at run time, then checks that
// unloading and showing again undoes all of it.
TEST_F(FormTableTest, ReloadResetsEveryRowToItsDesign) {
  f.Show();
  Slider& fader = f.Get<Slider>("Fader", 2);
  fader.SetValue(99);
  // Moves the fader out of its own strip, so the reload has to restore containment as well as
  // values.
  fader.SetContainer(&f.Get<Frame>("Strip", 5));
  f.Get<Frame>("Strip", 2).SetCaption("renamed");
  f.Get<TextBox>("Trim", 2).SetText("12");
  // The new element copies Fader(0) as Design left it, hence Max 50 and not the 100 written in the
  // row.
  Slider& extra = f.Array<Slider>("Fader").Load(200);
  EXPECT_EQ(extra.Container(), &f.Get<Frame>("Strip", 0));  // the lowest design element's
  EXPECT_EQ(extra.Max(), 50);
  f.Unload();
  f.Show();
  EXPECT_EQ(f.designRuns, 2);
  // The reference taken before the unload is still good: a reload resets the row's control and
  // does not replace it. Fader(2) is back at 2, its index.
  EXPECT_EQ(fader.Value(), 2);
  EXPECT_EQ(fader.Container(), &f.Get<Frame>("Strip", 2));
  EXPECT_EQ(f.Get<Frame>("Strip", 2).Caption(), "In 3");
  EXPECT_EQ(f.Get<TextBox>("Trim", 2).Text(), "0");
  EXPECT_FALSE(f.Array<Slider>("Fader").Exists(200));
  // Meter, Fader, Mute, Solo, Gain and Trim. A seventh child would mean that the moved fader had
  // stayed behind.
  EXPECT_EQ(f.Get<Frame>("Strip", 5).Children().size(), 6u);
}

// Gives each listed kind one row with a property, then reads a selection of them back after
// loading.
TEST_F(FormTableTest, EveryKindCanBeARow) {
  Form g{rt, "FrmKinds"};
  const ControlRow rows[] = {
      {K::Label, "A", -1, {}, 0, 0, 100, 100, {{"AutoSize", true}}},
      {K::Image, "B", -1, {}, 0, 0, 100, 100, {{"Stretch", true}}},
      {K::PictureBox, "C", -1, {}, 0, 0, 100, 100, {{"DrawWidth", 3}}},
      {K::Frame, "D", -1, {}, 0, 0, 100, 100, {{"BorderStyle", 0}}},
      {K::CheckBox, "E", -1, {"D"}, 0, 0, 100, 100, {{"Value", 2}}},
      {K::OptionButton, "F", -1, {"C"}, 0, 0, 100, 100, {{"Value", true}}},
      {K::ComboBox, "G", -1, {}, 0, 0, 100, 100, {{"TabStop", false}}},
      {K::ListBox, "H", -1, {}, 0, 0, 100, 100, {{"Columns", 2}}},
      {K::TextBox, "I", -1, {}, 0, 0, 100, 100, {{"MultiLine", true}}},
      {K::CommandButton, "J", -1, {}, 0, 0, 100, 100, {{"Cancel", true}}},
      {K::Shape, "L", -1, {}, 0, 0, 100, 100, {{"ShapeType", 3}}},
      {K::Line, "M", -1, {}, 0, 0, 0, 0, {{"BorderWidth", 2}}},
      {K::Slider, "N", -1, {}, 0, 0, 100, 100, {{"SmallChange", 4}}},
      {K::UpDown, "O", -1, {}, 0, 0, 100, 100, {{"Wrap", true}}},
      {K::ProgressBar, "P", -1, {}, 0, 0, 100, 100, {{"Max", 2.5}}},
      {K::Grid, "Q", -1, {}, 0, 0, 100, 100, {{"Rows", 5}, {"Row", 4}}},
      {K::Menu, "R", -1, {}, 0, 0, 0, 0, {{"Visible", false}}},
      {K::Timer, "S", -1, {}, 0, 0, 0, 0, {{"Enabled", false}}},
      {K::CommonDialog, "T", -1, {}, 0, 0, 0, 0, {{"DialogTitle", "Open"}}},
  };
  // Rows can also be added from outside to a plain Form, without a subclass, as long as it is not
  // loaded yet.
  g.AddControls(rows);
  g.Show();
  // This form has no member controls, so the count equals the number of rows and control i belongs
  // to row i in the loop below.
  EXPECT_EQ(g.Controls().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(g.Controls()[i]->Kind(), rows[i].kind) << rows[i].name;
    EXPECT_EQ(g.Controls()[i]->Name(), rows[i].name);
  }
  EXPECT_TRUE(g.Get<Label>("A").AutoSize());
  EXPECT_EQ(g.Get<PictureBox>("C").DrawWidth(), 3);
  EXPECT_EQ(g.Get<CheckBox>("E").Value(), 2);
  EXPECT_EQ(g.Get<ListBox>("H").Columns(), 2);
  EXPECT_EQ(g.Get<Shape>("L").ShapeType(), 3);
  EXPECT_EQ(g.Get<ProgressBar>("P").Max(), 2.5);
  // Rows count from zero, so with Rows at 5 the value 4 selects the last one.
  EXPECT_EQ(g.Get<Grid>("Q").Row(), 4);
  EXPECT_FALSE(g.Get<Timer>("S").Enabled());
  EXPECT_EQ(g.Get<CommonDialog>("T").DialogTitle(), "Open");
}

// One faulty row and the error it must cause.
struct BadRow {
  const char* what;
  // An array of one, because AddControls takes a table. The reported row number is therefore 0 in
  // each case.
  ControlRow row[1];
  // Empty when the fault lies in the row's name, index, container or kind and not in a property.
  const char* property;  // expected FormTableError::Property()
  const char* message;   // part of the message
};

// The form is deliberately not shown, since a loaded form refuses new rows before looking at them.
TEST_F(FormTableTest, RowsItCannotTakeAreReportedWithRowAndProperty) {
  // Several cases lean on what the form already holds: Title, MnuFile, Strip(0) and the Fader
  // array. Fader(3) is taken, while 77 is a free index, so there only the kind is wrong. The name
  // X can be used again and again because a refused row leaves no control behind.
  const BadRow cases[] = {
      {"unknown property", {{K::Slider, "X", -1, {}, 0, 0, 0, 0, {{"Maximum", 5}}}}, "Maximum",
       "FrmMixer row 0 (X), property Maximum: no such property of a Slider"},
      {"another kind's property", {{K::Label, "X", -1, {}, 0, 0, 0, 0, {{"Max", 5}}}}, "Max",
       "no such property of a Label"},
      {"text for a number", {{K::Slider, "X", -1, {}, 0, 0, 0, 0, {{"Max", "100"}}}}, "Max",
       "takes a whole number -2147483648..2147483647, not the text \"100\""},
      {"number for text", {{K::Label, "X", -1, {}, 0, 0, 0, 0, {{"Caption", 5}}}}, "Caption",
       "takes text, not the number 5"},
      {"fraction for a whole number", {{K::Slider, "X", 3, {}, 0, 0, 0, 0, {{"Value", 1.5}}}}, "Value",
       "FrmMixer row 0 (X(3)), property Value: takes a whole number"},
      {"out of range", {{K::Label, "X", -1, {}, 0, 0, 0, 0, {{"Alignment", 70000}}}}, "Alignment",
       "takes a whole number -32768..32767, not the number 70000"},
      {"negative colour", {{K::Label, "X", -1, {}, 0, 0, 0, 0, {{"ForeColor", -1}}}}, "ForeColor",
       "0..4294967295"},
      {"number for a flag", {{K::Label, "X", -1, {}, 0, 0, 0, 0, {{"Visible", 0}}}}, "Visible",
       "takes true or false"},
      {"flag for a number", {{K::Label, "X", -1, {}, 0, 0, 0, 0, {{"Width", true}}}}, "Width",
       "takes a number, not true"},
      {"text for a picture", {{K::Image, "X", -1, {}, 0, 0, 0, 0, {{"Picture", "knob"}}}}, "Picture",
       "takes a picture"},
      {"no name", {{K::Label, "", -1, {}, 0, 0, 0, 0, {}}}, "", "a row needs a name"},
      {"bad index", {{K::Label, "X", -2, {}, 0, 0, 0, 0, {}}}, "", "an index is -1"},
      {"missing container", {{K::Label, "X", -1, {"Nowhere"}, 0, 0, 0, 0, {}}}, "",
       "no container Nowhere (its row comes first)"},
      {"container that holds nothing", {{K::Label, "X", -1, {"Title"}, 0, 0, 0, 0, {}}}, "",
       "container Title is not a container"},
      {"control in a menu", {{K::Label, "X", -1, {"MnuFile"}, 0, 0, 0, 0, {}}}, "",
       "container MnuFile is a menu"},
      {"menu in a frame", {{K::Menu, "X", -1, {"Strip", 0}, 0, 0, 0, 0, {}}}, "",
       "container Strip(0) is not a menu"},
      {"name of a member", {{K::Label, "Title", -1, {}, 0, 0, 0, 0, {}}}, "",
       "the form has a control or array of this name already"},
      {"name of an array", {{K::Label, "Fader", -1, {}, 0, 0, 0, 0, {}}}, "", "of this name already"},
      {"element given twice", {{K::Slider, "Fader", 3, {}, 0, 0, 0, 0, {}}}, "",
       "FrmMixer row 0 (Fader(3)): this element exists already"},
      {"element of another kind", {{K::Label, "Fader", 77, {}, 0, 0, 0, 0, {}}}, "",
       "Fader is an array of Slider, not Label"},
  };
  // Taken once before the loop, so a control left over from one case shows up at that case's
  // check.
  const size_t before = f.Controls().size();
  for (const BadRow& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      f.AddControls(c.row);
      ADD_FAILURE() << "no exception";
    } catch (const FormTableError& e) {
      EXPECT_EQ(e.Row(), 0u);
      EXPECT_EQ(e.Property(), c.property);
      // Looks for a part of the message, as some cases give the full text with form and row and
      // others only its end.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.Controls().size(), before);  // nothing of the row stays
  }
}

// A table is not all or nothing: rows ahead of the faulty one stay, and the faulty row itself is
// dropped whole.
TEST_F(FormTableTest, RowsBeforeAFaultyOneStayAndLoad) {
  Form g{rt, "FrmPart"};
  const ControlRow rows[] = {
      {K::Frame, "Box", -1, {}, 0, 0, 1000, 1000, {}},
      {K::Label, "Tag", 0, {"Box"}, 0, 0, 500, 200, {{"Caption", "kept"}}},
      {K::Label, "Tag", 1, {"Box"}, 0, 0, 500, 200, {{"Caption", "x"}, {"Colour", 5}}},
  };
  try {
    // Row 2 fails on its second property, after a valid Caption, so a half-filled Tag(1) has to be
    // taken back.
    g.AddControls(rows);
    ADD_FAILURE() << "no exception";
  } catch (const FormTableError& e) {
    EXPECT_EQ(e.Row(), 2u);
    EXPECT_EQ(e.Property(), "Colour");
  }
  g.Show();
  EXPECT_EQ(g.Get<Frame>("Box").Children(), (List{&g.Get<Label>("Tag", 0)}));
  EXPECT_EQ(g.Get<Label>("Tag", 0).Caption(), "kept");
  // Only Tag(0) counts, so the refused element has not kept a place in the array.
  EXPECT_EQ(g.Array<Label>("Tag").Count(), 1);
  EXPECT_THROW(g.AddControls(rows), std::logic_error);  // not while loaded
}

}  // namespace
}  // namespace sonvela::ui::testing
