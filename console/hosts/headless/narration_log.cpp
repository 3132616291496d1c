/*
 * Keeps every narrated line in memory and, when a path was given, also writes it to a file that is
 * opened once, at construction.
 */
#include "narration_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/host.h"

namespace console::headless {

narration_log::narration_log(const std::string& path) {
  if (path.empty()) return;
  // Never through a link, never into a FIFO that would hold the run up.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0)
    throw bad_setting("CONSOLE_NARRATION: cannot write " + path + ": " + std::strerror(errno));
  file_.reset(::fdopen(fd, "w"));
  // fdopen takes over the descriptor only when it succeeds, so after a failure it still has to be
  // closed here.
  if (!file_) {
    ::close(fd);
    throw bad_setting("CONSOLE_NARRATION: cannot write " + path);
  }
}

void narration_log::say(const std::string& utf8, double program_s) {
  lines_.emplace_back(program_s, utf8);
  if (!file_) return;
  std::fprintf(file_.get(), "%.3f\t%s\n", program_s, utf8.c_str());
  // Flushed after each line, so a reader can follow the file while the run goes on.
  std::fflush(file_.get());
}

}  // namespace console::headless
