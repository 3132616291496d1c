/*
 * Lays out pairs as lines of fixed width, grouped in blocks, and divides the blocks into pages.
 * lay_out_sheet chooses the pairs, turns them into asked and expected texts and hands them to one
 * of three builders, which form their columns through lay_out_row and wrap_text. The first block
 * is the heading, and each item then has a block of its own. sheet_lines and sheet_pages read the
 * finished blocks without changing them. Widths are counted in bytes, which holds because the text
 * is code page 437, one byte per character.
 */
#include "sheet_layout.h"

#include <algorithm>
#include <cstdio>

#include "console/cp437.h"
#include "sheet_order.h"

namespace verozi::sheets {

using console::cp;

namespace {

// "  1." to "200.", then a blank: every text of an item starts in column 6.
constexpr int number_width = 4;
constexpr int text_column_gap = 1;
constexpr int column_gap = 2;
// A question column never takes more than a typed question needs.
constexpr int question_width_cap = 35;
// The mistakes sheet's counters: up to 32767 below "Fel" and "Försök".
constexpr int errors_width = 5;
constexpr int tries_width = 6;
constexpr int name_line_end_column = 50;

// The text is only a view, so its string must live until lay_out_row returns. A temporary such as
// number_text(k) does when it is made in the call itself.
struct column {
  std::string_view text;
  int width = 0;
  int gap = 0;  // blanks before the column
  bool right = false;
};

// For a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
// erased.
std::string trimmed_right(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// Wraps each column by itself and makes the row as high as its tallest cell. Columns that run out
// are filled with blanks, so a number stands on the first line only and the columns after it keep
// their place.
std::vector<std::string> lay_out_row(const std::vector<column>& columns) {
  std::vector<std::vector<std::string>> cells;
  std::size_t rows = 1;
  for (const auto& c : columns) {
    cells.push_back(wrap_text(c.text, c.width));
    rows = std::max(rows, cells.back().size());
  }
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < rows; ++r) {
    std::string line;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const std::string cell = r < cells[k].size() ? cells[k][r] : "";
      // The subtraction is unsigned and needs a cell no wider than its column; wrap_text sees to
      // that for widths from 1.
      const std::string fill(static_cast<std::size_t>(columns[k].width) - cell.size(), ' ');
      line += std::string(static_cast<std::size_t>(columns[k].gap), ' ');
      line += columns[k].right ? fill + cell : cell + fill;
    }
    lines.push_back(trimmed_right(std::move(line)));
  }
  return lines;
}

// Left and right texts on one line of the sheet's width, the middle one from
// a fixed column when there is one.
std::string spread(const std::string& left, const std::string& middle, const std::string& right) {
  // Counted from 1, so the line is filled to 27 characters before the middle text.
  constexpr std::size_t middle_column = 28;
  std::string line = left;
  if (!middle.empty()) {
    // At least two blanks follow the left text. "Datum: 2024-05-01" has 17 characters, so the line
    // grows to 27, not 19.
    line.resize(std::max(line.size() + 2, middle_column - 1), ' ');
    line += middle;
  }
  const std::size_t width = sheet_columns;
  // Puts the right text against column 72: "Provnummer: 7" has 13 characters and starts after 59.
  // The inner min keeps the unsigned difference from wrapping when the text is wider than the
  // sheet.
  line.resize(std::max(line.size() + 2, width - std::min(width, right.size())), ' ');
  return trimmed_right(line + right);
}

std::string date_text(const console::civil_date& d) {
  char text[16];
  // The remainders limit the fields to four, two and two digits, so the text fits the buffer
  // whatever the date holds.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return text;
}

// Gives 0 for no texts or only empty ones, which is why the callers clamp the width to at least 1.
int longest(const std::vector<const std::string*>& texts) {
  std::size_t n = 0;
  for (const auto* t : texts) n = std::max(n, t->size());
  return static_cast<int>(n);
}

// Points into the vector given to items_of, which must outlive the items and not be changed
// meanwhile. The pair is kept beside the two texts because the mistakes sheet needs its counters.
struct item {
  const std::string* asked = nullptr;
  const std::string* expected = nullptr;
  const question_pair* pair = nullptr;
};

std::vector<item> items_of(const std::vector<question_pair>& pairs, bool reverse) {
  std::vector<item> items;
  for (const auto& p : pairs)
    items.push_back(reverse ? item{&p.answer, &p.question, &p} : item{&p.question, &p.answer, &p});
  return items;
}

std::vector<const std::string*> asked_texts(const std::vector<item>& items) {
  std::vector<const std::string*> t;
  for (const auto& i : items) t.push_back(i.asked);
  return t;
}

std::vector<const std::string*> expected_texts(const std::vector<item>& items) {
  std::vector<const std::string*> t;
  for (const auto& i : items) t.push_back(i.expected);
  return t;
}

std::string number_text(std::size_t k) { return std::to_string(k + 1) + "."; }

// An empty title would still add one empty line, as wrap_text never returns none; test_sheet
// therefore checks first.
void add_title(std::vector<std::string>& block, const std::string& title) {
  for (auto& line : wrap_text(title, sheet_columns)) block.push_back(trimmed_right(line));
}

std::string headed(const char* label_utf8, const std::string& title) {
  return title.empty() ? cp(label_utf8) : cp(label_utf8) + ": " + title;
}

sheet test_sheet(const std::vector<item>& items, const sheet_request& r) {
  sheet s;
  std::vector<std::string> head;
  if (!r.title.empty()) add_title(head, r.title);
  head.push_back(spread(cp("Datum: ") + date_text(r.date),
                        cp("Antal frågor: ") + std::to_string(items.size()),
                        cp("Provnummer: ") + std::to_string(r.seed)));
  head.push_back("");
  // The label takes 6 columns, which leaves 44 underscores up to column 50.
  head.push_back(cp("Namn: ") + std::string(name_line_end_column - 6, '_'));
  head.push_back("");
  s.blocks.push_back(std::move(head));

  // The column is as wide as the longest question, within 1 to 35. With a longest question of 12
  // the answer lines start after 4 + 1 + 12 + 2 = 19 columns and get 53 underscores; at the cap
  // they get 30.
  const int q = std::clamp(longest(asked_texts(items)), 1, question_width_cap);
  const int line_column = number_width + text_column_gap + q + column_gap;
  for (std::size_t k = 0; k < items.size(); ++k) {
    std::vector<std::string> block = lay_out_row(
        {{number_text(k), number_width, 0, true}, {*items[k].asked, q, text_column_gap}});
    // The answer is written on the question's last line, right of its column.
    std::string& last = block.back();
    // lay_out_row has trimmed the line, so it is padded again to bring the answer lines under each
    // other. This must be done before the push_back below, which may move the strings and leave
    // the reference dangling.
    last.resize(static_cast<std::size_t>(line_column), ' ');
    last += std::string(static_cast<std::size_t>(sheet_columns - line_column), '_');
    block.push_back("");  // room for handwriting
    s.blocks.push_back(std::move(block));
  }
  return s;
}

sheet answer_key(const std::vector<item>& items, const sheet_request& r) {
  sheet s;
  std::vector<std::string> head;
  add_title(head, headed("Facit", r.title));
  head.push_back(spread(cp("Datum: ") + date_text(r.date),
                        cp("Antal frågor: ") + std::to_string(items.size()),
                        cp("Provnummer: ") + std::to_string(r.seed)));
  head.push_back("");
  s.blocks.push_back(std::move(head));

  const int q = std::clamp(longest(asked_texts(items)), 1, question_width_cap);
  // What the question column leaves for the answers, at least 72 - 4 - 1 - 35 - 2 = 30 columns.
  // The question width is found as in test_sheet, so questions break at the same places on both
  // sheets.
  const int a = sheet_columns - number_width - text_column_gap - q - column_gap;
  for (std::size_t k = 0; k < items.size(); ++k)
    s.blocks.push_back(lay_out_row({{number_text(k), number_width, 0, true},
                                    {*items[k].asked, q, text_column_gap},
                                    {*items[k].expected, a, column_gap}}));
  return s;
}

sheet mistakes_sheet(const std::vector<item>& items, const sheet_request& r) {
  // The columns left for both texts: 72 less 4 + 1 + 2 + 2 + 5 + 2 + 6 is 50.
  constexpr int texts_width = sheet_columns - number_width - text_column_gap - column_gap -
                              column_gap - errors_width - column_gap - tries_width;
  const int longest_expected = std::min(longest(expected_texts(items)), texts_width);
  // The asked text may take half the width, or more where the expected texts leave room. Longest
  // texts of 40 and 10 give 40 and 10 columns, 40 and 40 give 25 each, and 10 and 45 give 10 and
  // 40. The clamp leaves each side at least one column.
  const int q = std::clamp(std::min(longest(asked_texts(items)),
                                    std::max(texts_width / 2, texts_width - longest_expected)),
                           1, texts_width - 1);
  const int a = texts_width - q;
  // The heading and the items share this row, so the labels stand over their columns.
  const auto row = [&](const std::string& number, const std::string& asked,
                       const std::string& expected, const std::string& errors,
                       const std::string& tries) {
    return lay_out_row({{number, number_width, 0, true},
                        {asked, q, text_column_gap},
                        {expected, a, column_gap},
                        {errors, errors_width, column_gap, true},
                        {tries, tries_width, column_gap, true}});
  };

  sheet s;
  std::vector<std::string> head;
  add_title(head, headed("Att öva på", r.title));
  head.push_back(spread(cp("Datum: ") + date_text(r.date),
                        cp("Antal par: ") + std::to_string(items.size()), ""));
  head.push_back("");
  for (auto& line : row("", cp("Fråga"), cp("Svar"), cp("Fel"), cp("Försök"))) head.push_back(line);
  s.blocks.push_back(std::move(head));
  for (std::size_t k = 0; k < items.size(); ++k)
    s.blocks.push_back(row(number_text(k), *items[k].asked, *items[k].expected,
                           std::to_string(items[k].pair->error_count),
                           std::to_string(items[k].pair->try_count)));
  return s;
}

}  // namespace

