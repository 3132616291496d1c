// Test sheets, answer keys and mistakes sheets (verozi --sheet): the order a
// seed gives and that it is the same on every machine, the sheets' whole text
// for a small list, what holds for 200 pairs and for long texts, the printer,
// and what the command refuses.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "case_name.h"
#include "console/cp437.h"
#include "in_own_folder.h"
#include "list_file.h"
#include "question_pairs.h"
#include "sheet_command.h"
#include "sheet_layout.h"
#include "sheet_order.h"
#include "sheet_pdf.h"

namespace {

namespace sh = verozi::sheets;
using console::cp;
using test_pairs::pair;
using verozi::question_pair;

// The generator's first outputs for seed 0, as its authors' reference code
// prints them: a change of the generator, or of its arithmetic on another
// machine, shows here first.
TEST(sheet_order, splitmix64_gives_its_published_first_outputs) {
  sh::splitmix64 g(0);
  // Each call moves the generator on, so the three values are checked in this order on one object.
  EXPECT_EQ(0xE220A8397B1DCDAFu, g.next());
  EXPECT_EQ(0x6E789E6AA1B965F4u, g.next());
  EXPECT_EQ(0x06C45D188009454Fu, g.next());
}

// The orders below were worked out by a separate reading of the documented
// steps (SplitMix64, Fisher-Yates from the end, draws below 2^64 mod n
// drawn again), so a sheet printed today and its key printed elsewhere agree.
TEST(sheet_order, a_seed_gives_the_same_order_everywhere) {
  // The numbers are list positions counted from 0: here the first question asked is the seventh
  // pair of the list.
  EXPECT_EQ((std::vector<int>{6, 3, 2, 9, 8, 1, 4, 7, 0, 5}), sh::shuffled_positions(10, 0));
  EXPECT_EQ((std::vector<int>{8, 1, 5, 9, 0, 4, 3, 2, 6, 7}), sh::shuffled_positions(10, 7));
  // 4294967295 is the largest seed that --seed takes.
  EXPECT_EQ((std::vector<int>{2, 3, 1, 4, 0}), sh::shuffled_positions(5, 4294967295u));
  const std::vector<int> big = sh::shuffled_positions(200, 12345);
  EXPECT_EQ((std::vector<int>{162, 20, 41, 61, 31, 156, 90, 51, 143, 84}),
            std::vector<int>(big.begin(), big.begin() + 10));
  // A set drops duplicates, so 200 elements mean that no position was drawn twice.
  EXPECT_EQ(200u, std::set<int>(big.begin(), big.end()).size());
  EXPECT_EQ(std::vector<int>{}, sh::shuffled_positions(0, 3));
  EXPECT_EQ(std::vector<int>{0}, sh::shuffled_positions(1, 3));
}

// A draw below a bound is never above it, and every value of a small bound
// comes up about as often as the others.
TEST(sheet_order, bounded_draws_favour_no_value) {
  sh::splitmix64 g(99);
  std::map<std::uint64_t, int> seen;
  // Counting in a map rather than an array lets a value outside 0 to 2 show up as a fourth entry
  // instead of writing out of bounds.
  for (int i = 0; i < 30000; ++i) ++seen[g.below(3)];
  ASSERT_EQ(3u, seen.size());
  for (const auto& [value, times] : seen) {
    EXPECT_LT(value, 3u);
    // A fair draw gives 30000 / 3 = 10000 of each with a standard deviation of about 82, so 400 is
    // nearly five of them. The seed is fixed, so the counts are the same in every run and the test
    // cannot fail now and then.
    EXPECT_NEAR(10000, times, 400) << value;
  }
  EXPECT_EQ(0u, g.below(1));
}

// --- The whole text of each sheet of a small list -------------------------

// Six animals; in the seed 7 order they come as katt, ko, hund, häst, älg,
// fågel, in the seed 8 order as ko, hund, fågel, katt, häst, älg. Hardest
// first: ko (an error and no try), häst (1 of 1), katt (3 of 4), älg (3 of
// 12) before fågel (2 of 8, the same rate with fewer errors); hund has none.
const std::vector<question_pair> animals = {
    pair("hund", "dog", 0, 4),   pair("katt", "cat", 3, 4), pair("häst", "horse", 1, 1),
    pair("fågel", "bird", 2, 8), pair("älg", "elk", 3, 12), pair("ko", "cow", 1, 0),
};

// The ruled line a pupil writes on, n columns long. An answer's line runs to column 72, so its
// length is 72 less the column it starts from.
std::string u(int n) { return std::string(static_cast<std::size_t>(n), '_'); }

const std::string name_line = "Namn: " + u(44);

struct sheet_case {
  const char* what;
  std::vector<std::string> args;   // after --sheet djur.txt --to blad.txt
  std::vector<std::string> lines;  // UTF-8
  // GoogleTest finds this friend by the argument's type and prints the label in place of the bytes
  // of the whole case.
  friend void PrintTo(const sheet_case& c, std::ostream* os) { *os << c.what; }
};

// The fixture is already a ::testing::Test, so the parameter comes from WithParamInterface:
// TestWithParam would bring in Test a second time. The folder of its own is needed because the
// tests use plain relative file names.
class sheet_text : public test_support::in_own_folder,
                   public ::testing::WithParamInterface<sheet_case> {};

sh::sheet_surroundings fixed_surroundings() {
  // Filled in by position: today's date, the function that picks a seed when --seed is not given,
  // and the printer. With these fixed, a sheet has the same text on every day and in every run.
  // The null printer suits tests that write to a file; the others put their own in.
  return {{2026, 5, 17}, [] { return std::uint64_t{4711}; }, nullptr};
}

std::string contents(const char* name) {
  // Binary mode keeps the CR LF pairs as they are in the file, which the comparisons need. A file
  // that cannot be opened gives an empty string.
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_list(const char* name, const std::vector<question_pair>& pairs) {
  // An ASSERT needs a function that returns void and leaves just this one: the calling test is
  // marked as failed but runs on.
  ASSERT_TRUE(verozi::list_file::create_new_file(name, verozi::list_file::format(pairs)));
}

// Nothing is converted here, so comparing with a written file also checks that the file is UTF-8,
// although the list's texts are in code page 437.
std::string text_of(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

TEST_P(sheet_text, is_laid_out_as_the_teacher_hands_it_out) {
  const sheet_case& c = GetParam();
  write_list("djur.txt", animals);
  std::vector<std::string> args = {"--sheet", "djur.txt", "--to", "blad.txt"};
  // The case's arguments go behind the fixed ones, so a case need only name the options it is
  // about.
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::ostringstream out, err;
  // The command's own error text is added to the failure, since blad.txt may not exist then and
  // comparing it would tell little.
  ASSERT_EQ(0, sh::run_sheet_command(args, out, err, fixed_surroundings())) << err.str();
  EXPECT_EQ(text_of(c.lines), contents("blad.txt")) << c.what;
}

// An item's number takes 5 columns and the answers start two blanks behind the longest question on
// the sheet: 5 + 5 + 2 = 12 with "fågel", so the line for the answer is 60 long. The width comes
// from the pairs taken, not the whole list: with --count 3 the longest is "katt" and the answers
// start at 11. On a mistakes sheet --count cuts after the sorting, and --reverse swaps the texts
// but not the headings above them. The number 4711 comes from fixed_surroundings, and the heading
// "djur" from the file's name without its ending.
INSTANTIATE_TEST_SUITE_P(
    cases, sheet_text,
    ::testing::Values(
        sheet_case{
            "a test sheet in the seed's order, a line for each answer",
            {"--seed", "7", "--title", "Djur"},
            {"Djur", "Datum: 2026-05-17          Antal frågor: 6                 Provnummer: 7", "",
             name_line, "", "  1. katt   " + u(60), "", "  2. ko     " + u(60), "",
             "  3. hund   " + u(60), "", "  4. häst   " + u(60), "", "  5. älg    " + u(60), "",
             "  6. fågel  " + u(60)}},
        sheet_case{"its key: the same order, the answers",
                   {"--seed", "7", "--title", "Djur", "--key"},
                   {"Facit: Djur",
                    "Datum: 2026-05-17          Antal frågor: 6                 Provnummer: 7", "",
                    "  1. katt   cat", "  2. ko     cow", "  3. hund   dog", "  4. häst   horse",
                    "  5. älg    elk", "  6. fågel  bird"}},
        sheet_case{"another seed, another order; the list's name as the heading",
                   {"--seed", "8", "--key"},
                   {"Facit: djur",
                    "Datum: 2026-05-17          Antal frågor: 6                 Provnummer: 8", "",
                    "  1. ko     cow", "  2. hund   dog", "  3. fågel  bird", "  4. katt   cat",
                    "  5. häst   horse", "  6. älg    elk"}},
        sheet_case{
            "--reverse asks the answers",
            {"--seed", "7", "--title", "Djur", "--reverse"},
            {"Djur", "Datum: 2026-05-17          Antal frågor: 6                 Provnummer: 7", "",
             name_line, "", "  1. cat    " + u(60), "", "  2. cow    " + u(60), "",
             "  3. dog    " + u(60), "", "  4. horse  " + u(60), "", "  5. elk    " + u(60), "",
             "  6. bird   " + u(60)}},
        sheet_case{"--reverse in the key gives the questions",
                   {"--seed", "7", "--title", "Djur", "--reverse", "--key"},
                   {"Facit: Djur",
                    "Datum: 2026-05-17          Antal frågor: 6                 Provnummer: 7", "",
                    "  1. cat    katt", "  2. cow    ko", "  3. dog    hund", "  4. horse  häst",
                    "  5. elk    älg", "  6. bird   fågel"}},
        sheet_case{"--count takes the first of the seed's order, on the sheet and the key",
                   {"--seed", "7", "--title", "Djur", "--count", "3", "--key"},
                   {"Facit: Djur",
                    "Datum: 2026-05-17          Antal frågor: 3                 Provnummer: 7", "",
                    "  1. katt  cat", "  2. ko    cow", "  3. hund  dog"}},
        sheet_case{"--count above the list's length takes it all",
                   {"--seed", "7", "--title", "Djur", "--count", "200", "--key"},
                   {"Facit: Djur",
                    "Datum: 2026-05-17          Antal frågor: 6                 Provnummer: 7", "",
                    "  1. katt   cat", "  2. ko     cow", "  3. hund   dog", "  4. häst   horse",
                    "  5. älg    elk", "  6. fågel  bird"}},
        sheet_case{"without --seed the picked one is printed",
                   {"--key", "--count", "1"},
                   {"Facit: djur",
                    "Datum: 2026-05-17          Antal frågor: 1              Provnummer: 4711", "",
                    "  1. häst  horse"}},
        sheet_case{"mistakes: the pairs with errors, hardest first, with their counters",
                   {"--mistakes", "--title", "Djur"},
                   {"Att öva på: Djur", "Datum: 2026-05-17          Antal par: 5", "",
                    "     Fråga  Svar                                             Fel  Försök",
                    "  1. ko     cow                                                1       0",
                    "  2. häst   horse                                              1       1",
                    "  3. katt   cat                                                3       4",
                    "  4. älg    elk                                                3      12",
                    "  5. fågel  bird                                               2       8"}},
        sheet_case{"mistakes with --count: the hardest ones",
                   {"--mistakes", "--title", "Djur", "--count", "2", "--reverse"},
                   {"Att öva på: Djur", "Datum: 2026-05-17          Antal par: 2", "",
                    "     Fråga  Svar                                             Fel  Försök",
                    "  1. cow    ko                                                 1       0",
                    "  2. horse  häst                                               1       1"}}),
    test_support::name_from_what{});

// --- 200 pairs and long texts --------------------------------------------

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  // Reading with >> takes any run of blanks as one gap, so the padding between columns leaves no
  // trace in the words.
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A question and its answer share their number, so a test can tell from "q17" alone that "a17"
// belongs to it, wherever the seed puts the pair. The texts have no blanks, so each stays one word
// in words_of.
std::vector<question_pair> numbered_pairs(int n) {
  std::vector<question_pair> pairs;
  for (int i = 1; i <= n; ++i)
    pairs.push_back({"q" + std::to_string(i), "a" + std::to_string(i), 0, 0});
  return pairs;
}

sh::sheet sheet_of(const std::vector<question_pair>& list, sh::sheet_kind kind, std::uint64_t seed,
                   bool reverse = false) {
  // The count is left as the request has it from the start, which takes the whole list. Title and
  // date are fixed, so two sheets differ by kind, seed and direction alone.
  sh::sheet_request r;
  r.kind = kind;
  r.seed = seed;
  r.reverse = reverse;
  r.title = "Prov";
  r.date = {2026, 5, 17};
  return sh::lay_out_sheet(list, r);
}

void expect_within_the_sheet(const sh::sheet& s, const char* what) {
  // The lines hold one byte for each character, so the size is the number of columns.
  for (const auto& line : sh::sheet_lines(s))
    EXPECT_LE(line.size(), static_cast<std::size_t>(sh::sheet_columns)) << what << ": " << line;
}

// The pages of the PDF hold every line once, in order, each page at most its
// length; the items' lines are all there is besides the empty lines.
void expect_pages_hold_it_all(const sh::sheet& s, int lines_per_page) {
  std::vector<std::string> on_pages;
  for (const auto& page : sh::sheet_pages(s, lines_per_page)) {
    EXPECT_LE(page.size(), static_cast<std::size_t>(lines_per_page));
    // This has to be an ASSERT: front() on an empty page would be undefined.
    ASSERT_FALSE(page.empty());
    // An empty line that separates two items may fall away at a page break but must not open the
    // next page.
    EXPECT_FALSE(page.front().empty());
    for (const auto& line : page)
      if (!line.empty()) on_pages.push_back(line);
  }
  std::vector<std::string> all;
  for (const auto& line : sh::sheet_lines(s))
    if (!line.empty()) all.push_back(line);
  // Empty lines are left out on both sides, as the pages may hold fewer of them. Comparing the
  // vectors whole checks the order too, and that no line is lost or printed twice.
  EXPECT_EQ(all, on_pages);
}

TEST(sheet_content, two_hundred_pairs_each_once_and_the_key_matches_the_sheet) {
  const auto list = numbered_pairs(200);
  // The seeds include both ends of the range that --seed takes.
  for (const std::uint64_t seed : {0u, 1u, 4711u, 4294967295u}) {
    for (const bool reverse : {false, true}) {
      const sh::sheet test = sheet_of(list, sh::sheet_kind::test, seed, reverse);
      const sh::sheet key = sheet_of(list, sh::sheet_kind::key, seed, reverse);
      // Block 0 is the sheet's heading and block k holds item k, so 200 pairs make 201 blocks and
      // the loop below starts at 1.
      ASSERT_EQ(201u, test.blocks.size());
      ASSERT_EQ(201u, key.blocks.size());
      std::set<std::string> asked;
      for (std::size_t k = 1; k <= 200; ++k) {
        // A first line splits into the number, the text asked and then the ruled line or the
        // answer. The sizes are asserted before the words are used by index.
        const auto t = words_of(test.blocks[k].front());
        const auto a = words_of(key.blocks[k].front());
        ASSERT_EQ(3u, t.size()) << test.blocks[k].front();
        ASSERT_EQ(3u, a.size()) << key.blocks[k].front();
        EXPECT_EQ(std::to_string(k) + ".", t[0]);
        EXPECT_EQ(t[0], a[0]);
        // The teacher corrects by item number, so the sheet and its key must ask the same thing
        // under each number for the same seed and direction.
        EXPECT_EQ(t[1], a[1]) << "seed " << seed << ", item " << k;
        // Takes the number from the text asked and puts the other letter before it: "q17" must
        // have "a17" behind it, and with reverse "a17" must have "q17".
        EXPECT_EQ(std::string(1, reverse ? 'q' : 'a') + t[1].substr(1), a[2]);
        // The longest text here is "q200", so the line starts at 5 + 4 + 2 = 11 and runs to column
        // 72.
        EXPECT_EQ(u(72 - 11), t[2]);
        asked.insert(t[1]);
      }
      // No text was asked twice, so with 200 items the whole list is on the sheet.
      EXPECT_EQ(200u, asked.size());
      expect_within_the_sheet(test, "test sheet");
      expect_pages_hold_it_all(test, 43);
      expect_pages_hold_it_all(key, 43);
    }
  }
  // Two seeds, two orders.
  EXPECT_NE(sh::sheet_lines(sheet_of(list, sh::sheet_kind::key, 1)),
            sh::sheet_lines(sheet_of(list, sh::sheet_kind::key, 2)));
}

// Wrapping turns blanks into line ends and padding, so texts are compared by their letters alone.
// The argument is a copy, so the caller's text keeps its blanks.
std::string without_blanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// A question of 40 words and an answer of 25 (as an import keeps them, past
// what a field takes), and a word longer than a line: each wraps in its own
// column, nothing spills into the next, and no letter is lost.
TEST(sheet_content, long_texts_wrap_within_their_columns_and_lose_nothing) {
  std::string question, answer;
  for (int i = 1; i <= 40; ++i) question += (i > 1 ? " fråga" : "fråga") + std::to_string(i);
  for (int i = 1; i <= 25; ++i) answer += (i > 1 ? " svar" : "svar") + std::to_string(i);
  // There is no blank to wrap at, so this word has to be broken inside the column.
  const std::string long_word(150, 'x');
  // The three pairs put a long text on both sides, on the question's side and on the answer's
  // side. Each has an error, as a mistakes sheet would leave it out otherwise.
  const std::vector<question_pair> list = {
      {cp(question), cp(answer), 2, 3}, {long_word, "kort", 1, 1}, {"kort", long_word, 1, 2}};
  // Columns counted from 0: the test sheet's and the key's questions are 35
  // wide from 5, the key's answers 30 from 42; the mistakes sheet's texts 25
  // from 5 and from 32, its counters behind them.
  struct columns {
    sh::sheet_kind kind;
    // The pairs in the order the sheet should show them, so that block k can be checked against
    // order[k - 1].
    std::vector<question_pair> order;
    // An answer_width of 0 marks the test sheet, which has no answers to compare.
    std::size_t question_width, answer_from, answer_width;
  };
  // The seed 3 given to asked_pairs has to be the one given to sheet_of below, or the items would
  // be checked against the wrong pairs. The mistakes sheet has no seed in its order: it goes by
  // errors per try, 1 of 1, then 2 of 3, then 1 of 2, which is list[1], list[0], list[2].
  for (const columns& c :
       {columns{sh::sheet_kind::test, sh::asked_pairs(list, 3, std::nullopt), 35, 42, 0},
        columns{sh::sheet_kind::key, sh::asked_pairs(list, 3, std::nullopt), 35, 42, 30},
        columns{sh::sheet_kind::mistakes, {list[1], list[0], list[2]}, 25, 32, 25}}) {
    const sh::sheet s = sheet_of(list, c.kind, 3);
    expect_within_the_sheet(s, "long texts");
    expect_pages_hold_it_all(s, 43);
    ASSERT_EQ(4u, s.blocks.size());
    for (std::size_t k = 1; k <= 3; ++k) {
      const question_pair& p = c.order[k - 1];
      // A copy, as the empty lines at the end of the block are taken off it and the last line left
      // has to be one with text.
      std::vector<std::string> lines = s.blocks[k];
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
      std::string asked, expected, between;
      for (const auto& line : lines) {
        // Lines may end before the answer's column, and substr throws when it starts beyond the
        // end. With 'sheet_columns' blanks added, each cut is inside the string and has its full
        // width.
        const std::string padded = line + std::string(sh::sheet_columns, ' ');
        // The blank in front keeps the last word of one line from running into the first word of
        // the next, which words_of below depends on.
        asked += " " + padded.substr(5, c.question_width);
        // The gap between the two columns, 40 to 41 on a test sheet or key and 30 to 31 on a
        // mistakes sheet. A letter found here has spilled out of the question's column.
        between += padded.substr(5 + c.question_width, c.answer_from - 5 - c.question_width);
        if (c.answer_width > 0) expected += " " + padded.substr(c.answer_from, c.answer_width);
      }
      EXPECT_EQ(without_blanks(p.question), without_blanks(asked)) << "item " << k;
      EXPECT_EQ(std::string(between.size(), ' '), between) << "item " << k;
      if (c.answer_width > 0) {
        EXPECT_EQ(without_blanks(p.answer), without_blanks(expected)) << "item " << k;
      }
      if (p.question == long_word) {
        // Whole-number division gives a lower bound: at least 4 lines at width 35 and 6 at width
        // 25.
        EXPECT_GE(lines.size(), 150 / c.question_width);
      } else {
        // Words shorter than the column must not be broken. The long word is left out of this
        // check, since its pieces on several lines count as several words.
        EXPECT_EQ(words_of(p.question), words_of(asked)) << "item " << k;
      }
      if (c.answer_width > 0 && p.answer != long_word) {
        EXPECT_EQ(words_of(p.answer), words_of(expected)) << "item " << k;
      }
      // The test sheet's line for the answer follows the question's last line.
      if (c.kind == sh::sheet_kind::test) {
        // The ruled line runs from 42 to 72, the 30 columns where the key has its answer. The min
        // keeps substr from throwing on a line that is too short: it gives an empty text, and the
        // check fails with the line shown.
        EXPECT_EQ(u(72 - 42), lines.back().substr(std::min<std::size_t>(42, lines.back().size())))
            << lines.back();
      }
    }
  }
}

// --- The printer, the font, and what is refused --------------------------

class sheet_command : public test_support::in_own_folder {
 protected:
  int run(std::vector<std::string> args) {
    // Both streams are emptied first, so what a test compares is the text of its latest run and
    // not of all runs so far.
    out_.str("");
    err_.str("");
    auto around = fixed_surroundings();
    // The printer belongs to the fixture and outlives the run, so a spooler set by a test stays in
    // use until the test sets another.
    around.printer = &printer_;
    return sh::run_sheet_command(args, out_, err_, around);
  }
  console::printer printer_;
  std::ostringstream out_, err_;
};

// The printer gets the very text that --to FILE.txt writes, and says what it
// printed; a spooler that refuses the job is the printer not ready.
TEST_F(sheet_command, prints_what_a_text_file_holds_and_reports_a_refusal) {
  write_list("djur.txt", animals);
  printer_.set_spooler({"sh", "-c", "cat > job.txt"});
  ASSERT_EQ(0, run({"--sheet", "djur.txt", "--seed", "7"})) << err_.str();
  EXPECT_EQ("Skrev ut prov med 6 frågor ur djur.txt, provnummer 7.\n", out_.str());
  ASSERT_EQ(0, run({"--sheet", "djur.txt", "--seed", "7", "--to", "prov.txt"})) << err_.str();
  // With the seed given, the report just names it; the run with --key further down has a picked
  // seed, and there the report adds how to get the same order again.
  EXPECT_EQ("Skrev prov.txt: prov med 6 frågor ur djur.txt, provnummer 7.\n", out_.str());
  // job.txt still holds the first run's job, since the second went to a file. The comparison has
  // to stand before the next run, which prints and so overwrites it.
  EXPECT_EQ(contents("prov.txt"), contents("job.txt"));

  ASSERT_EQ(0, run({"--sheet", "djur.txt", "--key"})) << err_.str();
  EXPECT_EQ(
      "Skrev ut facit med 6 frågor ur djur.txt, provnummer 4711. Samma ordning igen: --seed "
      "4711.\n",
      out_.str());

  // A spooler that takes the whole job, then refuses it (one that ends at once
  // may close the pipe before the job is in, which reads as another fault).
  printer_.set_spooler({"sh", "-c", "cat >/dev/null; exit 1"});
  // Status 1 is for a command that was understood but could not be carried out; wrong arguments
  // give 2, as the refusals below show.
  EXPECT_EQ(1, run({"--sheet", "djur.txt", "--mistakes"}));
  EXPECT_EQ("verozi: Skrivaren ej klar! (utskriftskön tog inte emot utskriften)\n", err_.str());
  printer_.set_spooler({"/no/such/spooler"});
  EXPECT_EQ(1, run({"--sheet", "djur.txt"}));
  EXPECT_EQ("verozi: Skrivaren ej klar! (ingen utskriftskö svarade)\n", err_.str());
}

TEST_F(sheet_command, writes_a_pdf_and_over_no_file_without_force) {
  write_list("djur.txt", animals);
  // The ending decides the kind of file, and capitals count the same as small letters.
  ASSERT_EQ(0, run({"--sheet", "djur.txt", "--to", "prov.PDF"})) << err_.str();
  const std::string pdf = contents("prov.PDF");
  EXPECT_EQ("%PDF-", pdf.substr(0, 5));
  EXPECT_NE(std::string::npos, pdf.find("DejaVuSansMono")) << "the font is embedded";

  // Asking for the key makes the new contents differ from the old, so an overwritten file would be
  // noticed in the comparison below.
  EXPECT_EQ(1, run({"--sheet", "djur.txt", "--to", "prov.PDF", "--key"}));
  EXPECT_EQ("verozi: prov.PDF finns redan; välj ett annat namn, eller skriv över med --force\n",
            err_.str());
  EXPECT_EQ(pdf, contents("prov.PDF"));
  ASSERT_EQ(0, run({"--sheet", "djur.txt", "--to", "prov.PDF", "--key", "--force"})) << err_.str();
  EXPECT_NE(pdf, contents("prov.PDF"));

  const std::string list = contents("djur.txt");
  ASSERT_TRUE(verozi::list_file::create_new_file("djur-lista.txt", list));
  // --force allows writing over a file, but not over the list being read: that would put a sheet
  // where the pairs were.
  EXPECT_EQ(1, run({"--sheet", "djur-lista.txt", "--to", "djur-lista.txt", "--force"}));
  EXPECT_EQ("verozi: djur-lista.txt är listfilen som läses; välj ett annat namn\n", err_.str());
  EXPECT_EQ(list, contents("djur-lista.txt"));
}

// A sheet written to a file needs no printer, so the printer's settings
// cannot stop it; one for the printer still reports a bad one.
TEST_F(sheet_command, a_file_needs_no_printer_setting) {
  write_list("djur.txt", animals);
  ::setenv("CONSOLE_PRINT_TIMEOUT", "soon", 1);
  std::ostringstream out, err;
  // Called without surroundings, so that the command sets up its own; the fixture's printer would
  // keep the bad setting out of the test.
  const int to_file = sh::run_sheet_command({"--sheet", "djur.txt", "--to", "prov.txt"}, out, err);
  const int to_printer =
      sh::run_sheet_command({"--sheet", "djur.txt", "--title", "--to"}, out, err);
  ::unsetenv("CONSOLE_PRINT_TIMEOUT");
  // The results are checked after the variable is removed, so a failed check cannot leave it set
  // for the tests that follow.
  EXPECT_EQ(0, to_file) << err.str();
  EXPECT_TRUE(std::filesystem::exists("prov.txt"));
  EXPECT_EQ(2, to_printer);
  EXPECT_NE(std::string::npos, err.str().find("CONSOLE_PRINT_TIMEOUT")) << err.str();
}

// Every character code page 437 shows (byte 0 is a blank) is in the font the
// PDF is drawn with, so no letter of a list prints as a box.
TEST(sheet_pdf, its_font_has_every_character_of_code_page_437) {
  FT_Library library = nullptr;
  ASSERT_EQ(0, FT_Init_FreeType(&library));
  FT_Face face = nullptr;
  ASSERT_EQ(0, FT_New_Face(library, sh::sheet_font_file().c_str(), 0, &face));
  EXPECT_STREQ(sh::sheet_font_family, face->family_name);
  // The layout counts columns in characters, so columns line up on paper only if each glyph has
  // the same width.
  EXPECT_TRUE(FT_IS_FIXED_WIDTH(face));
  std::string missing;
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t c = console::cp437_to_unicode(static_cast<std::uint8_t>(byte));
    // FreeType answers 0 for a character without a glyph. The bytes are collected, so one failure
    // lists all that are missing.
    if (FT_Get_Char_Index(face, c) == 0) missing += " " + std::to_string(byte);
  }
  EXPECT_EQ("", missing) << "bytes without a glyph";
  // The face belongs to the library, so it is given back first.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

struct refusal_case {
  const char* what;
  std::vector<std::string> args;
  // 1 when the list or what it holds stands in the way, 2 when the arguments themselves are wrong.
  int status;
  std::string message;
  friend void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.what; }
};

class sheet_refusal : public test_support::in_own_folder,
                      public ::testing::WithParamInterface<refusal_case> {};

TEST_P(sheet_refusal, says_why_and_writes_nothing) {
  const refusal_case& c = GetParam();
  // Every case gets all four lists, so it can name the one it needs; borta.txt is the one that is
  // not written.
  write_list("djur.txt", animals);
  write_list("tom.txt", {});
  write_list("inga-fel.txt", {pair("hund", "dog", 0, 3)});
  // One field short, with three where a pair has four. It is written as plain text, since
  // write_list can only produce complete pairs.
  ASSERT_TRUE(verozi::list_file::create_new_file("trasig.txt", "\"hund\",\"dog\",1\r\n"));
  console::printer p;
  // A spooler that works, so that a job sent by mistake would leave job.txt behind and be caught
  // below.
  p.set_spooler({"sh", "-c", "cat > job.txt"});
  auto around = fixed_surroundings();
  around.printer = &p;
  std::ostringstream out, err;
  EXPECT_EQ(c.status, sh::run_sheet_command(c.args, out, err, around)) << c.what;
  // The whole error output is compared, so a second message or a usage text behind the first would
  // fail too.
  EXPECT_EQ("verozi: " + c.message + "\n", err.str()) << c.what;
  EXPECT_EQ("", out.str()) << c.what;
  // Both ways out are checked for each case, whichever one its arguments ask for.
  EXPECT_FALSE(std::filesystem::exists("blad.txt")) << c.what;
  EXPECT_FALSE(std::filesystem::exists("job.txt")) << c.what;
}

// The number cases stand right at the limits: 0 and 201 around a count of 1 to 200, and -1 and
// 4294967296 around the seeds. "7a" begins with a good number but must be refused as a whole, not
// read as 7. In the cases with status 1 the arguments are in order, and it is the list that
// decides.
INSTANTIATE_TEST_SUITE_P(
    cases, sheet_refusal,
    ::testing::Values(refusal_case{"an empty list",
                                   {"--sheet", "tom.txt", "--to", "blad.txt"},
                                   1,
                                   "tom.txt har inga par att göra ett prov av"},
                      refusal_case{"an empty list's key",
                                   {"--sheet", "tom.txt", "--key"},
                                   1,
                                   "tom.txt har inga par att göra ett facit av"},
                      refusal_case{"a list without errors has nothing to revise",
                                   {"--sheet", "inga-fel.txt", "--mistakes", "--to", "blad.txt"},
                                   1,
                                   "inga-fel.txt har inga par med fel att öva på"},
                      refusal_case{"a list that is not there",
                                   {"--sheet", "borta.txt"},
                                   1,
                                   "kan inte läsa borta.txt (filen finns inte)"},
                      refusal_case{"a list with bad data",
                                   {"--sheet", "trasig.txt", "--to", "blad.txt"},
                                   1,
                                   "trasig.txt: felaktiga data på rad 1"},
                      refusal_case{"a key and a mistakes sheet at once",
                                   {"--sheet", "djur.txt", "--key", "--mistakes"},
                                   2,
                                   "ange --key eller --mistakes, inte båda"},
                      refusal_case{"no pairs to take",
                                   {"--sheet", "djur.txt", "--count", "0"},
                                   2,
                                   "--count vill ha ett antal från 1 till 200"},
                      refusal_case{"more than a list holds",
                                   {"--sheet", "djur.txt", "--count", "201"},
                                   2,
                                   "--count vill ha ett antal från 1 till 200"},
                      refusal_case{"a negative seed",
                                   {"--sheet", "djur.txt", "--seed", "-1"},
                                   2,
                                   "--seed vill ha ett heltal från 0 till 4294967295"},
                      refusal_case{"a seed past 32 bits",
                                   {"--sheet", "djur.txt", "--seed", "4294967296"},
                                   2,
                                   "--seed vill ha ett heltal från 0 till 4294967295"},
                      refusal_case{"a seed that is no number",
                                   {"--sheet", "djur.txt", "--seed", "7a"},
                                   2,
                                   "--seed vill ha ett heltal från 0 till 4294967295"},
                      refusal_case{"a file of another kind",
                                   {"--sheet", "djur.txt", "--to", "blad.doc"},
                                   2,
                                   "--to vill ha ett filnamn som slutar på .pdf eller .txt"},
                      refusal_case{"--force without a file",
                                   {"--sheet", "djur.txt", "--force"},
                                   2,
                                   "--force hör till --to"},
                      refusal_case{"an option without its value",
                                   {"--sheet", "djur.txt", "--title"},
                                   2,
                                   "--title saknar sitt värde"},
                      refusal_case{"two lists",
                                   {"--sheet", "djur.txt", "--sheet", "tom.txt"},
                                   2,
                                   "--sheet tar en lista"},
                      refusal_case{"an import's option",
                                   {"--sheet", "djur.txt", "--import", "x.csv"},
                                   2,
                                   "okänt argument '--import'"}),
    test_support::name_from_what{});

}  // namespace
