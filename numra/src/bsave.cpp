/*
 * Reads a BSAVE image in two steps: read_bsave_file fetches the raw bytes under a size cap, and
 * bsave_data then checks the header and returns the data behind it. Both must be given the same
 * limit, because the one spare byte the first step allows is how the second recognises an
 * oversized file. Refusals of either step are thrown as resource_error through refuse.
 */
#include "bsave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "driver_words.h"

namespace numra {

namespace {

constexpr std::uint8_t bsave_mark = 0xFD;

[[noreturn]] void refuse(const std::string& text, const std::string& name,
                         const std::string& why = "") {
  throw resource_error(text + ": " + name + why);
}

struct open_file {
  int fd = -1;
  ~open_file() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::vector<std::uint8_t> read_bsave_file(const std::filesystem::path& path,
                                          const std::string& name, std::size_t limit) {
  // O_NONBLOCK, so that opening a FIFO returns at once to be refused below.
  open_file f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) refuse("File not found", name);
    if (errno == EACCES) refuse("Permission denied", name);
    refuse("Path/File access error", name);
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) refuse("Device I/O error", name);
  if (!S_ISREG(st.st_mode)) refuse("Path/File access error", name, " is not a regular file");

  // For a limit of 100 this is 108 bytes; a file that fills the last one has 101 data bytes, more
  // than any length bsave_data accepts.
  std::vector<std::uint8_t> bytes(bsave_header_size + limit + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) refuse("Device I/O error", name);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::span<const std::uint8_t> bsave_data(std::span<const std::uint8_t> file,
                                         const std::string& name, std::size_t limit) {
  if (file.size() < bsave_header_size || file[0] != bsave_mark) refuse("Bad file mode", name);
  const std::size_t length = driver::read_le16(file, 5);
  if (length > limit) refuse("Out of memory", name);
  const std::size_t held = file.size() - bsave_header_size;
  if (held < length) refuse("Input past end", name);
  if (held > length) refuse("Bad file mode", name, " is longer than its header says");
  // The result points into the caller's bytes, so they must outlive it.
  return file.subspan(bsave_header_size, length);
}

}  // namespace numra
