// The list file: what the reader takes and refuses, what the writer writes,
// that everything written reads back, and how typed names find files.
#include "list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "case_name.h"
#include "console/cp437.h"
#include "console/failure.h"
#include "in_own_folder.h"
#include "line_input.h"
#include "question_pairs.h"

namespace {

namespace fs = std::filesystem;
namespace lf = verozi::list_file;
using console::cp;
using verozi::question_pair;

using test_pairs::pair;

// The pair with the texts kept as a UTF-8 file held them.
question_pair as_read(question_pair p, const char* question_utf8, const char* answer_utf8) {
  // question and answer keep the form the program shows, with ? for a letter that code page 437
  // lacks. These two hold the file's own bytes, from which such a letter can be written back.
  p.question_as_read = question_utf8;
  p.answer_as_read = answer_utf8;
  return p;
}

// The questions are numbered Q0, Q1 and so on, so the lines differ from each other, and each one
// is valid by itself: only their number can get the list refused.
std::string lines_of(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\"Q" + std::to_string(i) + "\",\"A\",0,0\r\n";
  return out;
}

// File bytes and what parse must make of them; rows that are refused leave pairs empty.
struct read_case {
  const char* what;
  std::string bytes;
  lf::read_status status;
  std::vector<question_pair> pairs;  // when ok
};

class list_file_reader : public ::testing::TestWithParam<read_case> {};

// A refusal must hand back no pairs at all, even when good lines came before the bad one;
// otherwise a caller could take half a list for a whole one.
TEST_P(list_file_reader, reads_or_refuses) {
  const read_case& c = GetParam();
  const lf::read_result r = lf::parse(c.bytes);
  // bad_line only helps to read a failure; its value is not checked.
  EXPECT_EQ(c.status, r.status) << c.what << " (line " << r.bad_line << ")";
  if (c.status == lf::read_status::ok) {
    EXPECT_EQ(c.pairs, r.pairs) << c.what;
  } else {
    EXPECT_TRUE(r.pairs.empty()) << c.what;
  }
}

const auto ok = lf::read_status::ok;
const auto bad = lf::read_status::bad_data;

// Counters are refused one step outside the 16-bit range instead of wrapping, and empty lines are
// accepted after the last pair but not between pairs. The row with too many bytes has an answer of
// max_file_bytes letters, so the quotes and the other fields push the file over the limit. The
// literals with \xB3 are split before the d, which would otherwise be read as a further hex digit
// of the escape.
INSTANTIATE_TEST_SUITE_P(
    cases, list_file_reader,
    ::testing::Values(
        read_case{"the writer's line", "\"hund\",\"dog\",2,5\r\n", ok, {pair("hund", "dog", 2, 5)}},
        read_case{"a comma inside the quotes",
                  "\"ja, visst\",\"yes, sure\",0,1\r\n",
                  ok,
                  {pair("ja, visst", "yes, sure", 0, 1)}},
        read_case{"code page 437 letters",
                  cp("\"HÄST\",\"HORSE\",0,0\r\n\"ÖGA\",\"EYE\",1,1\r\n"),
                  ok,
                  {pair("HÄST", "HORSE"), pair("ÖGA", "EYE", 1, 1)}},
        read_case{"a doubled quote is one quote",
                  "\"say \"\"hi\"\"\",\"\"\"\",0,0\r\n",
                  ok,
                  {pair("say \"hi\"", "\"")}},
        read_case{"empty texts", "\"\",\"\",0,0\r\n", ok, {pair("", "")}},
        read_case{"no lines at all", "", ok, {}},
        read_case{"LF line ends",
                  "\"a\",\"b\",0,0\n\"c\",\"d\",1,2\n",
                  ok,
                  {pair("a", "b"), pair("c", "d", 1, 2)}},
        read_case{"no line end after the last line",
                  "\"a\",\"b\",0,0\r\n\"c\",\"d\",0,0",
                  ok,
                  {pair("a", "b"), pair("c", "d")}},
        read_case{"empty lines at the end", "\"a\",\"b\",0,0\r\n\r\n\r\n", ok, {pair("a", "b")}},
        read_case{"Ctrl-Z closing an old file", "\"a\",\"b\",0,0\r\n\x1a", ok, {pair("a", "b")}},
        read_case{"blanks around the fields, not inside the quotes",
                  " \" a \" , \"b\" ,\t3 , 4 \r\n",
                  ok,
                  {pair(" a ", "b", 3, 4)}},
        read_case{"the 16-bit limits",
                  "\"a\",\"b\",-32768,32767\r\n",
                  ok,
                  {pair("a", "b", -32768, 32767)}},
        read_case{"UTF-8 from a modern editor",
                  "\"H\xC3\x84ST\",\"caf\xC3\xA9\",0,0\n",
                  ok,
                  {pair("HÄST", "café")}},
        read_case{"UTF-8 with a byte-order mark",
                  "\xEF\xBB\xBF\"hund\",\"dog\",0,0\r\n",
                  ok,
                  {pair("hund", "dog")}},
        read_case{"a UTF-8 letter code page 437 lacks becomes ?",
                  "\"\xC5\x81\xC3\xB3"
                  "d\xC5\xBA\",\"x\",0,0\n",
                  ok,
                  {as_read(pair("?ód?", "x"),
                           "\xC5\x81\xC3\xB3"
                           "d\xC5\xBA",
                           "")}},
        read_case{"201 lines", lines_of(201), lf::read_status::too_many_pairs, {}},
        read_case{"a counter above 32767", "\"a\",\"b\",32768,0\r\n", bad, {}},
        read_case{"a counter below -32768", "\"a\",\"b\",0,-32769\r\n", bad, {}},
        read_case{"a counter of many digits", "\"a\",\"b\",0,99999999999999999999999\r\n", bad, {}},
        read_case{"a counter that is no number", "\"a\",\"b\",x,0\r\n", bad, {}},
        read_case{"an empty counter", "\"a\",\"b\",,0\r\n", bad, {}},
        read_case{"three fields", "\"a\",\"b\",0\r\n", bad, {}},
        read_case{"five fields", "\"a\",\"b\",0,0,0\r\n", bad, {}},
        read_case{"a missing closing quote", "\"a,\"b\",0,0\r\n", bad, {}},
        read_case{"a text without quotes", "a,\"b\",0,0\r\n", bad, {}},
        read_case{"more bytes than any list of 200 pairs could need",
                  "\"a\",\"" + std::string(lf::max_file_bytes, 'b') + "\",0,0\r\n",
                  bad,
                  {}},
        read_case{
            "an empty line between pairs", "\"a\",\"b\",0,0\r\n\r\n\"c\",\"d\",0,0\r\n", bad, {}},
        read_case{"a good line, then a bad one", "\"a\",\"b\",0,0\r\n\"c\",\"d\"\r\n", bad, {}}),
    test_support::name_from_what{});

// The largest list accepted; the table's row of 201 lines is one over.
TEST(list_file_reader, two_hundred_lines_give_two_hundred_pairs) {
  EXPECT_EQ(200u, lf::parse(lines_of(200)).pairs.size());
}

TEST(list_file_writer, writes_quotes_commas_digits_and_cr_lf) {
  EXPECT_EQ("\"hund\",\"dog\",2,5\r\n", lf::format({pair("hund", "dog", 2, 5)}));
  // A quote inside a text is doubled, while a comma needs nothing because the texts are quoted.
  // Counters stand without quotes, with a minus sign where needed.
  EXPECT_EQ("\"a, b\",\"say \"\"hi\"\"\",-3,0\r\n\"\",\"x\",0,32767\r\n",
            lf::format({pair("a, b", "say \"hi\"", -3, 0), pair("", "x", 0, 32767)}));
  EXPECT_EQ(cp("\"BJÖRN\",\"BEAR\",1,2\r\n"), lf::format({pair("BJÖRN", "BEAR", 1, 2)}));
}

TEST(list_file_writer, a_list_that_would_read_as_utf8_is_written_as_utf8_with_a_mark) {
  // "├é" in code page 437 is C3 82, which is also é in UTF-8.
  const std::vector<question_pair> pairs = {pair("├é", "x")};
  // Without the mark the two characters would be read back as a single UTF-8 letter. In the UTF-8
  // form each has bytes of its own, E2 94 9C for ├ and C3 A9 for é, and the mark settles how the
  // file is read.
  const std::string bytes = lf::format(pairs);
  EXPECT_EQ("\xEF\xBB\xBF\"\xE2\x94\x9C\xC3\xA9\",\"x\",0,0\r\n", bytes);
  EXPECT_EQ(pairs, lf::parse(bytes).pairs);
}

// A list read from a file is written back in that file's encoding, each text
// as it was read: byte for byte when nothing was changed.
struct as_read_case {
  const char* what;
  std::string bytes;
  verozi::text_encoding encoding;
};

class list_file_written_as_read : public ::testing::TestWithParam<as_read_case> {};

// The encoding has to travel from parse to format along with the pairs: the first two rows hold
// the same lines and differ only in the mark, which must come back in one and stay away in the
// other.
TEST_P(list_file_written_as_read, byte_for_byte) {
  const as_read_case& c = GetParam();
  const lf::read_result r = lf::parse(c.bytes);
  ASSERT_EQ(lf::read_status::ok, r.status) << c.what;
  EXPECT_EQ(c.encoding, r.encoding) << c.what;
  EXPECT_EQ(c.bytes, lf::format(r.pairs, r.encoding)) << c.what;
}

// ’ (E2 80 99) and Œ (C5 92) have no code page 437 form; å (C3 A5) has one.
const std::string utf8_lines =
    "\"DON\xE2\x80\x99T\",\"G\xC3\xA5 INTE\",1,2\r\n"
    "\"\xC5\x92UVRE\",\"VERK\",0,3\r\n"
    "\"\"\"\xE2\x80\x99\"\"\",\"\xE2\x80\x93\",0,0\r\n";

// In the code page 437 row Ö is the single byte 99, which cannot begin a UTF-8 character, so that
// file cannot be taken for UTF-8.
INSTANTIATE_TEST_SUITE_P(
    cases, list_file_written_as_read,
    ::testing::Values(as_read_case{"UTF-8 without a mark", utf8_lines, verozi::text_encoding::utf8},
                      as_read_case{"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8_lines,
                                   verozi::text_encoding::utf8_with_mark},
                      as_read_case{"code page 437", cp("\"BJÖRN\",\"BEAR ─ BJÖRN\",1,2\r\n"),
                                   verozi::text_encoding::cp437}),
    test_support::name_from_what{});

TEST(list_file_written_as_read, a_changed_text_is_written_from_what_the_program_holds) {
  lf::read_result r = lf::parse("\"DON\xE2\x80\x99T\",\"\xC5\x92UVRE\",0,0\r\n");
  ASSERT_EQ(1u, r.pairs.size());
  EXPECT_EQ("DON?T", r.pairs[0].question);  // the screen's form
  r.pairs[0].question = "DONT";             // edited; the answer stays as it was
  // The edited question goes out as it now stands, without its old ’, while the untouched answer
  // still gets its Œ back from the bytes read.
  EXPECT_EQ("\"DONT\",\"\xC5\x92UVRE\",0,0\r\n", lf::format(r.pairs, r.encoding));
  // Now neither text is as it was read. The list still goes out in the file's encoding, so Å, one
  // byte in the program, is written as C3 85.
  r.pairs[0].answer = cp("ÅR");
  EXPECT_EQ("\"DONT\",\"\xC3\x85R\",0,0\r\n", lf::format(r.pairs, r.encoding));
}

// Texts as the program can type them (codes 32 to 255, up to 35 characters)
// and counters anywhere in their range: written and read back, they are equal.
TEST(list_file_round_trip, random_lists_read_back_unchanged) {
  // The fixed seed makes a failing round come again on the next run with the same standard
  // library.
  std::mt19937 rng(20260517);
  std::uniform_int_distribution<int> count(0, 200), length(0, 35), code(32, 255),
      counter(-32768, 32767);
  // Lists with few and mostly high characters are the ones that can look like UTF-8.
  std::uniform_int_distribution<int> high_code(128, 255);
  int utf8_forms = 0;
  for (int round = 0; round < 400; ++round) {
    // Odd rounds make 1 to 3 pairs with texts of 0 to 3 characters, all from 128 up; even rounds
    // make 0 to 200 pairs with texts of up to 35 characters from 32 up. Long mixed texts would
    // hardly ever form valid UTF-8 by chance, so the odd rounds are there to reach that form.
    const bool small_and_high = round % 2 == 1;
    const int n = small_and_high ? 1 + round % 3 : count(rng);
    std::vector<question_pair> pairs(static_cast<std::size_t>(n));
    for (auto& p : pairs) {
      for (std::string* text : {&p.question, &p.answer}) {
        const int len = small_and_high ? length(rng) % 4 : length(rng);
        for (int i = 0; i < len; ++i)
          text->push_back(static_cast<char>(small_and_high ? high_code(rng) : code(rng)));
      }
      // The distribution stays within -32768 to 32767, so the cast loses nothing.
      p.error_count = static_cast<std::int16_t>(counter(rng));
      p.try_count = static_cast<std::int16_t>(counter(rng));
    }
    // No encoding is passed, so format makes the choice between code page 437 and marked UTF-8
    // itself.
    const std::string bytes = lf::format(pairs);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the leading byte-order mark.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) ++utf8_forms;
    const lf::read_result r = lf::parse(bytes);
    ASSERT_EQ(lf::read_status::ok, r.status) << "round " << round;
    ASSERT_EQ(pairs, r.pairs) << "round " << round;
  }
  EXPECT_GT(utf8_forms, 0) << "no list took the UTF-8 form: the rounds miss that path";
}

