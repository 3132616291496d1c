// verozi's command line: the program takes no arguments but these.
#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/host_factory.h"
#include "conversion.h"
#include "handed_list.h"
#include "main_screen.h"
#include "sheet_command.h"
#include "unsaved_changes.h"

namespace {

// Printed in two places: --help writes it to stdout ahead of the conversion and sheet usages, and
// a refused argument writes it alone to stderr, under the message.
constexpr const char* usage_text =
    "Användning: verozi [--window] [--speed N] [--record FIL.gif] [--narration]\n"
    "       verozi --import FIL [--to NAMN] | --export NAMN FIL\n"
    "       verozi --sheet LISTA [--key | --mistakes] [--to FIL.pdf | FIL.txt]\n"
    "Förhör av frågelistor (glosor och liknande) på en textskärm.\n"
    "\n"
    "  --window        visa programmet i ett eget fönster i stället för i terminalen\n"
    "  --speed N       låt programmets klocka gå N gånger så fort (0.25, 0.5, 1, 2 eller 4)\n"
    "  --record FIL    spela in allt programmet visar som en animerad GIF\n"
    "  --narration     visa fönstrets läge (paus, hastighet, inspelning) på en rad under skärmen\n"
    "  --help          visa den här texten\n"
    "  --version       visa programmets version\n"
    "\n"
    "I fönstret: Ctrl+F11 och Ctrl+F12 saktare och fortare; Pause paus, och i\n"
    "pausen mellanslag eller högerpil ett steg i taget; Ctrl+Alt+F5 (eller\n"
    "Ctrl+Skift+F5) börjar och slutar en inspelning i den aktuella mappen;\n"
    "Ctrl+T raden under skärmen av och på.\n";

}  // namespace

// Exit statuses: 0 after --help or --version, 2 for a refused argument or setting, 1 for other
// standard exceptions, and 128 plus the signal number when a signal ended the run, as shells count
// it: SIGTERM, 15, gives 143.
int main(int argc, char** argv) {
  console::host_choice choice;
  choice.window_title = "verozi";
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Both command checks see the whole argument list before the loop below, which would refuse
  // their options as unknown.
  if (verozi::sheets::is_sheet_command(args))
    return verozi::sheets::run_sheet_command(args, std::cout, std::cerr);
  if (verozi::list_formats::is_conversion(args))
    return verozi::list_formats::run_conversion(args, std::cout, std::cerr);
  // Left to right, and the first argument that settles the matter wins: "--window --help" prints
  // the help and returns 0, while an unknown argument ahead of --help returns 2.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(usage_text, stdout);
      std::fputs(verozi::list_formats::conversion_usage, stdout);
      std::fputs(verozi::sheets::sheet_usage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("verozi %s\n", VEROZI_VERSION);
      return 0;
    }
    if (arg == "--window") {
      choice.kind = console::host_kind::window;
      continue;
    }
    try {
      // False means the argument is not one of these options, and it falls through to the refusal
      // below; an invalid_argument brings its own message instead.
      if (console::take_teaching_option(argc, argv, i, choice)) continue;
    } catch (const std::invalid_argument& e) {
      std::fprintf(stderr, "verozi: %s\n%s", e.what(), usage_text);
      return 2;
    }
    std::fprintf(stderr, "verozi: okänt argument '%s'\n%s", argv[i], usage_text);
    return 2;
  }
  try {
    // Declared outside the inner block, since it is printed only after the console and host are
    // destroyed.
    std::string end_report;
    int status = 0;
    {
      // The console holds on to the host, so the host is declared first and destroyed last.
      auto host = console::make_host(choice);
      console::console con(*host);
      status = verozi::run_verozi(con, end_report, verozi::list_handed_at_start());
    }
    // Here the window is gone, as below for an end from outside.
    if (!end_report.empty()) std::fprintf(stderr, "%s\n", end_report.c_str());
    return status;
  } catch (const console::script_finished&) {
    return 0;
  } catch (const verozi::ended_from_outside& t) {
    // Here the terminal is given back, so the report stays readable.
    if (!t.report.empty()) std::fprintf(stderr, "%s\n", t.report.c_str());
    return 128 + t.signal;
  } catch (const console::terminated& t) {
    return 128 + t.signal;
  } catch (const console::bad_setting& e) {
    std::fprintf(stderr, "verozi: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // Must stay the last handler: placed earlier, it would catch any of the types above that
    // derive from std::exception, and their own statuses would be lost.
    std::fprintf(stderr, "verozi: %s\n", e.what());
    return 1;
  }
}
