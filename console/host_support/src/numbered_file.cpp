#include "console/numbered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace console {
namespace {

constexpr int last_number = 99999;

std::string plain_name(const std::string& prefix) {
  std::string stem;
  for (char c : prefix) stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return stem.empty() ? "screen" : stem;
}

std::string numbered_name(const std::string& stem, int n, const std::string& extension) {
  char number[16];
  std::snprintf(number, sizeof number, "-%03d.", n);
  return stem + number + extension;
}

}  // namespace

numbered_file create_numbered_file(const std::string& prefix, const std::string& extension) {
  const std::string stem = plain_name(prefix);
  for (int n = 1; n <= last_number; ++n) {
    std::string name = numbered_name(stem, n, extension);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Taken: by a file, a folder or a link (ELOOP where a system checks the
      // link before the exclusive create).
      if (errno == EEXIST || errno == ELOOP) continue;
      throw std::runtime_error("cannot create " + name + ": " + std::strerror(errno));
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
      const int err = errno;
      ::close(fd);
      ::unlink(name.c_str());
      throw std::runtime_error("cannot create " + name + ": " + std::strerror(err));
    }
    return {std::move(name), std::unique_ptr<std::FILE, stream_closer>(f)};
  }
  throw std::runtime_error("cannot create " + numbered_name(stem, last_number, extension) +
                           ": every number is taken");
}

}  // namespace console
