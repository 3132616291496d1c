// Starts a window program and tells how long it takes until its first screen
// is in the window: the time from the start to the first moment a pixel at
// (x, y) of its window (the shown top-level window of the program's process,
// found by _NET_WM_PID) is no longer black. Then, once the program has settled, its
// resident memory and its number of threads. For an X server without a
// window manager, where the program's window is a child of the root.
//
//   window_first_screen X Y PROGRAM [ARGS...]
// prints "first screen MS ms, memory KIB KiB, THREADS threads" and leaves the
// program running; its process id is on the last line ("pid N").
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

Window window_of(Display* d, pid_t pid) {
  Atom net_wm_pid = XInternAtom(d, "_NET_WM_PID", False);
  if (net_wm_pid == None) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
  // The largest: a library may map a little window of its own for a moment.
  Window found = 0;
  int area = 0;
  for (unsigned int i = 0; i < n; ++i) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, children[i], net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
      // The program's shown window, not a helper window of its library.
      XWindowAttributes a;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
          a.width * a.height > area) {
        found = children[i];
        area = a.width * a.height;
      }
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }

// A field of /proc/PID/status without its name and the blanks after it.
std::string status_field(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) {
      const auto first = line.find_first_not_of(" \t", name.size() + 1);
      return first == std::string::npos ? "" : line.substr(first);
    }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_first_screen X Y PROGRAM [ARGS...]\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "window_first_screen: no display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) {
    std::perror("window_first_screen: cannot start the program");
    return 1;
  }
  double ms = -1;
  Window w = 0;
  while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10)) {
    w = window_of(d, pid);
    if (w) {
      if (XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap)) {
        const unsigned long p = XGetPixel(img, 0, 0);
        XDestroyImage(img);
        if (p & 0xFFFFFF) {
          ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                   .count();
          break;
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (ms < 0) {
    std::fprintf(stderr, "window_first_screen: no screen within 10 s (window 0x%lx)\n", w);
    kill(pid, SIGTERM);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // settled
  std::printf("first screen %.0f ms, memory %s, %s threads\npid %d\n", ms,
              status_field(pid, "VmRSS").c_str(), status_field(pid, "Threads").c_str(),
              static_cast<int>(pid));
  XCloseDisplay(d);
  return 0;
}
