// In a browser there is one host, whatever the program prefers, and no
// teaching layer: speed and recordings are the desktop hosts' (the recorder
// needs giflib, which is not built for the browser).
#include <sys/stat.h>

#include "common/clock_setting.h"
#include "console/host_factory.h"
#include "web/web_host.h"

namespace console {

// A page starts its program without a command line: there is no option to take.
bool take_teaching_option(int, char**, int&, host_choice&) { return false; }

std::unique_ptr<host> make_host(host_choice) {
  // Emscripten starts with a umask that leaves a new file no permission at
  // all, so a list saved under a new name could not be read back; a page
  // creates files as a desktop session does.
  ::umask(022);
  web::web_options options;
  // CONSOLE_CLOCK (set by the page from its address) and CONSOLE_DATE fix
  // the start of the time of day and the date, as for the headless host.
  options.start_time_of_day_s = clock_setting::clock_from_environment().value_or(-1);
  options.date = clock_setting::date_from_environment();
  return web::make_web_host(options);
}

}  // namespace console
