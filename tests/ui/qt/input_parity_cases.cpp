// The input parity cases: each one script of user actions, written once, and the lines its log
// must hold in order, so that the two backends cannot agree on doing nothing.
#include <string>
#include <vector>

#include "input_parity.h"

namespace sonvela::ui::testing::parity {
namespace {

// Makes a step that gives one control the focus from the program, with no press to log. The
// control is named by a pointer to member, so a script can be written before there is a form; C is
// deduced from it, and one template serves a slider, a list box or a button alike.
template <class C>
Code Focus(C ParityForm::*control) {
  // The member pointer is captured by value because the step runs long after this call has
  // returned. It is bound to a control only here, on the form the step is handed, so one script
  // can act on a different form in each run.
  return Code{[control](ParityForm& f) { (f.*control).SetFocus(); }};
}

// In pixels of a 150 x 25 box. At 15 twips a pixel the handlers get 140 * 15 = 2100 and 12 * 15 =
// 180, the pair in the MouseDown and MouseUp lines; moving the point means changing those lines
// too.
const At kText1{"Text1", {140, 12}};  // right of any text the cases type
const At kText2{"Text2", {140, 12}};

// The press's own events go to the control it went down on; one that a MouseDown handler hides or
// disables gets no more of them, nor does what lies beneath it, until the button is up.
ParityCase GoesAwayInItsMouseDown(const char* name, void (*goAway)(Control&)) {
  // The drag presses Check2, which then goes away; the click that follows aims at the same spot
  // and has to reach the frame. Check2 lies at 10,30 in Frame1 (150,450 twips), so its 8,10 is the
  // frame's 18,40, logged as 270,600, while the first press is logged as 120,150 by Check2 itself.
  // The state lines at the end show that neither press toggled the check box and that it did not
  // keep the focus it got.
  return {name,
          {Code{[goAway](ParityForm& f) {
             // A copy, not a reference: the next statement overwrites the member, and a reference
             // would make the new handler call itself. The old handler is kept because the
             // expected Check2.MouseDown line is not written by the new one.
             auto logged = f.inFrame.OnMouseDown;
             // The form may be captured by reference, since the handler is stored in one of its
             // own controls. The other two are captured by value, as the step's own copies need
             // not last until the press.
             f.inFrame.OnMouseDown = [&f, logged, goAway](int16_t b, int16_t s, double x, double y) {
               logged(b, s, x, y);
               // Runs inside the control's own MouseDown, while the button is still down, and
               // after the old handler, so that the press is logged before the control goes.
               goAway(f.inFrame);
             };
           }},
           Drag{{"Check2", {8, 10}}, {{"Check2", {20, 10}}, {"Frame1", {75, 90}}}}, Click{{"Check2", {8, 10}}}},
          {"Check2.GotFocus", "Check2.MouseDown(1,0,120,150)", "Frame1.MouseDown(1,0,270,600)",
           "Frame1.MouseUp(1,0,270,600)", "Frame1.Click", "Check1=0 Check2=0 Opt1=0 Opt2=0", "focus none"}};
}

// A click on Label1 pops up a menu at 300,300, Label1's own form's or the host form's.
Code LabelPopsUp(Menu& (*menu)(ParityForm&)) {
  // This step only installs a handler; nothing opens until a later click on Label1. The menu is
  // passed as a function because it belongs to a form that does not exist yet when the script is
  // written. A PopupChoice has to stand before the click it is meant for, as it answers the next
  // menu that opens.
  return Code{[menu](ParityForm& f) {
    auto logged = f.label.OnClick;
    f.label.OnClick = [&f, logged, menu] {
      // Called before the menu opens, so that Label1.Click precedes the chosen item's Click in the
      // log, the order the cases expect.
      logged();
      // The menu is looked up at each click, and it is always the parity form that shows it, also
      // when the menu is the host form's. 4500 twips are 300 pixels.
      f.PopupMenu(menu(f), 4500, 4500);
    };
  }};
}
Menu& OwnPopup(ParityForm& f) { return f.pop; }
// The cases that use this menu load the host form in an earlier step, which is why their expected
// lines begin with FrmHost.Load.
Menu& HostPopup(ParityForm& f) { return f.host.pop; }

}  // namespace

// In the expected lines a mouse event holds button, shift state and a position in twips within the
// control: Picture1 pressed at pixel 20,20 reports (20 - 2) * 15 = 270, its border taken off. A
// key event holds the key code and the shift state, 1 for Shift and 2 for Ctrl. Lines such as the
// text, the values and the focus come last and tell the state after the script. Since other lines
// may come between, a list cannot forbid an event; a case shows that something did not happen by
// this final state.
std::vector<ParityCase> Cases() {
  // The first case traced: "ab -1.5" is typed, Left and Backspace remove the point, Shift+A makes
  // "ab -1A5", Home and Delete drop the first letter, and the keypad's 5 goes in front. That
  // leaves "5b -1A5" with the caret at 1.
  return {
      {"TypeAString",
       {Click{kText1, CaretToEnd{}}, TypeText{"ab -1.5"}, Press{kLeft}, Press{kBackspace},
        Press{kA, Qt::ShiftModifier}, Press{kHome}, Press{kDelete}, Press{kPad5, Qt::KeypadModifier}, Press{kF2}},
       {"Text1.GotFocus", "Text1.MouseDown(1,0,2100,180)", "Text1.KeyDown(65,0)", "Text1.KeyPress(97)",
        "Text1.Change", "Text1.KeyUp(65,0)", "Text1.KeyDown(32,0)", "Text1.KeyPress(32)", "Text1.KeyDown(189,0)",
        "Text1.KeyPress(45)", "Text1.KeyDown(49,0)", "Text1.KeyDown(190,0)", "Text1.KeyPress(46)",
        "Text1.KeyDown(37,0)", "Text1.KeyUp(37,0)", "Text1.KeyDown(8,0)", "Text1.KeyPress(8)", "Text1.Change",
        "Text1.KeyDown(16,1)", "Text1.KeyDown(65,1)", "Text1.KeyPress(65)", "Text1.KeyUp(65,1)",
        "Text1.KeyUp(16,0)", "Text1.KeyDown(46,0)", "Text1.Change", "Text1.KeyDown(101,0)", "Text1.KeyPress(53)",
        "Text1.KeyDown(113,0)", "Text1.KeyUp(113,0)", "Text1=\"5b -1A5\" sel 1+0"}},
      {"PasteUpToMaxLength",
       {Code{[](ParityForm& f) { f.text2.SetMaxLength(5); }}, Click{kText2, CaretToEnd{}}, TypeText{"ab"},
        Paste{"xyz123\nmore"}, Paste{"q"}},
       {"Text2.KeyDown(17,2)", "Text2.Change", "Text2.KeyUp(17,0)", "Text2=\"abxyz\" sel 5+0",
        "clipboard \"q\""}},
      {"CutAndSelectAll",
       {Click{kText1, CaretToEnd{}}, TypeText{"hello"}, Code{[](ParityForm& f) {
          // Selects "ell" in "hello", so the first cut leaves "ho". Select all and the second cut
          // then empty the box and put "ho" on the clipboard, replacing "ell".
          f.text1.SetSelStart(1);
          f.text1.SetSelLength(3);
        }},
        Cut{}, SelectAll{}, Cut{}},
       {"Text1.KeyDown(17,2)", "Text1.Change", "Text1.KeyUp(17,0)", "Text1.KeyDown(17,2)", "Text1.KeyUp(17,0)",
        "Text1.KeyDown(17,2)", "Text1.Change", "Text1=\"\" sel 0+0", "clipboard \"ho\""}},
      {"HoldAKey",
       {Click{kText1, CaretToEnd{}}, Hold{kX, 4}, Hold{kEnter, 2}, Hold{kTab, 3}, Focus(&ParityForm::slider),
        Hold{kRight, 3}},
       {"Text1.KeyDown(88,0)", "Text1.KeyPress(120)", "Text1.KeyDown(88,0)", "Text1.KeyPress(120)",
        "Text1.KeyDown(88,0)", "Text1.KeyDown(88,0)", "Text1.KeyUp(88,0)", "Text1.KeyDown(13,0)", "CmdOk.Click",
        "Text1.KeyDown(13,0)", "CmdOk.Click", "Text1.KeyUp(13,0)", "Text2.GotFocus", "Check1.GotFocus",
        "Opt1.GotFocus", "Slider1.KeyDown(39,0)", "Slider1.Change", "Slider1.KeyDown(39,0)", "Slider1.Change",
        "Slider1.KeyDown(39,0)", "Slider1.Change", "Slider1.KeyUp(39,0)", "Text1=\"xxxx\" sel 4+0",
        "Slider1=3 UpDown1=0"}},
      {"EnterMovingTheFocusInKeyPress",
       {Code{[](ParityForm& f) {
          // The old handler is copied before it is replaced and called from the new one, so its
          // KeyPress line stays in the log.
          auto logged = f.text1.OnKeyPress;
          f.text1.OnKeyPress = [&f, logged](int16_t& key) {
            logged(key);
            // The key is left at 13, so Enter still presses the default button although the focus
            // has moved: CmdOk.Click comes after Text2.GotFocus. The release is still reported by
            // Text1, where the key went down.
            if (key == 13) f.text2.SetFocus();
          };
        }},
        Click{kText1, CaretToEnd{}}, Press{kEnter}},
       {"Text1.KeyDown(13,0)", "Text1.KeyPress(13)", "Text1.LostFocus", "Text2.GotFocus", "CmdOk.Click",
        "Text1.KeyUp(13,0)", "focus Text2"}},
      {"HandlersCancelAndReplaceKeys",
       {Code{[](ParityForm& f) {
          // Two handlers are wrapped in this case, as a key can be changed at two stages: KeyDown
          // gets the key code, KeyPress the character. Typing "abcd" loses the b at the first and
          // turns the c into Z at the second, which leaves "aZd" with the caret at 3.
          auto down = f.text1.OnKeyDown;
          f.text1.OnKeyDown = [down](int16_t& key, int16_t shift) {
            // Called first, while the key is unchanged, so the log shows what arrived:
            // KeyDown(66,0) is there although the key is cancelled next.
            down(key, shift);
            // A key code is that of the upper case letter even when b is typed without Shift. Zero
            // cancels the key, so no character reaches the text; its KeyUp is still expected.
            if (key == 'B') key = 0;
          };
          auto press = f.text1.OnKeyPress;
          f.text1.OnKeyPress = [press](int16_t& key) {
            press(key);
            // Here the character counts, so the test is for lower case. The handler takes it by
            // reference, and what it leaves there is what gets inserted.
            if (key == 'c') key = 'Z';
            // Cancels Enter at the character stage, so both KeyDown(13,0) and KeyPress(13) are
            // still logged. In the case before, the 13 was left alone and the default button was
            // clicked.
            if (key == 13) key = 0;
          };
        }},
        Click{kText1, CaretToEnd{}}, TypeText{"abcd"}, Press{kEnter}},
       {"Text1.KeyDown(66,0)", "Text1.KeyUp(66,0)", "Text1.KeyDown(67,0)", "Text1.KeyPress(99)", "Text1.Change",
        "Text1.KeyDown(13,0)", "Text1.KeyPress(13)", "Text1.KeyUp(13,0)", "Text1=\"aZd\" sel 3+0"}},
      {"TabAndShiftTab",
       {Click{kText1, CaretToEnd{}}, Press{kTab}, Press{kTab}, Press{kBacktab, Qt::ShiftModifier},
        Click{{"Check2", {8, 10}}}, Press{kTab}},
       {"Text1.LostFocus", "Text2.GotFocus", "Text2.LostFocus", "Check1.GotFocus", "Check1.KeyDown(16,1)",
        "Check1.LostFocus", "Text2.GotFocus",
        // Shift's release goes where it went down.
        "Check1.KeyUp(16,0)",
        // The last in tab order: Tab wraps.
        "Check2.GotFocus", "Check2.LostFocus", "Text1.GotFocus", "focus Text1"}},
      {"KeysWithoutAFocusedControl",
       {Press{kEnter}, Press{kEsc}, Press{kX}, Press{kBacktab, Qt::ShiftModifier}},
       {"CmdOk.Click", "CmdCancel.Click", "Check2.GotFocus", "focus Check2"}},
      {"EnterPressesTheDefaultButtonEscTheCancelButton",
       {Click{kText1, CaretToEnd{}}, Press{kEnter}, Press{kEsc}, Focus(&ParityForm::cancel), Press{kEnter},
        Code{[](ParityForm& f) { f.text2.SetMultiLine(true); }}, Click{kText2, CaretToEnd{}}, TypeText{"a"},
        Press{kEnter}, TypeText{"b"}},
       {"Text1.KeyDown(13,0)", "Text1.KeyPress(13)", "CmdOk.Click", "Text1.KeyUp(13,0)", "Text1.KeyDown(27,0)",
        "Text1.KeyPress(27)", "CmdCancel.Click", "Text1.KeyUp(27,0)", "CmdCancel.KeyDown(13,0)",
        "CmdCancel.KeyPress(13)", "CmdCancel.Click", "CmdCancel.KeyUp(13,0)",
        // A multi-line text box takes Enter: a line break, no button.
        "Text2.KeyPress(13)", "Text2.Change", "Text2.KeyUp(13,0)", "Text2=\"a\\r\\nb\" sel 4+0"}},
      {"SpaceTogglesACheckBoxAndPressesAButton",
       {Focus(&ParityForm::check), Press{kSpace}, Focus(&ParityForm::ok), Press{kSpace}},
       {"Check1.KeyPress(32)", "Check1.Click", "CmdOk.KeyPress(32)", "CmdOk.Click",
        "Check1=1 Check2=0 Opt1=0 Opt2=0"}},
      {"ClicksOnEveryKind",
       {Click{{"Check1", {8, 10}}}, Click{{"Opt2", {8, 10}}}, Click{{"Opt1", {8, 10}}}, Click{{"CmdOk", {50, 15}}},
        Click{{"Label1", {4, 6}}}, Click{{"Image1", {50, 30}}}, Click{{"Frame1", {75, 90}}},
        Click{{"Check2", {8, 10}}}, Click{{"Picture1", {20, 20}}},
        Click{{"Label1", {4, 6}}, NoEffect{}, Qt::RightButton},
        Click{kText2, NoEffect{}, Qt::RightButton}},
       {"Check1.GotFocus", "Check1.MouseDown(1,0,120,150)", "Check1.MouseUp(1,0,120,150)", "Check1.Click",
        "Opt2.Click", "Opt1.Click", "CmdOk.Click", "Label1.MouseDown(1,0,60,90)", "Label1.Click", "Image1.Click",
        "Frame1.MouseDown(1,0,1125,1350)", "Frame1.Click", "Check2.Click",
        // A picture box reports its client area: inside its 2 pixel border.
        "Picture1.MouseDown(1,0,270,270)", "Picture1.Click",
        // The right button: focus, no Click.
        "Label1.MouseDown(2,0,60,90)", "Label1.MouseUp(2,0,60,90)", "Text2.GotFocus", "Text2.MouseDown(2,0,2100,180)",
        "Text2.MouseUp(2,0,2100,180)", "Check1=1 Check2=1 Opt1=1 Opt2=0", "focus Text2"}},
      {"ADisabledControlLetsClicksThroughToItsContainer",
       {Code{[](ParityForm& f) {
          // Check2's container is the frame, so a click at its 8,10 arrives there as 18,40, or
          // 270,600 in twips. The check box must neither toggle nor take the focus.
          f.inFrame.SetEnabled(false);
          // The label lies directly on the form, so its container is the form; the expected lines
          // name only the frame's events.
          f.label.SetEnabled(false);
        }},
        Click{{"Check2", {8, 10}}}, Click{{"Label1", {4, 6}}}},
       {"Frame1.MouseDown(1,0,270,600)", "Frame1.Click", "Check1=0 Check2=0 Opt1=0 Opt2=0", "focus none"}},
      GoesAwayInItsMouseDown("AControlHiddenByItsMouseDown", [](Control& c) { c.SetVisible(false); }),
      GoesAwayInItsMouseDown("AControlDisabledByItsMouseDown", [](Control& c) { c.SetEnabled(false); }),
      {"DoubleClicks",
       {DoubleClick{{"Label1", {4, 6}}}, DoubleClick{{"Check1", {8, 10}}}, DoubleClick{{"Picture1", {30, 40}}},
        DoubleClick{{"List1", {20, 5}}, PickItem{0}}, DoubleClick{{"Slider1", {170, 15}}, TrackTowards{true}},
        DoubleClick{kText1, CaretToEnd{}}},
       {"Label1.MouseDown(1,0,60,90)", "Label1.MouseUp(1,0,60,90)", "Label1.Click", "Label1.DblClick",
        "Label1.MouseUp(1,0,60,90)", "Check1.Click", "Check1.DblClick", "Picture1.DblClick", "List1.Click",
        "List1.DblClick", "Slider1.Change", "Slider1.DblClick", "Text1.DblClick",
        // The second press of a double click does not act again.
        "Check1=1 Check2=0 Opt1=0 Opt2=0", "Slider1=10 UpDown1=0"}},
      {"DragKeepsTheMouseOnThePressedControl",
       {Drag{{"Picture1", {10, 10}},
             {{"Picture1", {60, 50}}, {"Label1", {5, 5}}, {"Check2", {5, 5}}, {"Image1", {10, 20}}}},
        Drag{{"Label1", {4, 6}}, {{"Check1", {5, 5}}}}, Drag{{"Check1", {8, 10}}, {{"Check1", {100, 12}}}}},
       {"Picture1.MouseDown(1,0,120,120)", "Picture1.MouseMove(1,0,870,720)",
        // Over the label (360,180) and the image (360,220), relative to the box (200,180).
        "Picture1.MouseMove(1,0,2445,45)",
        // Over a control in the frame (430,40).
        "Picture1.MouseMove(1,0,3495,-2055)", "Picture1.MouseMove(1,0,2520,870)", "Picture1.MouseUp(1,0,2520,870)",
        // Released outside: no Click.
        "Label1.MouseDown(1,0,60,90)", "Label1.MouseMove(1,0,-5175,-1575)", "Label1.MouseUp(1,0,-5175,-1575)",
        "Check1.MouseDown(1,0,120,150)", "Check1.MouseMove(1,0,1500,180)", "Check1.Click"}},
      {"SliderTrackClicks",
       {Click{{"Slider1", {170, 15}}, TrackTowards{true}}, Click{{"Slider1", {170, 15}}, TrackTowards{true}},
        Click{{"Slider1", {3, 15}}, TrackTowards{false}}},
       {"Slider1.GotFocus", "Slider1.MouseDown(1,0,2550,225)", "Slider1.Change", "Slider1.MouseUp(1,0,2550,225)",
        "Slider1.Click", "Slider1.Change", "Slider1.Change", "Slider1=10 UpDown1=0"}},
      {"ArrowKeys",
       {Focus(&ParityForm::slider), Press{kRight}, Press{kRight}, Press{kLeft}, Press{kEnd}, Focus(&ParityForm::list),
        Press{kDown}, Press{kDown}, Press{kUp}, Focus(&ParityForm::updown), Press{kUp}, Press{kUp}, Press{kDown},
        Focus(&ParityForm::combo), Press{kDown}, Press{kHome}, Focus(&ParityForm::grid), Press{kDown}, Press{kDown}},
       {"Slider1.KeyDown(39,0)", "Slider1.Change", "Slider1.KeyDown(35,0)", "Slider1.Change",
        "List1.KeyDown(40,0)", "List1.Click", "UpDown1.KeyDown(38,0)", "UpDown1.Change", "Combo1.Click",
        "Grid1.KeyDown(40,0)", "Combo1=0 List1=0", "Slider1=100 UpDown1=1", "Grid1=3,1"}},
      {"ListUpDownAndGridClicks",
       {Click{{"List1", {20, 5}}, PickItem{0}}, Click{{"UpDown1", {10, 5}}, StepBy{1}},
        Click{{"UpDown1", {10, 5}}, StepBy{1}}, Click{{"UpDown1", {10, 25}}, StepBy{-1}},
        Click{{"Grid1", {140, 50}}, PickCell{2, 2}}},
       {"List1.GotFocus", "List1.MouseDown(1,0,300,75)", "List1.Click", "List1.MouseUp(1,0,300,75)",
        "UpDown1.GotFocus", "UpDown1.Change", "Grid1.GotFocus", "Grid1.MouseDown(1,0,2100,750)", "Grid1.Click",
        "Combo1=-1 List1=0", "Slider1=0 UpDown1=1", "Grid1=2,2"}},
      {"ChooseFromAComboBoxList",
       {Click{{"Combo1", {20, 10}}, ChooseFromList{1}}, Click{{"Combo1", {20, 10}}, ChooseFromList{2}}},
       {"Combo1.GotFocus", "Combo1.MouseDown(1,0,300,150)", "Combo1.MouseUp(1,0,300,150)", "Combo1.Click",
        "Combo1.Click", "Combo1=2 List1=-1"}},
      {"ChooseFromAPopupMenu",
       {LabelPopsUp(OwnPopup), PopupChoice{"Three", false, {}}, Click{{"Label1", {4, 6}}}, PopupChoice{"One", true, {}},
        Click{{"Label1", {4, 6}}}},
       {"Label1.MouseDown(1,0,60,90)", "Label1.Click", "MnuThree.Click", "Label1.Click", "MnuOne.Click"}},
      // As an editor pops up its main window's menu.
      {"ChooseFromAnotherFormsPopupMenu",
       {Code{[](ParityForm& f) { f.host.Load(); }}, LabelPopsUp(HostPopup), PopupChoice{"Beta", false, {}},
        Click{{"Label1", {4, 6}}}, PopupChoice{"Alpha", true, {}}, Click{{"Label1", {4, 6}}}},
       {"FrmHost.Load", "Label1.Click", "MnuBeta.Click", "Label1.Click", "MnuAlpha.Click"}},
      {"APopupChoiceWhoseFormWentAwayIsDropped",
       {Code{[](ParityForm& f) {
          f.host.Load();
          // This replaces the item's handler instead of wrapping it, and leaves a trace in the
          // state: a choice that got through would set Check1 to 1. The host form is unloaded
          // while its menu is open, so the expected Check1=0 shows that the choice was dropped.
          f.host.alpha.OnClick = [&f] { f.check.SetValue(1); };
        }},
        LabelPopsUp(HostPopup), PopupChoice{"Alpha", false, [](ParityForm& f) { f.host.Unload(); }},
        Click{{"Label1", {4, 6}}}},
       {"FrmHost.Load", "Label1.Click", "FrmHost.Unload", "Check1=0 Check2=0 Opt1=0 Opt2=0"}},
  };
}

}  // namespace sonvela::ui::testing::parity
