// In a browser there is one host, whatever the program prefers, inside the
// teaching layer as on the desktop: the page's buttons and keys change the
// speed and make recordings, which go into a folder of memory of their own
// (recording_folder) until the page has offered them as downloads.
#include <sys/stat.h>

#include "common/clock_setting.h"
#include "console/host_factory.h"
#include "teaching/teaching_host.h"
#include "web/web_host.h"

namespace console {
namespace {

// Kept in memory only: a recording must not take the room of the lists the
// page stores, and it is the user's once downloaded.
constexpr const char* recording_folder = "/inspelningar";

}  // namespace

// A page starts its program without a command line: there is no option to take.
bool take_teaching_option(int, char**, int&, host_choice&) { return false; }

std::unique_ptr<host> make_host(host_choice preferred) {
  // Emscripten starts with a umask that leaves a new file no permission at
  // all, so a list saved under a new name could not be read back; a page
  // creates files as a desktop session does.
  ::umask(022);
  web::web_options options;
  // CONSOLE_CLOCK (set by the page from its address) and CONSOLE_DATE fix
  // the start of the time of day and the date, as for the headless host.
  options.start_time_of_day_s = clock_setting::clock_from_environment().value_or(-1);
  options.date = clock_setting::date_from_environment();
  options.recording_folder = recording_folder;
  return std::make_unique<teaching::teaching_host>(
      web::make_web_host(options), teaching::teaching_options{1, "", preferred.window_title},
      recording_folder);
}

}  // namespace console
