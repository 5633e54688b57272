// The eyes and hands of the on-X measurements: XTest input and XDamage/XGetImage watching, timed
// with CLOCK_MONOTONIC in this one process so that a wait's start and end share a clock.
//   onx_x open X Y MAX_MS QUIET_MS HOLD_MS    double-click at X,Y; print the damage after it
//   onx_x cover X Y W H COVER_MS GAP_MS SECS  cover a rectangle again and again; print each
//                                             uncovering (its CLOCK_MONOTONIC ms) and the time until
//                                             no pixel of the cover is left
//   onx_x waitpix X Y RRGGBB TIMEOUT_MS       wait until a pixel has a colour (0 when it came)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec ts = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
  nanosleep(&ts, NULL);
}

static Display* dpy;
static Window root;

static void press(int x, int y) {
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XFlush(dpy);
}

static void release(void) {
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XFlush(dpy);
}

// Damage on the root window reports drawing into every window on the screen (nothing is redirected).
static int open_watch(int x, int y, double max_ms, double quiet_ms, double hold_ms) {
  int ev_base, err_base;
  if (!XDamageQueryExtension(dpy, &ev_base, &err_base)) {
    fprintf(stderr, "no DAMAGE extension\n");
    return 1;
  }
  Damage dmg = XDamageCreate(dpy, root, XDamageReportRawRectangles);
  XSync(dpy, False);
  while (XPending(dpy)) {
    XEvent e;
    XNextEvent(dpy, &e);
  }
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  XSync(dpy, False);
  sleep_ms(30);
  // Two clicks 60 ms apart, well inside the double-click time, each held HOLD_MS as a hand does.
  // The wait starts at the second press: the program acts on it (Qt's double-click event), not on
  // the release, and starts its exchanges while the button is still down.
  press(x, y);
  sleep_ms(hold_ms);
  release();
  sleep_ms(60 - hold_ms);
  const double t0 = now_ms();
  press(x, y);
  sleep_ms(hold_ms);
  const double tr = now_ms();
  release();
  printf("start 0 %.3f\nrelease %.2f\n", t0, tr - t0);
  double last = t0;
  const int fd = ConnectionNumber(dpy);
  for (;;) {
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == ev_base + XDamageNotify) {
        const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&e;
        last = now_ms();
        printf("damage %.2f %d %d %d %d\n", last - t0, d->area.x, d->area.y, d->area.width, d->area.height);
      }
    }
    const double t = now_ms();
    if (t - last >= quiet_ms || t - t0 >= max_ms) break;
    struct pollfd p = {fd, POLLIN, 0};
    double wait = quiet_ms - (t - last);
    if (wait > max_ms - (t - t0)) wait = max_ms - (t - t0);
    poll(&p, 1, (int)wait + 1);
    if (p.revents & POLLIN) XEventsQueued(dpy, QueuedAfterReading);
  }
  printf("stop %.2f\n", now_ms() - t0);
  XDamageDestroy(dpy, dmg);
  XSync(dpy, False);
  return 0;
}

static int has_colour(XImage* im, unsigned long rgb) {
  for (int y = 0; y < im->height; y++)
    for (int x = 0; x < im->width; x++)
      if ((XGetPixel(im, x, y) & 0xFFFFFF) == rgb) return 1;
  return 0;
}

// An override-redirect window of one colour put over the rectangle for COVER_MS and taken away;
// after each taking away the rectangle is read every 2 ms until none of the colour is left.
static int cover(int x, int y, int w, int h, double cover_ms, double gap_ms, double secs) {
  const unsigned long colour = 0xFF00FF;
  XSetWindowAttributes a;
  a.override_redirect = True;
  a.background_pixel = colour;
  Window win = XCreateWindow(dpy, root, x, y, w, h, 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &a);
  const double t_begin = now_ms();
  int n = 0;
  while (now_ms() - t_begin < secs * 1000) {
    XMapRaised(dpy, win);
    XSync(dpy, False);
    sleep_ms(cover_ms);
    XUnmapWindow(dpy, win);
    XSync(dpy, False);
    const double t0 = now_ms();
    double t = t0;
    int left = 1;
    while (t - t0 < 5000) {
      XImage* im = XGetImage(dpy, root, x, y, w, h, AllPlanes, ZPixmap);
      left = im ? has_colour(im, colour) : 1;
      if (im) XDestroyImage(im);
      t = now_ms();
      if (!left) break;
      sleep_ms(2);
    }
    printf("uncover %d at %.1f repainted %s%.1f\n", ++n, t0, left ? ">" : "", t - t0);
    fflush(stdout);
    sleep_ms(gap_ms);
  }
  XDestroyWindow(dpy, win);
  XSync(dpy, False);
  return 0;
}

static int waitpix(int x, int y, unsigned long rgb, double timeout_ms) {
  const double t0 = now_ms();
  while (now_ms() - t0 < timeout_ms) {
    XImage* im = XGetImage(dpy, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long p = im ? (XGetPixel(im, 0, 0) & 0xFFFFFF) : 0;
    if (im) XDestroyImage(im);
    if (p == rgb) return 0;
    sleep_ms(5);
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "cannot open display\n");
    return 1;
  }
  root = DefaultRootWindow(dpy);
  setvbuf(stdout, NULL, _IOLBF, 0);
  const char* cmd = argv[1];
  int rc = 2;
  if (!strcmp(cmd, "open") && argc == 7)
    rc = open_watch(atoi(argv[2]), atoi(argv[3]), atof(argv[4]), atof(argv[5]), atof(argv[6]));
  if (!strcmp(cmd, "cover") && argc == 9)
    rc = cover(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atof(argv[6]), atof(argv[7]), atof(argv[8]));
  if (!strcmp(cmd, "waitpix") && argc == 6)
    rc = waitpix(atoi(argv[2]), atoi(argv[3]), strtoul(argv[4], NULL, 16), atof(argv[5]));
  XCloseDisplay(dpy);
  return rc;
}
