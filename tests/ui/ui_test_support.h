// A fresh headless program per test, and a small form used by many tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/headless/headless_backend.h"
#include "ui/ui.h"

namespace sonvela::ui::testing {

// Gives each test its own backend and a runtime built on it, then fails the test at teardown if
// either has collected errors, even when the test's own checks passed. Forms are constructed with
// that runtime, and SampleForm fills in its controls when Design runs. A test that provokes an
// error on purpose has to leave both lists empty before it ends.
class UiTest : public ::testing::Test {
 protected:
  HeadlessBackend hb;
  // Must stay declared after hb: members are constructed in declaration order and destroyed in
  // reverse, so the backend outlives the runtime that refers to it.
  Runtime rt{hb};
  std::vector<std::string> log;

  void TearDown() override {
    // The streamed front() is evaluated only when the check fails, that is, when the list has an
    // element.
    EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front();
    EXPECT_TRUE(hb.Errors().empty()) << hb.Errors().front();
  }
};

// A form with one control of most kinds, containers included.
class SampleForm : public Form {
 public:
  explicit SampleForm(Runtime& rt, std::string name = "FrmSample", FormKind kind = FormKind::Plain)
      : Form(rt, std::move(name), kind) {}

  // Containers come before the controls that take their address, so each is constructed by the
  // time a child receives it.
  Frame Frame1{*this, "Frame1"};
  OptionButton OptA{*this, "OptA", &Frame1};
  OptionButton OptB{*this, "OptB", &Frame1};
  CheckBox Check1{*this, "Check1", &Frame1};
  TextBox Text1{*this, "Text1", &Frame1};
  OptionButton OptC{*this, "OptC"};
  OptionButton OptD{*this, "OptD"};
  Label Label1{*this, "Label1"};
  ComboBox Combo1{*this, "Combo1"};
  ListBox List1{*this, "List1"};
  TextBox Text2{*this, "Text2"};
  CommandButton Command1{*this, "Command1"};
  Slider Slider1{*this, "Slider1"};
  UpDown UpDown1{*this, "UpDown1"};
  PictureBox Picture1{*this, "Picture1"};
  Label Marker{*this, "Marker", &Picture1};
  Image Image1{*this, "Image1"};
  Grid Grid1{*this, "Grid1"};
  Timer Timer1{*this, "Timer1"};
  CommonDialog Dialog1{*this, "Dialog1"};
  Menu MnuFile{*this, "MnuFile"};
  Menu MnuOpen{*this, "MnuOpen", &MnuFile};
  Menu MnuPopup{*this, "MnuPopup"};
  Menu MnuItemA{*this, "MnuItemA", &MnuPopup};
  Menu MnuItemB{*this, "MnuItemB", &MnuPopup};

  // Counts runs of Design, so a test can tell whether the form was designed again.
  int designRuns = 0;

 protected:
  void Design() override {
    ++designRuns;
    SetCaption("Sample");
    SetClientSizeTwips(9000, 6000);
    Frame1.Move(120, 120, 3000, 2400);
    OptA.Move(120, 240, 1200, 255);
    OptB.Move(120, 600, 1200, 255);
    Check1.Move(120, 960, 1200, 255);
    Text1.Move(120, 1320, 1200, 285);
    OptC.Move(3300, 120, 1200, 255);
    OptD.Move(3300, 480, 1200, 255);
    Label1.Move(3300, 840, 1200, 255);
    Label1.SetCaption("design");
    Combo1.Move(3300, 1200, 1200, 315);
    List1.Move(3300, 1600, 1200, 600);
    Text2.Move(3300, 2300, 1200, 285);
    Command1.Move(3300, 2700, 1200, 375);
    // Ends at 3300 + 1800 = 5100, just short of the next column at 5200.
    Slider1.Move(3300, 3200, 1800, 375);
    Slider1.SetMin(1);
    Slider1.SetMax(145);
    UpDown1.Move(5200, 120, 255, 375);
    UpDown1.SetMax(100);
    Picture1.Move(120, 2700, 3000, 1500);
    Picture1.SetBorderStyle(0);
    Marker.Move(0, 0, 120, 120);
    Image1.Move(5200, 600, 300, 600);
    Grid1.Move(5200, 1400, 2985, 2000);
    MnuFile.SetCaption("File");
    MnuOpen.SetCaption("Open");
    MnuPopup.SetCaption("Popup");
    MnuPopup.SetVisible(false);
    MnuItemA.SetCaption("Item A");
    MnuItemB.SetCaption("Item B");
  }
};

}  // namespace sonvela::ui::testing
