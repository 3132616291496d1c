// The console services: the one object through which a program uses screen,
// keys, clock, random source and printer.
//
// A program writes into the screen model (text_screen.h) through these
// operations; the host (host.h) presents the model and feeds keys and time
// back. Every wait goes through the host's blocking wait, so nothing spins:
// "poll until a key comes" is wait_key(), "read the clock until" is
// wait_key_until() or wait_until().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/colour.h"
#include "console/host.h"
#include "console/printer.h"
#include "console/text_screen.h"

namespace console {

// The shortest time a picture of an animation stands: a frame that asks for no
// time of its own still lasts one tick, on the program's clock, so that an
// animation takes as long in the headless host's virtual time, in a window at
// any display refresh and in a recording.
inline constexpr double frame_tick_s = 1.0 / 60;

class console {
 public:
  explicit console(host& h);

  // --- text screen ---------------------------------------------------------
  void locate(int row, int column);
  void locate(int row, int column, bool cursor_shown);
  void show_cursor(bool shown);
  void set_colours(int foreground, int background);
  void set_colours(colour foreground, colour background) {
    set_colours(colour_number(foreground), colour_number(background));
  }
  int cursor_row() const { return screen_.cursor.row; }
  int cursor_column() const { return screen_.cursor.column; }
  bool cursor_shown() const { return screen_.cursor.shown; }
  int foreground() const { return screen_.fg; }
  int background() const { return screen_.bg; }
  // Writes code page 437 text from the cursor in the current colours. Text
  // reaching past column 80 goes on at column 1 of the next row; a new line
  // (or a wrap) below row 25 scrolls the screen up one row.
  void write_text(std::string_view cp437, bool new_line = false);
  // Every cell a blank in the current colours; cursor to row 1, column 1.
  void clear_screen();
  void copy_page(int from, int to);
  void beep();

  // Text mode (25 × 80 cells) or EGA graphics (640 × 350); either clears.
  void set_mode(screen_mode mode);
  screen_mode mode() const { return screen_.mode; }
  // The EGA memory of graphics mode (only valid in that mode).
  ega_memory& ega() { return *screen_.ega; }
  // Tells the host the EGA memory changed outside write_text.
  void touch() { ++screen_.generation; }

  const screen_model& screen() const { return screen_; }

  // --- keys and time -------------------------------------------------------
  // A waiting key or "" at once (key convention in keys.h).
  std::string poll_key();
  // The same without showing the screen first: for a program in the middle
  // of a picture (lines drawn, the frame not yet), which its next wait shows.
  std::string poll_key_mid_picture();
  // Blocks until a key comes.
  std::string wait_key();
  // Blocks until a key comes or monotonic_seconds() reaches deadline_s; "" then.
  std::string wait_key_until(double deadline_s);
  // Blocks until monotonic_seconds() reaches deadline_s; keys stay queued.
  void wait_until(double deadline_s);
  // Polls until no key waits.
  void drop_typed_ahead();
  // Blocks until frame_tick_s has passed since the last wait ended (at once
  // if it has); keys stay queued.
  void wait_frame_tick();

  // Seconds since midnight, single precision, as the time-of-day clock gives.
  float clock_seconds();
  // Seconds on a clock that never jumps back or wraps.
  double monotonic_seconds();

  // Seeds the random source from clock_seconds(); random_unit() seeds on
  // first use if nobody did.
  void seed_random();
  // A pseudo-random real in [0, 1).
  float random_unit();

  // "MM-DD-YYYY".
  std::string today_text();

  // --- narration ---------------------------------------------------------
  // Tells the host in words (UTF-8, one line) what the program does now; a
  // repeat of the line standing is not said again. Draws nothing, waits for
  // nothing.
  void narrate(std::string_view utf8);

  // --- printer ------------------------------------------------------------
  void print_text(std::string_view cp437, bool new_line = false) {
    printer_.print_text(cp437, new_line);
  }
  void print_tab(int column) { printer_.print_tab(column); }
  // Ends the printout: the job goes to the host's printing or the spooler;
  // throws console::failure, or terminated when the process is asked to end
  // while the spooler works.
  void print_finish();
  printer& the_printer() { return printer_; }

 private:
  void put_char(std::uint8_t ch);
  void new_line();
  void scroll_up();
  void present() { host_.present(screen_); }

  host& host_;
  screen_model screen_{};
  printer printer_{};
  double last_wait_end_s_ = 0;  // monotonic
  std::uint32_t random_state_ = 0;
  bool random_seeded_ = false;
  std::string narration_;  // the line last said
};

}  // namespace console
