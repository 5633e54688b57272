// What assistive technology finds in a panel laid out as the editors lay out theirs: controls named
// by what stands at them, units and abbreviations read in words, only the page in front showing,
// captions and pictures acting as buttons, a container's name before what it holds, and a
// transfer's bar read by the text over it.
#include <QAccessible>
#include <QMenu>

#include "qt_test_support.h"
#include "ui/accessible_name.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing {
namespace {

// A panel laid out as the editors lay out theirs: frames with captions, labels beside the controls
// they name, two pages on top of each other, a holder beyond the window's edge and a popup menu.
class PanelForm : public Form {
 public:
  explicit PanelForm(Runtime& rt) : Form(rt, "FrmPanel") {}

  Frame gate{*this, "FrameNGByp"};
  CheckBox bypass{*this, "CheckNGByp", &gate};
  Frame trigger{*this, "FrameTriggerSetting"};
  Label lineOut{*this, "LblLineOut", &trigger};
  CheckBox enable{*this, "CheckLineOut", &trigger};
  Frame delay{*this, "FrameDly"};
  TextBox delayText{*this, "Text2", &delay};
  Label adj{*this, "LblAdj", &delay};
  UpDown adjStep{*this, "UpDown2", &delay};
  Frame routing{*this, "FrameRouting"};
  Label row{*this, "LblRow", &routing};
  TextBox rowLevel{*this, "TextRoutOut", &routing};
  CheckBox rowOn{*this, "CheckRoutOut", &routing};
  Frame output{*this, "FrameOut"};
  Label driveLabel{*this, "LabelVoltage", &output};
  ComboBox drive{*this, "ComboVoltage", &output};
  Image load{*this, "ImageLoad"};
  Label loadCaption{*this, "LblLoad"};
  Image loadPrj{*this, "ImageLoadPrj"};
  Label loadPrjCaption{*this, "LblLoadPrj"};
  Image standby{*this, "ImageStandBy"};
  Frame pages{*this, "Frame1"};
  Frame back{*this, "PageBack", &pages};
  TextBox onBack{*this, "TextBack", &back};
  Frame front{*this, "PageFront", &pages};
  TextBox onFront{*this, "TextFront", &front};
  Frame holder{*this, "FrameHolder"};
  TextBox sink{*this, "TextSetFocus", &holder};
  Menu popup{*this, "MnuPop"};
  Menu bell{*this, "MnuBell", &popup};
  Menu shelf{*this, "MnuShelf", &popup};

 protected:
  void Design() override {
    SetClientSizeTwips(9000, 7500);
    gate.Move(120, 120, 1500, 660);
    gate.SetCaption("Noise Gate");
    bypass.Move(90, 300, 1200, 255);
    bypass.SetCaption("Bypass");
    trigger.Move(1740, 120, 2220, 660);
    trigger.SetCaption("Trigger Settings");
    lineOut.Move(120, 300, 840, 240);
    lineOut.SetCaption("Line Out");
    enable.Move(960, 270, 1140, 255);
    enable.SetCaption("Enable");
    delay.Move(4080, 120, 2400, 900);
    delay.SetCaption("Delay [ ms ]");
    delayText.Move(120, 300, 900, 285);
    adj.Move(1140, 330, 360, 240);
    adj.SetCaption("Adj");
    adjStep.Move(1500, 270, 240, 330);
    routing.Move(120, 1140, 2400, 900);
    routing.SetCaption("Routing");
    row.Move(60, 360, 720, 240);
    row.SetCaption("In 1 L");
    rowLevel.Move(780, 330, 540, 285);
    rowOn.Move(1740, 345, 255, 255);
    output.Move(2640, 1140, 2400, 1200);
    output.SetCaption("Output");
    driveLabel.Move(120, 300, 1800, 240);
    driveLabel.SetCaption("Speaker Drive");
    drive.Move(120, 560, 1800, 315);
    for (const char* item : {"16 Ohm - 100V", "4-8 Ohm - 70V"}) drive.AddItem(item);
    drive.SetListIndex(1);
    load.Move(5160, 1140, 600, 480);
    load.SetToolTipText("Load Program from PC");
    loadCaption.Move(5040, 1620, 840, 240);
    loadCaption.SetCaption("Load");
    loadPrj.Move(5820, 1140, 600, 480);
    loadPrj.SetToolTipText("Load Program from PC");
    loadPrjCaption.Move(5700, 1620, 840, 240);
    loadPrjCaption.SetCaption("Load Prj");
    standby.Move(6600, 1140, 600, 480);
    standby.SetToolTipText("Input Trigger Enabled: Button Disabled");
    standby.SetAccessibleName("Standby");
    pages.Move(120, 2400, 6000, 3000);
    pages.SetBorderStyle(0);
    back.Move(0, 0, 6000, 3000);
    back.SetBorderStyle(0);
    onBack.Move(120, 120, 900, 285);
    onBack.SetToolTipText("Gain");
    front.Move(0, 0, 6000, 3000);
    front.SetBorderStyle(0);
    onFront.Move(120, 120, 900, 285);
    onFront.SetToolTipText("Delay");
    holder.Move(9600, 0, 3000, 3000);
    holder.SetBorderStyle(0);
    sink.Move(60, 60, 480, 285);
    popup.SetVisible(false);
    popup.SetCaption("Pop");
    bell.SetCaption("Bell");
    shelf.SetCaption("Low Shelf");
  }
};

class PanelAccessibilityTest : public QtUiTest {
 protected:
  PanelForm f{rt};

