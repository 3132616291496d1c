// Scenario files: a key script and the screens expected after it.
//
//   # comment lines anywhere outside blocks
//   program verozi              which program runs (verozi unless said)
//   clock 23:59:58              start time of day of the virtual clock
//   date 2026-05-17             today's date
//   file NAME                   a file made in the run's empty folder before the
//   ...lines (UTF-8)...         start: its lines, written in code page 437 with
//   end                         CR LF after each ("file-bytes NAME" takes hex)
//   keys F2 Down Enter          key script text (key_script.h); the rest of the
//   "hund" Enter                line and the lines after it until the next word
//   expect NAME                 the screen at this point of the script: 25 lines
//   |....80 characters....|     between bars; optionally "colours" and 50 lines of
//   colours                     hex digits (foregrounds, then backgrounds) and a
//   |...|                       line "cursor R,C shown|hidden". Colours belong
//                               only in a scenario about them (a highlight, a
//                               bar, a verdict's colour): elsewhere they would
//                               make every colour change touch every scenario
//   expect end                  (the name "end") the screen the program left when it
//                               ended by itself; "exit N" checks its exit status
//   picture NAME.png            last line of an expect block: the screen is in
//                               graphics mode and its pixels are those of this
//                               PNG (beside the .scn); a screen in text mode then
//                               fails. On a difference the run's own picture is
//                               kept under scenario-output/ in the build's tests
//                               folder, and the failure says where
//   expect-file NAME            after the run, the file NAME holds these lines
//   ...lines...                 (code page 437, CR LF after each)
//   end
//   expect-print                what the run handed to the printer, all jobs in
//   ...lines (UTF-8)...         order (UTF-8, CR LF after each line, as the
//   end                         spooler gets it); a run never reaches a real
//                               printer: jobs are collected in the run's folder
//   printer off                 no print spooler can be started in this run
//
// UPDATE_SCENARIOS=1 rewrites the expected blocks from what the run showed; an
// "expect NAME" with no lines under it is filled with text and the cursor, and
// with colours only when a line "colours" stands under it. A block keeps what
// it has: text, colours and cursor each stay if present and stay out if not
// (a "colours" line alone, in a block with text, is filled in). It also
// writes the pictures of screens in graphics mode, giving such a block a line
// "picture STEM.NAME.png" (STEM the .scn's name) when it has none, and takes
// the line and its file away from a screen that is in text mode.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace scenario {

struct expected_screen {
  std::string name;
  std::vector<std::string> text;     // 25 lines without bars, when given
  std::vector<std::string> colours;  // 50 lines, when given
  bool colours_asked = false;        // the block has a "colours" line
  std::string cursor;                // "cursor R,C shown", when given
  std::string picture;               // PNG file name beside the .scn, when given
};

struct fixture_file {
  std::string name;
  std::string bytes;  // as written to disk
};

struct scenario_file {
  std::string path;
  std::string program = "verozi";
  std::optional<std::string> clock;
  std::optional<std::string> date;
  std::vector<fixture_file> files;
  std::string script;  // with "snapshot NAME" where each expect stands
  std::vector<expected_screen> screens;
  std::vector<fixture_file> expected_files;
  std::optional<int> exit_status;
  std::optional<std::string> expected_print;  // UTF-8 with CR LF
  bool printer_off = false;
};

scenario_file parse(const std::string& path);

// The file with its expected screens replaced by the given snapshots
// (snapshot_text() of each, by name). Of these, the ones named in `pictured`
// were in graphics mode: their blocks keep their "picture" line or get one
// naming picture_name(path, NAME); the others lose it.
std::string rewrite(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& snapshots,
                    const std::set<std::string>& pictured = {});

// The picture file a new "picture" line names: STEM.NAME.png.
std::string picture_name(const std::string& path, const std::string& snapshot_name);

// Lines as a file holds them: code page 437 and CR LF after each.
std::string file_bytes(const std::vector<std::string>& utf8_lines);

}  // namespace scenario
