// Widgets mirror the model: geometry from twips, property changes, and real toolkit input that
// reaches the handlers only through the runtime.
#include <QAccessible>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <map>

#include "contrast.h"
#include "qt_test_support.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing {
namespace {

class PanelForm : public Form {
 public:
  explicit PanelForm(Runtime& rt) : Form(rt, "FrmPanel") {}

  Label label{*this, "Label1"};
  Frame frame{*this, "Frame1"};
  CommandButton inFrame{*this, "Command1", &frame};
  CheckBox check{*this, "Check1", &frame};
  CommandButton button{*this, "Command2"};
  PictureBox box{*this, "Picture1"};
  Label inBox{*this, "Label2", &box};
  TextBox text{*this, "Text1"};
  ComboBox combo{*this, "Combo1"};

 protected:
  void Design() override {
    SetCaption("Panel");
    SetClientSizeTwips(9000, 6000);
    label.Move(150, 300, 1500, 450);
    label.SetCaption("Gain");
    frame.Move(1500, 1500, 3000, 3000);
    inFrame.Move(150, 450, 1200, 375);
    check.Move(150, 1200, 1500, 300);
    check.SetCaption("Inverted");
    button.Move(150, 4500, 1200, 375);
    // A border of 2 pixels (30 twips) each side leaves a client area of 3000 x 1500 twips.
    box.Move(5000, 1500, 3060, 1560);
    box.Scale(0, 0, 100, 100);  // 1 unit: 30 twips = 2 px across, 15 twips = 1 px down
    inBox.Move(10, 20, 25, 30);
    text.Move(150, 5200, 2000, 375);
    combo.Move(5000, 4500, 2000, 315);
    combo.AddItem("Input L");
    combo.AddItem("Input R");
    combo.AddItem("Input L+R");
  }
};

// Mouse input goes through the window, as the system delivers it (with the toolkit's implicit grab
// and double-click detection), at a point given in the control widget's coordinates.
QWindow* WindowFor(const Control& c) { return QtBackend::WidgetOf(c)->window()->windowHandle(); }
QPoint At(const Control& c, QPoint p) {
  QWidget* w = QtBackend::WidgetOf(c);
  return w->mapTo(w->window(), p);
}

void Click(const Control& c) {
  QWidget* w = QtBackend::WidgetOf(c);
  QTest::mouseClick(WindowFor(c), Qt::LeftButton, {}, At(c, w->rect().center()));
}

QRect Geometry(const Control& c) {
  QWidget* w = QtBackend::WidgetOf(c);
  return w != nullptr ? w->geometry() : QRect();
}

TEST_F(QtUiTest, WidgetsArePlacedInPixelsFromTwips) {
  ASSERT_EQ(rt.LogicalDpi(), 96) << "the offscreen platform reports 96 dpi";
  PanelForm f(rt);
  ShowAndWait(f);
  struct Case {
    const Control* control;
    QRect expected;  // relative to the parent widget (form client area or container)
  };
  const Case cases[] = {
      {&f.label, QRect(10, 20, 100, 30)},
      {&f.frame, QRect(100, 100, 200, 200)},
      {&f.inFrame, QRect(10, 30, 80, 25)},
      {&f.box, QRect(333, 100, 204, 104)},
      // Scale units inside the picture box, shifted by its border.
      {&f.inBox, QRect(2 + 20, 2 + 20, 50, 30)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Geometry(*c.control), c.expected) << c.control->Name();
  }
  EXPECT_EQ(QtBackend::WidgetOf(f.inFrame)->parentWidget(), QtBackend::WidgetOf(f.frame));
  EXPECT_EQ(QtBackend::ClientOf(f)->size(), QSize(600, 400));
  EXPECT_EQ(QtBackend::WidgetOf(f.inBox)->parentWidget(), QtBackend::WidgetOf(f.box));

  // A new user scale moves what the box contains.
  f.box.Scale(0, 0, 50, 50);
  EXPECT_EQ(Geometry(f.inBox), QRect(2 + 40, 2 + 40, 100, 60));
  f.label.Move(300, 450);
  EXPECT_EQ(Geometry(f.label), QRect(20, 30, 100, 30));
}

TEST_F(QtUiTest, ModelChangesReachTheWidgets) {
  PanelForm f(rt);
  ShowAndWait(f);
  QPointer<QWidget> window = QtBackend::WindowOf(f);
  EXPECT_EQ(window->windowTitle(), QString("Panel"));
  f.SetCaption("Renamed");
  EXPECT_EQ(window->windowTitle(), QString("Renamed"));

  QWidget* inFrame = QtBackend::WidgetOf(f.inFrame);
  EXPECT_TRUE(inFrame->isVisible());
  f.frame.SetVisible(false);
  EXPECT_FALSE(inFrame->isVisible());
  f.frame.SetVisible(true);
  EXPECT_TRUE(inFrame->isVisible());

  // Enabled cascades: a disabled frame disables what it contains.
  EXPECT_TRUE(inFrame->isEnabled());
  f.frame.SetEnabled(false);
  EXPECT_FALSE(inFrame->isEnabled());
  EXPECT_TRUE(QtBackend::WidgetOf(f.button)->isEnabled());
  f.frame.SetEnabled(true);
  EXPECT_TRUE(inFrame->isEnabled());

  // ZOrder: the stacking among the siblings (the toolkit's child list runs from back to front).
  auto stack = [&] {
    QList<QWidget*> order = QtBackend::ClientOf(f)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return order;
  };
  // A label is drawn on its container: in front of the others drawn there, behind every windowed
  // sibling.
  QWidget* label = QtBackend::WidgetOf(f.label);
  QWidget* button = QtBackend::WidgetOf(f.button);
  f.label.ZOrder(0);
  EXPECT_EQ(stack().front(), label);
  f.button.ZOrder(0);
  EXPECT_EQ(stack().back(), button);
  f.button.ZOrder(1);
  EXPECT_EQ(stack().indexOf(button), 1);
  f.label.ZOrder(1);
  EXPECT_EQ(stack().front(), label);

  f.button.SetToolTipText("Send");
  EXPECT_EQ(QtBackend::WidgetOf(f.button)->toolTip(), QString("Send"));

  // A form is hidden until its Load has returned, and unloading hides it at once.
  f.Unload();
  EXPECT_TRUE(window.isNull() || !window->isVisible());
  EXPECT_EQ(QtBackend::WindowOf(f), nullptr);
}

class MainForm : public Form {
 public:
  explicit MainForm(Runtime& rt) : Form(rt, "FrmMain", FormKind::MdiMain) {}

 protected:
  void Design() override {
    SetCaption("Main");
    Move(0, 0, 12000, 9000);
  }
};

class ChildForm : public Form {
 public:
  explicit ChildForm(Runtime& rt) : Form(rt, "FrmChild", FormKind::MdiChild) {}
  Label label{*this, "Label1"};

