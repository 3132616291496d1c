// libFuzzer target for numra's resource files: the BSAVE reader, the check of
// a picture file, and the driver drawing what they let through.
//
// Any bytes are taken as a BSAVE image. What the reader accepts must be the
// header's length of data, exactly, within the block. Data that passes the
// picture check is handed to the driver as the start-up hands a picture over
// (the whole screen, then the window part off-screen) and taken as the
// background; the same data loaded as sprites is drawn as a frame of every
// object. A driver_error is a refusal; a crash or a sanitizer report stops the
// run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "bsave.h"
#include "driver.h"
#include "driver_words.h"
#include "formats.h"

namespace drv = numra::driver;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void put_word(std::vector<std::uint8_t>& mem, drv::word_at w, int value) {
  drv::write_le16(mem, w.byte(), value);
}

// driver_memory with the driver's identification and the start-up's words.
std::vector<std::uint8_t> driver_memory() {
  namespace w = drv::words;
  std::vector<std::uint8_t> mem(drv::driver_memory_size, 0);
  const std::size_t id = drv::driver_load_offset + drv::format::driver_id_at;
  std::copy(drv::format::driver_magic.begin(), drv::format::driver_magic.end(), mem.begin() + id);
  drv::write_le16(mem, id + drv::format::driver_magic.size(), drv::format::driver_version);
  put_word(mem, w::window_left, 80), put_word(mem, w::window_right, 575);
  put_word(mem, w::window_top, 120), put_word(mem, w::window_bottom, 353);
  put_word(mem, w::picture_end, 65440), put_word(mem, w::window_part_offset, 46720);
  put_word(mem, w::window_part_bytes, 18720);
  put_word(mem, w::request_first_block, 16 * w::request_block_row);
  put_word(mem, w::background_destination, 28010), put_word(mem, w::background_width, 62);
  put_word(mem, w::background_lines, 234);
  return mem;
}

std::span<const std::uint8_t> accepted(std::span<const std::uint8_t> file, std::size_t limit) {
  try {
    const auto data = numra::bsave_data(file, "fuzz", limit);
    require(data.size() <= limit && file.size() == numra::bsave_header_size + data.size() &&
            data.data() == file.data() + numra::bsave_header_size);
    return data;
  } catch (const numra::resource_error&) {
    return {};
  }
}

void as_picture(std::span<const std::uint8_t> file, console::ega_memory& ega) {
  const auto data = accepted(file, drv::screen_buffer_size);
  if (data.empty()) return;
  try {
    drv::check_picture(data);
  } catch (const drv::driver_error&) {
    return;
  }
  std::vector<std::uint8_t> buffer(drv::screen_buffer_size, 0);
  std::copy(data.begin(), data.end(), buffer.begin());
  auto mem = driver_memory();
  drv::call(drv::entry::transfer_picture, mem, buffer, ega);
  drv::call(drv::entry::capture_background, mem, buffer, ega);
  put_word(mem, drv::words::picture_destination, drv::second_picture_offset);
  put_word(mem, drv::words::picture_extra, 80);
  drv::call(drv::entry::transfer_picture, mem, buffer, ega);
}

void as_sprites(std::span<const std::uint8_t> file, console::ega_memory& ega) {
  const auto data = accepted(file, drv::driver_memory_size - drv::sprite_load_offset);
  if (data.empty()) return;
  auto mem = driver_memory();
  std::copy(data.begin(), data.end(), mem.begin() + drv::sprite_load_offset);
  const std::vector<std::uint8_t> buffer(drv::screen_buffer_size, 0);
  for (int shape = 1; shape <= 3; ++shape) {
    for (int row = 1; row <= 26; ++row) {
      put_word(mem, drv::object_word(row, drv::shape_field), shape + row % 2);
      put_word(mem, drv::object_word(row, drv::x_field), 80 + 18 * row);
      put_word(mem, drv::object_word(row, drv::y_field), 8 * row - 10);
    }
    try {
      drv::call(drv::entry::draw_frame, mem, buffer, ega);
    } catch (const drv::driver_error&) {
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static console::ega_memory ega;
  const std::span<const std::uint8_t> file(data, size);
  as_picture(file, ega);
  as_sprites(file, ega);
  return 0;
}