  void SetUp() override { ShowAndWait(f); }

  static QAccessibleInterface* Of(const Control& c) {
    return QAccessible::queryAccessibleInterface(QtBackend::WidgetOf(c));
  }
};

TEST_F(PanelAccessibilityTest, ControlsAreNamedByWhatStandsAtThem) {
  const struct {
    const Control* control;
    QString name;
    QString description;
  } cases[] = {
      {&f.bypass, "Noise Gate Bypass", ""},           // a bare word: its frame in front
      {&f.enable, "Line Out Enable", ""},             // the label on its left in front
      {&f.delayText, "Delay [ ms ]", ""},             // only its frame says what it is
      {&f.adjStep, "Delay [ ms ] Adj", ""},           // frame and label
      {&f.rowOn, "Routing In 1 L", ""},               // a bare box: the row's caption
      {&f.rowLevel, "Routing In 1 L", ""},
      {&f.drive, "Output Speaker Drive", ""},         // label above
      {&f.load, "Load", "Load Program from PC"},      // the caption under it, the tip as description
      {&f.loadPrj, "Load Prj", "Load Program from PC"},
      {&f.standby, "Standby", "Input Trigger Enabled: Button Disabled"},  // set by the program
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->Name());
    QAccessibleInterface* iface = Of(*c.control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), c.name);
    EXPECT_EQ(iface->text(QAccessible::Description), c.description);
  }
  // A name the program sets follows it, and an empty one hands back to the rule.
  f.rowOn.SetAccessibleName("Routing In 1 L Enable");
  EXPECT_EQ(Of(f.rowOn)->text(QAccessible::Name), QString("Routing In 1 L Enable"));
  f.rowOn.SetAccessibleName("");
  EXPECT_EQ(Of(f.rowOn)->text(QAccessible::Name), QString("Routing In 1 L"));
}

