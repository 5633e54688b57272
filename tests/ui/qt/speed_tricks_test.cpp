// Each of the Qt backend's speed tricks turned off leaves the windows as they were: a window readied
// unseen shows the same pixels at its first paint, and again after a person's clicks and a drawing,
// and its controls take the same input.
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "qt_test_support.h"
#include "same_pixels.h"
#include "ui/qt/qt_internal.h"

namespace sonvela::ui::testing {
namespace {

class TrickForm : public Form {
 public:
  explicit TrickForm(Runtime& rt) : Form(rt, "Tricks") {}

  Frame frame{*this, "Frame1"};
  Label title{*this, "Label1"};
  CheckBox on{*this, "Check1"};
  CheckBox off{*this, "Check2"};
  CheckBox grey{*this, "Check3"};
  OptionButton first{*this, "Option1"};
  OptionButton second{*this, "Option2"};
  TextBox box{*this, "Text1"};
  Image face{*this, "Image1"};
  PictureBox graph{*this, "Picture1"};

 protected:
  void Design() override {
    SetClientSizeTwips(7200, 4200);
    SetBackColor(0x404040);
    frame.Move(120, 480, 3000, 1800);
    frame.SetCaption("Mode");
    title.Move(120, 120, 3000, 300);
    title.SetCaption("Output 1");
    for (auto [check, caption, value, top] : {std::tuple{&on, "Mute", 1, 1500}, std::tuple{&off, "Link", 0, 1800},
                                              std::tuple{&grey, "Bypass", 2, 2100}}) {
      check->Move(3400, top, 1800, 300);
      check->SetCaption(caption);
      check->SetValue(static_cast<int16_t>(value));
    }
    first.Move(240, 360, 2000, 300);
    first.SetContainer(&frame);
    first.SetCaption("Stereo");
    first.SetValue(true);
    second.Move(240, 720, 2000, 300);
    second.SetContainer(&frame);
    second.SetCaption("Bridged");
    box.Move(3400, 480, 1200, 300);
    box.SetText("-12.5");
    face.Move(3400, 900, 1200, 420);
    face.SetPicture(ui::Picture{"button", 80, 28});
    face.SetStretch(true);
    graph.Move(120, 2500, 6900, 1500);
    graph.SetAutoRedraw(true);
    graph.SetBackColor(0x000000);
  }
};

// The paints of one widget.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* w) : w_(w) { w_->installEventFilter(this); }
  ~PaintCount() override {
    if (w_ != nullptr) w_->removeEventFilter(this);
  }
  PaintCount(const PaintCount&) = delete;
  PaintCount& operator=(const PaintCount&) = delete;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == w_ && e->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, e);
  }
  int paints = 0;

 private:
  QPointer<QWidget> w_;
};

// The window's client area as it stands in its backing store, not painted again for the look.
QImage OnScreen(QWidget* client) {
  QWidget* top = client->window();
  const QPoint at = client->mapTo(top, QPoint());
  const QPixmap shot =
      QGuiApplication::primaryScreen()->grabWindow(top->winId(), at.x(), at.y(), client->width(), client->height());
  return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

struct Shown {
  QImage first;  // the first paint
  QImage after;  // after the clicks and the drawing
  bool copied = false;  // some of the first paint came from a first frame
  int16_t on = 0, off = 0;
  bool second = false;
  std::string text;
};

// A fresh program with `tricks` shows the window readied unseen, then a person clicks two boxes and
// an option and types, and the picture gets a curve.
Shown ShowWith(SpeedTricks tricks) {
  Shown shown;
  QtBackend backend(tricks);
  Runtime rt(backend);
  TrickForm f(rt);
  f.Load();
  f.Prepare();
  auto* peer = dynamic_cast<QtFormPeer*>(f.Peer());
  if (peer == nullptr) {
    ADD_FAILURE() << "no Qt form peer";
    return shown;
  }
  QWidget* client = QtBackend::ClientOf(f);
  PaintCount clientPaints(client);
  PaintCount checkPaints(QtBackend::WidgetOf(f.off));
  // Whether the first paint copied from a first frame, as the image's widget paints.
  struct Copied : QObject {
    const QtFormPeer& form;
    QWidget* w;
    bool copied = false;
    Copied(const QtFormPeer& p, QWidget* widget) : form(p), w(widget) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (watched == w && e->type() == QEvent::Paint && !form.FromFirstFrame(w).isEmpty()) copied = true;
      return QObject::eventFilter(watched, e);
    }
  } copied(*peer, QtBackend::WidgetOf(f.face));
  f.Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(client->window(), test::kWatchdogMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clientPaints.paints > 0; }, test::kWatchdogMs));
  shown.first = OnScreen(client);
  QCoreApplication::processEvents();  // the first frame's end, queued by its paint
  shown.copied = copied.copied;

  const int before = checkPaints.paints;
  rt.UserClick(f.off);
  rt.UserClick(f.grey);
  rt.UserClick(f.second);
  rt.UserSetText(f.box, "3");
  for (int i = 0; i < 60; ++i) f.graph.Line(i * 100, 700 + (i % 7) * 90, (i + 1) * 100, 700 + ((i + 1) % 7) * 90, 0x00FF00);
  EXPECT_TRUE(QTest::qWaitFor([&] { return checkPaints.paints > before; }, test::kWatchdogMs));
  QCoreApplication::processEvents();
  shown.after = OnScreen(client);
  shown.on = f.on.Value();
  shown.off = f.off.Value();
  shown.second = f.second.Value();
  shown.text = f.box.Text();
  f.Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return shown;
}

TEST(SpeedTricks, EachTurnedOffShowsTheSamePixelsAndTakesTheSameInput) {
  const Shown all = ShowWith({});
  ASSERT_FALSE(all.first.isNull());
  EXPECT_TRUE(all.copied);  // the first paint did copy, so the first frame is what the cases compare
  // What a person's clicks leave, from the control's own rules.
  EXPECT_EQ(all.off, 1);
  EXPECT_EQ(all.on, 1);
  EXPECT_TRUE(all.second);
  EXPECT_EQ(all.text, "3");

  const struct {
    const char* what;
    std::function<void(SpeedTricks&)> off;
    bool copied;
  } cases[] = {
      {"the stepped readying", [](SpeedTricks& t) { t.steppedReadying = false; }, false},
      {"the first frame", [](SpeedTricks& t) { t.firstFrame = false; }, false},
      {"the indicator columns", [](SpeedTricks& t) { t.indicatorColumns = false; }, true},
      {"the vector state cleared", [](SpeedTricks& t) { t.clearVectorState = false; }, true},
      {"the one raster thread", [](SpeedTricks& t) { t.oneRasterThread = false; }, true},
      {"the busy pointer loaded ahead", [](SpeedTricks& t) { t.busyPointerAhead = false; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpeedTricks tricks;
    c.off(tricks);
    const Shown without = ShowWith(tricks);
    EXPECT_TRUE(SameImages(without.first, all.first, "without", "with"));
    EXPECT_TRUE(SameImages(without.after, all.after, "without", "with"));
    EXPECT_EQ(without.copied, c.copied);
    EXPECT_EQ(without.on, all.on);
    EXPECT_EQ(without.off, all.off);
    EXPECT_EQ(without.second, all.second);
    EXPECT_EQ(without.text, all.text);
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
