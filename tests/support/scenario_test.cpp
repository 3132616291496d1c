// Plays every scenario file under tests/scenarios and compares its screens.
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/clock_setting.h"
#include "headless/headless_host.h"
#include "headless/snapshot.h"
#include "in_own_folder.h"
#include "picture.h"
#include "programs.h"

namespace fs = std::filesystem;

namespace {

// Each scenario by its path under SCENARIO_DIR: the parameter is part of what
// gtest shows, and the checkout's own path must not be.
std::vector<std::string> scenario_paths() {
  std::vector<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(SCENARIO_DIR))
    if (e.is_regular_file() && e.path().extension() == ".scn")
      paths.push_back(fs::relative(e.path(), SCENARIO_DIR).string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

// Expected and actual side by side, the differing lines marked.
std::string diff(const std::vector<std::string>& want, const std::vector<std::string>& got) {
  std::ostringstream out;
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    if (w != g)
      out << "line " << (i + 1) << "\n  expected |" << w << "|\n  actual   |" << g << "|\n";
  }
  return out.str();
}

// UPDATE_SCENARIOS: the file's blocks and pictures from what the run showed.
void update_scenario(const scenario::scenario_file& old, const fs::path& pictures,
                     const std::vector<std::pair<std::string, std::string>>& snapshots) {
  std::set<std::string> pictured;
  for (const auto& [name, text] : snapshots)
    if (fs::exists(pictures / (name + ".png"))) pictured.insert(name);
  const std::string rewritten = scenario::rewrite(old.path, snapshots, pictured);
  std::ofstream(old.path, std::ios::binary) << rewritten;
  const fs::path scn_dir = fs::path(old.path).parent_path();
  const scenario::scenario_file now = scenario::parse(old.path);
  std::set<std::string> kept;
  for (const auto& e : now.screens) {
    if (e.picture.empty()) continue;
    fs::copy_file(pictures / (e.name + ".png"), scn_dir / e.picture,
                  fs::copy_options::overwrite_existing);
    kept.insert(e.picture);
  }
  // A screen that is no longer in graphics mode leaves no picture behind.
  for (const auto& e : old.screens)
    if (!e.picture.empty() && !kept.count(e.picture) && pictured.count(e.name) == 0 &&
        std::any_of(snapshots.begin(), snapshots.end(),
                    [&](const auto& s) { return s.first == e.name; }))
      fs::remove(scn_dir / e.picture);
}

class scenario_test : public test_support::in_own_folder,
                      public ::testing::WithParamInterface<std::string> {};

TEST_P(scenario_test, screens_match) {
  const scenario::scenario_file sc =
      scenario::parse((fs::path(SCENARIO_DIR) / GetParam()).string());
  const fs::path& dir = dir_;
  // Snapshots (and the pictures of graphics screens) go to a folder of their
  // own, out of sight of a program that lists its folder.
  const fs::path pictures = dir.string() + "-snapshots";
  fs::remove_all(pictures);
  fs::create_directories(pictures);
  for (const auto& f : sc.files) std::ofstream(dir / f.name, std::ios::binary) << f.bytes;

  console::headless::headless_options options;
  options.script = sc.script;
  options.snapshot_dir = pictures.string();
  const std::string where = sc.path + ": ";
  if (sc.clock)
    options.start_time_of_day_s = console::clock_setting::parse_clock(*sc.clock, where + "clock");
  if (sc.date) options.date = console::clock_setting::parse_date(*sc.date, where + "date");
  console::headless::headless_host host(options);
  console::console con(host);
  // Printouts go into the run's folder, never to the user's printer.
  const fs::path printed = dir / "printed-jobs";
  if (sc.printer_off) {
    con.the_printer().set_spooler({(dir / "no-spooler-here").string()});
  } else {
    con.the_printer().set_spooler({"tee", "-a", printed.string()});
  }
  int exit_status = -1;
  try {
    const int status = scenario::run_program(sc.program, con);
    // The screen the program left behind when it ended by itself.
    host.take_snapshot("end");
    exit_status = status;
  } catch (const console::script_finished&) {
  } catch (const console::terminated&) {
    // "signal TERM|HUP|INT" in a script: the program ended as it does then.
  }
  if (sc.exit_status) {
    EXPECT_EQ(*sc.exit_status, exit_status)
        << "exit status (-1: the program did not end by itself)";
  }

  std::map<std::string, std::string> got(host.snapshots().begin(), host.snapshots().end());
  if (std::getenv("UPDATE_SCENARIOS")) {
    update_scenario(sc, pictures, host.snapshots());
  } else {
    std::set<std::string> taken;
    for (const auto& [name, text] : got) taken.insert(name);
    const std::string keep_prefix =
        (fs::path(SCENARIO_OUTPUT_DIR) / fs::relative(sc.path, SCENARIO_DIR).replace_extension())
            .string();
    for (const auto& failure :
         scenario::picture_failures(sc, pictures.string(), taken, keep_prefix))
      ADD_FAILURE() << failure;
    for (const auto& e : sc.screens) {
      auto it = got.find(e.name);
      if (it == got.end()) {
        ADD_FAILURE() << "no snapshot '" << e.name
                      << "': the program ended before the script reached it";
        continue;
      }
      const auto lines = split_lines(it->second);
      const std::vector<std::string> text(lines.begin(), lines.begin() + 25);
      EXPECT_EQ(e.text, text) << "screen '" << e.name << "' differs:\n" << diff(e.text, text);
      // A "colours" line not yet filled in fails rather than checking nothing.
      if (e.colours_asked) {
        const std::vector<std::string> colours(lines.begin() + 26, lines.begin() + 76);
        EXPECT_EQ(e.colours, colours)
            << "colours of '" << e.name << "' differ (rows 1-25 foreground, 26-50 background):\n"
            << diff(e.colours, colours);
      }
      if (!e.cursor.empty()) {
        EXPECT_EQ(e.cursor, lines.at(76)) << "cursor of '" << e.name << "'";
      }
    }
  }
  for (const auto& f : sc.expected_files) {
    EXPECT_TRUE(fs::exists(dir / f.name)) << f.name << " was not written";
    if (fs::exists(dir / f.name)) {
      EXPECT_EQ(f.bytes, read_bytes(dir / f.name)) << "content of " << f.name;
    }
  }
  if (sc.expected_print) {
    const std::string got_print = fs::exists(printed) ? read_bytes(printed) : std::string();
    EXPECT_EQ(*sc.expected_print, got_print) << "what was printed";
  }
  fs::remove_all(pictures);
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).replace_extension().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(all, scenario_test, ::testing::ValuesIn(scenario_paths()), test_name);

}  // namespace
