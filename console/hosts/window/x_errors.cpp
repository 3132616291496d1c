#include "window/x_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>

namespace console::window {
namespace {

// A message to a window that is already gone (X_SendEvent is request 25)
// harms nothing: it is the wake-up race, and is passed over in silence.
constexpr unsigned char kSendEvent = 25;

int report(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == kSendEvent) return 0;
  std::fprintf(stderr, "window: X error %d in request %d.%d (resource 0x%lx), passed over\n",
               static_cast<int>(e->error_code), static_cast<int>(e->request_code),
               static_cast<int>(e->minor_code), e->resourceid);
  return 0;
}

}  // namespace

void report_x_errors_instead_of_exiting() {
  // The same library SDL loads for X by this name; the program does not link
  // X11 for it. Where there is no X library there is nothing to guard, and the
  // library stays loaded, as the handler lives in it.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (!xlib) return;
  using handler = int (*)(Display*, XErrorEvent*);
  using setter = handler (*)(handler);
  if (auto set = reinterpret_cast<setter>(dlsym(xlib, "XSetErrorHandler"))) set(report);
}

}  // namespace console::window
