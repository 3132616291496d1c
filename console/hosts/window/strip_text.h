// What the window says in words besides the picture, and when: in its title
// (the program's name and the host's state) and in the strip (strip_layout.h):
// the program's narration, the host's state, and once, the first time the
// strip is shown, the teaching keys. In fullscreen the title cannot be seen,
// so with the strip off the state is said at the picture's edge for a while
// after each change. Times are the window's real ones (a pause stops the
// program, not these). Pure: the host asks what shows at a moment.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace console::window {

// The window key that turns the strip on and off, and the teaching keys, as
// the strip names them when it is first shown.
inline constexpr const char* strip_key_name = "Ctrl+T";
extern const char* const teaching_keys_text;

// How long the teaching keys stand, and the state at a fullscreen
// picture's edge after a change.
inline constexpr double keys_hint_s = 10;
inline constexpr double edge_state_s = 4;

// The host's state in words (UTF-8): the teaching controls' state, the pause
// and a notice, each when there is one.
std::string state_words(const std::string& controls, bool paused, const std::string& notice);
// The window's title: the program's name and those words.
std::string title_text(const std::string& name, const std::string& words);

// The texts that show now (UTF-8), "" where none does.
struct strip_lines {
  std::string narration;
  std::string state;
  bool keys_hint = false;  // `state` is the teaching keys
  friend bool operator==(const strip_lines&, const strip_lines&) = default;
};

class strip_text {
 public:
  void narrate(std::string utf8) { narration_ = std::move(utf8); }
  // The state's words as they stand from `now` on.
  void set_state(const std::string& words, double now);
  // The strip is shown from `now` (at the start, or turned on): the teaching
  // keys stand once, the first time, until the state has something to say.
  void strip_shown(double now);

  // What shows at `now` with the strip on, or off in fullscreen (the state
  // at the edge); off in a window nothing does, the title says it.
  strip_lines at(double now, bool strip, bool fullscreen) const;
  // When what `at` gives next changes by itself; infinity when never.
  double next_change(double now) const;

 private:
  std::string narration_, words_;
  bool hinted_ = false;
  double hint_until_ = 0, edge_until_ = 0;
};

// The glyphs (code page 437) a strip shows for UTF-8 text: the dashes and
// signs the code page lacks become the nearest it has, anything else it
// lacks a question mark.
std::string strip_glyphs(const std::string& utf8);

// Glyphs in lines of at most `columns`, broken between words where a word
// fits on a line, inside it where it does not.
std::vector<std::string> wrap_glyphs(const std::string& glyphs, int columns);

}  // namespace console::window
