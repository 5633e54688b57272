// Child lists per container: every move a control can make keeps each list exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

using List = std::vector<Control*>;

// Members are created in declaration order, and the expected lists below rely on that order. Early
// precedes every frame and Late follows the other controls, so a control can be moved into a
// container created after it. Inserting or reordering a member changes the expected lists.
class BoxForm : public Form {
 public:
  explicit BoxForm(Runtime& rt, std::string name = "FrmBoxes") : Form(rt, std::move(name)) {}
  Label Early{*this, "Early"};  // created before the frame it is moved into
  Frame A{*this, "A"};
  OptionButton Opt1{*this, "Opt1", &A};
  OptionButton Opt2{*this, "Opt2", &A};
  Frame Inner{*this, "Inner", &A};
  Frame B{*this, "B"};
  OptionButton Opt3{*this, "Opt3", &B};
  OptionButton Opt4{*this, "Opt4"};
  // The design has only element 0, placed in A; the tests load further elements at run time.
  ControlArray<Label> Tags{*this, "Tags", {0}, &A};
  ControlArray<Frame> Boxes{*this, "Boxes", {0}};
  Menu MnuFile{*this, "MnuFile"};
  Frame Late{*this, "Late"};

 protected:
  void Design() override {
    SetClientSizeTwips(9000, 6000);
    for (Control* c : Controls()) c->Move(0, 0, 1000, 500);
    A.Move(0, 0, 4000, 3000);
    B.Move(4000, 0, 4000, 3000);
    Late.Move(0, 3000, 4000, 3000);
  }
};

// Gives each test a fresh `f`. The log helpers read the backend's peer log, so a test that uses
// them calls SetRecordPeers(true) first.
class StructureTest : public UiTest {
 protected:
  BoxForm f{rt};
  std::string Log(const std::string& peer, Prop what) {
    return peer + " " + std::to_string(static_cast<int>(what));
  }
  bool Logged(const std::string& entry) {
    const auto& l = hb.PeerLog();
    return std::find(l.begin(), l.end(), entry) != l.end();
  }
  // Finds the first match. A missing entry yields the log's size, so in an LT check the entry
  // expected first must really be there.
  ptrdiff_t LogPos(const std::string& entry) {
    const auto& l = hb.PeerLog();
    return std::find(l.begin(), l.end(), entry) - l.begin();
  }
};

TEST_F(StructureTest, SetContainerMovesBetweenListsAndReloadRestoresTheDesign) {
  hb.SetRecordPeers(true);
  f.Show();
  EXPECT_EQ(f.A.Children(), (List{&f.Opt1, &f.Opt2, &f.Inner, &f.Tags[0]}));
  EXPECT_EQ(f.TopLevel(), (List{&f.Early, &f.A, &f.B, &f.Opt4, &f.Boxes[0], &f.MnuFile, &f.Late}));

  f.Opt1.SetContainer(&f.B);
  EXPECT_EQ(f.A.Children(), (List{&f.Opt2, &f.Inner, &f.Tags[0]}));
  EXPECT_EQ(f.B.Children(), (List{&f.Opt1, &f.Opt3}));  // creation order, not arrival order
  // Compares addresses: Siblings must return the container's own list, not an equal copy.
  EXPECT_EQ(&f.Opt1.Siblings(), &f.B.Children());
  EXPECT_EQ(hb.PeerLog().back(), Log("Opt1", Prop::Container));
  // A null container means the top level. Opt1 then stands between A and B, where its creation
  // puts it, not at the end.
  f.Opt1.SetContainer(nullptr);
  EXPECT_EQ(f.B.Children(), (List{&f.Opt3}));
  EXPECT_EQ(f.TopLevel(), (List{&f.Early, &f.A, &f.Opt1, &f.B, &f.Opt4, &f.Boxes[0], &f.MnuFile, &f.Late}));
  // Leaves a nested rearrangement for the reload to undo: Opt2 sits in Inner, Inner in A, and A in
  // B.
  f.Opt2.SetContainer(&f.Inner);
  f.A.SetContainer(&f.B);

  f.Unload();
  f.Show();
  EXPECT_EQ(f.A.Container(), nullptr);
  EXPECT_EQ(f.Opt2.Container(), &f.A);
  EXPECT_EQ(f.A.Children(), (List{&f.Opt1, &f.Opt2, &f.Inner, &f.Tags[0]}));
  EXPECT_TRUE(f.Inner.Children().empty());
  EXPECT_EQ(f.B.Children(), (List{&f.Opt3}));
  EXPECT_EQ(f.TopLevel(), (List{&f.Early, &f.A, &f.B, &f.Opt4, &f.Boxes[0], &f.MnuFile, &f.Late}));
}

