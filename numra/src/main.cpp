// numra's entry: the host (a window unless CONSOLE_HOST says otherwise) and
// the reports of a stop. The program's own arguments are only the teaching
// layer's: speed, recording and the window's strip of words.
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/host_factory.h"
#include "main_scenario.h"

namespace {

constexpr const char* usage_text =
    "Användning: numra [--speed N] [--record FIL.gif] [--narration]\n"
    "Visar vad som händer i en dator medan ett litet gissningsprogram körs.\n"
    "\n"
    "  --speed N       låt programmets klocka gå N gånger så fort (0.25, 0.5, 1, 2 eller 4)\n"
    "  --record FIL    spela in allt programmet visar som en animerad GIF\n"
    "  --narration     visa en textrad under bilden som berättar vad processorn gör\n"
    "  --help          visa den här texten\n"
    "\n"
    "I fönstret: Ctrl+F11 och Ctrl+F12 saktare och fortare; Pause paus, och i\n"
    "pausen mellanslag eller högerpil ett steg i taget; Ctrl+Alt+F5 (eller\n"
    "Ctrl+Skift+F5) börjar och slutar en inspelning i den aktuella mappen;\n"
    "Ctrl+T textraden under bilden av och på.\n";

}  // namespace

int main(int argc, char** argv) {
  console::host_choice choice;
  choice.kind = console::host_kind::window;
  choice.window_title = "numra";
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(usage_text, stdout);
      return 0;
    }
    try {
      if (console::take_teaching_option(argc, argv, i, choice)) continue;
      std::fprintf(stderr, "numra: okänt argument '%s'\n%s", argv[i], usage_text);
    } catch (const std::invalid_argument& e) {
      std::fprintf(stderr, "numra: %s\n%s", e.what(), usage_text);
    }
    return 2;
  }
  std::string stop;
  int status = 0;
  try {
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
