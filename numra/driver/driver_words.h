// The words of driver_memory that the program writes and the driver reads,
// by name, and where the files and the driver's off-screen regions lie. Both
// sides include this header, so that an address cannot mean one word to the
// program and another to the driver.
//
// driver_memory is rows of eight signed 16-bit little-endian words: row r,
// field f is at byte 16 r + 2 f. Rows 1..26 are the scene objects; the rows
// below name the parameter words. Words the driver does not read are still
// written as the call interface fixes them, since a driver may rely on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace numra::driver {

// Every number of the resource files and of driver_memory is little-endian.
constexpr std::uint16_t read_le16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
// Stores value modulo 65,536, so that 46,720 and -1 go in alike.
constexpr void write_le16(std::span<std::uint8_t> bytes, std::size_t at, int value) {
  const auto v = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Where RITMO.KOD and numra.SPR are loaded in driver_memory.
inline constexpr std::size_t driver_load_offset = 256;
inline constexpr std::size_t sprite_load_offset = 3072;

// Video offsets beyond the visible page (80 bytes a pixel row): where the
// window's background is kept (its first window row at 28,000), and where the
// second picture's window part waits (its row 0 at 46,720, so its window rows
// start 120 rows further on).
inline constexpr int background_offset = 28000;
inline constexpr int second_picture_offset = 46720;

struct word_at {
  int row = 0;
  int field = 0;
  constexpr std::size_t byte() const { return static_cast<std::size_t>(16 * row + 2 * field); }
};

// Words 0, 1, 2 of a scene object's row; words 3..7 are never written.
enum object_field : int { shape_field = 0, x_field = 1, y_field = 2 };
constexpr word_at object_word(int row, object_field field) { return {row, field}; }

namespace words {

// The animation window in screen pixels, inclusive; set after the first call.
inline constexpr word_at window_left{43, 6};
inline constexpr word_at window_right{43, 7};
inline constexpr word_at window_top{44, 0};
inline constexpr word_at window_bottom{44, 1};

// transfer_picture: the picture in screen_buffer goes to video offset
// `picture_destination`; `picture_extra` 0 puts it whole on the screen,
// otherwise only its window rows go there (`window_part_bytes` of them per
// plane), off-screen. The other words hold what the interface fixes: 0,
// 65,440 (the end of the second picture's window part), 0 and 46,720.
inline constexpr word_at picture_source{43, 1};
inline constexpr word_at picture_destination{43, 2};
inline constexpr word_at picture_end{43, 3};
inline constexpr word_at picture_extra{43, 4};
inline constexpr word_at picture_reserved{43, 5};
inline constexpr word_at buffer_segment{45, 5};
inline constexpr word_at window_part_offset{67, 2};
inline constexpr word_at window_part_bytes{67, 4};

// background_request (capture_background, and draw_frame after lines were
// drawn): two flags, both -1, and the byte offset of the request block,
// twice (first and last block, 736: row 46). The block says where the
// window's background goes and how large it is.
inline constexpr word_at request_flag1{45, 0};
inline constexpr word_at request_flag2{45, 1};
inline constexpr word_at request_first_block{45, 2};
inline constexpr word_at request_last_block{45, 3};
inline constexpr int request_block_row = 46;
inline constexpr int background_destination_field = 0;  // video offset
inline constexpr int background_width_field = 1;        // bytes a line
inline constexpr int background_lines_field = 2;
inline constexpr word_at background_destination{request_block_row, background_destination_field};
inline constexpr word_at background_width{request_block_row, background_width_field};
inline constexpr word_at background_lines{request_block_row, background_lines_field};

// copy_block: a block of copy_width bytes × copy_lines lines from video
// offset copy_source to copy_destination.
inline constexpr word_at copy_destination{70, 5};
inline constexpr word_at copy_source{70, 7};
inline constexpr word_at copy_width{71, 1};
inline constexpr word_at copy_lines{71, 3};

}  // namespace words

}  // namespace numra::driver
