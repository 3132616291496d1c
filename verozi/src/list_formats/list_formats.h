// Word lists in other programs' formats: CSV and TSV (spreadsheets, flashcard
// exports) and KVTML 1 and 2 (vocabulary trainers' XML).
//
// A reader turns a file's bytes into found pairs: UTF-8 texts as the file has
// them, with the line each came from, plus notices for the report. checked_pairs
// then makes list pairs of them (code page 437, trimmed, counters checked),
// skipping and reporting what no list can hold. A writer turns list pairs into
// a file's bytes. Nothing here touches the screen or the disk.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state.h"
#include "text_encoding.h"

namespace verozi::list_formats {

enum class format { csv, tsv, kvtml };

// Bytes past this are no word list; the reader refuses them with a message.
inline constexpr std::size_t max_input_bytes = 16 << 20;

// More pairs than fifty lists hold is no word list but a mistake: a file with
// more rows or entries is refused.
inline constexpr std::size_t max_found_pairs = 50 * max_pairs;

// A text longer than this no one types; the list file is not meant for it.
inline constexpr std::size_t max_text_length = 1000;

struct notice {
  std::size_t line = 0;  // 0: the file as a whole
  std::string text;      // UTF-8
};

struct found_pair {
  std::size_t line = 0;
  std::string question;  // UTF-8
  std::string answer;
  // The counters as the file writes them, when it has a place for them.
  std::optional<std::string> errors;
  std::optional<std::string> tries;
  // Positions in read_result::lessons of the lessons (decks) that hold the
  // pair; a lesson inside another is held by both.
  std::vector<std::size_t> lessons;
  // Why the reader found no pair here though the row has cells ("frågan är
  // en bild"): checked_pairs skips and counts it.
  std::optional<std::string> skip;
};

// A part of the file a teacher can import on its own (a KVTML lesson, a
// flashcard deck), with the number of pairs filed under it.
struct lesson {
  std::string name;  // UTF-8, as the report shows it and --lesson takes it
  std::size_t pairs = 0;
};

struct read_result {
  std::vector<found_pair> pairs;
  std::vector<notice> notices;
  std::vector<lesson> lessons;  // in the order of the file; none when it has none
  std::string what;             // how the file was read ("CSV, UTF-8, semikolon")
  std::string error;            // not empty: the file cannot be read at all
};

// question and answer: 1-based positions of the languages in a KVTML 2
// file's list of identifiers, of original and translations in a KVTML 1
// file, of the columns in a CSV or TSV file.
struct kvtml_columns {
  int question = 1;
  int answer = 2;
};

// What the user decided on the command line, over what a CSV or TSV file
// says of itself or its content suggests.
struct delimited_options {
  std::optional<char> separator = std::nullopt;
  std::optional<bool> header = std::nullopt;  // --header, --no-header: the first row names columns
  std::optional<text_encoding> encoding = std::nullopt;
  std::optional<kvtml_columns> columns = std::nullopt;
};

read_result read_delimited(std::string_view bytes, format f,
                           const delimited_options& options = {});  // csv or tsv
read_result read_kvtml(std::string_view bytes, kvtml_columns columns);

struct checked_list {
  std::vector<question_pair> pairs;
  std::vector<std::size_t> lines;  // where each pair came from
  std::vector<notice> notices;
  std::size_t skipped = 0;
  std::size_t lower_case_answers = 0;  // pairs whose answer "Versaler" cannot type
};

// A code page 437 text as "Versaler" would store it typed (the line input's
// conversion, handed in so that this module needs no screen).
using capitals_of_text = std::string (*)(const std::string& cp437);

// The found pairs as list pairs; with store_in_capitals, turned by capitals.
checked_list checked_pairs(const std::vector<found_pair>& found, capitals_of_text capitals,
                           bool store_in_capitals);

// separator: ',' or ';' (what a spreadsheet in a Swedish locale expects).
std::string write_csv(const std::vector<question_pair>& pairs, char separator = ',');
std::string write_tsv(const std::vector<question_pair>& pairs);
std::string write_kvtml(const std::vector<question_pair>& pairs, std::string_view title_utf8);

}  // namespace verozi::list_formats
