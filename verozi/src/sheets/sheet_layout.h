// A sheet's content, laid out as lines of text: a test sheet (the questions
// in the seed's order, each with a line to write its answer on), its answer
// key (the same order, with the answers), or a mistakes sheet (the pairs with
// errors, hardest first, with their counters).
//
// The lines are code page 437, at most sheet_columns wide, in blocks that a
// page keeps together; the text, the printer and the PDF all show these same
// lines, so a sheet reads the same on paper, on the screen and in a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "state.h"

namespace verozi::sheets {

// 72 columns of an 11-point monospaced font fill A4 between margins of 2 cm.
inline constexpr int sheet_columns = 72;

enum class sheet_kind { test, key, mistakes };

struct sheet_request {
  sheet_kind kind = sheet_kind::test;
  bool reverse = false;  // the answers asked, the questions expected
  std::optional<int> count;
  std::uint64_t seed = 0;
  std::string title;  // code page 437
  console::civil_date date;
};

struct sheet {
  // Each block's lines stay on one page where the block fits on one.
  std::vector<std::vector<std::string>> blocks;
  int item_count = 0;
};

sheet lay_out_sheet(const std::vector<question_pair>& list, const sheet_request& request);

// All of a sheet's lines in order, without the empty lines at the end.
std::vector<std::string> sheet_lines(const sheet& s);

// The lines of each page: whole blocks while they fit, a block longer than a
// page across as many as it needs; no page begins with an empty line.
std::vector<std::vector<std::string>> sheet_pages(const sheet& s, int lines_per_page);

// "Sida 2 av 3" (code page 437), for the foot of a page.
std::string page_footer(int page, int pages);

// A text in lines of at most width columns, broken between words where it
// can and inside a word longer than a line; an empty text is one empty line.
std::vector<std::string> wrap_text(std::string_view text, int width);

}  // namespace verozi::sheets
