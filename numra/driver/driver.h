// The animation driver: the four entries that numra calls to draw its
// animation window. Program and driver meet only in driver_memory (eight
// signed 16-bit words a row, little-endian, word(row, field) at byte
// 16·row + 2·field): the program writes the scene objects (rows 1..26) and the
// parameter words, then calls an entry; the driver reads them and draws into
// the EGA memory. Nothing the driver does is read back by the program.
//
// RITMO.KOD (loaded at byte 256) names the driver's data version; numra.SPR
// (at byte 3072) holds the sprites. Their formats are described in
// numra/resources/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "console/ega_memory.h"

namespace numra::driver {

enum class entry : int {
  transfer_picture = 1056,
  capture_background = 1104,
  copy_block = 1120,
  draw_frame = 1152
};

inline constexpr std::size_t driver_memory_size = 64016, screen_buffer_size = 64002;

struct driver_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs one entry of the driver that RITMO.KOD put into driver_memory (at byte 256; sprites at
// 3072), reading only driver_memory (and, for transfer_picture, the picture in screen_buffer that
// word 45.5 names) and drawing into the EGA memory. Throws driver_error when driver_memory holds no
// driver of ours.
void call(entry e, std::span<const std::uint8_t> driver_memory,
          std::span<const std::uint8_t> screen_buffer, console::ega_memory& ega);

// Throws driver_error unless `data` is one whole picture as the resource tool
// writes it, and nothing after it. transfer_picture takes a screen buffer that
// begins with zeros for no picture (the buffer as start-up made it); a picture
// file's data never may.
void check_picture(std::span<const std::uint8_t> data);

}  // namespace numra::driver
