/*
 * Creates a file under the first free number for a prefix, and can fill it through a caller's
 * function. Numbers are tried upwards from 1 until an exclusive create succeeds, so an existing
 * file is passed over, not overwritten. The filling path returns the name only after both the
 * writer and the close succeed; otherwise it unlinks the file and throws.
 */
#include "console/numbered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "console/file_size_signal.h"

namespace console {
namespace {

constexpr int last_number = 99999;

// Each byte that is not alphanumeric becomes a dash, so a slash in the prefix cannot lead into
// another folder: "a/b.c" gives "a-b-c".
std::string plain_name(const std::string& prefix) {
  std::string stem;
  for (char c : prefix) stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return stem.empty() ? "screen" : stem;
}

// The extension comes without its dot: "screen", 7, "gif" gives "screen-007.gif", and 1000 simply
// widens to "screen-1000.gif".
std::string numbered_name(const std::string& stem, int n, const std::string& extension) {
  char number[16];
  std::snprintf(number, sizeof number, "-%03d.", n);
  return stem + number + extension;
}

[[noreturn]] void cannot_create(const std::string& name, int error) {
  throw std::system_error(error, std::generic_category(), "cannot create " + name);
}

}  // namespace

numbered_file create_numbered_file(const std::string& prefix, const std::string& extension,
                                   const std::string& folder) {
  const std::string stem = plain_name(prefix);
  const std::string place = folder.empty() ? "" : folder + "/";
  for (int n = 1; n <= last_number; ++n) {
    std::string name = numbered_name(stem, n, extension);
    const std::string path = place + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Taken: by a file, a folder or a link (ELOOP where a system checks the
      // link before the exclusive create).
      if (errno == EEXIST || errno == ELOOP) continue;
      // Any other error ends the search, since a higher number would not cure it.
      cannot_create(name, errno);
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
      // Saved first, because the close and unlink may change errno.
      const int err = errno;
      ::close(fd);
      ::unlink(path.c_str());
      cannot_create(name, err);
    }
    return {std::move(name), std::unique_ptr<std::FILE, stream_closer>(f)};
  }
  throw std::runtime_error("cannot create " + numbered_name(stem, last_number, extension) +
                           ": every number is taken");
}

std::string write_numbered_file(const std::string& prefix, const std::string& extension,
                                const std::function<bool(std::FILE*)>& write) {
  numbered_file file = create_numbered_file(prefix, extension);
  // The close writes what stdio still holds, which may be what failed.
  const file_size_signal_ignored guard;
  // Cleared so that an older error is not taken for the writer's.
  errno = 0;
  const bool written = write(file.stream.get());
  // A writer that failed without a reason of the system's failed on its own.
  int error = written ? 0 : (errno ? errno : EIO);
  if (std::fclose(file.stream.release()) != 0 && !error) error = errno ? errno : EIO;
  if (error) {
    ::unlink(file.name.c_str());
    throw std::system_error(error, std::generic_category(), "cannot write " + file.name);
  }
  return file.name;
}

}  // namespace console