// The UTF-8 bytes are put together here from cp437_to_unicode and not by format, so an error
// shared by writer and reader cannot hide. All 128 characters stand in one question; two of them
// mapped to the same byte, or one turned into ?, would show in the comparison.
TEST(list_file_round_trip, every_code_page_437_character_above_127_survives_the_utf8_form) {
  // The writer's UTF-8 form relies on the reader mapping each character back.
  std::string all, utf8 = "\xEF\xBB\xBF\"";
  for (int b = 128; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
    console::append_utf8(utf8, console::cp437_to_unicode(static_cast<std::uint8_t>(b)));
  }
  utf8 += "\",\"x\",0,0\r\n";
  const lf::read_result r = lf::parse(utf8);
  ASSERT_EQ(1u, r.pairs.size());
  EXPECT_EQ(all, r.pairs[0].question);
}

// Binary mode keeps CR LF and high bytes as they are on disk. A file that cannot be opened gives
// an empty string, not an error, so callers notice it only by comparing or parsing the content.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The example lists and the fuzz seeds are the writer's own files.
TEST(list_file_examples, read_and_write_back_byte_for_byte) {
  int files = 0;
  for (const char* folder : {"examples", "fuzz/corpus/list_file"})
    for (const auto& e : fs::directory_iterator(fs::path(SOURCE_DIR) / folder)) {
      if (e.path().extension() == ".md") continue;  // the folder's description
      const std::string bytes = slurp(e.path());
      const lf::read_result r = lf::parse(bytes);
      ASSERT_EQ(lf::read_status::ok, r.status) << e.path();
      EXPECT_FALSE(r.pairs.empty()) << e.path();
      // format is called without r.encoding, so each file must already be in the form the writer
      // chooses by itself, CR LF line ends included.
      EXPECT_EQ(bytes, lf::format(r.pairs)) << e.path();
      ++files;
    }
  // Guards against a run that passes because the folders held hardly anything to check.
  EXPECT_GE(files, 7);
}