 protected:
  void Design() override {
    SetCaption("Child");
    Move(300, 300, 4800, 3600);
    label.Move(0, 0, 1500, 300);
  }
};

TEST_F(QtUiTest, WindowServicesAndMdiChildren) {
  EXPECT_GT(rt.ScreenWidthPx(), 0);
  EXPECT_GT(rt.ScreenHeightPx(), 0);
  std::string sep;
  EXPECT_EQ(rt.LocaleDecimalSeparator(sep), 2);
  EXPECT_TRUE(sep == "." || sep == ",") << sep;

  MainForm main(rt);
  ShowAndWait(main);
  ChildForm child(rt);
  child.Show();
  QWidget* outer = QtBackend::WindowOf(child);
  ASSERT_NE(outer, nullptr);
  EXPECT_FALSE(outer->isWindow()) << "an MDI child lives inside the main window";
  EXPECT_EQ(outer->geometry(), QRect(20, 20, 320, 240));
  EXPECT_EQ(rt.ActiveForm(), &child);

  PixelRect before, client;
  ASSERT_TRUE(rt.GetWindowRect(child.Handle(), before));
  ASSERT_TRUE(rt.SetClientSize(child.Handle(), 300, 200));
  EXPECT_EQ(QtBackend::ClientOf(child)->size(), QSize(300, 200));
  ASSERT_TRUE(rt.GetClientRect(child.Handle(), client));
  EXPECT_EQ(client, (PixelRect{0, 0, 300, 200}));
  PixelRect after;
  ASSERT_TRUE(rt.GetWindowRect(child.Handle(), after));
  EXPECT_EQ(after.left, before.left);  // not moved
  EXPECT_EQ(after.top, before.top);
  EXPECT_NEAR(child.ScaleWidth(), 300 * rt.TwipsPerPixelX(), 1e-9);

  // Closing the main window asks it and its children, then everything goes.
  std::vector<std::string> asked;
  main.OnQueryUnload = [&](int16_t&, int16_t r) { asked.push_back("main " + std::to_string(r)); };
  child.OnQueryUnload = [&](int16_t&, int16_t r) { asked.push_back("child " + std::to_string(r)); };
  QtBackend::WindowOf(main)->close();
  EXPECT_EQ(asked, (std::vector<std::string>{"main 0", "child 4"}));
  EXPECT_FALSE(child.Loaded());
  EXPECT_FALSE(main.Loaded());
}

class ReadiedChild : public Form {
 public:
  explicit ReadiedChild(Runtime& rt) : Form(rt, "FrmReadied", FormKind::MdiChild) {}
  Frame frame{*this, "Frame1"};
  Label inFrame{*this, "Label1", &frame};
  Label hidden{*this, "Label2"};

 protected:
  void Design() override {
    SetCaption("Readied");
    Move(300, 300, 4800, 3600);
    frame.Move(150, 150, 3000, 1500);
    inFrame.Move(150, 300, 1500, 300);
    inFrame.SetCaption("Gain");
    hidden.Move(150, 2000, 1500, 300);
    hidden.SetCaption("Hidden");
    hidden.SetVisible(false);
  }
};

// Counts the widgets the toolkit shows.
class ShowCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched->isWidgetType()) ++shows;
    return QObject::eventFilter(watched, e);
  }
  int shows = 0;
};

// A child window loaded and readied while hidden shows nothing, nor does one unloaded after being
// readied; shown, it is where a window never readied would be: each control in place, a hidden
// control still hidden.
TEST_F(QtUiTest, AChildReadiedWhileHiddenShowsNothingUntilShown) {
  MainForm main(rt);
  ShowAndWait(main);
  ShowCounter counter;
  qApp->installEventFilter(&counter);
  ReadiedChild child(rt);
  for (int round = 0; round < 2; ++round) {
    child.Load();
    child.Prepare();
    QCoreApplication::processEvents();
    QWidget* outer = QtBackend::WindowOf(child);
    ASSERT_NE(outer, nullptr);
    EXPECT_FALSE(outer->isVisible()) << round;
    for (const Control* c : child.Controls()) EXPECT_FALSE(QtBackend::WidgetOf(*c)->isVisible()) << c->Name();
    EXPECT_EQ(counter.shows, 0) << round;
    if (round == 0) child.Unload();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.shows, 0) << round;
  }
  child.Show();
  QCoreApplication::processEvents();
  qApp->removeEventFilter(&counter);
  EXPECT_GT(counter.shows, 0);
  EXPECT_TRUE(QtBackend::WindowOf(child)->isVisible());
  EXPECT_EQ(QtBackend::WindowOf(child)->geometry(), QRect(20, 20, 320, 240));
  EXPECT_EQ(Geometry(child.frame), QRect(10, 10, 200, 100));
  EXPECT_EQ(Geometry(child.inFrame), QRect(10, 20, 100, 20));
  EXPECT_TRUE(QtBackend::WidgetOf(child.frame)->isVisible());
  EXPECT_TRUE(QtBackend::WidgetOf(child.inFrame)->isVisible());
  EXPECT_FALSE(QtBackend::WidgetOf(child.hidden)->isVisible());
  EXPECT_EQ(rt.ActiveForm(), &child);
}

class DesignSizeMain : public Form {
 public:
  explicit DesignSizeMain(Runtime& rt) : Form(rt, "FrmMain", FormKind::MdiMain) {}

 protected:
  void Design() override {
    SetCaption("Main");
    SetWidth(15360);  // 1024 x 768 pixels at 96 dpi
    SetHeight(11520);
  }
};

class WideChild : public Form {
 public:
  WideChild(Runtime& rt, int widthPx) : Form(rt, "FrmWide", FormKind::MdiChild), widthPx_(widthPx) {}

 protected:
  void Design() override {
    SetCaption("Wide");
    const double tpp = Rt().TwipsPerPixelX();
    Move(0, 0, widthPx_ * tpp, 600 * tpp);
  }

 private:
  int widthPx_;
};

// The main window takes the screen's available area by itself, not only by asking a window
// manager to maximize it; an editor wider than its workspace (the 860R's at 96 and at 120 dpi) is
// reached by scrolling, its right edge with the close box included.
TEST_F(QtUiTest, TheMainWindowFillsTheScreenAndAWideChildIsReachedByScrolling) {
  DesignSizeMain main(rt);
  ShowAndWait(main);
  QWidget* window = QtBackend::WindowOf(main);
  const QRect available = window->screen()->availableGeometry();
  EXPECT_EQ(window->normalGeometry(), available);
  EXPECT_EQ(window->frameGeometry().size(), available.size());
  for (const int widthPx : {1054, 1318}) {
    WideChild child(rt, widthPx);
    child.Show();
    auto* sub = qobject_cast<QMdiSubWindow*>(QtBackend::WindowOf(child));
    ASSERT_NE(sub, nullptr);
    QMdiArea* area = sub->mdiArea();
    ASSERT_NE(area, nullptr);
    ASSERT_GT(sub->width(), area->viewport()->width()) << widthPx;
    QScrollBar* bar = area->horizontalScrollBar();
    // The workspace sets its scroll bars up from its event queue.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, test::kWatchdogMs)) << widthPx;
    // A person clicks the bar's right arrow area until it goes no further.
    for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
    }
    EXPECT_EQ(bar->value(), bar->maximum()) << widthPx;
    const QRect shown = sub->geometry();
    EXPECT_LE(shown.right(), area->viewport()->width() - 1) << widthPx;
    EXPECT_GE(shown.left(), -shown.width()) << widthPx;
  }
}

TEST_F(QtUiTest, PictureBoxDrawsItsItemsInItsScale) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.box.SetBackColor(0xFFFFFF);
  f.box.SetForeColor(0x0000FF);  // red (0xBBGGRR)
  f.inBox.SetVisible(false);
  // Scale units: 2 px across, 1 px down. A line across the middle, y 50, is pixel row 50.
  f.box.Line(0, 50, 100, 50);
  f.box.PSet(90, 90, 0xFF0000);  // a blue point at pixel (180, 90)
  QImage img = QtBackend::WidgetOf(f.box)->grab().toImage();
  const QPoint inset(2, 2);
  EXPECT_EQ(img.pixelColor(inset + QPoint(100, 50)), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(inset + QPoint(100, 45)), QColor(255, 255, 255));
  EXPECT_EQ(img.pixelColor(inset + QPoint(180, 90)), QColor(0, 0, 255));
  // What is drawn stays while the scale changes, until Cls.
  f.box.Scale(0, 0, 10, 10);
  img = QtBackend::WidgetOf(f.box)->grab().toImage();
  EXPECT_EQ(img.pixelColor(inset + QPoint(100, 50)), QColor(255, 0, 0));
  f.box.Cls();
  img = QtBackend::WidgetOf(f.box)->grab().toImage();
  EXPECT_EQ(img.pixelColor(inset + QPoint(100, 50)), QColor(255, 255, 255));
}