TEST_F(StructureTest, SetContainerRefusesWhatCannotHoldTheControl) {
  BoxForm other{rt, "FrmOther"};
  f.Show();
  other.Show();
  struct Case {
    const char* what;
    Control* control;
    Control* container;
  };
  // Moving A into Inner would close a loop, since Inner is itself in A. Menus and other controls
  // cannot contain each other in either direction.
  const std::vector<Case> cases = {
      {"not a container", &f.Opt4, &f.Opt1},
      {"another form's frame", &f.Opt4, &other.A},
      {"itself", &f.A, &f.A},
      {"a frame inside it", &f.A, &f.Inner},
      {"a menu for a control", &f.Opt4, &f.MnuFile},
      {"a frame for a menu", &f.MnuFile, &f.A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused move must change nothing, so the container is compared with the one held before
    // the throw.
    Control* before = c.control->Container();
    EXPECT_THROW(c.control->SetContainer(c.container), std::invalid_argument);
    EXPECT_EQ(c.control->Container(), before);
  }
  EXPECT_EQ(f.A.Children(), (List{&f.Opt1, &f.Opt2, &f.Inner, &f.Tags[0]}));
  EXPECT_EQ(f.TopLevel().size(), 7u);
}

TEST_F(StructureTest, OptionGroupsFollowTheContainerOverTime) {
  f.Show();
  f.Opt2.SetValue(true);
  f.Opt1.SetValue(true);
  EXPECT_FALSE(f.Opt2.Value());
  // In B, Opt1 groups with Opt3 and no longer with Opt2.
  f.Opt1.SetContainer(&f.B);
  // Opt1 took its true value along into B, so setting Opt2 in A no longer clears it; setting Opt3
  // in B does.
  f.Opt2.SetValue(true);
  EXPECT_TRUE(f.Opt1.Value());
  f.Opt3.SetValue(true);
  EXPECT_FALSE(f.Opt1.Value());
  EXPECT_TRUE(f.Opt2.Value());
  f.Opt1.SetValue(true);
  EXPECT_FALSE(f.Opt3.Value());
  // Back in A after a reload: with Opt2 again, apart from Opt3 and the top-level Opt4.
  f.Unload();
  f.Show();
  // Sets one option in each of three groups: B, the top level and A. Only the last call, for Opt1,
  // may clear another option, its neighbour Opt2.
  f.Opt3.SetValue(true);
  f.Opt4.SetValue(true);
  f.Opt2.SetValue(true);
  f.Opt1.SetValue(true);
  EXPECT_FALSE(f.Opt2.Value());
  EXPECT_TRUE(f.Opt3.Value());
  EXPECT_TRUE(f.Opt4.Value());
}

TEST_F(StructureTest, RunTimeElementsJoinTheClonedContainerAndLeaveAtOnceOnUnload) {
  f.Show();
  // The new element joins A because Tags[0] is there, and comes last as the newest control.
  Label& five = f.Tags.Load(5);
  EXPECT_EQ(five.Container(), &f.A);
  EXPECT_EQ(f.A.Children().back(), &five);
  // A clone goes where the design element is now.
  f.Tags[0].SetContainer(&f.B);
  // Tags[0] is now in B, so `six` follows it there, while `five` stays in A.
  Label& six = f.Tags.Load(6);
  EXPECT_EQ(f.B.Children(), (List{&f.Opt3, &f.Tags[0], &six}));

  bool leftAtOnce = false;
  f.Opt4.OnClick = [&] {
    f.Tags.Unload(5);  // destroyed after this handler; out of every list now
    // Destruction is deferred until the handler ends, so `five` can still be read here but not
    // after UserClick returns. The result is therefore kept in a flag.
    leftAtOnce = five.Container() == nullptr &&
                 std::count(f.A.Children().begin(), f.A.Children().end(), &five) == 0 &&
                 std::count(f.TopLevel().begin(), f.TopLevel().end(), &five) == 0 &&
                 std::count(f.Controls().begin(), f.Controls().end(), &five) == 0;
  };
  rt.UserClick(f.Opt4);
  EXPECT_TRUE(leftAtOnce);
  EXPECT_EQ(f.A.Children(), (List{&f.Opt1, &f.Opt2, &f.Inner}));

  f.Unload();  // run-time elements go; the design element returns to A
  EXPECT_EQ(f.B.Children(), (List{&f.Opt3}));
  EXPECT_EQ(f.A.Children(), (List{&f.Opt1, &f.Opt2, &f.Inner, &f.Tags[0]}));
  EXPECT_EQ(f.FindControl("Tags", 6), nullptr);
}

TEST_F(StructureTest, ControlsInAContainerThatGoesAwayMoveToTheTopLevel) {
  hb.SetRecordPeers(true);
  f.Show();
  Frame& box = f.Boxes.Load(1);
  Label& tag = f.Tags.Load(1);
  // The frame that goes away holds one run-time control and one design control. Both must outlive
  // it.
  tag.SetContainer(&box);
  f.Opt4.SetContainer(&box);
  f.Boxes.Unload(1);
  EXPECT_EQ(tag.Container(), nullptr);
  EXPECT_EQ(f.Opt4.Container(), nullptr);
  // Opt4 returns to its place by creation order, and `tag`, created last, ends the list.
  EXPECT_EQ(f.TopLevel(), (List{&f.Early, &f.A, &f.B, &f.Opt4, &f.Boxes[0], &f.MnuFile, &f.Late, &tag}));
  EXPECT_EQ(hb.PeerLog().back(), "destroy Boxes(1)");
  // The backend must hear of the child's move before the frame's peer is destroyed, so that the
  // peer no longer contains it.
  EXPECT_LT(LogPos(Log("Tags(1)", Prop::Container)), LogPos("destroy Boxes(1)"));
  f.Unload();
  f.Show();
  EXPECT_EQ(f.TopLevel(), (List{&f.Early, &f.A, &f.B, &f.Opt4, &f.Boxes[0], &f.MnuFile, &f.Late}));
}

TEST_F(StructureTest, ContainerDestroyedBeforeARetiredChild) {
  auto owned = std::make_unique<BoxForm>(rt);
  BoxForm& g = *owned;
  g.Show();
  Label& tag = g.Tags.Load(3);
  // Late is declared after Tags, and C++ destroys members in reverse order, so this container goes
  // before the array its child came from.
  tag.SetContainer(&g.Late);
  Frame& box = g.Boxes.Load(2);
  g.Tags.Load(4).SetContainer(&box);
  f.Show();
  f.Opt4.OnClick = [&] {
    g.Tags.Unload(3);  // retired: destroyed once this handler returns
    owned.reset();     // meanwhile the form and its frames go first
  };
  // The point is that the click returns normally: the retired label is destroyed after its form
  // and former container, and must not reach back into them.
  rt.UserClick(f.Opt4);
  EXPECT_EQ(owned, nullptr);
}

TEST_F(StructureTest, PeersGoContainedFirstEvenAfterMovesIntoLaterContainers) {
  hb.SetRecordPeers(true);
  f.Show();
  // Early was created before Late, so simply destroying peers in reverse creation order would take
  // the container first. Containment has to decide the order.
  f.Early.SetContainer(&f.Late);
  // Makes a chain three deep, Opt4 in Inner in A, which must be destroyed from the inside out,
  // with the form's own peer after them.
  f.Opt4.SetContainer(&f.Inner);
  f.Unload();
  EXPECT_LT(LogPos("destroy Early"), LogPos("destroy Late"));
  EXPECT_LT(LogPos("destroy Opt4"), LogPos("destroy Inner"));
  EXPECT_LT(LogPos("destroy Inner"), LogPos("destroy A"));
  EXPECT_LT(LogPos("destroy A"), LogPos("destroy FrmBoxes"));
}

class SmallForm : public Form {
 public:
  explicit SmallForm(Runtime& rt) : Form(rt, "FrmSmall") {}
  Label Other{*this, "Other"};
};

// Unloading `f` inside its own click handler only retires its peers. Destroying the other form
// there removes that form's peers at once, but must not flush those still waiting for `f`.
TEST_F(StructureTest, RetiredPeersOfOneFormSurviveAnotherFormsDestructionUntilFlushed) {
  hb.SetRecordPeers(true);
  auto small = std::make_unique<SmallForm>(rt);
  f.Show();
  small->Show();
  bool boxesWaited = false, smallWent = false;
  f.Opt4.OnClick = [&] {
    f.Unload();
    small->Unload();
    small.reset();
    // Sampled inside the handler, because once it returns the waiting peers are destroyed too and
    // the difference can no longer be seen.
    smallWent = Logged("destroy Other") && Logged("destroy FrmSmall");
    boxesWaited = !Logged("destroy Opt1") && !Logged("destroy FrmBoxes");
  };
  rt.UserClick(f.Opt4);
  EXPECT_TRUE(smallWent);
  EXPECT_TRUE(boxesWaited);
  EXPECT_TRUE(Logged("destroy Opt1"));
  EXPECT_LT(LogPos("destroy Opt1"), LogPos("destroy FrmBoxes"));
}

TEST_F(StructureTest, FindsControlsAndArraysByNameTyped) {
  f.Show();
  Label& five = f.Tags.Load(5);
  EXPECT_EQ(f.FindControl("Tags", 5), &five);
  EXPECT_EQ(&f.Get<Label>("Tags", 5), &five);
  EXPECT_EQ(&f.Get<OptionButton>("Opt3"), &f.Opt3);
  EXPECT_EQ(&f.Array<Frame>("Boxes"), &f.Boxes);
  // A name or index that finds nothing gives out_of_range, and so does an array's name without an
  // index. A control or array that is found but has another type gives invalid_argument.
  EXPECT_THROW(f.Get<Label>("Tags", 6), std::out_of_range);
  EXPECT_THROW(f.Get<Label>("Tags"), std::out_of_range);
  EXPECT_THROW(f.Get<Label>("Nothing"), std::out_of_range);
  EXPECT_THROW(f.Get<Frame>("Opt3"), std::invalid_argument);
  EXPECT_THROW(f.Array<Label>("Boxes"), std::invalid_argument);
  // Opt3 exists, but as a single control, so looking it up as an array finds nothing.
  EXPECT_THROW(f.Array<Label>("Opt3"), std::out_of_range);
  f.Tags.Unload(5);
  EXPECT_EQ(f.FindControl("Tags", 5), nullptr);
}

}  // namespace
}  // namespace sonvela::ui::testing
