// numra's entry: the host (a window unless CONSOLE_HOST says otherwise) and
// the reports of a stop. The program takes no arguments.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/host_factory.h"
#include "main_scenario.h"

int main() {
  std::string stop;
  int status = 0;
  try {
    console::host_choice choice;
    choice.kind = console::host_kind::window;
    choice.window_title = "numra";
    std::unique_ptr<console::host> host = console::make_host(choice);
    {
      console::console con(*host);
      status = numra::run_numra_noting_stop(con, stop);
    }
    // The display goes back to how it was before the stop is reported.
    host.reset();
  } catch (const console::script_finished&) {
    status = 0;
  } catch (const console::close_requested&) {
    status = 0;
  } catch (const console::terminated& t) {
    status = 128 + t.signal;
  } catch (const console::bad_setting& e) {
    stop = std::string("numra: ") + e.what();
    status = 2;
  } catch (const std::exception& e) {
    stop = std::string("numra: ") + e.what();
    status = 1;
  }
  if (!stop.empty()) std::fprintf(stderr, "%s\n", stop.c_str());
  return status;
}