TEST_F(QtUiTest, ClicksGoThroughTheRuntimeAndADisabledFrameBlocksThem) {
  PanelForm f(rt);
  ShowAndWait(f);
  int frameButton = 0, plainButton = 0;
  f.inFrame.OnClick = [&] { ++frameButton; };
  f.button.OnMouseDown = [&](int16_t b, int16_t, double, double) { log.push_back("down " + std::to_string(b)); };
  f.button.OnMouseUp = [&](int16_t b, int16_t, double, double) { log.push_back("up " + std::to_string(b)); };
  f.button.OnClick = [&] {
    ++plainButton;
    log.push_back("click");
  };

  Click(f.button);
  EXPECT_EQ(plainButton, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"down 1", "up 1", "click"}));
  EXPECT_EQ(rt.FocusedControl(), &f.button);

  Click(f.inFrame);
  EXPECT_EQ(frameButton, 1);
  f.frame.SetEnabled(false);
  Click(f.inFrame);
  Click(f.check);
  EXPECT_EQ(frameButton, 1);
  EXPECT_EQ(f.check.Value(), 0);
  f.frame.SetEnabled(true);
  Click(f.check);
  EXPECT_EQ(f.check.Value(), 1);  // the model toggled it; the widget only shows it
}

TEST_F(QtUiTest, DoubleClickOrderAndMouseCapture) {
  PanelForm f(rt);
  ShowAndWait(f);
  auto record = [this](const char* what) {
    return [this, what](int16_t b, int16_t, double x, double y) {
      log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)));
    };
  };
  f.label.OnMouseDown = record("down");
  f.label.OnMouseUp = record("up");
  f.label.OnClick = [this] { log.push_back("click"); };
  f.label.OnDblClick = [this] { log.push_back("dbl"); };
  QTest::mouseDClick(WindowFor(f.label), Qt::LeftButton, {}, At(f.label, QPoint(4, 6)));
  EXPECT_EQ(log, (std::vector<std::string>{"down 1 60,90", "up 1 60,90", "click", "dbl", "up 1 60,90"}));

  // Pressed on the picture box, moved and released over the label: the box gets both, in its
  // scale (2 px across and 1 px down per unit), and the label nothing.
  log.clear();
  f.box.OnMouseDown = record("box down");
  f.box.OnMouseMove = record("box move");
  f.box.OnMouseUp = record("box up");
  f.label.OnMouseMove = record("label move");
  QWidget* box = QtBackend::WidgetOf(f.box);
  QWidget* client = QtBackend::ClientOf(f);
  QWindow* window = WindowFor(f.box);
  QTest::mouseMove(window, At(f.box, QPoint(12, 12)));
  QTest::mousePress(window, Qt::LeftButton, {}, At(f.box, QPoint(12, 12)));
  const QPoint overLabel = box->mapFrom(client, QPoint(50, 40));
  QTest::mouseMove(window, At(f.box, overLabel));
  QTest::mouseRelease(window, Qt::LeftButton, {}, At(f.box, overLabel));
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], "box down 1 5,10");
  const int ux = (overLabel.x() - 2) / 2, uy = overLabel.y() - 2;
  EXPECT_EQ(log[log.size() - 2], "box move 1 " + std::to_string(ux) + "," + std::to_string(uy));
  EXPECT_EQ(log.back(), "box up 1 " + std::to_string(ux) + "," + std::to_string(uy));
  for (const auto& entry : log) EXPECT_EQ(entry.find("label"), std::string::npos) << entry;
}

class PopupPanel : public PanelForm {
 public:
  using PanelForm::PanelForm;
  Menu pop{*this, "MnuPop"};
  Menu item{*this, "MnuItem", &pop};

 protected:
  void Design() override {
    PanelForm::Design();
    pop.SetVisible(false);
    item.SetCaption("Item");
  }
};

// The release lands in the nested loop that the press's handler opened: the capture ends without
// a MouseUp or a Click, a stray release afterwards is swallowed, and the next click elsewhere works
// as usual.
class NestedLoopPressTest : public QtUiTest {
 protected:
  // `answer` closes the loop once it is open and returns true then.
  void PressIntoANestedLoop(const std::function<void(PopupPanel&)>& open,
                            const std::function<bool(QWindow*, QPoint)>& answer) {
    PopupPanel f(rt);
    ShowAndWait(f);
    f.label.OnMouseDown = [&](int16_t, int16_t, double, double) {
      log.push_back("down");
      open(f);
    };
    f.label.OnMouseUp = [&](int16_t, int16_t, double, double) { log.push_back("label up"); };
    f.label.OnClick = [&] { log.push_back("label click"); };
    f.button.OnClick = [&] { log.push_back("button click"); };
    QWindow* window = WindowFor(f.label);
    const QPoint at = At(f.label, QPoint(5, 5));
    Repeatedly([&] { return answer(window, at); });
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    EXPECT_FALSE(WatchdogFired());
    EXPECT_EQ(rt.Captured(), nullptr);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    Click(f.button);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "button click"}));
  }
};

TEST_F(NestedLoopPressTest, APopupMenu) {
  PressIntoANestedLoop([](PopupPanel& f) { f.PopupMenu(f.pop); },
                       [](QWindow* window, QPoint at) {
                         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                         if (menu == nullptr) return false;
                         QTest::mouseRelease(window, Qt::LeftButton, {}, at);
                         QTest::keyClick(menu, Qt::Key_Escape);
                         return true;
                       });
}

TEST_F(NestedLoopPressTest, AMessageBox) {
  PressIntoANestedLoop([this](PopupPanel& f) { rt.MsgBox("Busy", MsgButtons::OK, MsgIcon::None, "", &f); },
                       [](QWindow* window, QPoint at) {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (box == nullptr) return false;
                         QTest::mouseRelease(window, Qt::LeftButton, {}, at);
                         box->button(QMessageBox::Ok)->click();
                         return true;
                       });
}

TEST_F(QtUiTest, AnAutoSizeLabelTakesItsTextsExtentInPixels) {
  PanelForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.label);
  const double tpp = rt.TwipsPerPixelX();
  f.label.SetAutoSize(true);
  struct Case {
    const char* what;
    std::function<void()> change;
    QString shown;
  };
  const Case cases[] = {
      {"on", [] {}, "Gain"},
      {"caption", [&] { f.label.SetCaption("Gain -12.5 dB / 20000 Hz"); }, "Gain -12.5 dB / 20000 Hz"},
      {"font size", [&] { f.label.SetFontSize(16); }, "Gain -12.5 dB / 20000 Hz"},
      {"access key marker", [&] { f.label.SetCaption("&Readout && more"); }, "Readout & more"},
      {"two lines", [&] { f.label.SetCaption("1 kHz\n-3 dB"); }, "1 kHz\n-3 dB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const QSize text = w->fontMetrics().size(0, c.shown);
    EXPECT_EQ(w->size(), text);
    EXPECT_DOUBLE_EQ(f.label.Width(), text.width() * tpp);
    EXPECT_DOUBLE_EQ(f.label.Height(), text.height() * tpp);
    EXPECT_EQ(w->pos(), QPoint(10, 20));
  }
  f.label.SetBorderStyle(1);
  const QSize text = w->fontMetrics().size(0, "1 kHz\n-3 dB");
  EXPECT_EQ(w->size(), text + QSize(4, 4));
}

