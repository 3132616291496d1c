// A sheet as a PDF of A4 pages, through cairo, in DejaVu Sans Mono (found
// through fontconfig; it has every character of code page 437).
//
// The page shows the lines of sheet_pages with the page number at its foot.
// The browser build has no cairo: its page prints in its own way, and there
// sheet_pdf only says that it is not there.
#pragma once

#include <stdexcept>
#include <string>

#include "sheet_layout.h"

namespace verozi::sheets {

// A sheet that cannot be made, with the reason in Swedish.
struct sheet_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr const char* sheet_font_family = "DejaVu Sans Mono";

// The bytes of the PDF; title_utf8 goes into its document information.
// Throws sheet_error when the font is missing or cairo fails.
std::string sheet_pdf(const sheet& s, const std::string& title_utf8);

// The font file the PDF is drawn with; throws sheet_error when fontconfig
// finds none of that family.
std::string sheet_font_file();

}  // namespace verozi::sheets
