// A window drawn while still unseen (Prepare) shows on its first paint the pixels it would have
// painted itself: what changed between the drawing and that paint (a caption, a place, the focus,
// a control hidden) is painted anew, and the rest is copied without its controls painting again.
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <functional>

#include "qt_test_support.h"
#include "ui/qt/qt_internal.h"

namespace sonvela::ui::testing {
namespace {

class MainForm : public Form {
 public:
  explicit MainForm(Runtime& rt) : Form(rt, "Main", FormKind::MdiMain) {}

 protected:
  void Design() override { SetClientSizeTwips(12000, 9000); }
};

class ChildForm : public Form {
 public:
  explicit ChildForm(Runtime& rt) : Form(rt, "Child", FormKind::MdiChild) {}

  Frame frame{*this, "Frame1"};
  Label title{*this, "Label1"};
  Label inFrame{*this, "Label2"};
  Image face{*this, "Image1"};
  Label onFace{*this, "Label3"};  // drawn on its container over the image
  TextBox box{*this, "Text1"};
  CheckBox check{*this, "Check1"};

 protected:
  void Design() override {
    SetClientSizeTwips(7000, 4000);
    SetBackColor(0x303030);
    frame.Move(120, 600, 3000, 2000);
    frame.SetCaption("Input");
    title.Move(120, 120, 3000, 300);
    title.SetCaption("Level");
    inFrame.Move(120, 400, 2000, 300);
    inFrame.SetContainer(&frame);
    inFrame.SetCaption("Gain");
    face.Move(3600, 600, 1200, 420);
    face.SetPicture(ui::Picture{"button", 80, 28});
    face.SetStretch(true);
    onFace.Move(3600, 600, 1200, 420);
    onFace.SetCaption("Store");
    onFace.SetBackStyle(0);
    box.Move(3600, 1500, 1200, 300);
    box.SetText("-20");
    check.Move(3600, 2100, 2000, 300);
    check.SetCaption("Enable");
  }
};

// The paints of the watched widget, and whether one had part of it left to the first frame.
class CopySpy : public QObject {
 public:
  CopySpy(const QtFormPeer& form, QWidget* w) : form_(form), w_(w) { w_->installEventFilter(this); }
  ~CopySpy() override {
    if (w_ != nullptr) w_->removeEventFilter(this);
  }
  CopySpy(const CopySpy&) = delete;
  CopySpy& operator=(const CopySpy&) = delete;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == w_ && e->type() == QEvent::Paint) {
      ++paints;
      if (!form_.FromFirstFrame(w_).isEmpty()) copied = true;
    }
    return QObject::eventFilter(watched, e);
  }
  int paints = 0;
  bool copied = false;

 private:
  const QtFormPeer& form_;
  QPointer<QWidget> w_;
};

class FirstFrameTest : public QtUiTest {
 protected:
  MainForm main{rt};

  void SetUp() override { ShowAndWait(main); }

  // The child's client area as it stands in the main window's backing store.
  static QImage OnScreen(QWidget* client) {
    QWidget* top = client->window();
    const QPoint at = client->mapTo(top, QPoint());
    const QPixmap shot =
        QGuiApplication::primaryScreen()->grabWindow(top->winId(), at.x(), at.y(), client->width(), client->height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(FirstFrameTest, TheFirstPaintShowsWhatTheControlsWouldPaintWhateverChangedAfterTheDrawing) {
  const struct {
    const char* what;
    std::function<void(ChildForm&, Runtime&)> change;  // between the drawing and the first paint
    bool copied;  // the unchanged image's part came from the first frame
  } cases[] = {
      {"nothing", [](ChildForm&, Runtime&) {}, true},
      {"a caption", [](ChildForm& f, Runtime&) { f.title.SetCaption("Level [dB]"); }, true},
      {"a caption inside a frame", [](ChildForm& f, Runtime&) { f.inFrame.SetCaption("Gain -6"); }, true},
      {"a label over the image", [](ChildForm& f, Runtime&) { f.onFace.SetCaption("Recall"); }, true},
      {"a box's text", [](ChildForm& f, Runtime&) { f.box.SetText("-6.5"); }, true},
      {"a control moved", [](ChildForm& f, Runtime&) { f.check.Move(600, 3200, 2000, 300); }, true},
      {"a control hidden", [](ChildForm& f, Runtime&) { f.frame.SetVisible(false); }, true},
      {"the focus taken by Tab", [](ChildForm&, Runtime& rt) { rt.UserKeyStroke(kKeyTab); }, true},
      {"the window's ground", [](ChildForm& f, Runtime&) { f.SetBackColor(0x800000); }, false},
      // Every control of a disabled window shows disabled.
      {"the window disabled", [](ChildForm& f, Runtime&) { f.SetEnabled(false); }, false},
      {"the window resized", [](ChildForm& f, Runtime&) { f.Move(f.Left(), f.Top(), f.Width() + 900, f.Height() + 600); }, false},
  };
  for (const auto& c : cases) {
    ChildForm f{rt};
    f.Load();
    f.Prepare();
    auto* peer = dynamic_cast<QtFormPeer*>(f.Peer());
    ASSERT_NE(peer, nullptr);
    CopySpy spy(*peer, QtBackend::WidgetOf(f.face));
    f.Show();
    c.change(f, rt);
    QWidget* client = QtBackend::ClientOf(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.paints > 0; }, test::kWatchdogMs));
    QCoreApplication::processEvents();  // the frame's end, queued by its paint
    const QImage painted = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(OnScreen(client), painted) << c.what;
    EXPECT_EQ(spy.copied, c.copied) << c.what;
    f.Unload();
  }
}

}  // namespace
}  // namespace sonvela::ui::testing
