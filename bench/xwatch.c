/* Times what a player sees, from outside the program, on an X display.
 *
 *   xwatch launch TITLE -- COMMAND [ARG...]
 *       starts COMMAND and prints its pid, the milliseconds until its first
 *       window is mapped and until a window's name contains TITLE, and that
 *       window's id; the program keeps running.
 *   xwatch prompt NAME
 *       prints "listening" once it watches the keyboard, then waits for a
 *       press of F1 (from whoever presses it) and prints the milliseconds
 *       from that press until a window whose name contains NAME is mapped.
 *   xwatch enter WINDOW TITLE
 *       prints "listening" once it watches the keyboard, then waits for a
 *       press of Return and prints "enter T", the press's CLOCK_MONOTONIC
 *       time in milliseconds (for comparison with what others saw, as the
 *       page server's request), then "title M", the milliseconds from the
 *       press until the name of WINDOW (an id) contains TITLE.
 *
 * It listens for windows created on the root window and follows their
 * mapping and name changes, so nothing is polled. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static Display *display;
static Atom netWmName, utf8String;

static double NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int IgnoreErrors(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

/* The window's name, UTF-8, in `buffer`; empty when it has none. */
static void WindowName(Window w, char *buffer, size_t size) {
  buffer[0] = '\0';
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char *data = NULL;
  const int status =
      XGetWindowProperty(display, w, netWmName, 0, 4096, False, utf8String, &type, &format, &count, &after, &data);
  if (status == Success && data) {
    snprintf(buffer, size, "%s", (char *)data);
    XFree(data);
    if (buffer[0]) return;
  }
  char *name = NULL;
  if (XFetchName(display, w, &name) && name) {
    snprintf(buffer, size, "%s", name);
    XFree(name);
  }
}

/* The name of the window or, for a window manager's frame, of the client
 * window inside it; returns the window that has the name. */
static Window ClientName(Window w, char *buffer, size_t size, int depth) {
  WindowName(w, buffer, size);
  if (buffer[0] || depth == 0) return buffer[0] ? w : None;
  Window root, parent, *children = NULL, named = None;
  unsigned int count = 0;
  if (!XQueryTree(display, w, &root, &parent, &children, &count)) return None;
  for (unsigned int i = 0; i < count && !buffer[0]; ++i) named = ClientName(children[i], buffer, size, depth - 1);
  if (children) XFree(children);
  return named;
}

static int IsViewableAndLarge(Window w, int minimum) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, w, &a)) return 0;
  return a.map_state == IsViewable && a.width >= minimum && a.height >= minimum;
}

static void Follow(Window w) { XSelectInput(display, w, StructureNotifyMask | PropertyChangeMask); }

/* Waits for events until `done` says so or the time runs out. */
typedef int (*Check)(Window w, int mapped, void *context);

static int Wait(Check check, void *context, double deadline) {
  int fd = ConnectionNumber(display);
  for (;;) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(display)) {
        Follow(e.xcreatewindow.window);
        if (check(e.xcreatewindow.window, 0, context)) return 1;
      } else if (e.type == MapNotify) {
        if (check(e.xmap.window, 1, context)) return 1;
      } else if (e.type == PropertyNotify) {
        if (check(e.xproperty.window, 0, context)) return 1;
      }
    }
    double left = deadline - NowMs();
    if (left <= 0) return 0;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    struct timeval tv = {(time_t)(left / 1000), (suseconds_t)((long)left % 1000) * 1000};
    select(fd + 1, &fds, NULL, NULL, &tv);
  }
}

struct LaunchState {
  const char *title;
  double start, mapped, ready;
  Window named;
};

static int CheckLaunch(Window w, int mapped, void *context) {
  struct LaunchState *s = context;
  (void)mapped;
  if (!IsViewableAndLarge(w, 100)) return 0;
  if (s->mapped < 0) s->mapped = NowMs() - s->start;
  char name[4096];
  Window named = ClientName(w, name, sizeof name, 3);
  if (strstr(name, s->title)) {
    s->ready = NowMs() - s->start;
    s->named = named;
    return 1;
  }
  return 0;
}

