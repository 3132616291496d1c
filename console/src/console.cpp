#include "console/console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "console/font.h"

namespace console {

console::console(host& h) : host_(h) {
  for (auto& p : screen_.pages) p.fill(cell{});
}

void console::locate(int row, int column) {
  screen_.cursor.row = row < 1 ? 1 : row > screen_rows ? screen_rows : row;
  screen_.cursor.column = column < 1 ? 1 : column > screen_columns ? screen_columns : column;
  ++screen_.generation;
}

void console::locate(int row, int column, bool cursor_shown) {
  locate(row, column);
  show_cursor(cursor_shown);
}

void console::show_cursor(bool shown) {
  screen_.cursor.shown = shown;
  ++screen_.generation;
}

void console::set_colours(int foreground, int background) {
  screen_.fg = foreground & 15;
  screen_.bg = background & 7;
}

void console::put_char(std::uint8_t ch) {
  if (screen_.cursor.column > screen_columns) new_line();
  auto& c = screen_.at(0, screen_.cursor.row, screen_.cursor.column);
  c = cell{ch, static_cast<std::uint8_t>(screen_.fg), static_cast<std::uint8_t>(screen_.bg)};
  screen_.mark_rows(screen_.cursor.row, screen_.cursor.row);
  if (screen_.mode == screen_mode::graphics)
    draw_glyph(*screen_.ega, screen_.cursor.row, screen_.cursor.column, ch, screen_.fg);
  ++screen_.cursor.column;
}

void console::new_line() {
  screen_.cursor.column = 1;
  if (screen_.cursor.row < screen_rows) ++screen_.cursor.row;
  else scroll_up();
}

void console::scroll_up() {
  auto& p = screen_.pages[0];
  std::copy(p.begin() + screen_columns, p.end(), p.begin());
  screen_.mark_rows(1, screen_rows);
  for (int c = 1; c <= screen_columns; ++c)
    screen_.at(0, screen_rows, c) =
        cell{' ', static_cast<std::uint8_t>(screen_.fg), static_cast<std::uint8_t>(screen_.bg)};
  if (screen_.mode == screen_mode::graphics) {
    auto& ega = *screen_.ega;
    constexpr int row_bytes = ega_bytes_per_row * glyph_height;
    for (auto& plane : ega.planes) {
      std::copy(plane.begin() + row_bytes, plane.begin() + ega_visible_bytes, plane.begin());
      std::fill(plane.begin() + ega_visible_bytes - row_bytes, plane.begin() + ega_visible_bytes,
                0);
    }
    ega.mark_rows(0, ega_height);
  }
}

void console::write_text(std::string_view cp437, bool nl) {
  for (char ch : cp437) put_char(static_cast<std::uint8_t>(ch));
  // A cursor left behind column 80 stays there until the next character or new line.
  if (nl) new_line();
  ++screen_.generation;
}

void console::clear_screen() {
  const cell blank{' ', static_cast<std::uint8_t>(screen_.fg),
                   static_cast<std::uint8_t>(screen_.bg)};
  screen_.pages[0].fill(blank);
  screen_.mark_rows(1, screen_rows);
  if (screen_.mode == screen_mode::graphics) screen_.ega->clear_visible(screen_.bg);
  screen_.cursor.row = 1;
  screen_.cursor.column = 1;
  ++screen_.generation;
}

void console::copy_page(int from, int to) {
  screen_.pages[static_cast<std::size_t>(to & 1)] =
      screen_.pages[static_cast<std::size_t>(from & 1)];
  if ((to & 1) == 0) screen_.mark_rows(1, screen_rows);
  ++screen_.generation;
}

void console::beep() { host_.beep(); }

void console::set_mode(screen_mode mode) {
  screen_.mode = mode;
  if (mode == screen_mode::text) {
    screen_.ega.reset();
  } else if (!screen_.ega) {
    screen_.ega = std::make_unique<ega_memory>();
  } else {
    // Blank memory, made where the old one was: the memory is too big for a
    // temporary on the stack, and references to it stay good.
    std::construct_at(screen_.ega.get());
  }
  screen_.fg = 7;
  screen_.bg = 0;
  clear_screen();
  host_.mode_changed(mode);
}

std::string console::poll_key() {
  present();
  return host_.poll_key();
}

std::string console::poll_key_mid_picture() { return host_.poll_key(); }

std::string console::wait_key() { return wait_key_until(no_deadline); }

std::string console::wait_key_until(double deadline_s) {
  present();
  std::string key = host_.wait_key(deadline_s);
  last_wait_end_s_ = host_.monotonic_seconds();
  return key;
}

void console::wait_until(double deadline_s) {
  present();
  host_.wait_until(deadline_s);
  last_wait_end_s_ = host_.monotonic_seconds();
}

void console::wait_frame_tick() {
  const double due = last_wait_end_s_ + frame_tick_s;
  wait_until(due);
  // A host that wakes a little late (a window does, by part of a
  // millisecond) counts the next tick from when this one was due, so that
  // its lateness does not add up over an animation.
  if (last_wait_end_s_ - due < frame_tick_s) last_wait_end_s_ = due;
}

void console::drop_typed_ahead() {
  while (!poll_key().empty()) {
  }
}

float console::clock_seconds() { return static_cast<float>(host_.time_of_day_seconds()); }

double console::monotonic_seconds() { return host_.monotonic_seconds(); }

void console::seed_random() {
  // The clock's bits as the seed, as a start-up from the time of day does: the
  // same start time gives the same numbers.
  float t = clock_seconds();
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof t);
  std::memcpy(&bits, &t, sizeof bits);
  random_state_ = bits ^ 0x9E3779B9u;
  random_seeded_ = true;
}

float console::random_unit() {
  if (!random_seeded_) seed_random();
  // xorshift32 stepped, then 24 bits taken: a float in [0, 1) that can never be 1.
  std::uint32_t x = random_state_ ? random_state_ : 0x2545F491u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  random_state_ = x;
  return static_cast<float>(x >> 8) / 16777216.0f;
}

void console::print_finish() {
  if (host_.print_job(printer_.job_text())) printer_.discard();
  else printer_.finish([this] { host_.check_end(); });
}

std::string console::today_text() {
  const civil_date d = host_.today();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  return buf;
}

void console::narrate(std::string_view utf8) {
  if (utf8 == narration_) return;
  narration_ = utf8;
  host_.narrate(narration_, host_.monotonic_seconds());
}

}  // namespace console