// A graph's mark: a 120 x 120 twip label (8 x 8 px) on a picture box, grown about its centre.
class MarkForm : public Form {
 public:
  explicit MarkForm(Runtime& rt) : Form(rt, "FrmMark") {}
  PictureBox graph{*this, "Picture1"};
  Label mark{*this, "Label5", &graph};

 protected:
  void Design() override {
    SetClientSizeTwips(4000, 2000);
    graph.Move(150, 150, 3000, 1500);  // 200 x 100 px, its scale in twips
    graph.SetBorderStyle(0);
    mark.Move(600, 600, 120, 120);
    mark.SetCaption("5");
    mark.SetAlignment(2);
    mark.SetBorderStyle(1);
    mark.SetGrowAboutCentre(true);
  }
};

TEST_F(QtUiTest, ALabelGrownAboutItsCentreShowsItsCaptionWholeAndReportsPointsFromItsOwnCorner) {
  MarkForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.mark);
  const double tpp = rt.TwipsPerPixelX();
  const QRect box(40, 40, 8, 8);  // (600, 600) and 120 x 120 twips at 15 twips a pixel
  const int edge = Label::kLabelBorderPx + Label::kLabelGrowPadPx;
  for (const char* caption : {"5", "12", "1 kHz"}) {
    SCOPED_TRACE(caption);
    f.mark.SetCaption(caption);
    const QFontMetrics fm(w->font());
    const int need = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignHCenter, caption).width() + 2 * edge;
    EXPECT_EQ(w->width(), std::max(need, 8));
    EXPECT_GE(w->height(), fm.height() + 2 * edge);
    EXPECT_TRUE(w->geometry().contains(box));
    EXPECT_LE(std::abs(w->geometry().center().x() - box.center().x()), 1);
    EXPECT_DOUBLE_EQ(f.mark.Width(), 120);  // the model keeps its box
    EXPECT_DOUBLE_EQ(f.mark.Left(), 600);
  }
  // A press on what it shows is the mark's, counted from the box's corner.
  std::vector<std::pair<double, double>> pressed;
  f.mark.OnMouseDown = [&](int16_t, int16_t, double x, double y) { pressed.emplace_back(x, y); };
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1, 1));  // its top-left corner, in from the edge
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_DOUBLE_EQ(pressed[0].first, (w->x() + 1 - box.x()) * tpp);
  EXPECT_DOUBLE_EQ(pressed[0].second, (w->y() + 1 - box.y()) * tpp);
  // At the graph's edge it stays within the graph; turned off, it shows its box.
  f.mark.Move(-60, 600, 120, 120);
  EXPECT_EQ(w->x(), 0);
  f.mark.SetGrowAboutCentre(false);
  EXPECT_EQ(w->geometry(), QRect(-4, 40, 8, 8));
}

class CaptionForm : public Form {
 public:
  explicit CaptionForm(Runtime& rt) : Form(rt, "FrmCaption") {}
  Image face{*this, "ImgEQType"};
  Label caption{*this, "LblEQType"};

 protected:
  void Design() override {
    SetClientSizeTwips(3000, 1500);
    SetBackColor(0x404040);
    face.Move(300, 300, 1200, 420);
    face.SetPicture(ui::Picture{"button", 40, 16});
    face.SetStretch(true);
    caption.Move(300, 390, 1200, 240);
    caption.SetCaption("Bell");
    caption.SetAlignment(2);
    caption.SetBackStyle(0);
    caption.SetForeColor(0xC0C0C0);
  }
};

// The text of a caption on a button face against the face around it: the pixel farthest from the
// face's own colour (the most common one in the caption's box).
double CaptionContrast(const Label& caption) {
  QWidget* w = QtBackend::WidgetOf(caption);
  const QImage shot = w->window()->grab(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())).toImage();
  std::map<QRgb, int> seen;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) ++seen[shot.pixel(x, y)];
  }
  const QRgb ground = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  double best = 1;
  for (const auto& [colour, n] : seen) best = std::max(best, Contrast(colour, ground));
  return best;
}

// A caption on a drawn button face reads; disabled (the caption, or the caption and its face) it
// reads no better than enabled.
TEST_F(QtUiTest, AnEnabledCaptionOnAButtonFaceReadsAtLeastAsWellAsADisabledOne) {
  CaptionForm f(rt);
  ShowAndWait(f);
  const double enabled = CaptionContrast(f.caption);
  EXPECT_GE(enabled, 4.5);
  f.caption.SetEnabled(false);
  EXPECT_LE(CaptionContrast(f.caption), enabled);
  f.face.SetEnabled(false);
  EXPECT_LE(CaptionContrast(f.caption), enabled);
}

TEST_F(QtUiTest, ALabelShowsItsTextExactlyAsThePainterLaysItOut) {
  // Each change is followed by two paints, the first of a new text and the second of the same one;
  // both must match the painter's own drawText of the same text in the same room, wrapped, aligned
  // and cut off at its edges alike.
  PanelForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.label);
  f.label.SetBackStyle(1);
  f.label.SetBackColor(0xFFFFFF);
  f.label.SetForeColor(0x000000);
  f.label.SetWidth(1200);  // 80 pixels
  f.label.SetHeight(600);
  const int left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
  struct Case {
    const char* what;
    std::function<void()> change;
    QString shown;
    int align;
  };
  const Case cases[] = {
      {"one word", [&] { f.label.SetCaption("Gain"); }, "Gain", left},
      {"centred", [&] { f.label.SetAlignment(2); }, "Gain", centre},
      {"wrapped", [&] { f.label.SetCaption("Frequency of the band [Hz]"); }, "Frequency of the band [Hz]", centre},
      {"right", [&] { f.label.SetAlignment(1); }, "Frequency of the band [Hz]", right},
      {"a word wider than the room", [&] { f.label.SetCaption("Superlongwordthatcannotwrap"); },
       "Superlongwordthatcannotwrap", right},
      {"font size", [&] { f.label.SetFontSize(14); }, "Superlongwordthatcannotwrap", right},
      {"narrower", [&] { f.label.SetWidth(450); }, "Superlongwordthatcannotwrap", right},
      {"two lines", [&] { f.label.SetCaption("1 kHz\n-3 dB"); }, "1 kHz\n-3 dB", right},
      {"a tab", [&] { f.label.SetCaption("Thr\t[dBV]"); }, "Thr\t[dBV]", right},
      {"back to one line", [&] { f.label.SetCaption("-15"); }, "-15", right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const QImage first = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage again = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(w->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setFont(w->font());
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), w->size()), c.align | Qt::AlignTop | Qt::TextWordWrap, c.shown);
    p.end();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(again, expected);
  }
}

