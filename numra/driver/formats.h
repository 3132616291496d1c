// The layouts that the resource tool writes and the driver reads: the
// identification of RITMO.KOD, the sprite file and the picture files. Both
// sides include this header, so that they cannot drift apart.
//
// All numbers are little-endian. Offsets inside the sprite data count from its
// first byte (driver_memory byte 3072).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace numra::driver::format {

// RITMO.KOD is loaded at driver_memory byte 256, where the scene objects of
// rows 16..26 lie, and the program writes their words 0..2 later. So the file
// leaves those 176 bytes zero and puts its identification behind them, at
// byte 432 (row 27), where the program never writes: the magic text, then
// the data version as a 16-bit word.
inline constexpr std::size_t driver_id_at = 176;  // in the file's data; driver_memory byte 432
inline constexpr std::array<std::uint8_t, 12> driver_magic = {'N', 'U', 'M', 'R', 'A', ' ',
                                                              'D', 'R', 'I', 'V', 'E', 'R'};
inline constexpr std::uint16_t driver_version = 1;
inline constexpr std::size_t driver_id_size = 14;

// numra.SPR:
//   "NSPR", u16 version, u16 set count
//   u8 set of each object row 0..26 (0xFF: the row has no pictures), one pad byte
//   u16 offset of each set
// a set: u16 shape count, u16 offset of shape 1, 2, ...
// a shape: i16 dx, i16 dy (where its top-left pixel sits from the object's
//   point), u8 width, u8 height, then per row: u8 span count, and per span
//   u8 first column, u8 length, the colours two to a byte (high nibble first).
inline constexpr std::array<std::uint8_t, 4> sprite_magic = {'N', 'S', 'P', 'R'};
inline constexpr std::uint16_t sprite_version = 1;
inline constexpr int object_rows = 27;
inline constexpr std::uint8_t no_set = 0xFF;

// numra0.sna, numra1.sna:
//   "NSNA", u16 version, u16 first screen row, u16 row count
//   per plane 0..3: u16 packed length, then that many bytes that unpack to
//   row count × 80 bytes: a control byte c < 128 copies c + 1 bytes, c ≥ 128
//   repeats the next byte 257 − c times.
inline constexpr std::array<std::uint8_t, 4> picture_magic = {'N', 'S', 'N', 'A'};
inline constexpr std::uint16_t picture_version = 1;

}  // namespace numra::driver::format
