/*
 * Drives message boxes, file dialogs and popup menus without a person: a test queues an answer on
 * hb, makes the call that would wait for the user, then checks both the result and the record hb
 * kept of it. Answers must be queued before the call that uses them, and an empty queue has its
 * own outcome for each kind of dialog. Records pile up in call order through a test, so the
 * indexes into them follow the order of the calls above. An answer that cannot apply is logged in
 * hb.Errors() while the call still returns, so tests provoking one count the errors and then clear
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

class DialogsTest : public UiTest {
 protected:
  // Built from the base fixture's rt, which exists first because base classes are constructed
  // before members.
  SampleForm f{rt};
  void SetUp() override { f.Show(); }
};

TEST_F(DialogsTest, MessageBoxesAnswerFromTheScriptAndAreRecorded) {
  hb.QueueMsgBoxAnswer(MsgResult::No);
  EXPECT_EQ(rt.MsgBox("               Are you sure ? ", MsgButtons::YesNo, MsgIcon::None,
                      "Close edit window", &f),
            MsgResult::No);
  hb.QueueMsgBoxAnswer(MsgResult::Cancel);
  EXPECT_EQ(rt.MsgBox("q", MsgButtons::OKCancel, MsgIcon::Exclamation, "t"), MsgResult::Cancel);
  // Empty queue: the first button, or the default the test sets.
  EXPECT_EQ(rt.MsgBox("Device disconnected", MsgButtons::OK, MsgIcon::Exclamation,
                      "Communication problem"),
            MsgResult::OK);
  EXPECT_EQ(rt.MsgBox("y?", MsgButtons::YesNo, MsgIcon::Critical, "t"), MsgResult::Yes);
  hb.SetDefaultMsgBoxAnswer(MsgResult::No);
  EXPECT_EQ(rt.MsgBox("n?", MsgButtons::YesNo, MsgIcon::Information, "t"), MsgResult::No);

  // Answers taken from the default are recorded like queued ones, so five calls give five records
  // although only two answers were queued.
  const auto& r = hb.MessageBoxes();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].text, "               Are you sure ? ");
  EXPECT_EQ(r[0].title, "Close edit window");
  EXPECT_EQ(r[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(r[0].icon, MsgIcon::None);
  EXPECT_EQ(r[0].owner, "FrmSample");
  EXPECT_EQ(r[1].icon, MsgIcon::Exclamation);
  EXPECT_EQ(r[2].title, "Communication problem");
  EXPECT_EQ(r[3].icon, MsgIcon::Critical);
  EXPECT_EQ(r[4].answer, MsgResult::No);
}

TEST_F(DialogsTest, AnswerThatDoesNotFitTheBoxIsAScriptError) {
  // Yes is not a button of an OK-only box: the call falls back to OK and logs one error.
  hb.QueueMsgBoxAnswer(MsgResult::Yes);
  EXPECT_EQ(rt.MsgBox("only OK"), MsgResult::OK);
  ASSERT_EQ(hb.Errors().size(), 1u);
  hb.ClearErrors();
}

TEST_F(DialogsTest, FileDialogsFillTheirPropertiesAndHonourCancelError) {
  CommonDialog& d = f.Dialog1;
  d.SetCancelError(true);
  d.SetFlags(0x80006);
  d.SetFilter("Preset (*.860)|*.860");
  d.SetFilterIndex(0);
  d.SetInitDir("/data/preset_860");
  hb.QueueFileDialogPath("/data/preset_860/club.860");
  ASSERT_TRUE(d.ShowSave());
  EXPECT_EQ(d.FileName(), "/data/preset_860/club.860");
  EXPECT_EQ(d.FileTitle(), "club.860");
  hb.QueueFileDialogCancel();
  // With CancelError set a cancel throws; once it is off, the same outcome is a plain false
  // return.
  EXPECT_THROW(d.ShowOpen(), DialogCancelled);
  EXPECT_EQ(d.FileName(), "/data/preset_860/club.860");  // unchanged by the cancel
  d.SetCancelError(false);
  EXPECT_FALSE(d.ShowOpen());  // empty queue: cancelled

  const auto& r = hb.FileDialogs();
  // The call that threw is recorded too: one save and two opens.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_TRUE(r[0].save);
  EXPECT_EQ(r[0].filter, "Preset (*.860)|*.860");
  EXPECT_EQ(r[0].initDir, "/data/preset_860");
  EXPECT_EQ(r[0].flags, 0x80006);
  EXPECT_FALSE(r[0].cancelled);
  EXPECT_FALSE(r[1].save);
  EXPECT_TRUE(r[1].cancelled);

  // A cancel with CancelError set ends a handler through its failure path, not the program.
  f.Command1.OnClick = [&] {
    // Has to be set again, as it was switched off above. Nothing is queued, so ShowOpen cancels
    // and throws, and the tag shows which branch ran.
    d.SetCancelError(true);
    try {
      d.ShowOpen();
      d.SetTag("opened");
    } catch (const DialogCancelled&) {
      d.SetTag("cancelled");
    }
  };
  rt.UserClick(f.Command1);
  EXPECT_EQ(d.Tag(), "cancelled");
}

TEST_F(DialogsTest, FileDialogsRecordTitleAndFiltersAndTheScriptChoosesTheFilter) {
  CommonDialog& d = f.Dialog1;
  d.SetDialogTitle("Save preset");
  d.SetFilter("Preset (*.860)|*.860|All presets|*.860;*.861|All files|*.*");
  d.SetFilterIndex(1);
  // The last value is the filter the person picks, counted from 1: 2 means "All presets", and it
  // replaces the index of 1 set before.
  hb.QueueFileDialogAnswer({false, "/data/a.861", {}, 2});
  ASSERT_TRUE(d.ShowSave());
  EXPECT_EQ(d.FilterIndex(), 2);
  hb.QueueFileDialogPath("/data/b.860");  // no choice: the index stays as given
  ASSERT_TRUE(d.ShowOpen());
  EXPECT_EQ(d.FilterIndex(), 2);
  // Three filters make 1 to 3 the valid range, so 0 and 4 lie just outside it. The dialog still
  // succeeds, the index stays at 2, and each pass logs one error.
  for (int16_t outside : {0, 4}) {
    SCOPED_TRACE(outside);
    hb.QueueFileDialogAnswer({false, "/data/c.860", {}, outside});
    ASSERT_TRUE(d.ShowOpen());
    EXPECT_EQ(d.FilterIndex(), 2);
  }
  EXPECT_EQ(hb.Errors().size(), 2u);  // a filter outside the list is a script error
  hb.ClearErrors();

  const auto& r = hb.FileDialogs();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].title, "Save preset");
  EXPECT_EQ(r[0].filters, (std::vector<FileFilter>{{"Preset (*.860)", "*.860"},
                                                   {"All presets", "*.860;*.861"},
                                                   {"All files", "*.*"}}));
  // The record holds the index the dialog opened with, not the one chosen in it: 1 here, and 2 for
  // the next call, which inherits the choice.
  EXPECT_EQ(r[0].filterIndex, 1);
  EXPECT_EQ(r[1].filterIndex, 2);
}

TEST(FileFilterTest, ParsesDescriptionPatternPairs) {
  struct Case {
    std::string filter;
    std::vector<FileFilter> pairs;
  };
  // Parts between bars pair up in turn. A trailing bar adds no pair, a description left alone gets
  // an empty pattern, and empty descriptions are kept: "|*.a||*.b" splits into four parts, hence
  // two pairs.
  const std::vector<Case> cases = {
      {"", {}},
      {"A|*.a", {{"A", "*.a"}}},
      {"A|*.a|", {{"A", "*.a"}}},
      {"A|*.a|B", {{"A", "*.a"}, {"B", ""}}},
      {"A", {{"A", ""}}},
      {"|*.a||*.b", {{"", "*.a"}, {"", "*.b"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFileFilter(c.filter), c.pairs) << c.filter;
}

TEST_F(DialogsTest, PopupMenuRunsTheChosenItemBeforeReturning) {
  std::vector<std::string> trace;
  f.MnuItemA.OnClick = [&] { trace.push_back("A clicked"); };
  f.MnuItemB.OnClick = [&] { trace.push_back("B clicked"); };
  f.MnuItemB.SetChecked(true);
  hb.QueuePopupChoice("Item A");
  // "A clicked" must come before "returned" in the trace, which proves the handler runs inside
  // this call.
  f.PopupMenu(f.MnuPopup, 720, 3200);
  trace.push_back("returned");
  hb.QueuePopupItem(&f.MnuItemB);
  f.PopupMenu(f.MnuPopup);
  f.PopupMenu(f.MnuPopup);  // nothing queued: dismissed
  f.MnuItemA.SetEnabled(false);
  hb.QueuePopupChoice("Item A");
  f.PopupMenu(f.MnuPopup);  // a disabled item cannot be chosen
  EXPECT_EQ(trace, (std::vector<std::string>{"A clicked", "returned", "B clicked"}));

  const auto& r = hb.Popups();
  // The dismissed popup and the refused choice are recorded as well, but only the refused one
  // counts as an error.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].menu, "MnuPopup");
  EXPECT_EQ(r[0].captions, (std::vector<std::string>{"Item A", "Item B"}));
  EXPECT_EQ(r[0].checked, (std::vector<bool>{false, true}));
  EXPECT_EQ(r[0].x, 720);
  EXPECT_EQ(r[0].chosen, "Item A");
  EXPECT_EQ(r[2].chosen, "");
  EXPECT_EQ(hb.Errors().size(), 1u);
  hb.ClearErrors();

  // Menu-bar items are chosen directly.
  int opened = 0;
  f.MnuOpen.OnClick = [&] { ++opened; };
  rt.UserChooseMenu(f.MnuOpen);
  f.MnuFile.SetEnabled(false);
  // With MnuFile disabled this choice does not reach the handler, so the count stays at 1.
  rt.UserChooseMenu(f.MnuOpen);
  EXPECT_EQ(opened, 1);
}

// A caption that opens a popup menu where its click says: opened from the keys, the menu drops from
// the caption itself (its left edge, just below it), where the person looks; from the mouse, where
// the click asks. Either way the item chosen acts.
TEST_F(DialogsTest, APopupOpenedFromTheKeysDropsFromTheControlThatTookThem) {
  f.Label1.SetActsAsButton(true);
  f.Label1.OnClick = [&] { f.PopupMenu(f.MnuPopup, 720, 3200); };
  int chosen = 0;
  f.MnuItemB.OnClick = [&] { ++chosen; };
  // Label1 lies at 3300, 840, 255 high, on the form itself.
  struct Case {
    const char* how;
    std::function<void()> open;
    double x, y;
  };
  // The handler always passes 720, 3200; only the mouse click keeps it. From the keys the menu
  // opens at the label's left edge and bottom, 840 + 255 = 1095.
  const Case cases[] = {
      {"click", [&] { rt.UserClick(f.Label1); }, 720, 3200},
      {"space", [&] { rt.UserKeyStroke(' ', 0, ' '); }, 3300, 840 + 255},
      {"enter", [&] { rt.UserKeyStroke(kKeyReturn, 0, kKeyReturn); }, 3300, 840 + 255},
  };
  for (const Case& c : cases) {
    rt.UserFocus(f.Label1);
    ASSERT_EQ(rt.FocusedControl(), &f.Label1) << c.how;
    hb.QueuePopupChoice("Item B");
    const size_t before = hb.Popups().size();
    c.open();
    ASSERT_EQ(hb.Popups().size(), before + 1) << c.how;
    EXPECT_EQ(hb.Popups().back().x, c.x) << c.how;
    EXPECT_EQ(hb.Popups().back().y, c.y) << c.how;
  }
  EXPECT_EQ(chosen, 3);
  // Inside a picture box (at 120, 2700, scaled in twips) too: the caption's place on the form.
  f.Marker.SetActsAsButton(true);
  f.Marker.SetCaption("M");
  f.Marker.OnClick = [&] { f.PopupMenu(f.MnuPopup, 720, 3200); };
  rt.UserFocus(f.Marker);
  ASSERT_EQ(rt.FocusedControl(), &f.Marker);
  rt.UserKeyStroke(' ', 0, ' ');
  // No choice is queued here, yet the dismissed popup still records its position.
  EXPECT_EQ(hb.Popups().back().x, 120);
  EXPECT_EQ(hb.Popups().back().y, 2700 + 120);
}

// An editor pops up its main window's menu; a timer or a handler unloads a form while it is open.
TEST_F(DialogsTest, APopupChoiceActsOnlyWhileBothFormsAreLoaded) {
  struct Case {
    const char* what;
    bool unloadShownOver, unloadHolder;
    int clicks;
  };
  const Case cases[] = {{"nothing went away", false, false, 1},
                        {"the form it was shown over went away", true, false, 0},
                        {"the form holding the menu went away", false, true, 0},
                        {"both went away", true, true, 0}};
  for (const Case& c : cases) {
    SampleForm editor{rt, "FrmEditor"};
    editor.Show();
    // Loads f again after a pass that unloaded it, so each case starts with both forms loaded.
    f.Show();
    int clicks = 0;
    f.MnuItemA.OnClick = [&] { ++clicks; };
    // The callback runs while the menu is open, before the choice acts, so an unload in it must
    // stop the click.
    hb.QueuePopupItem(&f.MnuItemA, [&] {
      if (c.unloadShownOver) editor.Unload();
      if (c.unloadHolder) f.Unload();
    });
    editor.PopupMenu(f.MnuPopup);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    ASSERT_EQ(hb.Popups().back().form, "FrmEditor") << c.what;
    editor.Unload();
  }
  // A choice dropped because a form went away is not a script error.
  EXPECT_TRUE(hb.Errors().empty());
}

}  // namespace
}  // namespace sonvela::ui::testing
