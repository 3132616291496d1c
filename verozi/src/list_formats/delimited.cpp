// CSV and TSV through libcsv: spreadsheets' and flashcard programs' exports.
//
// The file is fed to the parser one line at a time, so that every record
// knows the line it starts on for the report. What a flashcard export's
// header says (separator, HTML, columns that are no fields) is obeyed; else
// the separator comes from the file's first lines, and a first row of column
// names is skipped.
#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "console/cp437.h"
#include "export_header.h"
#include "header_row.h"
#include "html_text.h"
#include "lessons.h"
#include "list_formats.h"
#include "text_encoding.h"

namespace verozi::list_formats {

namespace {

// --columns reaches at most this far.
constexpr std::size_t kept_cells = 100;
// More pairs than fifty lists hold is no word list but a mistake.
constexpr std::size_t max_records = 50 * max_pairs;
// The lines that choose the separator of a file that does not name it.
constexpr std::size_t sampled_lines = 20;

struct record {
  std::size_t line = 0;
  std::vector<std::string> cells;
  std::size_t cell_count = 0;
};

struct collector {
  std::vector<record> records;
  record current;
  std::size_t line = 0;  // the line being fed
  bool awaiting_start = true;
  bool too_many = false;
};

void on_field(void* data, std::size_t length, void* user) {
  auto& c = *static_cast<collector*>(user);
  if (c.current.cell_count++ < kept_cells)
    c.current.cells.emplace_back(static_cast<const char*>(data), length);
}

void on_record(int, void* user) {
  auto& c = *static_cast<collector*>(user);
  if (c.records.size() < max_records) c.records.push_back(std::move(c.current));
  else c.too_many = true;
  c.current = record{};
  c.awaiting_start = true;
}

// A tab separates TSV's cells, so only the blank counts as space there.
int blank_only(unsigned char ch) { return ch == ' '; }
// A blank that separates cells is no space around them.
int tab_only(unsigned char ch) { return ch == '\t'; }

// The lines of a text with their ends (LF, CR LF, or a lone CR).
std::vector<std::string_view> lines_with_ends(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      lines.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool is_line_end_only(std::string_view line) {
  return line.find_first_not_of("\r\n") == std::string_view::npos;
}

std::string_view without_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// Whether the semicolon at position end of line closes an HTML entity
// ("&amp;", "&#39;"), which separates nothing.
bool ends_entity(std::string_view line, std::size_t end) {
  const std::size_t from = end > 10 ? end - 10 : 0;
  const auto found = line.substr(from, end - from).rfind('&');
  if (found == std::string_view::npos) return false;
  const std::size_t amp = from + found;
  if (end - amp < 2) return false;
  const std::string_view name = line.substr(amp + 1, end - amp - 1);
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '#';
  });
}

// The separator a spreadsheet chose, from the first lines that hold anything:
// the semicolon where the comma is the decimal sign (Swedish locales), and
// there texts hold commas unquoted, so a semicolon in half the lines or more
// wins over any number of commas; then a tab in half the lines; else the comma.
char guessed_separator(const std::vector<std::string_view>& lines, std::size_t first) {
  std::size_t sampled = 0, with_semicolon = 0, with_tab = 0;
  for (std::size_t i = first; i < lines.size() && sampled < sampled_lines; ++i) {
    if (is_line_end_only(lines[i])) continue;
    ++sampled;
    bool quoted = false, semicolon = false, tab = false;
    const std::string_view line = lines[i];
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '"') quoted = !quoted;
      if (quoted) continue;
      semicolon = semicolon || (line[k] == ';' && !ends_entity(line, k));
      tab = tab || line[k] == '\t';
    }
    with_semicolon += semicolon;
    with_tab += tab;
  }
  if (sampled == 0) return ',';
  if (2 * with_semicolon >= sampled) return ';';
  if (2 * with_tab >= sampled) return '\t';
  return ',';
}

// "sep=;": the line a spreadsheet writes to name the separator.
std::optional<char> separator_line(std::string_view line) {
  line = without_line_end(line);
  // A quote cannot separate cells that quotes may enclose.
  if (line.size() == 5 && line.substr(0, 4) == "sep=" && line[4] != '"') return line[4];
  return std::nullopt;
}

