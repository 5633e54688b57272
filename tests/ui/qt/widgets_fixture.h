#pragma once
// What the widget tests share: a panel with one control of each common kind, and mouse input
// delivered through the window at a point given in a control widget's own coordinates.

#include <QTest>
#include <QWindow>

#include "qt_test_support.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela::ui::testing::widgets {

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
inline QWindow* WindowFor(const Control& c) { return QtBackend::WidgetOf(c)->window()->windowHandle(); }
inline QPoint At(const Control& c, QPoint p) {
  QWidget* w = QtBackend::WidgetOf(c);
  return w->mapTo(w->window(), p);
}

inline void Click(const Control& c) {
  QWidget* w = QtBackend::WidgetOf(c);
  QTest::mouseClick(WindowFor(c), Qt::LeftButton, {}, At(c, w->rect().center()));
}

inline QRect Geometry(const Control& c) {
  QWidget* w = QtBackend::WidgetOf(c);
  return w != nullptr ? w->geometry() : QRect();
}

}  // namespace sonvela::ui::testing::widgets
