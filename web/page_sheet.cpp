// "Prov" on verozi's page: a test sheet of a list in the page's folder, laid
// out as verozi --sheet lays it out, and handed to the page's print view as
// "Skriva ut" hands a printout. The PDF is the desktop's (cairo is not built
// for the browser); the page prints the text, and the browser makes the pages.
#include <emscripten.h>

#include <filesystem>
#include <string>

#include "console/cp437.h"
#include "console/failure.h"
#include "list_file.h"
#include "sheet_command.h"
#include "sheet_layout.h"

// clang-format off
EM_JS(void, vn_print_sheet, (const char* text, int length), {
  Module['vnPrint'](UTF8ToString(text, length));
});
// clang-format on

// The test sheet of the list file called name (UTF-8, as the page's file
// system takes names) in the current folder:
// 0 handed to the print view, 1 the list has no pairs, 2 it is no list file.
extern "C" EMSCRIPTEN_KEEPALIVE int vn_test_sheet(const char* name) {
  using namespace verozi;
  list_file::read_result list;
  try {
    list = list_file::parse(list_file::read_file(std::filesystem::path(name)));
  } catch (const console::failure&) {
    return 2;
  }
  if (list.status != list_file::read_status::ok) return 2;
  // The date and a seed as verozi --sheet takes them: the seed is printed on
  // the sheet, so that the same order, and its key, can be made there again.
  const sheets::sheet_surroundings around = sheets::system_surroundings(nullptr);
  sheets::sheet_request r;
  r.seed = around.pick_seed();
  r.title = console::utf8_to_cp437(std::filesystem::path(name).stem().string());
  r.date = around.today;
  const sheets::sheet s = sheets::lay_out_sheet(list.pairs, r);
  if (s.item_count == 0) return 1;
  std::string text;
  for (const auto& line : sheets::sheet_lines(s)) text += console::cp437_to_utf8(line) + "\n";
  vn_print_sheet(text.data(), static_cast<int>(text.size()));
  return 0;
}