TEST_F(QtUiTest, MousePointersBecomeCursorsAndTheCustomOneIsDrawnFromItsPicture) {
  PanelForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.label);
  QWidget* client = QtBackend::ClientOf(f);
  struct Case {
    int16_t pointer;
    Qt::CursorShape shape;
  };
  const Case cases[] = {
      {kPointerArrow, Qt::ArrowCursor},
      {kPointerCross, Qt::CrossCursor},
      {kPointerHourglass, Qt::WaitCursor},
      {kPointerArrowHourglass, Qt::BusyCursor},
      {kPointerCustom, Qt::ArrowCursor},  // no MouseIcon yet: the neutral fallback
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    f.label.SetMousePointer(c.pointer);
    f.SetMousePointer(c.pointer);
    ASSERT_TRUE(w->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(w->cursor().shape(), c.shape);
    EXPECT_EQ(client->cursor().shape(), c.shape);
  }

  // The custom pointer follows its picture, also when the picture changes while it is shown.
  f.label.SetMouseIcon({"knob", 20, 40});
  EXPECT_EQ(w->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(w->cursor().pixmap().size(), QSize(20, 40));
  EXPECT_EQ(w->cursor().hotSpot(), QPoint(10, 20));
  f.label.SetMouseIcon({"led_red", 16, 16});
  EXPECT_EQ(w->cursor().pixmap().size(), QSize(16, 16));
  f.SetMouseIcon({"button", 0, 0});
  EXPECT_EQ(client->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(client->cursor().pixmap().size(), QSize(32, 32));
  f.label.SetMouseIcon({"no such picture", 16, 16});
  EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

  f.label.SetMousePointer(kPointerDefault);
  f.SetMousePointer(kPointerDefault);
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
  EXPECT_FALSE(client->testAttribute(Qt::WA_SetCursor));
}

TEST_F(QtUiTest, AComboBoxItemChosenFromItsListGoesToTheModel) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.combo.OnClick = [&] { log.push_back("click " + std::to_string(f.combo.ListIndex())); };
  QStringList shown;
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return true;
  });
  Click(f.combo);
  EXPECT_FALSE(WatchdogFired());
  EXPECT_EQ(shown, (QStringList{"Input L", "Input R", "Input L+R"}));
  EXPECT_EQ(f.combo.ListIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"click 1"}));
  EXPECT_EQ(rt.Captured(), nullptr);
}

// F4, Alt+Down and Alt+Up on the focused box open its list, as a press does, without stepping the
// choice; a row chosen in the list by the keys becomes the box's choice. Down alone still steps.
TEST_F(QtUiTest, AComboBoxListOpensByF4AndAltArrowsAndTakesAChoiceByKeys) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.combo.SetListIndex(0);
  f.combo.OnClick = [&] { log.push_back("click " + std::to_string(f.combo.ListIndex())); };
  ASSERT_TRUE(f.combo.SetFocus());
  QWidget* box = QtBackend::WidgetOf(f.combo);
  ASSERT_EQ(QApplication::focusWidget(), box);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
  } opens[] = {{Qt::Key_F4, Qt::NoModifier}, {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::AltModifier}};
  for (const auto& k : opens) {
    SCOPED_TRACE(QKeySequence(k.key | k.mods).toString().toStdString());
    int shownRows = 0, currentRow = -2;
    Repeatedly([&] {
      auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
      if (list == nullptr) return false;
      shownRows = list->count();
      currentRow = list->currentRow();
      QTest::keyClick(list, Qt::Key_Escape);
      return true;
    });
    QTest::keyClick(box, k.key, k.mods);
    EXPECT_FALSE(WatchdogFired());
    EXPECT_EQ(shownRows, 3);
    EXPECT_EQ(currentRow, 0);
    EXPECT_EQ(f.combo.ListIndex(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
  EXPECT_TRUE(log.empty());
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return true;
  });
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(f.combo.ListIndex(), 2);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"click 2", "click 1"}));
}

// What a screen reader was told of `box` (each change of state's expanded and collapsed, each value
// told, and each focus told on the box or on one of its items).
struct ComboTold {
  static inline QObject* box = nullptr;
  static inline std::vector<std::string>* told = nullptr;
  static void Hear(QAccessibleEvent* e) {
    if (told == nullptr) return;
    QAccessibleInterface* on = e->accessibleInterface();
    const bool item = on != nullptr && on->parent() != nullptr && on->parent()->object() == box;
    if (e->object() != box && !item) return;
    if (e->type() == QAccessible::StateChanged) {
      const QAccessible::State s = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
      const QAccessible::State now = e->accessibleInterface()->state();
      if (s.expanded && s.collapsed) told->push_back(now.expanded ? "expanded" : "collapsed");
    } else if (e->type() == QAccessible::ValueChanged) {
      told->push_back("value " + static_cast<QAccessibleValueChangeEvent*>(e)->value().toString().toStdString());
    } else if (e->type() == QAccessible::Focus) {
      told->push_back(on->role() == QAccessible::ComboBox ? "focus box" : "focus " + on->text(QAccessible::Name).toStdString());
    }
  }
};

// A drop-down reads as expanded while its list is open and as collapsed once it has closed, and is
// told so each time (an open one said "collapsed"). The highlighted item of the open list is told as
// the box's focused item. Up and Down on the closed box choose the item before or after, as a click
// on it in the list does (the same Click), told as the box's new value.
TEST_F(QtUiTest, ADropDownReadsExpandedWhileItsListIsOpenAndArrowsOnItChooseAndTell) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.combo.SetListIndex(0);
  f.combo.OnClick = [&] { log.push_back("click " + std::to_string(f.combo.ListIndex())); };
  ASSERT_TRUE(f.combo.SetFocus());
  QWidget* box = QtBackend::WidgetOf(f.combo);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->state().expandable);
  EXPECT_TRUE(a->state().collapsed);
  EXPECT_FALSE(a->state().expanded);
  std::vector<std::string> told;
  ComboTold::box = box;
  ComboTold::told = &told;
  const QtBackend::AccessibilityListener before = backend.SetAccessibilityListener(&ComboTold::Hear);
  bool openExpanded = false, openCollapsed = true;
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    openExpanded = a->state().expanded;
    openCollapsed = a->state().collapsed;
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return true;
  });
  QTest::keyClick(box, Qt::Key_F4);
  EXPECT_FALSE(WatchdogFired());
  EXPECT_TRUE(openExpanded);
  EXPECT_FALSE(openCollapsed);
  EXPECT_FALSE(a->state().expanded);
  EXPECT_TRUE(a->state().collapsed);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(f.combo.ListIndex(), 2);
  QTest::keyClick(box, Qt::Key_Down);  // the last item stays
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  // Opened again where the screen reader is on the box's item (told after Up): that item reads
  // expanded too, as the expanding is told there; Escape keeps the choice.
  bool itemExpanded = false;
  Repeatedly([&] {
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    if (list == nullptr) return false;
    itemExpanded = a->child(1)->state().expanded && !a->child(0)->state().expanded;
    QTest::keyClick(list, Qt::Key_Escape);
    return true;
  });
  QTest::keyClick(box, Qt::Key_F4);
  EXPECT_TRUE(itemExpanded);
  EXPECT_FALSE(a->child(1)->state().expanded);
  EXPECT_EQ(f.combo.ListIndex(), 1);
  backend.SetAccessibilityListener(before);
  ComboTold::told = nullptr;
  // Opened on its first item; Down in the list highlights the next, told as the focused item; Return
  // chooses it; the box itself is told focused as it collapses; then Down and Up on the closed box.
  EXPECT_EQ(told, (std::vector<std::string>{"expanded", "focus Input R", "value Input R", "focus box", "collapsed",
                                            "value Input L+R", "focus Input L+R", "value Input R",
                                            "focus Input R", "expanded", "focus box", "collapsed"}));
  EXPECT_EQ(log, (std::vector<std::string>{"click 1", "click 2", "click 1"}));
  EXPECT_EQ(a->text(QAccessible::Value), QString("Input R"));
}

class PortForm : public Form {
 public:
  explicit PortForm(Runtime& rt) : Form(rt, "FrmPort") {}
  ComboBox ports{*this, "Combo1"};

 protected:
  void Design() override {
    SetClientSizeTwips(2775, 2000);
    ports.Move(1200, 240, 1215, 315);
    ports.AddItem("NONE");
    for (int n = 1; n <= 64; ++n) ports.AddItem("COM " + std::to_string(n));
    ports.SetListIndex(1);
  }
};