// A box that shows a bare number tells its unit after its name; a caption that named it drops the
// unit in brackets, so that it is said once. The unit follows the program's changes at once.
TEST_F(PanelAccessibilityTest, AValueBoxTellsItsUnitAfterItsName) {
  f.delayText.SetAccessibleUnit("ms");
  f.rowLevel.SetAccessibleUnit("dB");
  EXPECT_EQ(Of(f.delayText)->text(QAccessible::Name), QString("Delay, ms"));
  EXPECT_EQ(Of(f.rowLevel)->text(QAccessible::Name), QString("Routing In 1 L, dB"));
  EXPECT_EQ(Of(f.adjStep)->text(QAccessible::Name), QString("Delay [ ms ] Adj"));  // no unit of its own
  f.delayText.SetAccessibleName("InL Delay");
  EXPECT_EQ(Of(f.delayText)->text(QAccessible::Name), QString("InL Delay, ms"));
  f.delayText.SetAccessibleUnit("m");
  EXPECT_EQ(Of(f.delayText)->text(QAccessible::Name), QString("InL Delay, m"));
  f.delayText.SetAccessibleUnit("");
  EXPECT_EQ(Of(f.delayText)->text(QAccessible::Name), QString("InL Delay"));
  // The value stays the box's text; a load starts without a unit until the design gives one.
  EXPECT_EQ(Of(f.rowLevel)->text(QAccessible::Value), QString::fromStdString(f.rowLevel.Text()));
  f.Unload();
  ShowAndWait(f);
  EXPECT_EQ(Of(f.rowLevel)->text(QAccessible::Name), QString("Routing In 1 L"));
  EXPECT_EQ(ui::CaptionUnit("Thr [dBV]"), "dBV");
  EXPECT_EQ(ui::CaptionUnit(" Knee  [%]"), "%");
  EXPECT_EQ(ui::CaptionUnit("Delay [ ms ]"), "ms");
  EXPECT_EQ(ui::CaptionUnit("Gain"), "");
}

// An abbreviated caption is read out in the words the form gives for it, wherever it names a
// control (its own caption, the label beside or under it, a caption that tells a setting); the
// screen keeps the caption.
TEST_F(PanelAccessibilityTest, AnAbbreviatedCaptionIsReadInWords) {
  static constexpr SpokenForm kSpoken[] = {{"Load Prj", "Load Project"}, {"In 1 L", "Input 1 Left"}, {"LoShQ", "Low Shelving Q"}};
  f.SetSpokenForms(kSpoken);
  EXPECT_EQ(Of(f.loadPrj)->text(QAccessible::Name), QString("Load Project"));
  EXPECT_EQ(Of(f.load)->text(QAccessible::Name), QString("Load"));
  EXPECT_EQ(Of(f.rowOn)->text(QAccessible::Name), QString("Routing Input 1 Left"));
  f.row.SetActsAsButton(true);
  f.row.SetAccessibleName("filter type");
  f.row.SetCaptionInName(true);
  f.row.SetCaption("LoShQ");
  EXPECT_EQ(Of(f.row)->text(QAccessible::Name), QString("filter type Low Shelving Q"));
  EXPECT_EQ(f.row.Caption(), "LoShQ");
  EXPECT_EQ(f.loadPrjCaption.Caption(), "Load Prj");
  // Only a whole caption is a spoken form's: "Low" is no abbreviation of anything here.
  f.row.SetCaption("Bell");
  EXPECT_EQ(Of(f.row)->text(QAccessible::Name), QString("filter type Bell"));
}

TEST_F(PanelAccessibilityTest, AListSaysItsNameValueAndItems) {
  QAccessibleInterface* drive = Of(f.drive);
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->role(), QAccessible::ComboBox);
  EXPECT_EQ(drive->text(QAccessible::Name), QString("Output Speaker Drive"));
  EXPECT_EQ(drive->text(QAccessible::Value), QString("4-8 Ohm - 70V"));
  ASSERT_EQ(drive->childCount(), 2);
  EXPECT_EQ(drive->child(0)->text(QAccessible::Name), QString("16 Ohm - 100V"));
  EXPECT_TRUE(drive->child(1)->state().selected);
  f.drive.SetListIndex(0);
  EXPECT_EQ(drive->text(QAccessible::Value), QString("16 Ohm - 100V"));
}

