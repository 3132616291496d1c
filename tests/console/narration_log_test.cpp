// The headless host's narration: kept with the program's time, said once per
// change, and written to the file a test names.
#include "headless/narration_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/console.h"
#include "headless/headless_host.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path p =
      fs::temp_directory_path() / ("narration-" + std::to_string(::getpid()) + "-" + name);
  fs::remove(p);
  return p;
}

TEST(narration_log, the_file_has_each_change_with_its_program_time) {
  const fs::path file = scratch("log.txt");
  {
    console::headless::headless_options o;
    o.script = "wait 2.5 Enter";
    o.narration_path = file.string();
    console::headless::headless_host host(o);
    console::console con(host);
    con.narrate("Rad 5: INPUT G – processorn väntar på din gissning");
    con.narrate("Rad 5: INPUT G – processorn väntar på din gissning");
    con.wait_key();
    con.narrate("Din gissning G = 100 kommer ut på ett kort");
    ASSERT_EQ(host.narration().size(), 2u);
    EXPECT_DOUBLE_EQ(host.narration()[1].first, 2.5);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "0.000\tRad 5: INPUT G – processorn väntar på din gissning\n"
            "2.500\tDin gissning G = 100 kommer ut på ett kort\n");
  fs::remove(file);
}

TEST(narration_log, a_file_that_cannot_be_written_is_a_bad_setting) {
  const fs::path fifo = scratch("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO nobody reads would hold the run up; a missing folder cannot take it.
  EXPECT_THROW(console::headless::narration_log{fifo.string()}, console::bad_setting);
  EXPECT_THROW(console::headless::narration_log{(fifo / "x").string()}, console::bad_setting);
  fs::remove(fifo);
}

}  // namespace