// The list of 65 ports drops down as a scrolling list of a dozen rows at most, and a port chosen in
// it with the mouse or with the keys becomes the box's choice.
TEST_F(QtUiTest, ALongDropDownListScrollsAndTakesAChoiceByMouseAndByKeys) {
  const struct {
    const char* how;
    std::function<void(QListWidget&)> choose;
    int32_t expected;
  } cases[] = {
      {"mouse",
       [](QListWidget& list) {
         QListWidgetItem* item = list.item(40);  // "COM 40", far below the first rows shown
         list.scrollToItem(item);
         QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
       },
       40},
      {"keys",
       [](QListWidget& list) {
         for (int i = 0; i < 15; ++i) QTest::keyClick(&list, Qt::Key_Down);
         QTest::keyClick(&list, Qt::Key_Return);
       },
       16},
      {"escape",
       [](QListWidget& list) {
         QTest::keyClick(&list, Qt::Key_Down);
         QTest::keyClick(&list, Qt::Key_Escape);
       },
       1},
  };
  PortForm f(rt);
  ShowAndWait(f);
  for (const auto& c : cases) {
    f.ports.SetListIndex(1);
    int rows = 0, count = 0, shownRows = 0;
    bool scrolls = false;
    QString current;
    Repeatedly([&] {
      auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
      if (list == nullptr) return false;
      count = list->count();
      rows = list->viewport()->height() / std::max(1, list->sizeHintForRow(0));
      shownRows = list->height() / std::max(1, list->sizeHintForRow(0));
      scrolls = list->verticalScrollBar()->maximum() > 0;
      current = list->currentItem() != nullptr ? list->currentItem()->text() : QString();
      c.choose(*list);
      return true;
    });
    Click(f.ports);
    EXPECT_FALSE(WatchdogFired()) << c.how;
    EXPECT_EQ(count, 65) << c.how;
    EXPECT_GE(rows, 1) << c.how;
    EXPECT_LE(shownRows, 12) << c.how;
    EXPECT_TRUE(scrolls) << c.how;
    EXPECT_EQ(current, "COM 1") << c.how;
    EXPECT_EQ(f.ports.ListIndex(), c.expected) << c.how;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.how;
  }
}

TEST_F(QtUiTest, TypedKeysGoThroughKeyPressWhichMayReplaceOrCancelThem) {
  PanelForm f(rt);
  ShowAndWait(f);
  f.text.OnKeyPress = [](int16_t& key) {
    if (key == 'a') key = 'A';
    if (key == '1') key = 0;
  };
  Click(f.text);
  ASSERT_EQ(rt.FocusedControl(), &f.text);
  QTest::keyClicks(QtBackend::WidgetOf(f.text), "ab1c");
  EXPECT_EQ(f.text.Text(), "Abc");
  QTest::keyClick(QtBackend::WidgetOf(f.text), Qt::Key_Backspace);
  EXPECT_EQ(f.text.Text(), "Ab");
  std::vector<int> downs;
  f.text.OnKeyDown = [&](int16_t& code, int16_t) { downs.push_back(code); };
  QTest::keyClick(QtBackend::WidgetOf(f.text), Qt::Key_Left);
  QTest::keyClick(QtBackend::WidgetOf(f.text), Qt::Key_Return);
  EXPECT_EQ(downs, (std::vector<int>{kKeyLeft, kKeyReturn}));
  EXPECT_EQ(f.text.SelStart(), 1);
}

class SliderForm : public Form {
 public:
  explicit SliderForm(Runtime& rt) : Form(rt, "FrmSlider") {}
  Slider slider{*this, "Slider1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 1500);
    slider.Move(150, 150, 4500, 450);
    slider.SetMax(100);
    slider.SetLargeChange(10);
  }
};

TEST_F(QtUiTest, AClickOnTheSliderTrackStepsTowardsItAsTheRuntimeDecides) {
  SliderForm f(rt);
  ShowAndWait(f);
  f.slider.OnChange = [&] { log.push_back("change " + std::to_string(f.slider.Value())); };
  QWidget* w = QtBackend::WidgetOf(f.slider);
  struct Case {
    int32_t from;
    int x;  // pixels in the slider
    int32_t expected;
  };
  const Case cases[] = {
      {50, w->width() - 3, 60},  // one large step towards the far end
      {50, 3, 40},
      {95, w->width() - 3, 100},  // never past the click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    f.slider.SetValue(c.from);
    log.clear();
    QTest::mouseClick(WindowFor(f.slider), Qt::LeftButton, {}, At(f.slider, QPoint(c.x, w->height() / 2)));
    EXPECT_EQ(f.slider.Value(), c.expected);
    EXPECT_EQ(log, (std::vector<std::string>{"change " + std::to_string(c.expected)}));
  }
}

TEST_F(QtUiTest, TheCloseBoxAsksQueryUnload) {
  PanelForm f(rt);
  ShowAndWait(f);
  int16_t cancel = 1;
  std::vector<int16_t> reasons;
  f.OnQueryUnload = [&](int16_t& c, int16_t reason) {
    reasons.push_back(reason);
    c = cancel;
  };
  QPointer<QWidget> window = QtBackend::WindowOf(f);
  window->close();
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(window->isVisible());
  cancel = 0;
  window->close();
  EXPECT_TRUE(window.isNull() || !window->isVisible());
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(reasons, (std::vector<int16_t>{kUnloadControlMenu, kUnloadControlMenu}));
  EXPECT_TRUE(backend.ProgramHasEnded());  // its last form is gone
}

// The pixels a widget leaves unpainted when rendered alone onto magenta.
int UncoveredPixels(QWidget& w) {
  QImage shot(w.size(), QImage::Format_RGB32);
  shot.fill(QColor(255, 0, 255));
  w.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
  int uncovered = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) uncovered += shot.pixelColor(x, y) == QColor(255, 0, 255) ? 1 : 0;
  }
  return uncovered;
}

// A shape the toolkit takes as opaque has nothing painted beneath it, so its own painting must
// cover every pixel of its widget; any other shape leaves its surroundings to show through.
class ShapesForm : public Form {
 public:
  explicit ShapesForm(Runtime& rt) : Form(rt, "FrmShapes") {}
  Shape shape{*this, "Shape1"};

 protected:
  void Design() override { SetClientSizeTwips(4000, 3000); }
};

struct ShapeCase {
  int16_t type, backStyle, borderStyle, borderWidth;
  double width, height;  // twips
  bool opaque;
};

TEST_F(QtUiTest, AnOpaqueShapeCoversEveryPixelItsWidgetHas) {
  const ShapeCase cases[] = {
      {0, 1, 1, 1, 255, 135, true},  {0, 1, 1, 1, 240, 120, true},  {0, 1, 6, 1, 1005, 495, true},
      {0, 1, 1, 1, 30, 30, true},  {0, 1, 1, 1, 15, 15, false},   {0, 0, 1, 1, 255, 135, false}, {0, 1, 0, 1, 255, 135, false},
      {0, 1, 2, 1, 255, 135, false}, {0, 1, 1, 3, 255, 135, false}, {2, 1, 1, 1, 255, 135, false},
      {3, 1, 1, 1, 255, 255, false}, {4, 1, 1, 1, 255, 135, false},
  };
  ShapesForm f{rt};
  ShowAndWait(f);
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " back " << c.backStyle << " border " << c.borderStyle
                                    << "/" << c.borderWidth << " " << c.width << "x" << c.height);
    f.shape.Move(150, 150, c.width, c.height);
    f.shape.SetShapeType(c.type);
    f.shape.SetBackStyle(c.backStyle);
    f.shape.SetBorderStyle(c.borderStyle);
    f.shape.SetBorderWidth(c.borderWidth);
    f.shape.SetBackColor(0x00FF00);
    QWidget* w = QtBackend::WidgetOf(f.shape);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
    if (!c.opaque) continue;
    EXPECT_EQ(UncoveredPixels(*w), 0);
  }
}

