// The printed page of "Skriva ut" as the spooler would get it, and what
// print_list does with the printer's answer.
#include "printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "case_name.h"
#include "console/cp437.h"
#include "console/failure.h"
#include "headless/headless_host.h"

namespace {

using console::cp;

struct page_case {
  const char* what;
  std::vector<std::pair<const char*, const char*>> pairs;  // UTF-8
  const char* heading;
  std::vector<std::string> lines;  // UTF-8, without CR LF
};

// The last line gets its CR LF as well, so a closing "" in a case stands for one empty line at the
// end of the page.
std::string job_of(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

class printed_page : public ::testing::TestWithParam<page_case> {};

TEST_P(printed_page, is_laid_out_from_column_6_with_answers_behind_the_longest_question) {
  const page_case& c = GetParam();
  console::headless::headless_host host({});
  console::console con(host);
  verozi::verozi_state s(con);
  for (const auto& [q, a] : c.pairs) {
    // The list is used from index 1, so the count goes up before it serves as the index of the new
    // pair. The counters 3 and 7 are there to show that they stay off the page.
    ++s.pair_count;
    s.question_list[static_cast<std::size_t>(s.pair_count)] = {cp(q), cp(a), 3, 7};
  }
  console::printer p;
  verozi::print_page(s, p, "05-17-2026", cp(c.heading));
  // The pairs and the heading went in as code page 437, but the expected lines are compared as
  // UTF-8: the job text has to come out converted.
  EXPECT_EQ(job_of(c.lines), p.job_text()) << c.what;
}

// Columns:            1   5    10   15   20   25   30   35   40
const std::string date_line = "     Utskriftsdatum: 05-17-2026  Antal: ";

// Answers start two blanks behind the longest question. "kattungar" fills columns 6 to 14, so they
// start in column 17 and "hund" gets seven blanks. The width counts characters, not UTF-8 bytes:
// "blå bär" is 7, which puts the answers in column 15.
INSTANTIATE_TEST_SUITE_P(
    cases, printed_page,
    ::testing::Values(
        page_case{"an empty list prints the date line and one empty line",
                  {},
                  "",
                  {date_line + " 0 ", ""}},
        page_case{"an empty list with a heading",
                  {},
                  "GLOSOR",
                  {date_line + " 0 ", "", "     GLOSOR", ""}},
        page_case{"questions of 4 and 9 characters: every answer from column 17",
                  {{"hund", "dog"}, {"kattungar", "kittens"}},
                  "",
                  {date_line + " 2 ", "", "     hund       dog", "     kattungar  kittens"}},
        page_case{"Swedish letters, the heading and the count of ten or more",
                  {{"å", "1"},
                   {"ä", "2"},
                   {"ö", "3"},
                   {"Å", "4"},
                   {"Ä", "5"},
                   {"Ö", "6"},
                   {"é", "7"},
                   {"ü", "8"},
                   {"blå bär", "blueberries"},
                   {"b", "10"}},
                  "VECKA 3 - FRUKT",
                  {date_line + " 10 ", "", "     VECKA 3 - FRUKT", "", "     å        1",
                   "     ä        2", "     ö        3", "     Å        4", "     Ä        5",
                   "     Ö        6", "     é        7", "     ü        8",
                   "     blå bär  blueberries", "     b        10"}}),
    test_support::name_from_what{});

TEST(question_width, is_the_longest_question_and_0_for_an_empty_list) {
  console::headless::headless_host host({});
  console::console con(host);
  verozi::verozi_state s(con);
  EXPECT_EQ(0, verozi::question_width(s));
  s.pair_count = 3;
  s.question_list[1] = {"abc", "a much longer answer", 0, 0};
  // The longest question stands between two shorter ones, so neither the first nor the last pair
  // can give the 35 by chance.
  s.question_list[2] = {std::string(35, 'x'), "b", 0, 0};
  s.question_list[3] = {"", "c", 0, 0};
  EXPECT_EQ(35, verozi::question_width(s));
}

// print_list through key scripts, with the job going to a file that a
// program of the system writes (or to no program at all).
struct print_run {
  std::string printed;  // what reached the job file
  // Empty when print_list came back without throwing, otherwise the number of the console::failure
  // it threw.
  std::optional<int> failure;
  int error_context = 0;
};

print_run run_print(const std::string& script, std::vector<std::string> spooler_argv,
                    const std::string& out) {
  console::headless::headless_options o;
  o.script = script;
  o.date = {2026, 5, 17};
  console::headless::headless_host host(o);
  console::console con(host);
  // The spooler has to be set before print_list runs, as this is the command that gets the job on
  // its standard input.
  con.the_printer().set_spooler(std::move(spooler_argv));
  verozi::verozi_state s(con);
  s.pair_count = 1;
  s.question_list[1] = {"hus", "house", 0, 0};
  print_run r;
  try {
    verozi::print_list(s);
  } catch (const console::failure& f) {
    r.failure = f.number;
  }
  r.error_context = s.error_context;
  // A job file that was not written cannot be opened, and printed is then an empty string. Reading
  // it here counts on the spooler being done when print_list comes back.
  std::ifstream in(out, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  r.printed = text.str();
  return r;
}

class print_list_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart. Tests in one process
    // share the name, so TearDown has to empty it between them.
    dir_ = std::filesystem::temp_directory_path() / ("printing-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Just the path: the file is left for the spooler to create, so its existence tells whether
    // one was started.
    out_ = (dir_ / "job").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::string out_;
};

TEST_F(print_list_test, j_prints_the_heading_as_typed_in_capitals) {
  const print_run r = run_print("\"vecka 3\" Enter \"j\"", {"tee", out_}, out_);
  EXPECT_FALSE(r.failure);
  EXPECT_EQ(job_of({"     Utskriftsdatum: 05-17-2026  Antal:  1 ", "", "     VECKA 3", "",
                    "     hus  house"}),
            r.printed);
}

TEST_F(print_list_test, n_and_esc_at_the_readiness_question_print_nothing) {
  for (const char* answer : {"\"n\"", "\"N\"", "Esc"}) {
    // tee creates its file even when it gets no input, so a missing file means that no job was
    // begun, not that an empty one was sent. The three answers can share the path because none may
    // create it.
    const print_run r = run_print(std::string("Enter ") + answer, {"tee", out_}, out_);
    EXPECT_FALSE(r.failure) << answer;
    EXPECT_FALSE(std::filesystem::exists(out_)) << answer << ": the spooler was started";
  }
}

TEST_F(print_list_test, esc_at_the_heading_prints_without_a_heading) {
  // Esc drops the "abc" already typed and goes on to the readiness question, where a capital J
  // counts as yes.
  const print_run r = run_print("\"abc\" Esc \"J\"", {"tee", out_}, out_);
  EXPECT_EQ(job_of({"     Utskriftsdatum: 05-17-2026  Antal:  1 ", "", "     hus  house"}),
            r.printed);
}

TEST_F(print_list_test, a_missing_or_refusing_spooler_is_a_printer_failure) {
  const print_run missing = run_print("Enter \"j\"", {(dir_ / "no-spooler").string()}, out_);
  // The program named here does not exist, which has to give another failure number than one that
  // runs and exits with 1. Both leave 3 in error_context.
  EXPECT_EQ(console::failure_printer_missing, missing.failure);
  EXPECT_EQ(3, missing.error_context);
  // Reads the whole job and then says no, as a spooler with no printer does.
  const print_run refused = run_print("Enter \"j\"", {"sh", "-c", "cat >/dev/null; exit 1"}, out_);
  EXPECT_EQ(console::failure_printer_refused, refused.failure);
  EXPECT_EQ(3, refused.error_context);
}

}  // namespace