struct parse_outcome {
  std::vector<record> records;
  std::size_t error_line = 0;  // 0: parsed
  bool too_many = false;
};

parse_outcome parse_lines(const std::vector<std::string_view>& lines, std::size_t first,
                          char separator, bool quotes) {
  csv_parser p{};
  csv_init(&p, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_delim(&p, static_cast<unsigned char>(separator));
  // A byte that UTF-8 text never holds: no cell is quoted.
  if (!quotes) csv_set_quote(&p, 0xFF);
  if (separator == '\t') csv_set_space_func(&p, blank_only);
  if (separator == ' ') csv_set_space_func(&p, tab_only);
  collector c;
  parse_outcome out;
  for (std::size_t i = first; i < lines.size() && !c.too_many; ++i) {
    c.line = i + 1;
    if (c.awaiting_start && !is_line_end_only(lines[i])) {
      c.current.line = c.line;
      c.awaiting_start = false;
    }
    if (csv_parse(&p, lines[i].data(), lines[i].size(), on_field, on_record, &c) !=
        lines[i].size()) {
      out.error_line = c.line;
      break;
    }
  }
  if (out.error_line == 0 && csv_fini(&p, on_field, on_record, &c) != 0)
    out.error_line = c.current.line != 0 ? c.current.line : lines.size();
  csv_free(&p);
  out.records = std::move(c.records);
  out.too_many = c.too_many;
  return out;
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

bool is_whole_number(std::string_view cell) {
  const std::string t = trimmed(cell);
  std::string_view v = t;
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.remove_prefix(1);
  return !v.empty() &&
         std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool has_counters(const record& r) {
  return r.cells.size() >= 4 && is_whole_number(r.cells[2]) && is_whole_number(r.cells[3]);
}

const std::string& cell(const record& r, std::size_t column) {
  static const std::string none;
  return column < r.cells.size() ? r.cells[column] : none;
}

// Where question and answer stand, and whether the counters follow them.
struct layout {
  std::size_t question = 0, answer = 1;
  bool counters = true;
};

// A first row of column names: both texts are such names, or the rows below
// have counters where this one has words.
bool is_header(const record& first, const std::vector<record>& all, const layout& l) {
  if (is_column_name(cell(first, l.question)) && is_column_name(cell(first, l.answer))) return true;
  if (!l.counters || first.cells.size() < 4 || has_counters(first)) return false;
  if (trimmed(first.cells[2]).empty() || trimmed(first.cells[3]).empty()) return false;
  return std::any_of(all.begin(), all.end(), has_counters);
}

bool is_empty_record(const record& r) {
  return std::all_of(r.cells.begin(), r.cells.end(),
                     [](const std::string& c) { return trimmed(c).empty(); });
}

const char* separator_name(char separator) {
  switch (separator) {
    case ';': return "semikolon";
    case '\t': return "tab";
    case ',': return "komma";
    case ' ': return "mellanslag";
    case '|': return "lodstreck";
    case ':': return "kolon";
    default: return nullptr;
  }
}

std::string separator_shown(char separator) {
  const char* name = separator_name(separator);
  return name ? name : "'" + std::string(1, separator) + "'";
}

// The question and answer columns: the first two fields of the note, that is
// the first two columns that are not the export's type, deck, id or tags.
layout layout_of(const export_header& h, const delimited_options& o) {
  layout l;
  if (o.columns) {
    l.question = static_cast<std::size_t>(o.columns->question - 1);
    l.answer = static_cast<std::size_t>(o.columns->answer - 1);
    l.counters = false;
    return l;
  }
  std::vector<std::size_t> fields;
  for (std::size_t c = 0; fields.size() < 2; ++c)
    if (std::find(h.other_columns.begin(), h.other_columns.end(), c) == h.other_columns.end())
      fields.push_back(c);
  l.question = fields[0];
  l.answer = fields[1];
  l.counters = h.lines == 0;
  return l;
}

// A field as text: HTML made text where the file says its fields are HTML,
// or where a field of a file that does not say plainly is.
struct field_text {
  std::string text;
  bool changed = false;
  bool image = false;
};

field_text text_of_field(const std::string& raw, std::optional<bool> html) {
  if (html == false || (!html && !looks_like_html(raw))) return {raw};
  html_text t = text_of_html(raw);
  return {std::move(t.text), t.changed, t.image};
}

// The pair of a row: its question and answer made text, its counters, and
// its deck as a lesson.
found_pair pair_of(const record& r, const layout& l, const export_header& header,
                   lesson_filing& decks, std::size_t& html_fields) {
  found_pair p;
  p.line = r.line;
  const field_text q = text_of_field(cell(r, l.question), header.html);
  const field_text a = text_of_field(cell(r, l.answer), header.html);
  html_fields += q.changed + a.changed;
  p.question = q.text;
  p.answer = a.text;
  const bool question_picture = q.image && trimmed(q.text).empty();
  if (question_picture || (a.image && trimmed(a.text).empty()))
    p.skip = std::string(question_picture ? "frågan" : "svaret") + " är en bild och ingen text";
  if (l.counters && has_counters(r)) {
    p.errors = trimmed(r.cells[2]);
    p.tries = trimmed(r.cells[3]);
  }
  if (header.deck_column) {
    const std::string deck = trimmed(cell(r, *header.deck_column));
    if (!deck.empty()) decks.file(p, deck);
  }
  return p;
}

// Spreadsheets may end with many empty rows: one notice names the first few.
notice empty_rows_notice(const std::vector<std::size_t>& empty_rows) {
  std::string lines;
  for (std::size_t i = 0; i < empty_rows.size() && i < 5; ++i)
    lines += (i ? ", " : "") + std::to_string(empty_rows[i]);
  if (empty_rows.size() > 5) lines += ", ...";
  return {0, (empty_rows.size() == 1 ? std::string("en tom rad")
                                     : std::to_string(empty_rows.size()) + " tomma rader") +
                 " hoppades över (rad " + lines + ")"};
}

// The rows as found pairs in out, with the notices of the rows skipped.
void add_pairs(const std::vector<record>& records, const export_header& header,
               const delimited_options& o, read_result& out) {
  const layout l = layout_of(header, o);
  // A deck column makes the decks lessons, so that --lesson takes one deck.
  lesson_filing decks(out);
  std::vector<std::size_t> empty_rows;
  std::size_t html_fields = 0;
  bool first_row = true;
  for (const record& r : records) {
    if (is_empty_record(r)) {
      empty_rows.push_back(r.line);
      continue;
    }
    if (first_row) {
      first_row = false;
      // A flashcard export names its columns in its header, if anywhere.
      const bool header_row = o.header ? *o.header : header.lines == 0 && is_header(r, records, l);
      if (header_row) {
        out.notices.push_back(
            {r.line, "rubrikrad \"" + trimmed(cell(r, l.question)) + "\" / \"" +
                         trimmed(cell(r, l.answer)) + "\", hoppades över" +
                         (o.header ? "" : " (--no-header läser den som ett par)")});
        continue;
      }
    }
    out.pairs.push_back(pair_of(r, l, header, decks, html_fields));
  }
  if (html_fields > 0)
    out.notices.push_back(
        {0, std::to_string(html_fields) +
                " fält var HTML och blev text (taggar och [sound:...] togs bort, &nbsp; &amp; ... "
                "blev tecken)"});
  if (!empty_rows.empty()) out.notices.push_back(empty_rows_notice(empty_rows));
}

}  // namespace

read_result read_delimited(std::string_view bytes, format f, const delimited_options& o) {
  read_result out;
  if (bytes.size() > max_input_bytes) {
    out.error = "filen är större än " + std::to_string(max_input_bytes >> 20) +
                " MB; det är ingen ordlista";
    return out;
  }
  const auto text = decode_file_text(bytes, true, o.encoding);
  if (!text) {
    out.error = o.encoding ? "filen går inte att läsa med den kodning --encoding anger"
                           : "filen är varken UTF-8, UTF-16, Windows-1252 eller en DOS-kodsida";
    return out;
  }
  const auto lines = lines_with_ends(text->utf8);
  const export_header header = read_export_header(lines);
  std::size_t first = header.lines;
  if (first > 0)
    out.notices.push_back({1, std::to_string(first) +
                                  " inställningsrader från exporten (#...:...), lästes och "
                                  "hoppades över"});
  std::optional<char> named = header.separator;
  if (first == 0 && !lines.empty()) {
    named = separator_line(lines[0]);
    if (named) {
      first = 1;
      out.notices.push_back({1, "raden sep=" + std::string(1, *named) + " anger avgränsaren"});
    }
  }
  const char separator = o.separator        ? *o.separator
                         : named            ? *named
                         : f == format::tsv ? '\t'
                                            : guessed_separator(lines, first);
  const bool flashcard_export = header.lines > 0;
  parse_outcome parsed = parse_lines(lines, first, separator, true);
  if (parsed.error_line != 0 && (f == format::tsv || flashcard_export)) {
    // Some flashcard programs write cells without quoting: a quote is a letter there.
    parsed = parse_lines(lines, first, separator, false);
    out.notices.push_back({0, "citattecken lästes som vanliga tecken (cellerna är inte citerade)"});
  }
  if (parsed.error_line != 0) {
    out.error = "rad " + std::to_string(parsed.error_line) +
                ": citattecknen går inte ihop (en cell inom citattecken ska sluta med ett "
                "citattecken följt av " +
                separator_shown(separator) + " eller radslut)";
    return out;
  }
  if (parsed.too_many) {
    out.error = "filen har mer än " + std::to_string(max_records) + " rader; dela upp den";
    return out;
  }
  const char* kind = flashcard_export   ? "export från kortprogram"
                     : f == format::tsv ? "TSV"
                                        : "CSV";
  out.what = std::string(kind) + ", " + text->encoding + ", " + separator_shown(separator);
  if (text->guessed)
    out.notices.push_back({0, "teckenkodningen " + text->encoding +
                                  " valdes efter bokstäverna i orden; --encoding väljer en annan"});

  add_pairs(parsed.records, header, o, out);
  return out;
}

namespace {

std::string quoted(const std::string& utf8) {
  std::string out(utf8.size() * 2 + 2, '\0');
  out.resize(csv_write2(out.data(), out.size(), utf8.data(), utf8.size(), '"'));
  return out;
}

// TSV's readers take a cell as it stands; only a cell that would break the
// row (or read as a quoted one, or as an export's setting) is quoted.
std::string tsv_cell(const std::string& utf8) {
  if (utf8.find_first_of("\t\r\n\"") == std::string::npos && (utf8.empty() || utf8[0] != '#'))
    return utf8;
  return quoted(utf8);
}

}  // namespace

std::string write_csv(const std::vector<question_pair>& pairs, char separator) {
  const std::string s(1, separator);
  // The mark tells spreadsheets the file is UTF-8; the header names the columns.
  std::string out =
      "\xEF\xBB\xBF"
      "Fråga" +
      s + "Svar" + s + "Fel" + s + "Försök\r\n";
  for (const auto& p : pairs) {
    out += quoted(to_utf8(p.question, p.question_as_read)) + s +
           quoted(to_utf8(p.answer, p.answer_as_read)) + s + std::to_string(p.error_count) + s +
           std::to_string(p.try_count) + "\r\n";
  }
  return out;
}

std::string write_tsv(const std::vector<question_pair>& pairs) {
  // The header a flashcard import reads: the texts are plain, no HTML; and no
  // first pair is taken for column names when the file is read back.
  std::string out = "#separator:tab\n#html:false\n";
  for (const auto& p : pairs)
    out += tsv_cell(to_utf8(p.question, p.question_as_read)) + "\t" +
           tsv_cell(to_utf8(p.answer, p.answer_as_read)) + "\n";
  return out;
}

}  // namespace verozi::list_formats
