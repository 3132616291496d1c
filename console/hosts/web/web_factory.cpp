// In a browser there is one host, whatever the program prefers, and no
// teaching layer: speed and recordings are the desktop hosts' (the recorder
// needs giflib, which is not built for the browser).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/host_factory.h"
#include "web/web_host.h"

namespace console {
namespace {

// CONSOLE_CLOCK=HH:MM:SS (set by the page from its address) fixes the start
// of the time of day, as for the headless host.
double start_time_of_day() {
  const char* text = std::getenv("CONSOLE_CLOCK");
  if (!text || !*text) return -1;
  int h = 0, m = 0, s = 0;
  char rest = 0;
  if (std::sscanf(text, "%d:%d:%d%c", &h, &m, &s, &rest) != 3 || h < 0 || h > 23 || m < 0 ||
      m > 59 || s < 0 || s > 59)
    throw std::invalid_argument(std::string("CONSOLE_CLOCK must be HH:MM:SS, not ") + text);
  return h * 3600.0 + m * 60.0 + s;
}

}  // namespace

// A page starts its program without a command line: there is no option to take.
bool take_teaching_option(int, char**, int&, host_choice&) { return false; }

std::unique_ptr<host> make_host(host_choice) {
  // Emscripten starts with a umask that leaves a new file no permission at
  // all, so a list saved under a new name could not be read back; a page
  // creates files as a desktop session does.
  ::umask(022);
  web::web_options options;
  options.start_time_of_day_s = start_time_of_day();
  return web::make_web_host(options);
}

}  // namespace console
