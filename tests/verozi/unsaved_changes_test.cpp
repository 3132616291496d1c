// The question of confirm_discard for both kinds of unsaved work, the
// recovery file written when the program is ended from outside, and the
// error handler's messages.
#include "unsaved_changes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "case_name.h"
#include "console/cp437.h"
#include "headless/headless_host.h"
#include "in_own_folder.h"
#include "list_file.h"
#include "question_list.h"

namespace {

namespace fs = std::filesystem;
using console::cp;

// A program state on a headless console that plays the given keys.
struct program {
  // The script text feeds the headless host, and the console and the state are then built on top
  // of it. An empty script is for tests that expect no key to be read.
  explicit program(const std::string& keys) : host(options(keys)), con(host), s(con) {}
  // Static because it runs while host, the first member, is still being built, so no member may be
  // used here.
  static console::headless::headless_options options(const std::string& keys) {
    console::headless::headless_options o;
    o.script = keys;
    return o;
  }
  // Reads the 80 cells of row 25, counted from 1, drops the blanks that pad the row, and turns the
  // CP437 bytes into UTF-8. Expected texts can therefore stand as plain literals, and a blank row
  // gives "".
  std::string message_line() const {
    std::string row;
    for (int c = 1; c <= 80; ++c) row += static_cast<char>(con.screen().at(0, 25, c).ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return console::cp437_to_utf8(row);
  }
  // Pairs are numbered from 1: the count is raised first and then used as the index, so the first
  // pair lands in question_list[1] and slot 0 stays unused. The texts are stored as CP437, the
  // form the list is kept in, with both counters at 0.
  void add_pair(const char* q, const char* a) {
    ++s.pair_count;
    s.question_list[static_cast<std::size_t>(s.pair_count)] = {cp(q), cp(a), 0, 0};
  }
  // These three must keep this order. Members are built in the order they are declared, and con is
  // made from host, and s from con.
  console::headless::headless_host host;
  console::console con;
  verozi::verozi_state s;
};

// One question and its answer. unsaved_state 1 asks about changes to the list and 2 about drill
// results; action_words ends up inside the question, and key is a script for the headless host.
struct question_case {
  const char* what;
  int unsaved_state;
  const char* action_words;
  const char* key;
  const char* question;
  const char* answer;
};

class confirm_discard_question : public ::testing::TestWithParam<question_case> {};

TEST_P(confirm_discard_question, names_the_loss_and_the_action) {
  const question_case& c = GetParam();
  program p(c.key);
  p.s.unsaved_state = c.unsaved_state;
  // last_key carries data both ways: confirm_discard takes the words for the action from it and
  // leaves "J" or "N" there. The words are thus gone after the call.
  p.s.last_key = cp(c.action_words);
  verozi::confirm_discard(p.s);
  EXPECT_EQ(c.question, p.message_line()) << c.what;
  EXPECT_EQ(c.answer, p.s.last_key) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    cases, confirm_discard_question,
    ::testing::Values(
        question_case{"changes before ending, j answers J", 1, "avsluta", "\"j\"",
                      "Du har inte sparat de senaste ändringarna. Vill du ändå avsluta (j/n)?",
                      "J"},
        question_case{"results before ending, N answers N", 2, "avsluta", "\"N\"",
                      "Du har inte sparat de senaste resultaten. Vill du ändå avsluta (j/n)?", "N"},
        question_case{"changes before loading, Esc after another key answers N", 1, "hämta ny fil",
                      "\"x\" Enter Esc",
                      "Du har inte sparat de senaste ändringarna. Vill du ändå hämta ny fil (j/n)?",
                      "N"},
        question_case{"results before emptying, J answers J", 2, "tömma", "\"J\"",
                      "Du har inte sparat de senaste resultaten. Vill du ändå tömma (j/n)?", "J"}),
    test_support::name_from_what{});

// With nothing unsaved the program ends without a key. With unsaved changes "n" leaves quit false
// and "j" sets it.
TEST(quit_program, asks_only_when_something_is_unsaved_and_ends_only_on_j) {
  program saved("");
  verozi::quit_program(saved.s);
  EXPECT_TRUE(saved.s.quit);

  program kept("\"n\"");
  kept.s.unsaved_state = 1;
  verozi::quit_program(kept.s);
  EXPECT_FALSE(kept.s.quit);

  program ended("\"j\"");
  ended.s.unsaved_state = 1;
  verozi::quit_program(ended.s);
  EXPECT_TRUE(ended.s.quit);
  // Ending also clears the screen: the cursor is home at row 1, column 1, and the question is gone
  // from row 25.
  EXPECT_EQ(1, ended.con.cursor_row());
  EXPECT_EQ(1, ended.con.cursor_column());
  EXPECT_EQ(' ', ended.con.screen().at(0, 25, 1).ch);
}

class recovery_file : public test_support::in_own_folder {
 protected:
  // Binary mode keeps the CR LF line ends as they are on disk, so they are compared too. A file
  // that cannot be opened reads as "", so a match with a non-empty text also proves that the file
  // exists.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(recovery_file, a_list_without_a_name_goes_to_verozi_save_as_a_list_file) {
  program p("");
  p.add_pair("HÄST", "HORSE");
  p.s.unsaved_state = 1;
  const auto written = verozi::write_recovery_file(p.s);
  // ASSERT rather than EXPECT, because the next check dereferences the result.
  ASSERT_TRUE(written);
  EXPECT_EQ(fs::path("verozi.save"), *written);
  EXPECT_EQ(cp("\"HÄST\",\"HORSE\",0,0\r\n"), slurp("verozi.save"));
  // The first call left verozi.save behind and the state still counts as unsaved, so this second
  // save must take the next free name instead of writing over the first.
  EXPECT_NE(std::string::npos, verozi::save_before_end(p.s).find("verozi.save.1"));
}

TEST_F(recovery_file, nothing_is_written_when_nothing_is_unsaved) {
  program p("");
  p.add_pair("a", "b");
  EXPECT_FALSE(verozi::write_recovery_file(p.s));
  EXPECT_EQ("", verozi::save_before_end(p.s));
  // Looks at the whole folder, so a file left under any other name would be noticed as well.
  EXPECT_TRUE(fs::is_empty("."));
}

// The list is named in capitals while the file on disk is in small letters. The recovery name must
// follow the spelling on disk, ord/glosor.txt.
TEST_F(recovery_file, goes_beside_the_file_the_name_found) {
  fs::create_directories("ord");
  std::ofstream("ord/glosor.txt") << "x";
  program p("");
  p.add_pair("a", "b");
  p.s.unsaved_state = 2;
  p.s.list_file_name = "ORD/GLOSOR.TXT";
  EXPECT_EQ(fs::path("ord/glosor.txt.save"), verozi::recovery_base_name(p.s));
}

// A list whose own folder cannot take the recovery file (here: the folder is
// gone; the system test makes it read-only) and the folders tried after it.
class recovery_elsewhere : public recovery_file {
 protected:
  // The base class goes first, since dir_ is used below. Moving into work comes last, because the
  // folders are created relative to the test's own folder.
  void SetUp() override {
    recovery_file::SetUp();
    fs::create_directories("home");
    fs::create_directories("tmp");
    fs::create_directories("work");
    keep_env("HOME", (dir_ / "home").string());
    keep_env("TMPDIR", (dir_ / "tmp").string());
    fs::current_path("work");
  }
  // A variable that was not set before is removed again rather than set to an empty text, which
  // programs can tell apart. The base class goes last, mirroring SetUp.
  void TearDown() override {
    for (const auto& [name, value] : saved_env_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    recovery_file::TearDown();
  }
  // The old value is copied before setenv, which may invalidate the pointer from getenv. Keep each
  // name only once per test: TearDown replays the entries in order, so a second entry would put
  // the test's own value back.
  void keep_env(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_env_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  program list_named_in_a_lost_folder() {
    program p("");
    p.add_pair("HUND", "DOG");
    p.s.unsaved_state = 1;
    p.s.list_file_name = "ORD/GLOSOR.TXT";
    return p;
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

// Each flag rules out one more place. With current_gone alone the file goes to home; with
// home_gone as well it goes to tmp; with taken_in_home the name in home gets ".1" added.
struct elsewhere_case {
  const char* what;
  bool current_gone;
  bool home_gone;
  bool taken_in_home;
  const char* expected;  // relative to the test's folder
};

// The fixture already has a gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second Test.
class recovery_order : public recovery_elsewhere,
                       public ::testing::WithParamInterface<elsewhere_case> {};

TEST_P(recovery_order, takes_the_first_folder_that_takes_a_new_file) {
  const elsewhere_case& c = GetParam();
  if (c.taken_in_home) std::ofstream(dir_ / "home/GLOSOR.TXT.save") << "older";
  // fs::remove takes only an empty folder and throws otherwise, so a case must not set both
  // taken_in_home and home_gone.
  if (c.home_gone) fs::remove(dir_ / "home");
  if (c.current_gone) fs::remove(dir_ / "work");  // the current folder is gone under us
  program p = list_named_in_a_lost_folder();
  const verozi::end_save saved = verozi::save_list_before_end(p.s);
  EXPECT_FALSE(saved.lost) << c.what;
  const fs::path expected = dir_ / c.expected;
  EXPECT_EQ(cp("\"HUND\",\"DOG\",0,0\r\n"), slurp(expected)) << c.what;
  // Standard error names where it went (as it is reached from the current
  // folder) and why it is not beside the list.
  const std::string shown = std::string(c.expected).rfind("work/", 0) == 0
                                ? expected.filename().string()
                                : expected.string();
  // The " (" after the name pins its end: a report naming GLOSOR.TXT.save.1 does not pass for
  // GLOSOR.TXT.save.
  EXPECT_NE(std::string::npos, saved.report.find("den finns nu i " + shown + " (")) << saved.report;
  EXPECT_NE(std::string::npos, saved.report.find("ORD/GLOSOR.TXT.save")) << saved.report;
  if (c.taken_in_home) {
    EXPECT_EQ("older", slurp(dir_ / "home/GLOSOR.TXT.save"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    cases, recovery_order,
    ::testing::Values(
        elsewhere_case{"the current folder next", false, false, false, "work/GLOSOR.TXT.save"},
        elsewhere_case{"then the home folder", true, false, false, "home/GLOSOR.TXT.save"},
        elsewhere_case{"never over a file there", true, false, true, "home/GLOSOR.TXT.save.1"},
        elsewhere_case{"then the temporary folder", true, true, false, "tmp/GLOSOR.TXT.save"}),
    test_support::name_from_what{});

struct handler_case {
  int context;
  const char* message;
  bool ends;
};

class error_handler_message : public ::testing::TestWithParam<handler_case> {};

// The "x" before Enter shows that other keys do not end the wait. The pair and the 50 percent are
// set beforehand so that it can be seen which contexts reset them.
TEST_P(error_handler_message, shows_the_message_of_the_context_and_waits_for_enter) {
  const handler_case& c = GetParam();
  program p("\"x\" Enter");
  p.add_pair("a", "b");
  p.s.error_percentage = 50;
  p.s.error_context = c.context;
  verozi::error_handler(p.s, 53);
  EXPECT_EQ(1, p.host.beeps());
  EXPECT_EQ(c.ends, p.s.quit);
  if (c.ends) {
    EXPECT_EQ("", p.message_line());  // the screen is cleared before the end
  } else {
    EXPECT_EQ(c.message, p.message_line());
  }
  // Only this context empties the list and zeroes the percentage; after the others the pair and
  // the 50 are still there.
  const bool emptied = c.context == verozi::error_context_load_records;
  EXPECT_EQ(emptied ? 0 : 1, p.s.pair_count);
  EXPECT_EQ(emptied ? 0 : 50, p.s.error_percentage);
}

INSTANTIATE_TEST_SUITE_P(
    cases, error_handler_message,
    ::testing::Values(handler_case{1, "Kan inte hämta filen! Tryck Enter.", false},
                      handler_case{2, "Kan inte skriva filen! Tryck Enter.", false},
                      handler_case{3, "Skrivaren ej klar! Tryck Enter.", false},
                      handler_case{4, "Felaktiga data i fil! Tryck Enter.", false},
                      handler_case{5, "Max 200 frågor! Tryck Enter.", false},
                      handler_case{0, "", true}),
    [](const auto& info) { return "context_" + std::to_string(info.param.context); });

TEST(error_handler, context_0_shows_the_failure_number_before_it_ends) {
  // The snapshot is taken while the handler waits for its key, since the screen is cleared before
  // the handler returns and the message could not be read afterwards.
  program p("snapshot waiting Esc");
  verozi::error_handler(p.s, 61);
  ASSERT_EQ(1u, p.host.snapshots().size());
  std::istringstream screen(p.host.snapshots()[0].second);
  std::string row;
  // Reads line by line and keeps the last one, row 25, the message line.
  for (int r = 1; r <= 25; ++r) std::getline(screen, row);
  // The plain form of 61 is " 61 ", so two blanks stand before "Tryck".
  EXPECT_EQ(0u, row.find("Felkod: 61  Tryck Enter.")) << row;
  EXPECT_TRUE(p.s.quit);
  EXPECT_EQ(1, p.s.exit_status);
}

}  // namespace