// The same for a label: with an opaque back colour it fills its widget, with a transparent back the
// frame beneath shows through. One label takes the cases in turn, as a program changes its style.
class LabelsForm : public Form {
 public:
  explicit LabelsForm(Runtime& rt) : Form(rt, "FrmLabels") {}
  Label label{*this, "Label1"};

 protected:
  void Design() override {
    SetClientSizeTwips(4000, 3000);
    label.Move(150, 150, 1200, 240);
  }
};

TEST_F(QtUiTest, AnOpaqueLabelCoversEveryPixelItsWidgetHas) {
  struct LabelCase {
    int16_t backStyle, borderStyle;
    const char* caption;
    bool opaque;
  };
  const LabelCase cases[] = {
      {1, 0, "-3.5", true}, {0, 0, "-3.5", false}, {1, 1, "A1", true}, {1, 0, "", true}, {0, 1, "", false},
  };
  LabelsForm f{rt};
  ShowAndWait(f);
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "back " << c.backStyle << " border " << c.borderStyle << " \"" << c.caption << "\"");
    f.label.SetBackStyle(c.backStyle);
    f.label.SetBorderStyle(c.borderStyle);
    f.label.SetBackColor(0xC0C0C0);
    f.label.SetCaption(c.caption);
    QWidget* w = QtBackend::WidgetOf(f.label);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->testAttribute(Qt::WA_OpaquePaintEvent), c.opaque);
    if (!c.opaque) continue;
    EXPECT_EQ(UncoveredPixels(*w), 0);
  }
}

class GridForm : public Form {
 public:
  explicit GridForm(Runtime& rt) : Form(rt, "FrmRows") {}
  Grid grid{*this, "Grid1"};

 protected:
  void Design() override {
    SetClientSizeTwips(4500, 3000);
    grid.Move(150, 150, 3000, 2460);  // room for all six rows: no scroll bar
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetRows(6);
    grid.SetCols(1);
    grid.SetColWidth(0, 2985);
    for (int r = 0; r < grid.Rows(); ++r) {
      grid.SetRowHeight(r, 300);  // 20 px
      grid.SetTextMatrix(r, 0, "row " + std::to_string(r));
    }
  }
};

// Collects the regions a widget paints.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
  std::vector<QRegion> regions;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
};

// A label beyond the client area's right edge is not repainted when its caption changes; whatever
// brings it into sight paints all of it, with the caption it has then.
TEST_F(QtUiTest, ALabelOutOfSightIsPaintedWhenItComesIntoSight) {
  struct Case {
    const char* how;
    std::function<void(LabelsForm&)> bring;
  };
  const Case cases[] = {
      {"the window widened", [](LabelsForm& f) { f.SetClientSizeTwips(6000, 3000); }},
      {"the label moved in", [](LabelsForm& f) { f.label.Move(150, 150); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LabelsForm f{rt};
    ShowAndWait(f);
    f.label.Move(4500, 150);  // the client area is 4000 twips wide
    f.label.SetBackStyle(1);
    f.label.SetCaption("before");
    QCoreApplication::processEvents();
    QWidget* w = QtBackend::WidgetOf(f.label);
    ASSERT_NE(w, nullptr);
    PaintLog log(w);
    f.label.SetCaption("-12.5");
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.regions.empty());
    c.bring(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.regions.empty(); }, test::kWatchdogMs));
    EXPECT_EQ(log.regions.back().boundingRect(), w->rect());
    f.Unload();
  }
}

// A refresh paints at once what the model changed: after a new cell text only that row, after
// anything else as much as it shows.
TEST_F(QtUiTest, AGridRefreshPaintsTheRowsThatChanged) {
  ASSERT_EQ(rt.LogicalDpi(), 96) << "the offscreen platform reports 96 dpi";
  constexpr int kRows = 6;
  struct Case {
    const char* what;
    std::function<void(Grid&)> change;
    std::vector<int> painted;  // rows whose middles the refresh paints; the others it leaves
  };
  const Case cases[] = {
      {"one cell's text", [](Grid& g) { g.SetTextMatrix(3, 0, "IP:127.0.0.5 - changed - On-line"); }, {3}},
      {"two cells' texts", [](Grid& g) {
         g.SetTextMatrix(0, 0, "first");
         g.SetTextMatrix(5, 0, "last");
       }, {0, 5}},
      {"the same text again", [](Grid& g) { g.SetTextMatrix(2, 0, "row 2"); }, {0, 1, 2, 3, 4, 5}},
      {"the current row", [](Grid& g) { g.SetRow(4); }, {0, 1, 2, 3, 4, 5}},
      {"enabled", [](Grid& g) { g.SetEnabled(false); }, {0, 1, 2, 3, 4, 5}},
      {"a column width", [](Grid& g) { g.SetColWidth(0, 1500); }, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridForm f(rt);
    ShowAndWait(f);
    QWidget* w = QtBackend::WidgetOf(f.grid);
    QCoreApplication::processEvents();
    PaintLog paints(w);
    c.change(f.grid);
    f.grid.Refresh();
    ASSERT_EQ(paints.regions.size(), 1u) << "painted before the refresh returned";
    const QRegion& painted = paints.regions.front();
    for (int r = 0; r < kRows; ++r) {
      const QPoint middle(w->width() / 2, 2 + 20 * r + 10);
      const bool expected = std::find(c.painted.begin(), c.painted.end(), r) != c.painted.end();
      EXPECT_EQ(painted.contains(middle), expected) << "row " << r;
    }
    f.Unload();
  }
}


// A paint of one row's band shows there what a paint of the whole grid shows, also where the rows
// are lower than their texts.
TEST_F(QtUiTest, AGridPaintOfOneRowShowsThereWhatAWholePaintShows) {
  ASSERT_EQ(rt.LogicalDpi(), 96) << "the offscreen platform reports 96 dpi";
  struct Case {
    const char* what;
    int rowPx;
  };
  const Case cases[] = {{"rows of 20 px", 20}, {"rows lower than their texts", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridForm f(rt);
    ShowAndWait(f);
    for (int r = 0; r < f.grid.Rows(); ++r) {
      f.grid.SetRowHeight(r, c.rowPx * 15);
      f.grid.SetTextMatrix(r, 0, "\u00C5gjpqy|" + std::to_string(r));
    }
    QWidget* w = QtBackend::WidgetOf(f.grid);
    ASSERT_NE(w, nullptr);
    const QRect band(2, 2 + 3 * c.rowPx, w->width() - 4, c.rowPx);
    // What a paint of `painted` leaves in the band (render puts the region's corner at the offset).
    const auto shot = [&](const QRegion& painted) {
      QImage image(w->size(), QImage::Format_RGB32);
      image.fill(QColor(255, 0, 255));
      w->render(&image, painted.boundingRect().topLeft(), painted, QWidget::RenderFlags());
      return image.copy(band);
    };
    EXPECT_EQ(shot(QRegion(band)), shot(QRegion(w->rect())));
    f.Unload();
  }
}

class ListForm : public Form {
 public:
  explicit ListForm(Runtime& rt) : Form(rt, "FrmList") {}
  ListBox list{*this, "List1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 3000);
    list.Move(150, 150, 5400, 1500);
    list.SetColumns(3);
    for (int i = 0; i < 14; ++i) list.AddItem(std::to_string(i + 1) + ": \u00C5gjpqy|WWW");
    list.SetListIndex(5);
  }
};

// A paint of part of a list in columns (a window over it moved away) leaves there what a whole paint
// does: the items it crosses, the chosen one among them, and nothing of those it does not.
TEST_F(QtUiTest, AListPaintOfPartOfItShowsThereWhatAWholePaintShows) {
  ListForm f(rt);
  ShowAndWait(f);
  QWidget* w = QtBackend::WidgetOf(f.list);
  ASSERT_NE(w, nullptr);
  auto* lw = dynamic_cast<ControlWidget*>(w);
  ASSERT_NE(lw, nullptr);
  const QRect chosen = lw->ItemRect(5, 0), next = lw->ItemRect(6, 0), other = lw->ItemRect(9, 0);
  struct Case {
    const char* what;
    QRect band;
  };
  const Case cases[] = {
      {"inside the chosen item", chosen.adjusted(4, 3, -4, -3)},
      {"the chosen item and the one below it", QRect(chosen.topLeft(), next.bottomRight()).adjusted(6, 5, -6, -5)},
      {"across two columns", QRect(chosen.center().x(), other.top() + 2, other.center().x() - chosen.center().x(), 5)},
      {"one line through a row of every column", QRect(2, next.center().y(), w->width() - 4, 1)},
  };
  for (const bool enabled : {true, false}) {
    f.list.SetEnabled(enabled);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (enabled ? "" : ", disabled"));
      // What a paint of `painted` leaves in the band (render puts the region's corner at the offset).
      const auto shot = [&](const QRegion& painted) {
        QImage image(w->size(), QImage::Format_RGB32);
        image.fill(QColor(255, 0, 255));
        w->render(&image, painted.boundingRect().topLeft(), painted, QWidget::RenderFlags());
        return image.copy(c.band);
      };
      EXPECT_EQ(shot(QRegion(c.band)), shot(QRegion(w->rect())));
    }
  }
}

