// Key scripts: what the headless host plays.
//
// A script is a text of items separated by blanks or new lines; '#' starts a
// comment that runs to the end of the line.
//   F1 .. F10 Up Down Left Right PgUp PgDn Home End Ins Del
//   Enter Esc Backspace Tab Space      a key, given to the program's next wait
//   "text"                             each character a key (UTF-8, as code page 437;
//                                      \" and \\ inside for a quote and a backslash)
//   code N                             the one-character key with code N (0..255)
//   wait S                             S virtual seconds pass while the program waits
//                                      (S and T below finite, not negative and at
//                                      most 1e9, as are all the waits together)
//   snapshot NAME                      the screen is recorded at the program's next wait
//                                      (NAME a plain name: not empty, no /)
//   at T KEY                           KEY is typed at virtual second T of the run (T from
//                                      the start), whatever the program is doing then
//   close                              the user closes the window
//   signal TERM|HUP|INT                the process gets that signal
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"

namespace console::headless {

struct script_item {
  enum class kind { key, wait, snapshot, at_key, close, signal };
  kind what = kind::key;
  std::string key;     // key, at_key
  double seconds = 0;  // wait: duration; at_key: the moment
  std::string name;    // snapshot
  int signal = 0;      // signal
};

// Throws console::bad_setting for a bad script, naming source (where the
// text came from), the line within that text and the item.
std::vector<script_item> parse_script(std::string_view text,
                                      const std::string& source = "key script");

}  // namespace console::headless
