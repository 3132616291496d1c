// The screen model that programs write to and hosts present.
//
// Two pages of 25 × 80 cells; page 0 is the one shown, page 1 a stored copy.
// A cell is a code page 437 byte with a foreground 0..15 and a background 0..7.
// In graphics mode the pixels live in the EGA memory (ega_memory.h) and the
// cell grid of page 0 still records the characters written, so that tests can
// read a graphics screen's text. Rows and columns count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/ega_memory.h"

namespace console {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

struct cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend bool operator==(const cell&, const cell&) = default;
};

using page = std::array<cell, screen_rows * screen_columns>;

struct cursor_state {
  int row = 1;
  int column = 1;
  bool shown = false;
  friend bool operator==(const cursor_state&, const cursor_state&) = default;
};

enum class screen_mode { text, graphics };

struct screen_model {
  screen_mode mode = screen_mode::text;
  std::array<page, 2> pages{};
  cursor_state cursor{};
  int fg = 7;
  int bg = 0;
  // Only in graphics mode; made when the mode is entered.
  std::unique_ptr<ega_memory> ega;
  // Bumped on every change, so that hosts can skip presenting an unchanged screen.
  std::uint64_t generation = 0;
  // Which rows of page 0 changed, as ega_memory marks its rows: each change
  // stamps its rows with the count of text changes so far, so that a picture
  // redraws only the rows changed since it last looked.
  std::array<std::uint64_t, screen_rows> row_changed{};
  std::uint64_t text_changes = 0;

  // Rows first..last (from 1, clipped to the screen) of page 0 changed.
  void mark_rows(int first, int last) {
    first = first < 1 ? 1 : first;
    last = last > screen_rows ? screen_rows : last;
    if (first > last) return;
    ++text_changes;
    for (int r = first; r <= last; ++r) row_changed[static_cast<std::size_t>(r - 1)] = text_changes;
  }

  cell& at(int page_no, int row, int column) {
    return pages[static_cast<std::size_t>(page_no)]
                [static_cast<std::size_t>((row - 1) * screen_columns + (column - 1))];
  }
  const cell& at(int page_no, int row, int column) const {
    return pages[static_cast<std::size_t>(page_no)]
                [static_cast<std::size_t>((row - 1) * screen_columns + (column - 1))];
  }
};

// The 16 colours as 0xRRGGBB: the text palette and EGA's default palette alike.
inline constexpr std::array<std::uint32_t, 16> palette_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace console