class PlacedDialog : public Form {
 public:
  PlacedDialog(Runtime& rt, double left, double top) : Form(rt, "FrmPlaced", FormKind::Dialog), left_(left), top_(top) {}

 protected:
  void Design() override {
    SetCaption("Dialog");
    SetBorderStyle(3);
    Move(left_, top_, 3000, 2000);
  }

 private:
  double left_, top_;
};

// Without a window manager a dialog that names no place opens centred on the window it was opened
// from (the active child window here), not in the screen's corner; one that
// names its place keeps it; a second showing keeps where the first put it.
TEST_F(QtUiTest, ADialogWithNoPlaceOfItsOwnOpensCentredOnItsOwner) {
  MainForm main(rt);
  ShowAndWait(main);
  main.SetCaption("Main");
  ChildForm child(rt);
  ShowAndWait(child);
  rt.UserActivateForm(child);
  ASSERT_EQ(rt.ActiveForm(), &child);
  const auto rectOf = [&](const Form& f) {
    PixelRect r;
    EXPECT_TRUE(backend.WindowRect(f, r)) << f.Name();
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  };

  // A window placed before it first shows stands off by the offscreen platform's frame, which
  // the toolkit learns only once the window exists: 2 pixels.
  constexpr int kFrame = 2;
  PlacedDialog unplaced(rt, 0, 0);
  const QRect owner = rectOf(child);
  bool seen = false;
  Repeatedly([&] {
    QWidget* w = QtBackend::WindowOf(unplaced);
    if (rt.TopModal() != &unplaced || w == nullptr || !w->isVisible()) return false;
    const QRect d = rectOf(unplaced);
    EXPECT_NEAR(d.center().x(), owner.center().x(), kFrame) << d.x();
    EXPECT_NEAR(d.center().y(), owner.center().y(), kFrame) << d.y();
    EXPECT_EQ(w->window()->frameGeometry().topLeft(), d.topLeft());
    seen = true;
    unplaced.Hide();
    return true;
  });
  unplaced.Show(ShowMode::Modal);
  EXPECT_TRUE(seen);
  const QRect first = rectOf(unplaced);
  unplaced.Show();  // shown again without unloading: where it was
  QCoreApplication::processEvents();
  EXPECT_EQ(rectOf(unplaced).topLeft(), first.topLeft());
  unplaced.Unload();

  const double tpp = rt.TwipsPerPixelX();
  PlacedDialog placed(rt, 45 * tpp, 60 * tpp);
  placed.Show();
  QCoreApplication::processEvents();
  EXPECT_NEAR(rectOf(placed).left(), 45, kFrame);
  EXPECT_NEAR(rectOf(placed).top(), 60, kFrame);
  placed.Unload();
}

// Boxes of one look share their indicator's drawing: each box still shows the indicator the style
// draws for its own state, whichever box showed a look before and whatever it showed itself.
class BoxesForm : public Form {
 public:
  explicit BoxesForm(Runtime& rt) : Form(rt, "FrmBoxes") {}
  CheckBox check1{*this, "Check1"};
  CheckBox check2{*this, "Check2"};
  OptionButton option1{*this, "Option1"};
  OptionButton option2{*this, "Option2"};

 protected:
  void Design() override {
    SetClientSizeTwips(4000, 3000);
    check1.Move(150, 150, 1500, 300);
    check2.Move(150, 600, 1500, 300);
    option1.Move(150, 1050, 1500, 300);
    option2.Move(150, 1500, 1500, 300);
    for (Control* c : std::initializer_list<Control*>{&check1, &check2, &option1, &option2}) c->SetBackColor(0x00FFFF);
    check1.SetCaption("First");
    check2.SetCaption("Second");
    option1.SetCaption("One");
    option2.SetCaption("Two");
  }
};

// The left of `w` up to where its caption's focus frame may begin, as the style draws the indicator
// in `state` on the box's ground.
QImage StyleIndicator(QWidget& w, bool radio, QStyle::State state, QRgb ground) {
  QStyle* style = w.style();
  const int iw = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
  const int ih = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight);
  QStyleOptionButton opt;
  opt.initFrom(&w);
  opt.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
  opt.state |= state;
  opt.rect = QRect(1, (w.height() - ih) / 2, iw, ih);
  QImage image(w.size(), QImage::Format_RGB32);
  image.fill(ground);
  QPainter p(&image);
  style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, &w);
  p.end();
  return image.copy(0, 0, iw + 2, w.height());
}

QImage ShownIndicator(QWidget& w, int width) {
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, width, w.height());
}

TEST_F(QtUiTest, EachBoxShowsTheIndicatorOfItsOwnState) {
  struct Step {
    const char* name;
    int16_t check1, check2;
    bool checksEnabled;
    bool option1;
  };
  const Step steps[] = {
      {"both ticked", 1, 1, true, true},
      {"first cleared", 0, 1, true, false},
      {"first grey, second cleared", 2, 0, true, true},
      {"both ticked, disabled", 1, 1, false, false},
      {"enabled again", 1, 0, true, true},
  };
  BoxesForm f{rt};
  ShowAndWait(f);
  const QRgb ground = qRgb(255, 255, 0);
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    f.check1.SetValue(st.check1);
    f.check2.SetValue(st.check2);
    f.check1.SetEnabled(st.checksEnabled);
    f.check2.SetEnabled(st.checksEnabled);
    (st.option1 ? f.option1 : f.option2).SetValue(true);
    QCoreApplication::processEvents();
    const auto checkState = [](int16_t v) {
      return v == 1 ? QStyle::State_On : v == 2 ? QStyle::State_NoChange : QStyle::State_Off;
    };
    const struct {
      Control* box;
      bool radio;
      QStyle::State state;
    } boxes[] = {
        {&f.check1, false, checkState(st.check1)},
        {&f.check2, false, checkState(st.check2)},
        {&f.option1, true, st.option1 ? QStyle::State_On : QStyle::State_Off},
        {&f.option2, true, st.option1 ? QStyle::State_Off : QStyle::State_On},
    };
    for (const auto& b : boxes) {
      SCOPED_TRACE(b.box->Name());
      QWidget* w = QtBackend::WidgetOf(*b.box);
      ASSERT_NE(w, nullptr);
      const QImage expected = StyleIndicator(*w, b.radio, b.state, ground);
      EXPECT_EQ(ShownIndicator(*w, expected.width()), expected);
    }
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
