// A person's clicks at a point of the screen, as real input through the X server's XTest extension.
#pragma once

#include <QGuiApplication>
#include <QPoint>

#include <cstdio>
#include <memory>

// Last: Xlib's macros would reach into the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace sonvela::bench {

class XClicker {
 public:
  XClicker() : display_(XOpenDisplay(nullptr)) {}
  ~XClicker() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  XClicker(const XClicker&) = delete;
  XClicker& operator=(const XClicker&) = delete;
  bool Usable() {
    int event = 0, error = 0, major = 0, minor = 0;
    return display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
  }
  void MoveTo(QPoint at) {
    XTestFakeMotionEvent(display_, -1, at.x(), at.y(), 0);
    XFlush(display_);
  }
  void Click(int times = 1) {
    for (int i = 0; i < times; ++i) {
      XTestFakeButtonEvent(display_, 1, 1, 0);
      XTestFakeButtonEvent(display_, 1, 0, 0);
    }
    XFlush(display_);
  }
  void DoubleClick() { Click(2); }

 private:
  Display* display_;
};

// The clicks on the X server the application runs on (the xcb platform) into `x`; nullptr on
// another platform. False, told, when the server has no XTest.
inline bool XClicksWhereOnX(std::unique_ptr<XClicker>& x) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  x = std::make_unique<XClicker>();
  if (x->Usable()) return true;
  std::fprintf(stderr, "no XTest on the X server\n");
  return false;
}

}  // namespace sonvela::bench