TEST_F(PanelAccessibilityTest, OnlyThePageInFrontIsShowing) {
  const struct {
    const Control* control;
    bool invisible;
  } before[] = {
      {&f.front, false}, {&f.onFront, false}, {&f.back, true}, {&f.onBack, true},
      {&f.pages, false}, {&f.holder, true},   {&f.sink, true},  {&f.bypass, false},
  };
  for (const auto& c : before) {
    SCOPED_TRACE(c.control->Name());
    EXPECT_EQ(Of(*c.control)->state().invisible, c.invisible);
  }
  // Bringing the other page to the front swaps them.
  f.back.ZOrder(0);
  EXPECT_FALSE(Of(f.back)->state().invisible);
  EXPECT_FALSE(Of(f.onBack)->state().invisible);
  EXPECT_TRUE(Of(f.front)->state().invisible);
  EXPECT_TRUE(Of(f.onFront)->state().invisible);
  // A page in front that does not cover all of the other leaves it showing.
  f.back.Move(0, 0, 3000, 3000);
  EXPECT_FALSE(Of(f.front)->state().invisible);
  // Hidden is invisible however it lies; the items of a hidden list too.
  f.drive.SetVisible(false);
  EXPECT_TRUE(Of(f.drive)->state().invisible);
  EXPECT_TRUE(Of(f.drive)->child(0)->state().invisible);
}