// With "Versaler", the start setting, every typed letter a..z and å ä ö ü é
// becomes a capital: an example holding such a small letter could never be
// answered right.
TEST(list_file_examples, hold_their_texts_as_typed_with_the_start_settings) {
  // Only the examples are held to this rule, not the fuzz seeds. Each byte is one character in
  // code page 437, so the texts can go through capitals_of_key one byte at a time, as single keys
  // would.
  for (const auto& e : fs::directory_iterator(fs::path(SOURCE_DIR) / "examples")) {
    if (e.path().extension() == ".md") continue;
    for (const question_pair& p : lf::parse(slurp(e.path())).pairs)
      for (const std::string* text : {&p.question, &p.answer})
        for (char ch : *text)
          EXPECT_EQ(std::string(1, ch), verozi::capitals_of_key(std::string(1, ch)))
              << e.path().filename() << ": " << console::cp437_to_utf8(*text);
  }
}

// The names below are relative to the current folder, which has to be empty at the start of a
// test: one of them counts the entries in it.
class list_file_names : public test_support::in_own_folder {
 protected:
  // The temporary stream is closed at the end of the statement, so the bytes are on file before
  // the next line of a test runs. A file already there is overwritten.
  static void touch(const fs::path& p, const std::string& bytes = "x") {
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

// Saving has to find the same file as loading does; otherwise a list loaded from glosor.txt would
// be saved to a second file, GLOSOR.TXT.
TEST_F(list_file_names, a_name_in_capitals_finds_the_file_in_small_letters) {
  touch("glosor.txt");
  EXPECT_EQ(fs::path("glosor.txt"), lf::find_existing("GLOSOR.TXT"));
  EXPECT_EQ(fs::path("glosor.txt"), lf::find_for_save("GLOSOR.TXT"));
}

// Typed names come in code page 437 and the paths found are in UTF-8, with the spelling on disk.
// For a new file only the folders are matched: "ord/tyska" becomes Ord/Tyska, and NYA.TXT stays as
// typed.
TEST_F(list_file_names, swedish_letters_and_folders_match_ignoring_case) {
  fs::create_directories("Ord/Tyska");
  touch("Ord/Tyska/glösor.txt");  // the file system holds UTF-8
  EXPECT_EQ(fs::path("Ord/Tyska/glösor.txt"), lf::find_existing(cp("ORD/TYSKA/GLÖSOR.TXT")));
  EXPECT_EQ(fs::path("Ord/Tyska/NYA.TXT"), lf::find_for_save(cp("ord/tyska/NYA.TXT")));
}

// "A.txt" differs from both files in case and matches both when case is ignored. Taking either
// would be a guess, and on saving it could overwrite the wrong list, so both functions throw. The
// test needs a file system that keeps a.txt and A.TXT apart.
TEST_F(list_file_names, the_exact_name_wins_and_two_others_are_refused) {
  touch("a.txt");
  touch("A.TXT");
  EXPECT_EQ(fs::path("A.TXT"), lf::find_existing("A.TXT"));
  EXPECT_EQ(fs::path("a.txt"), lf::find_existing("a.txt"));
  EXPECT_THROW(lf::find_existing("A.txt"), console::failure);
  EXPECT_THROW(lf::find_for_save("A.txt"), console::failure);
}

TEST_F(list_file_names, a_missing_file_or_folder_is_a_failed_open) {
  EXPECT_THROW(lf::find_existing("NOTHING.TXT"), console::failure);
  EXPECT_THROW(lf::find_existing("NOFOLDER/A.TXT"), console::failure);
  // Saving may create a file but not the folder it should go into.
  EXPECT_THROW(lf::find_for_save("NOFOLDER/A.TXT"), console::failure);
  fs::create_directories("folder");
  // The name does match something on disk, but a folder cannot be read as a list. The test accepts
  // the failure from either call, finding or reading.
  EXPECT_THROW(lf::read_file(lf::find_existing("FOLDER")), console::failure);
  EXPECT_EQ(fs::path("NEW.TXT"), lf::find_for_save("NEW.TXT"));  // created as typed
}

TEST_F(list_file_names, replace_keeps_the_mode_and_leaves_no_temporary_file) {
  touch("list.txt", "old");
  ::chmod("list.txt", 0640);
  lf::replace_file("list.txt", "new bytes");
  EXPECT_EQ("new bytes", slurp("list.txt"));
  struct stat st {};
  ASSERT_EQ(0, ::stat("list.txt", &st));
  // The mask drops the file type bits that st_mode also holds and leaves the permissions, with the
  // setuid, setgid and sticky bits.
  EXPECT_EQ(0640u, st.st_mode & 07777);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(".")) ++entries;
  // Just list.txt; a temporary file left behind would make it two.
  EXPECT_EQ(1, entries);
}

TEST_F(list_file_names, a_fifo_is_neither_waited_on_nor_replaced) {
  ASSERT_EQ(0, ::mkfifo("pipe", 0644));
  // An open that waits for a writer would hang here: the alarm ends the test.
  ::alarm(10);
  EXPECT_THROW(lf::read_file(lf::find_existing("PIPE")), console::failure);
  ::alarm(0);
  // Writing by putting a new file under the name would turn the pipe into a regular file, so the
  // refusal has to come before anything changes; the lstat below confirms that the pipe is still
  // there.
  EXPECT_THROW(lf::replace_file("pipe", "x"), console::failure);
  struct stat st {};
  ASSERT_EQ(0, ::lstat("pipe", &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(list_file_names, replace_keeps_the_owner_and_group_where_allowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  touch("list.txt", "old");
  // The test runs as root here, so a new file put in place of the old one would belong to root
  // unless its owner and group were set again.
  ASSERT_EQ(0, ::chown("list.txt", 65534, 65534));
  lf::replace_file("list.txt", "new");
  struct stat st {};
  ASSERT_EQ(0, ::stat("list.txt", &st));
  EXPECT_EQ(65534u, st.st_uid);
  EXPECT_EQ(65534u, st.st_gid);
}

// Both checks are needed. Replacing the link itself would also give the new bytes under link.txt,
// but it would leave a regular file there and the old text in real.txt.
TEST_F(list_file_names, replace_through_a_link_writes_the_linked_file) {
  touch("real.txt", "old");
  fs::create_symlink("real.txt", "link.txt");
  lf::replace_file("link.txt", "new");
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ("new", slurp("real.txt"));
}

// A name already taken is reported by false, not by an exception, and the file there keeps its
// bytes; true means that the new file holds the bytes given.
TEST_F(list_file_names, create_new_file_never_replaces) {
  touch("taken.save", "keep");
  EXPECT_FALSE(lf::create_new_file("taken.save", "other"));
  EXPECT_EQ("keep", slurp("taken.save"));
  EXPECT_TRUE(lf::create_new_file("free.save", "bytes"));
  EXPECT_EQ("bytes", slurp("free.save"));
}

}  // namespace
