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
#include "formats.h"

namespace drv = numra::driver;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void put_word(std::vector<std::uint8_t>& mem, int row, int field, int value) {
  const auto at = static_cast<std::size_t>(16 * row + 2 * field);
  mem[at] = static_cast<std::uint8_t>(value & 0xFF);
  mem[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// driver_memory with the driver's identification and the start-up's words.
std::vector<std::uint8_t> driver_memory() {
  std::vector<std::uint8_t> mem(drv::driver_memory_size, 0);
  const std::size_t id = 256 + drv::format::driver_id_at;
  std::copy(drv::format::driver_magic.begin(), drv::format::driver_magic.end(), mem.begin() + id);
  mem[id + drv::format::driver_magic.size()] = drv::format::driver_version;
  put_word(mem, 43, 6, 80), put_word(mem, 43, 7, 575), put_word(mem, 44, 0, 120);
  put_word(mem, 44, 1, 353);
  put_word(mem, 43, 3, 65440), put_word(mem, 67, 2, 46720), put_word(mem, 67, 4, 18720);
  put_word(mem, 45, 2, 736), put_word(mem, 46, 0, 28010), put_word(mem, 46, 1, 62);
  put_word(mem, 46, 2, 234);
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
  put_word(mem, 43, 2, 46720), put_word(mem, 43, 4, 80);
  drv::call(drv::entry::transfer_picture, mem, buffer, ega);
}

void as_sprites(std::span<const std::uint8_t> file, console::ega_memory& ega) {
  constexpr std::size_t sprite_offset = 3072;
  const auto data = accepted(file, drv::driver_memory_size - sprite_offset);
  if (data.empty()) return;
  auto mem = driver_memory();
  std::copy(data.begin(), data.end(), mem.begin() + sprite_offset);
  const std::vector<std::uint8_t> buffer(drv::screen_buffer_size, 0);
  for (int shape = 1; shape <= 3; ++shape) {
    for (int row = 1; row <= 26; ++row) {
      put_word(mem, row, 0, shape + row % 2);
      put_word(mem, row, 1, 80 + 18 * row);
      put_word(mem, row, 2, 8 * row - 10);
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