// Fills each line with as many words as fit. With width 10, "ett långt ord" becomes "ett långt"
// and "ord", since 9 + 1 + 3 is above 10. A width below 1 counts as 1, without which the splitting
// of long words would not end.
std::vector<std::string> wrap_text(std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 1));
  // A text that fits keeps its blanks as they are.
  if (text.size() <= w) return {std::string(text)};
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    // Once a text has to be wrapped, runs of blanks shrink to one and blanks at either end
    // disappear.
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    // find gives npos for the last word; the min turns that into the end of the text.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end;
    if (!line.empty() && line.size() + 1 + word.size() <= w) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    line.clear();
    // A word of 25 characters at width 10 gives two full lines, and the remaining 5 begin a line
    // that later words may join.
    while (word.size() > w) {
      lines.emplace_back(word.substr(0, w));
      word.remove_prefix(w);
    }
    line = word;
  }
  // The second condition covers a text of blanks only, which gives one empty line instead of none.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

sheet lay_out_sheet(const std::vector<question_pair>& list, const sheet_request& request) {
  // The chosen pairs are held here because the items below point into them. The seed plays no part
  // for a mistakes sheet.
  const std::vector<question_pair> pairs = request.kind == sheet_kind::mistakes
                                               ? hardest_pairs(list, request.count)
                                               : asked_pairs(list, request.seed, request.count);
  const std::vector<item> items = items_of(pairs, request.reverse);
  sheet s = request.kind == sheet_kind::test  ? test_sheet(items, request)
            : request.kind == sheet_kind::key ? answer_key(items, request)
                                              : mistakes_sheet(items, request);
  s.item_count = static_cast<int>(items.size());
  return s;
}