TEST_F(PanelAccessibilityTest, PicturesActingAsButtonsSayWhetherTheyPushSwitchOrChooseAPage) {
  int clicks = 0;
  f.standby.OnClick = [&clicks] { ++clicks; };
  f.loadPrj.SetActsAsButton(true);
  f.standby.SetActsAsButton(true);
  f.standby.SetPressKind(Image::Press::Toggle);
  f.load.SetActsAsButton(true);
  f.load.SetPressKind(Image::Press::PageTab);
  // A picture that is no button is a graphic; a push is a button.
  QAccessibleInterface* push = Of(f.loadPrj);
  EXPECT_EQ(push->role(), QAccessible::Button);
  EXPECT_TRUE(push->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  // A switch: a check box, checked as the program shows it, toggled as a user's click.
  QAccessibleInterface* standby = Of(f.standby);
  EXPECT_EQ(standby->role(), QAccessible::CheckBox);
  EXPECT_TRUE(standby->state().checkable);
  EXPECT_FALSE(standby->state().checked);
  // (Its change is told as a check box's: EveryKindCanAnnounceEveryChange sends it.)
  f.standby.SetChecked(true);
  EXPECT_TRUE(standby->state().checked);
  standby->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(clicks, 1);
  // A page's tab: selected while its page is in front.
  QAccessibleInterface* tab = Of(f.load);
  EXPECT_EQ(tab->role(), QAccessible::PageTab);
  EXPECT_FALSE(tab->state().selected);
  f.load.SetChecked(true);
  EXPECT_TRUE(tab->state().selected);
  // A load shows every state anew: none is checked until the program shows it.
  f.Unload();
  ShowAndWait(f);
  EXPECT_FALSE(f.standby.Checked());
  EXPECT_EQ(f.standby.PressKind(), Image::Press::Toggle);
}

// A caption acting as a button is one of its frame's controls: a switch as a picture is, and one
// that shows its button's setting is read by its name and then that setting.
TEST_F(PanelAccessibilityTest, CaptionsActingAsButtonsSwitchAndTellTheirSetting) {
  f.delay.SetAccessibleName("InL");
  f.delay.SetNamesItsControls(true);
  f.adj.SetAccessibleName("bypass");
  EXPECT_EQ(Of(f.adj)->text(QAccessible::Name), QString("bypass"));  // a text, read as it stands
  int clicks = 0;
  f.adj.OnClick = [&clicks] { ++clicks; };
  f.adj.SetActsAsButton(true);
  f.adj.SetPressKind(Label::Press::Toggle);
  QAccessibleInterface* bypass = Of(f.adj);
  EXPECT_EQ(bypass->text(QAccessible::Name), QString("InL bypass"));
  EXPECT_EQ(bypass->role(), QAccessible::CheckBox);
  EXPECT_TRUE(bypass->state().checkable);
  EXPECT_FALSE(bypass->state().checked);
  f.adj.SetChecked(true);
  EXPECT_TRUE(bypass->state().checked);
  bypass->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(clicks, 1);

  f.row.SetActsAsButton(true);
  f.row.SetAccessibleName("filter type");
  EXPECT_EQ(Of(f.row)->text(QAccessible::Name), QString("filter type"));
  f.row.SetCaptionInName(true);
  EXPECT_EQ(Of(f.row)->role(), QAccessible::Button);
  EXPECT_EQ(Of(f.row)->text(QAccessible::Name), QString("filter type In 1 L"));
  f.row.SetCaption("Low Shelf");
  EXPECT_EQ(Of(f.row)->text(QAccessible::Name), QString("filter type Low Shelf"));
  // A load shows the switch's state anew; what the buttons are stays.
  f.Unload();
  ShowAndWait(f);
  EXPECT_FALSE(f.adj.Checked());
  EXPECT_EQ(f.adj.PressKind(), Label::Press::Toggle);
  EXPECT_TRUE(f.row.CaptionInName());
}

TEST_F(PanelAccessibilityTest, AContainersNameStandsInFrontOfWhatItHolds) {
  // A name alone is the frame's own.
  f.front.SetAccessibleName("InL");
  EXPECT_EQ(Of(f.onFront)->text(QAccessible::Name), QString("Delay"));
  f.front.SetNamesItsControls(true);
  EXPECT_EQ(Of(f.onFront)->text(QAccessible::Name), QString("InL Delay"));
  EXPECT_EQ(Of(f.front)->text(QAccessible::Name), QString("InL"));
  // The names follow the container's at once: the channel page on another channel.
  f.front.SetAccessibleName("InR");
  EXPECT_EQ(Of(f.onFront)->text(QAccessible::Name), QString("InR Delay"));
  auto* page = dynamic_cast<ControlWidget*>(QtBackend::WidgetOf(f.front));
  ASSERT_NE(page, nullptr);
  page->Announce(Prop::ToolTipText);  // tells the names within; sent only while a reader listens
}

TEST_F(PanelAccessibilityTest, AnOpenPopupMenuShowsItsItems) {
  QStringList items;
  QAccessible::Role role = QAccessible::NoRole;
  Repeatedly([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return false;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    if (iface != nullptr) {
      role = iface->role();
      for (int i = 0; i < iface->childCount(); ++i) items << iface->child(i)->text(QAccessible::Name);
    }
    QTest::keyClick(menu, Qt::Key_Escape);
    return true;
  });
  f.PopupMenu(f.popup);
  EXPECT_FALSE(WatchdogFired());
  EXPECT_EQ(role, QAccessible::PopupMenu);
  EXPECT_EQ(items, (QStringList{"Bell", "Low Shelf"}));
}

// A transfer's bar in a dialog (the project dialog's, the store dialog's): read by the text over it,
// else by its window, never by a button's caption under it; without a name a screen reader said only
// "100 percent".
class TransferForm : public Form {
 public:
  explicit TransferForm(Runtime& rt) : Form(rt, "FrmTransfer") {}

  Label wait{*this, "LabelWait"};
  ProgressBar read{*this, "ReadProgress"};
  ProgressBar store{*this, "StoreProgress"};
  Label cancel{*this, "LblShowCursor"};

 protected:
  void Design() override {
    SetCaption("Store Program");
    SetClientSizeTwips(5400, 5400);
    wait.Move(240, 2040, 4920, 255);
    wait.SetCaption("Reading program 03");
    read.Move(240, 2340, 4920, 180);
    store.Move(240, 4320, 4920, 180);
    cancel.Move(240, 4560, 1200, 300);
    cancel.SetCaption("Cancel");
  }
};

TEST_F(QtUiTest, ATransfersBarIsReadByTheTextOverItElseByItsWindow) {
  TransferForm f{rt};
  ShowAndWait(f);
  const auto name = [](const Control& c) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(QtBackend::WidgetOf(c));
    return iface != nullptr ? iface->text(QAccessible::Name) : QString("(none)");
  };
  EXPECT_EQ(name(f.read), QString("Reading program 03"));
  EXPECT_EQ(name(f.store), QString("Store Program"));
  // The text follows the transfer; hidden, it names nothing.
  f.wait.SetCaption("Reading program 04");
  EXPECT_EQ(name(f.read), QString("Reading program 04"));
  f.wait.SetVisible(false);
  EXPECT_EQ(name(f.read), QString("Store Program"));
  f.Unload();
}

}  // namespace
}  // namespace sonvela::ui::testing
