// Stacking among siblings: what is drawn on a container's surface (labels, images, shapes, lines)
// lies beneath the controls with a window of their own, whatever the order they were made in; among
// themselves each layer keeps the order of making.
#include <QImage>
#include <QWindow>

#include "qt_test_support.h"

namespace sonvela::ui::testing {
namespace {

constexpr uint32_t kGreen = 0x00FF00, kRed = 0x0000FF, kBlack = 0x000000;

class StackForm : public Form {
 public:
  explicit StackForm(Runtime& rt) : Form(rt, "FrmStack") {}

  Frame frame{*this, "Frame1"};
  Line line{*this, "Line1"};  // made after the frame, across it
  PictureBox graph{*this, "Picture1"};
  Label scale{*this, "Label1"};  // made after the graph, over its left edge, without handlers
  Image face{*this, "Image1"};
  Label caption{*this, "Label2"};  // a label on an image: a button of the window's own making
  CommandButton button{*this, "Command1"};
  Image cover{*this, "Image2"};  // made after the button, over it

 protected:
  void Design() override {
    SetClientSizeTwips(9000, 6000);
    frame.Move(300, 300, 3000, 1500);
    frame.SetBackColor(kGreen);
    line.SetX1(0);
    line.SetX2(4500);
    line.SetY1(1050);
    line.SetY2(1050);
    line.SetBorderColor(kRed);
    line.SetBorderWidth(3);
    graph.Move(4500, 300, 3000, 1500);
    graph.SetBackColor(kBlack);
    scale.Move(4200, 300, 900, 300);
    scale.SetCaption("30");
    face.Move(300, 3000, 1200, 420);
    face.SetPicture(ui::Picture{"button", 80, 28});
    face.SetStretch(true);
    caption.Move(300, 3000, 1200, 420);
    caption.SetCaption("Store");
    caption.SetBackStyle(0);
    button.Move(4500, 3000, 1200, 420);
    cover.Move(4200, 2900, 1800, 600);
    cover.SetPicture(ui::Picture{"led_off", 16, 16});
  }
};

class StackingTest : public QtUiTest {
 protected:
  StackForm f{rt};

  void SetUp() override {
    ShowAndWait(f);
    const auto logged = [this](const char* what) { return [this, what] { log.push_back(what); }; };
    f.graph.OnMouseDown = [this](int16_t, int16_t, double, double) { log.push_back("Picture1.MouseDown"); };
    f.scale.OnMouseDown = [this](int16_t, int16_t, double, double) { log.push_back("Label1.MouseDown"); };
    f.caption.OnClick = logged("Label2.Click");
    f.face.OnClick = logged("Image1.Click");
    f.button.OnClick = logged("Command1.Click");
    f.cover.OnClick = logged("Image2.Click");
  }

  // A click at `p`, a point of `c`'s widget, delivered through the window as the system does.
  void ClickAt(const Control& c, QPoint p) {
    QWidget* w = QtBackend::WidgetOf(c);
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), p));
  }
};

TEST_F(StackingTest, ALineMadeAfterAFrameRunsBehindIt) {
  QWidget* client = QtBackend::ClientOf(f);
  const QImage shot = client->grab().toImage();
  QWidget* frame = QtBackend::WidgetOf(f.frame);
  const int y = QtBackend::WidgetOf(f.line)->geometry().center().y();
  // Inside the frame the frame's own ground shows; left of it the line is drawn.
  EXPECT_EQ(shot.pixelColor(frame->geometry().center().x(), y), QColor(0, 255, 0));
  EXPECT_EQ(shot.pixelColor(frame->geometry().left() - 5, y), QColor(255, 0, 0));
}

TEST_F(StackingTest, APressGoesToTheWindowedControlOverWhatIsDrawnOnTheContainer) {
  const struct {
    const char* where;
    const Control& target;
    QPoint at;  // in the target's widget
    std::vector<std::string> expected;
  } cases[] = {
      {"scale label over the graph's edge", f.graph, {10, 5}, {"Picture1.MouseDown"}},
      {"image made after a button, over it", f.button, {20, 10}, {"Command1.Click"}},
      {"label over an image, nothing windowed there", f.caption, {40, 14}, {"Label2.Click"}},
      {"the label's part beside the graph", f.scale, {5, 5}, {"Label1.MouseDown"}},
  };
  for (const auto& c : cases) {
    log.clear();
    ClickAt(c.target, c.at);
    EXPECT_EQ(log, c.expected) << c.where;
  }
}

TEST_F(StackingTest, BringingALabelToTheFrontKeepsItBeneathWindowedSiblings) {
  f.scale.ZOrder(0);
  f.cover.ZOrder(0);
  f.button.ZOrder(1);
  ClickAt(f.graph, {10, 5});
  ClickAt(f.button, {20, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"Picture1.MouseDown", "Command1.Click"}));
  // Among the controls drawn on the surface the order still counts: the caption's image sent to the
  // front now takes the caption's clicks.
  log.clear();
  f.face.ZOrder(0);
  ClickAt(f.caption, {40, 14});
  EXPECT_EQ(log, (std::vector<std::string>{"Image1.Click"}));
}

}  // namespace
}  // namespace sonvela::ui::testing