std::vector<std::string> sheet_lines(const sheet& s) {
  std::vector<std::string> lines;
  for (const auto& block : s.blocks) lines.insert(lines.end(), block.begin(), block.end());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Keeps a block whole by closing the page before it when it does not fit. A block longer than a
// page starts on a new page and is broken wherever that fills up.
std::vector<std::vector<std::string>> sheet_pages(const sheet& s, int lines_per_page) {
  const auto per_page = static_cast<std::size_t>(std::max(lines_per_page, 1));
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> page;
  // Drops the empty lines at the foot and stores the page only if something remains, so calling it
  // twice adds no blank page.
  const auto close_page = [&] {
    while (!page.empty() && page.back().empty()) page.pop_back();
    if (!page.empty()) pages.push_back(std::move(page));
    page.clear();
  };
  for (const auto& block : s.blocks) {
    // Empty lines at the end of a block do not count: with 10 lines per page and 8 used, a
    // question of two lines and its blank still fits.
    std::size_t used = block.size();
    while (used > 0 && block[used - 1].empty()) --used;
    if (!page.empty() && page.size() + used > per_page) close_page();
    for (const auto& line : block) {
      if (page.size() == per_page) close_page();
      // Swallows the empty line that falls over the edge, as that blank does in the example above.
      if (page.empty() && line.empty()) continue;
      page.push_back(line);
    }
  }
  close_page();
  // A sheet without text still gives one page, so there is always a page to show.
  if (pages.empty()) pages.emplace_back();
  return pages;
}

std::string page_footer(int page, int pages) {
  return "Sida " + std::to_string(page) + " av " + std::to_string(pages);
}

}  // namespace verozi::sheets
