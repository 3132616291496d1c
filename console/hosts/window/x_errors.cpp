#include "window/x_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/host.h"

namespace console::window {
namespace {

std::atomic<bool> lost{false}, end_as_hang_up{false};
std::atomic<unsigned long> own_id{0};

// A message to a window that is already gone (X_SendEvent is request 25)
// harms nothing: it is the wake-up race, and is passed over in silence.
constexpr unsigned char send_event_request = 25;

int report(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == send_event_request) return 0;
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == own_id &&
      own_id)
    return 0;
  std::fprintf(stderr, "window: X error %d in request %d.%d (resource 0x%lx), passed over\n",
               static_cast<int>(e->error_code), static_cast<int>(e->request_code),
               static_cast<int>(e->minor_code), e->resourceid);
  return 0;
}

// Xlib exits when this returns, so it never does. The exception goes up
// through Xlib's and SDL's C code (built with unwind tables, and holding no
// lock of SDL's there) to the host's wait; the display is never used again.
int connection_lost(Display*) {
  lost = true;
  std::fputs("window: the connection to the display is lost; ending as at a hang-up\n", stderr);
  if (end_as_hang_up) throw terminated(SIGHUP);
  std::_Exit(1);
}

}  // namespace

void report_x_errors_instead_of_exiting() {
  // The same library SDL loads for X by this name; the program does not link
  // X11 for it. Where there is no X library there is nothing to guard, and the
  // library stays loaded, as the handlers live in it.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!xlib) return;
  using handler = int (*)(Display*, XErrorEvent*);
  using setter = handler (*)(handler);
  if (auto set = reinterpret_cast<setter>(dlsym(xlib, "XSetErrorHandler"))) set(report);
  using io_handler = int (*)(Display*);
  using io_setter = io_handler (*)(io_handler);
  if (auto set = reinterpret_cast<io_setter>(dlsym(xlib, "XSetIOErrorHandler")))
    set(connection_lost);
}

void end_at_hang_up_when_x_goes(bool on) { end_as_hang_up = on; }

bool x_connection_lost() { return lost; }

void own_window(unsigned long id) { own_id = id; }

bool destroys_window(const SDL_SysWMmsg* msg, unsigned long id) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = msg->msg.x11.event;
  return e.type == DestroyNotify && e.xdestroywindow.window == id;
#else
  (void)msg;
  (void)id;
  return false;
#endif
}

}  // namespace console::window
