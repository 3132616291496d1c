// New numbered files: the first free number, never through a link or over
// anything already there, and a clear error where none can be made.
#include "console/numbered_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "console/png_file.h"
#include "console/text_screen.h"

namespace {

namespace fs = std::filesystem;

// The tests use relative names, so each one runs with an empty folder of its own as the current
// folder.
class numbered_file_test : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("numbered_file_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process number may have left, since a leftover file
    // would shift the numbers the tests expect.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The old folder is made current again first, so that the process does not stay in a folder
    // that is then removed.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is closed when f goes out of scope, so the text is in the file by the time the
  // caller reads it back.
  static std::string create_and_write(const std::string& prefix, const char* text) {
    console::numbered_file f = console::create_numbered_file(prefix, "png");
    std::fputs(text, f.stream.get());
    return f.name;
  }
  fs::path dir_, old_;
};

TEST_F(numbered_file_test, each_file_gets_the_first_number_not_taken) {
  EXPECT_EQ("verozi-001.png", create_and_write("verozi", "1"));
  EXPECT_EQ("verozi-002.png", create_and_write("verozi", "2"));
  std::ofstream("verozi-003.png") << "old";
  // A folder takes up a number as a file does: with 003 a file and 004 a folder, the next one is
  // 005.
  fs::create_directory("verozi-004.png");
  EXPECT_EQ("verozi-005.png", create_and_write("verozi", "5"));
  EXPECT_EQ("old", contents("verozi-003.png"));
  EXPECT_EQ("1", contents("verozi-001.png"));
  EXPECT_EQ("numra-001.gif", console::create_numbered_file("numra", "gif").name);
}

// In a folder of its own the numbers are that folder's, and the name comes
// without the folder, as the user is told it.
TEST_F(numbered_file_test, a_file_in_another_folder_takes_that_folders_next_number) {
  fs::create_directory("recordings");
  std::ofstream("recordings/numra-001.gif") << "old";
  // This file must neither push the number in recordings on to 003 nor be overwritten: only
  // recordings/numra-001.gif counts, which gives 002.
  std::ofstream("numra-002.gif") << "here";
  console::numbered_file f = console::create_numbered_file("numra", "gif", "recordings");
  EXPECT_EQ("numra-002.gif", f.name);
  std::fputs("new", f.stream.get());
  // Closes the file, so that the buffered text is written out before contents() reads it.
  f.stream.reset();
  EXPECT_EQ("new", contents("recordings/numra-002.gif"));
  EXPECT_EQ("here", contents("numra-002.gif"));
  EXPECT_EQ("old", contents("recordings/numra-001.gif"));
}

TEST_F(numbered_file_test, a_link_in_the_way_is_passed_over_and_its_target_left_alone) {
  fs::create_directory("elsewhere");
  // An existence check that follows links reports nothing here, and an ordinary open for writing
  // would create the target. The test wants the number passed over and the target still missing.
  fs::create_symlink("elsewhere/target.png", "verozi-001.png");  // dangling
  std::ofstream("elsewhere/kept") << "kept";
  fs::create_symlink("elsewhere/kept", "verozi-002.png");
  EXPECT_EQ("verozi-003.png", create_and_write("verozi", "new"));
  EXPECT_FALSE(fs::exists("elsewhere/target.png"));
  EXPECT_EQ("kept", contents("elsewhere/kept"));
  EXPECT_TRUE(fs::is_symlink("verozi-001.png"));
  EXPECT_EQ("new", contents("verozi-003.png"));
}

TEST_F(numbered_file_test, the_prefix_is_made_a_plain_name) {
  // The slash becomes a dash. In "../" all three characters do, and the dash before the number
  // makes the fourth; an empty prefix becomes "screen".
  EXPECT_EQ("a-b-001.png", create_and_write("a/b", ""));
  EXPECT_EQ("----001.png", create_and_write("../", ""));
  EXPECT_EQ("screen-001.png", create_and_write("", ""));
}

TEST_F(numbered_file_test, a_folder_that_takes_no_file_gives_an_error_naming_it) {
  fs::create_directory("gone");
  fs::current_path("gone");
  // The path is absolute because relative names no longer lead anywhere once the current folder is
  // removed.
  fs::remove(dir_ / "gone");  // the current folder no longer exists
  try {
    console::create_numbered_file("verozi", "png");
    FAIL() << "a file was created in a removed folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("cannot create verozi-001.png"))
        << e.what();
  }
}

// A file that could not be written whole is not left behind, whatever
// stopped the writer: its own failure, or the file-size limit under a real
// screenshot (whose signal would end the process if it were not ignored).
TEST_F(numbered_file_test, a_file_that_could_not_be_written_is_removed) {
  const std::vector<std::uint8_t> pixels(console::ega_width * console::ega_height, 1);
  struct failing_writer {
    const char* what;
    // The soft limit in bytes while the case runs; 40 is less than the whole screenshot takes, as
    // the last check of the test confirms.
    rlim_t size_limit;
    bool (*write)(std::FILE*, const std::vector<std::uint8_t>&);
    // The code the exception must carry. The writer that gives up returns false after a successful
    // fputs, and EIO is expected for it; the limit gives EFBIG.
    int error_number;
  };
  const failing_writer cases[] = {
      {"a writer that gives up", RLIM_INFINITY,
       [](std::FILE* f, const std::vector<std::uint8_t>&) { return std::fputs("half", f), false; },
       EIO},
      {"a screenshot past the file-size limit", 40,
       [](std::FILE* f, const std::vector<std::uint8_t>& p) { return console::write_png(p, f); },
       EFBIG},
  };
  for (const failing_writer& c : cases) {
    SCOPED_TRACE(c.what);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard one stays as it was, so an unprivileged process can
    // raise the soft limit again afterwards.
    rlimit low = old;
    low.rlim_cur = c.size_limit;
    ::setrlimit(RLIMIT_FSIZE, &low);
    try {
      console::write_numbered_file("verozi", "png",
                                   [&](std::FILE* f) { return c.write(f, pixels); });
      ADD_FAILURE() << "no failure";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), c.error_number);
      EXPECT_NE(std::string(e.what()).find("cannot write verozi-001.png"), std::string::npos)
          << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit is back before this check. With the partial file gone the number is free again, so
    // every case expects 001.
    EXPECT_FALSE(fs::exists("verozi-001.png"));
  }
  // The same pixels now go through under the old limit, and the name is still 001 because neither
  // failure left a file.
  EXPECT_EQ("verozi-001.png", console::write_numbered_file("verozi", "png", [&](std::FILE* f) {
              return console::write_png(pixels, f);
            }));
  EXPECT_GT(fs::file_size("verozi-001.png"), 40u);
}

}  // namespace
