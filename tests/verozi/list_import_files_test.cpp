// The files an import of more than 200 pairs writes: all of them or none.
// Each case fails while the second list is written; afterwards the folder must
// hold exactly what it held before, old lists unchanged and no new file, not
// even a temporary one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "conversion.h"
#include "file_size_limit.h"
#include "in_own_folder.h"
#include "staged_files.h"

namespace {

using test_support::file_size_limit;

namespace fs = std::filesystem;
namespace lf = verozi::list_formats;

// Every entry of the folder: a small file by its bytes, a larger one by its
// size, a folder or link by a mark.
std::map<std::string, std::string> folder_contents() {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink()) out[name] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) out[name] = "folder";
    else {
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), {}};
      out[name] = bytes.size() <= 20 ? bytes : std::to_string(bytes.size()) + " bytes";
    }
  }
  return out;
}

// 250 rows: two lists. The last 50 answers are long, so that the second
// list's file is far larger than the first's.
std::string rows_for_two_lists() {
  std::string csv;
  for (int i = 1; i <= 250; ++i)
    csv += "q" + std::to_string(i) + "," + (i > 200 ? std::string(900, 'a') : "a") + "\n";
  return csv;
}

class list_import_files : public test_support::in_own_folder {};

TEST_F(list_import_files, a_failure_at_the_second_list_leaves_the_folder_as_it_was) {
  const struct {
    const char* what;
    void (*prepare)();
    std::vector<std::string> extra_args;
    bool limit_file_size;
  } cases[] = {
      {"with --force, the second list's name a folder",
       [] {
         std::ofstream("ord.txt") << "old";
         fs::create_directory("ord-2.txt");
       },
       {"--force"},
       false},
      {"with --force, the second list's name a link to no file",
       [] {
         std::ofstream("ord.txt") << "old";
         fs::create_symlink("saknas/lista.txt", "ord-2.txt");
       },
       {"--force"},
       false},
      {"new names, the second list beyond the file size limit", [] {}, {}, true},
      {"with --force over old lists, the second beyond the file size limit",
       [] {
         std::ofstream("ord.txt") << "old";
         std::ofstream("ord-2.txt") << "old 2";
       },
       {"--force"},
       true},
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    std::ofstream("ord.csv") << rows_for_two_lists();
    c.prepare();
    const auto before = folder_contents();
    std::vector<std::string> args = {"--import", "ord.csv"};
    args.insert(args.end(), c.extra_args.begin(), c.extra_args.end());
    std::ostringstream out, err;
    int status = 0;
    {
      const file_size_limit limit(c.limit_file_size ? 20000 : RLIM_INFINITY);
      status = lf::run_conversion(args, out, err);
    }
    EXPECT_EQ(1, status) << c.what << "\n" << out.str() << err.str();
    EXPECT_NE(std::string::npos, err.str().find("ord-2.txt")) << c.what << ": " << err.str();
    EXPECT_EQ(std::string::npos, out.str().find("Skrev")) << c.what << ": " << out.str();
    EXPECT_EQ(before, folder_contents()) << c.what;
  }
}

// What another program does between the writing of the lists and their
// renaming can still make a rename fail: the lists renamed before it are
// undone.
TEST_F(list_import_files, a_rename_that_fails_undoes_those_before_it) {
  const struct {
    const char* what;
    bool replace_old;
    void (*meanwhile)();
    const char* taken_name_error;
  } cases[] = {
      {"new names, the second made meanwhile", false, [] { std::ofstream("b.txt") << "made"; },
       "b.txt"},
      {"old lists, the second made a folder meanwhile", true,
       [] {
         fs::remove("b.txt");
         fs::create_directory("b.txt");
       },
       "b.txt"},
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    if (c.replace_old) {
      std::ofstream("a.txt") << "old a";
      std::ofstream("b.txt") << "old b";
    }
    {
      lf::staged_files files(c.replace_old);
      files.stage("a.txt", "new a");
      files.stage("b.txt", "new b");
      c.meanwhile();
      const auto before = folder_contents();
      try {
        files.commit();
        ADD_FAILURE() << c.what << ": the commit did not fail";
      } catch (const lf::staged_files::failure& e) {
        EXPECT_EQ(c.taken_name_error, e.file.string()) << c.what;
        EXPECT_EQ(!c.replace_old, e.name_taken) << c.what;
      }
      // The temporary files are still there until the object goes.
      std::map<std::string, std::string> expected;
      for (const auto& [name, bytes] : before)
        if (name[0] != '.') expected[name] = bytes;
      std::map<std::string, std::string> seen;
      for (const auto& [name, bytes] : folder_contents())
        if (name[0] != '.') seen[name] = bytes;
      EXPECT_EQ(expected, seen) << c.what;
    }
    for (const auto& [name, bytes] : folder_contents())
      EXPECT_NE('.', name[0]) << c.what << ": " << name << " left behind";
  }
}

TEST_F(list_import_files, a_commit_puts_every_list_in_place_and_leaves_nothing_else) {
  std::ofstream("a.txt") << "old a";
  fs::permissions("a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    lf::staged_files files(true);
    files.stage("a.txt", "new a");
    files.stage("b.txt", "new b");
    files.commit();
  }
  EXPECT_EQ((std::map<std::string, std::string>{{"a.txt", "new a"}, {"b.txt", "new b"}}),
            folder_contents());
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
            fs::status("a.txt").permissions())
      << "an old list keeps its permissions";
}

// An import ended from outside (Ctrl+C, a closed terminal) while it writes:
// the lists are all written or none, and no temporary file is left.
TEST_F(list_import_files, a_signal_while_the_lists_are_written_waits_for_them) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child works in this folder
  const struct {
    const char* what;
    bool commit;
    std::map<std::string, std::string> left;
  } cases[] = {
      {"before the commit", false, {}},
      {"before a commit that succeeds", true, {{"a.txt", "new a"}, {"b.txt", "new b"}}},
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    EXPECT_EXIT(
        {
          lf::staged_files files(false);
          files.stage("a.txt", "new a");
          ::raise(SIGTERM);
          files.stage("b.txt", "new b");
          if (c.commit) files.commit();
        },
        ::testing::KilledBySignal(SIGTERM), "")
        << c.what;
    EXPECT_EQ(c.left, folder_contents()) << c.what;
  }
}

}  // namespace