static int Launch(const char *title, char **command) {
  struct LaunchState s = {title, NowMs(), -1, -1, None};
  pid_t pid = fork();
  if (pid == 0) {
    /* The program's output is not ours: whoever reads ours waits for its end. */
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    close(devnull);
    close(ConnectionNumber(display));
    execvp(command[0], command);
    _exit(127);
  }
  printf("pid %d\n", (int)pid);
  fflush(stdout);
  int ok = Wait(CheckLaunch, &s, s.start + 60000);
  printf("mapped %.1f\nready %.1f\nwindow %lu\n", s.mapped, s.ready, (unsigned long)s.named);
  return ok ? 0 : 2;
}

struct PromptState {
  const char *name;
};

static int CheckPrompt(Window w, int mapped, void *context) {
  struct PromptState *s = context;
  (void)mapped;
  if (!IsViewableAndLarge(w, 20)) return 0;
  char name[4096];
  ClientName(w, name, sizeof name, 3);
  return strstr(name, s->name) != NULL;
}

/* The server time of the next raw press of `key` on any keyboard: raw
 * events reach the root window even while another client grabs the key. */
static int WaitForRawPress(KeySym key, double deadline) {
  int opcode, event, error;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return 0;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
  XISetMask(bits, XI_RawKeyPress);
  XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XSync(display, False);
  printf("listening\n");
  fflush(stdout);
  KeyCode code = XKeysymToKeycode(display, key);
  int fd = ConnectionNumber(display);
  while (NowMs() < deadline) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type != GenericEvent || e.xcookie.extension != opcode || !XGetEventData(display, &e.xcookie)) continue;
      int pressed = e.xcookie.evtype == XI_RawKeyPress && ((XIRawEvent *)e.xcookie.data)->detail == code;
      XFreeEventData(display, &e.xcookie);
      if (pressed) return 1;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    struct timeval tv = {0, 50000};
    select(fd + 1, &fds, NULL, NULL, &tv);
  }
  return 0;
}

static int Prompt(const char *name) {
  struct PromptState s = {name};
  if (!WaitForRawPress(XK_F1, NowMs() + 30000)) return 2;
  double start = NowMs();
  int ok = Wait(CheckPrompt, &s, start + 10000);
  printf("prompt %.1f\n", NowMs() - start);
  return ok ? 0 : 2;
}

struct TitleState {
  Window window;
  const char *title;
};

static int CheckTitle(Window w, int mapped, void *context) {
  struct TitleState *s = context;
  (void)mapped;
  if (w != s->window) return 0;
  char name[4096];
  WindowName(w, name, sizeof name);
  return strstr(name, s->title) != NULL;
}

static int Enter(Window window, const char *title) {
  struct TitleState s = {window, title};
  Follow(window);
  if (!WaitForRawPress(XK_Return, NowMs() + 30000)) return 2;
  double start = NowMs();
  printf("enter %.3f\n", start);
  fflush(stdout);
  int ok = Wait(CheckTitle, &s, start + 10000);
  printf("title %.1f\n", NowMs() - start);
  return ok ? 0 : 2;
}

int main(int argc, char **argv) {
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xwatch: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  utf8String = XInternAtom(display, "UTF8_STRING", False);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  if (argc >= 5 && strcmp(argv[1], "launch") == 0 && strcmp(argv[3], "--") == 0) return Launch(argv[2], argv + 4);
  if (argc == 3 && strcmp(argv[1], "prompt") == 0) return Prompt(argv[2]);
  if (argc == 4 && strcmp(argv[1], "enter") == 0) return Enter((Window)strtoul(argv[2], NULL, 0), argv[3]);
  fprintf(stderr, "usage: xwatch launch TITLE -- COMMAND [ARG...] | xwatch prompt NAME | xwatch enter WINDOW TITLE\n");
  return 1;
}
