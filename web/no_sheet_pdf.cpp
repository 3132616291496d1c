// A page has no command line to ask for verozi --sheet, and cairo, which
// draws the sheets' PDF, is not built for the browser; in the page's build
// this takes its place and says so.
#include "sheet_pdf.h"

namespace verozi::sheets {

std::string sheet_pdf(const sheet&, const std::string&) {
  throw sheet_error("PDF finns inte i webbläsaren");
}

std::string sheet_font_file() { throw sheet_error("PDF finns inte i webbläsaren"); }

}  // namespace verozi::sheets
