// The BSAVE image format of numra's resource files, and how they are read: a
// 7-byte header (the mark 0xFD, then segment, offset and data length as
// 16-bit little-endian words) followed by the data.
//
// A resource file is read from a regular file only, and never beyond what its
// block could hold plus one byte: a name that leads to a device, a FIFO or a
// file of any size costs at most that much memory and never waits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace numra {

// A resource file that cannot be used: the text is the run-time error the
// program stops with ("File not found" and the file's name).
struct resource_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t bsave_header_size = 7;

// The bytes of the file at path, at most bsave_header_size + limit + 1 of
// them, so that a file too large for limit data bytes is seen to be one.
// Throws resource_error naming `name` for a missing or unreadable file and
// for anything that is not a regular file.
std::vector<std::uint8_t> read_bsave_file(const std::filesystem::path& path,
                                          const std::string& name, std::size_t limit);

// The data of the BSAVE image in `file`: the header's length, and exactly that
// many bytes after it, at most `limit`. The header's segment and offset are
// ignored. Throws resource_error naming `name` for a foreign, short, longer
// or oversized image.
std::span<const std::uint8_t> bsave_data(std::span<const std::uint8_t> file,
                                         const std::string& name, std::size_t limit);

}  // namespace numra
