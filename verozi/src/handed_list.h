// A list handed to verozi as it starts, in place of one named after "Hämta":
// in a browser, the page hands over the list its address carries (a shared
// link, or a list file beside the page). It is loaded as "Hämta" loads a
// file, so that what the user sees is what "Hämta" of that file shows,
// failures included.
#pragma once

#include <optional>
#include <string>

#include "state.h"

namespace verozi {

struct handed_list {
  enum class kind {
    list,     // the bytes of a list file, to be read as one
    missing,  // the file could not be fetched: as a file that cannot be opened
    damaged,  // what carried it is damaged: as a file that holds no list
  };
  kind what = kind::list;
  std::string name;   // UTF-8; a plain file name, or the list is taken as damaged
  std::string bytes;  // for kind::list
};

// The list this start is given, if any. Each build has its own source: a
// desktop start has none (its lists come through "Hämta"), a page's comes
// from the page.
std::optional<handed_list> list_handed_at_start();

// "Hämta" of the handed list, from the main loop as the File action runs:
// the same top bar, the same state afterwards, and the same failures for the
// error handler.
void load_handed_list(verozi_state& s, const handed_list& list);

// Whether a handed name can be a list's name: a file name in the current
// folder (no folder in it, not "." or ".."), as long as "Spara" takes, with
// nothing that code page 437 lacks and no control characters.
bool is_plain_list_name(const std::string& utf8_name);

}  // namespace verozi
