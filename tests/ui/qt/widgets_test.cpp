// Widgets mirror the model: geometry from twips, property changes, windows and their children,
// and real toolkit input that reaches the handlers only through the runtime.
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <map>

#include "widgets_fixture.h"

namespace sonvela::ui::testing {
namespace {

using namespace widgets;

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
}  // namespace
}  // namespace sonvela::ui::testing
