// A small X client for the end-to-end tests, doing what xdotool and xprop
// cannot:
//   xprobe raw-keys     prints every key press and release that reaches the
//                       X server (XInput 2 raw events on the root window,
//                       synthesized ones included) as "press N" / "release
//                       N", each followed by "time T" with its server
//                       time; first it prints "shift N", the keycode of
//                       Shift_L, then "ready".
//   xprobe grab-ctrl-f1 holds the passive grab of Ctrl+F1 on the root window
//                       (with the Num Lock and Caps Lock variants), prints
//                       "grabbed" or "refused", then "hotkey" for each press.
//   xprobe window NAME  maps a plain window called NAME and prints its id.
// Each runs until it is killed, but for
//   xprobe grab KEYCODE STATE  tries the passive grab of one key with one
//                       modifier state (both numbers), prints "grabbed" or
//                       "refused" and ends, releasing it: whether another
//                       client holds that combination.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

int grabError = 0;

int RecordError(Display*, XErrorEvent* error) {
  grabError = error->error_code;
  return 0;
}

int RawKeys(Display* display) {
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return 2;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XSync(display, False);
  std::printf("shift %d\nready\n", XKeysymToKeycode(display, XK_Shift_L));
  std::fflush(stdout);
  for (;;) {
    XEvent next;
    XNextEvent(display, &next);
    XGenericEventCookie* cookie = &next.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != opcode || !XGetEventData(display, cookie)) continue;
    const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
    std::printf("%s %d\ntime %lu\n", cookie->evtype == XI_RawKeyPress ? "press" : "release", raw->detail, raw->time);
    std::fflush(stdout);
    XFreeEventData(display, cookie);
  }
}

int GrabCtrlF1(Display* display) {
  const Window root = DefaultRootWindow(display);
  const int keycode = XKeysymToKeycode(display, XK_F1);
  XSetErrorHandler(RecordError);
  for (unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
    XGrabKey(display, keycode, ControlMask | locks, root, False, GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False);
  std::printf("%s\n", grabError == 0 ? "grabbed" : "refused");
  std::fflush(stdout);
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  for (;;) {
    XEvent next;
    XNextEvent(display, &next);
    if (next.type == KeyPress && next.xkey.keycode == static_cast<unsigned>(keycode)) {
      std::printf("hotkey\n");
      std::fflush(stdout);
    }
  }
}

int GrabOnce(Display* display, const char* keycode, const char* state) {
  XSetErrorHandler(RecordError);
  XGrabKey(display, std::atoi(keycode), static_cast<unsigned>(std::atoi(state)), DefaultRootWindow(display), False,
           GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  std::printf("%s\n", grabError == 0 ? "grabbed" : "refused");
  return 0;
}

int PlainWindow(Display* display, const char* name) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 300, 300, 200, 120, 0, 0,
                                            WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, window, name);
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("%lu\n", window);
  std::fflush(stdout);
  for (;;) {
    XEvent next;
    XNextEvent(display, &next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || argc < 2) return 2;
  if (std::strcmp(argv[1], "raw-keys") == 0) return RawKeys(display);
  if (std::strcmp(argv[1], "grab-ctrl-f1") == 0) return GrabCtrlF1(display);
  if (std::strcmp(argv[1], "window") == 0 && argc == 3) return PlainWindow(display, argv[2]);
  if (std::strcmp(argv[1], "grab") == 0 && argc == 4) return GrabOnce(display, argv[2], argv[3]);
  return 2;
}
