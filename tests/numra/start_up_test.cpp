// Start-up: the BSAVE loader and its limits, where the resource files are
// found, a missing file stopping the run, and a restart loading all anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "headless/snapshot.h"
#include "main_scenario.h"
#include "numra_run.h"

using namespace numra;
namespace fs = std::filesystem;

namespace {

// Builds a whole image in memory: the mark, four address bytes, the length with its low byte
// first, then that many copies of the fill. A length of 64002 (0xFA02) is stored as 02 FA. Two
// bytes hold it, so it must stay below 65536.
std::string bsave(std::size_t length, std::uint8_t fill = 0xA5, std::uint8_t mark = 0xFD) {
  std::string f;
  f += static_cast<char>(mark);
  // The explicit count of 4 is needed because the literal starts with a zero byte: without it the
  // string would be empty and the header four bytes short.
  f += std::string("\x00\xB8\x00\x00", 4);  // segment and offset: ignored
  f += static_cast<char>(length & 0xFF);
  f += static_cast<char>(length >> 8);
  f += std::string(length, static_cast<char>(fill));
  return f;
}

// The process id in the name keeps test programs running side by side apart. Within one process
// the path is the same each time, so only one may live at once: a second would empty the first
// one's folder.
struct temp_folder {
  temp_folder() : path(fs::temp_directory_path() / ("numra-test-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~temp_folder() { fs::remove_all(path); }
  fs::path write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the caller loads the file.
    std::ofstream(path / name, std::ios::binary) << bytes;
    return path / name;
  }
  fs::path path;
};

// An empty result means the load succeeded. Only resource_error is turned into text; any other
// exception goes on and fails the test.
std::string load_error(const fs::path& p, memory_block& block, std::size_t offset) {
  try {
    load_bsave(p, p.filename().string(), block, offset);
  } catch (const resource_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(bsave, loads_the_data_at_the_programs_offset_ignoring_the_header_address) {
  temp_folder t;
  memory_block m{std::vector<std::uint8_t>(64016, 0)};
  std::string file = bsave(3);
  // The header takes 1 + 4 + 2 bytes, so the data starts at index 7. Loaded at 256 it fills 256 to
  // 258, and the neighbours 255 and 259 must stay 0.
  file[7] = 1, file[8] = 2, file[9] = 3;
  EXPECT_EQ(load_error(t.write("a.bin", file), m, 256), "");
  EXPECT_EQ(m.bytes[255], 0);
  EXPECT_EQ(m.bytes[256], 1);
  EXPECT_EQ(m.bytes[258], 3);
  EXPECT_EQ(m.bytes[259], 0);
}

TEST(bsave, each_block_takes_exactly_its_limit_above_its_load_offset) {
  struct limit {
    std::size_t block, offset, most;
  };
  // Each limit is the block's size less the offset: 64016 - 256 = 63760, 64016 - 3072 = 60944,
  // 64002 - 0 = 64002.
  for (const limit l :
       {limit{64016, 256, 63760}, limit{64016, 3072, 60944}, limit{64002, 0, 64002}}) {
    temp_folder t;
    memory_block m{std::vector<std::uint8_t>(l.block, 0)};
    EXPECT_EQ(load_error(t.write("fits", bsave(l.most)), m, l.offset), "") << l.most;
    // The fill in the very last byte shows that the largest image reaches the block's end.
    EXPECT_EQ(m.bytes.back(), 0xA5) << l.most;
    memory_block untouched{std::vector<std::uint8_t>(l.block, 0)};
    EXPECT_EQ(load_error(t.write("big", bsave(l.most + 1, 0x5A)), untouched, l.offset),
              "Out of memory: big")
        << l.most;
    EXPECT_EQ(untouched.bytes, std::vector<std::uint8_t>(l.block, 0))
        << "nothing written for " << l.most;
  }
}

TEST(bsave, refuses_a_file_that_is_no_image_of_its_header) {
  temp_folder t;
  fs::create_directory(t.path / "folder");
  // z.sna is cut to 12 bytes, the header and 5 of its 10 data bytes; w.sna has one byte too many.
  const struct {
    const char* name;
    std::string bytes;  // "" for a name that is no file of bytes
    const char* message;
  } bad[] = {
      {"RITMO.KOD", "", "File not found: RITMO.KOD"},
      {"folder", "", "Path/File access error: folder is not a regular file"},
      {"x.sna", bsave(10, 1, 0xFE), "Bad file mode: x.sna"},
      {"y.sna", "\xFD\x00", "Bad file mode: y.sna"},
      {"z.sna", bsave(10).substr(0, 12), "Input past end: z.sna"},
      {"w.sna", bsave(10) + '\x1A', "Bad file mode: w.sna is longer than its header says"},
  };
  memory_block m{std::vector<std::uint8_t>(64016, 0)};
  for (const auto& b : bad) {
    const fs::path p = b.bytes.empty() ? t.path / b.name : t.write(b.name, b.bytes);
    EXPECT_EQ(load_error(p, m, 256), b.message);
  }
  // One block serves all the cases, so a single check at the end shows that no refused file wrote
  // even a part of its data.
  EXPECT_EQ(m.bytes, std::vector<std::uint8_t>(64016, 0));
}

TEST(resources, the_current_folder_comes_before_the_builds_folder) {
  temp_folder t;
  numra_test::numra_run r;
  // The current folder belongs to the whole process: it is put back before the temporary one is
  // deleted and later tests run.
  const fs::path old = fs::current_path();
  fs::current_path(t.path);
  EXPECT_EQ(find_resource(r.s, "numra.SPR"), fs::path(NUMRA_RESOURCE_DIR) / "numra.SPR");
  t.write("numra.SPR", bsave(4));
  EXPECT_EQ(find_resource(r.s, "numra.SPR"), fs::path("numra.SPR"));
  fs::current_path(old);
}

// Before anything is shown: nobody presses Enter here, and the introduction
// is never reached (its wait for Enter would take the snapshot).
TEST(resources, a_missing_file_stops_the_run_with_its_name_before_the_introduction) {
  temp_folder t;
  for (const char* name : {"RITMO.KOD", "numra0.sna", "numra1.sna", "numra.SPR"}) {
    // The folder is kept through all four rounds, so each round brings back the file the last one
    // removed and overwrites the rest.
    for (const char* other : {"RITMO.KOD", "numra0.sna", "numra1.sna", "numra.SPR"})
      if (std::string(other) != name)
        fs::copy_file(fs::path(NUMRA_RESOURCE_DIR) / other, t.path / other,
                      fs::copy_options::overwrite_existing);
    fs::remove(t.path / name);
    numra_test::numra_run r("snapshot introduction");
    // Replaces the whole search list, so that the build's folder cannot supply the missing file.
    r.s.resource_folders = {t.path};
    try {
      start_up(r.s);
      ADD_FAILURE() << name << " missing but the start-up went on";
    } catch (const resource_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("File not found: ") + name);
    } catch (const console::script_finished&) {
      ADD_FAILURE() << name << " missing, and the introduction waited for Enter";
    }
    EXPECT_TRUE(r.host.snapshots().empty()) << name;
    EXPECT_EQ(console::screen_mode::text, r.con.screen().mode) << name << ": something was shown";
  }
}

namespace {

// A headless host that takes numra.SPR away once the end prompt shows, so
// that the restart stops if it reads the files again.
struct taking_host : console::headless::headless_host {
  taking_host(const std::string& script, fs::path f)
      : headless_host(numra_test::options(script, 12 * 3600.0)), file(std::move(f)) {}
  void present(const console::screen_model& screen) override {
    headless_host::present(screen);
    const std::string text = console::headless::snapshot_characters(screen);
    // Once the file is gone this condition fails, so showing the same prompt again does not count
    // twice.
    if (text.find("TRYCK ENTER F") != std::string::npos && fs::exists(file)) {
      fs::remove(file);
      ++prompts;
    }
    if (text.find("DEMONSTRATION AV NUMRA-PROGRAMMET") != std::string::npos && !in_introduction)
      ++introductions;
    // Set after the test above, so an introduction presented several times in a row counts once,
    // when it first appears.
    in_introduction = text.find("DEMONSTRATION AV NUMRA-PROGRAMMET") != std::string::npos;
  }
  fs::path file;
  int prompts = 0;
  int introductions = 0;
  bool in_introduction = false;
};

}  // namespace

// The restart reads the files before its introduction, as the first start
// does: the missing file stops it before a second introduction is shown.
TEST(resources, a_restart_reads_every_file_anew_before_its_introduction) {
  temp_folder t;
  for (const char* name : {"RITMO.KOD", "numra0.sna", "numra1.sna", "numra.SPR"})
    fs::copy_file(fs::path(NUMRA_RESOURCE_DIR) / name, t.path / name);
  taking_host host("Enter at 3 Esc wait 5 Enter Enter", t.path / "numra.SPR");
  console::console con(host);
  std::string stop;
  try {
    run_numra(con, {t.path});
  } catch (const resource_error& e) {
    stop = e.what();
  }
  EXPECT_EQ(stop, "File not found: numra.SPR");
  // One prompt proves that the first run loaded its files and reached its end before the file was
  // taken.
  EXPECT_EQ(host.prompts, 1);
  EXPECT_EQ(host.introductions, 1);
}
