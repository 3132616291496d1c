#include "console/printer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>

#include "console/cp437.h"
#include "console/failure.h"

extern char** environ;

namespace console {

void printer::print_text(std::string_view cp437, bool new_line) {
  current_ += cp437;
  if (new_line) {
    lines_.push_back(std::move(current_));
    current_.clear();
  }
}

void printer::print_tab(int column) {
  const auto target = static_cast<std::size_t>(column > 0 ? column - 1 : 0);
  if (current_.size() > target) {
    lines_.push_back(std::move(current_));
    current_.clear();
  }
  current_.resize(target, ' ');
}

std::string printer::job_text() const {
  std::string out;
  for (const auto& line : lines_) out += cp437_to_utf8(line) + "\r\n";
  if (!current_.empty()) out += cp437_to_utf8(current_);
  return out;
}

void printer::discard() {
  lines_.clear();
  current_.clear();
}

namespace {

// Writes all of text to fd; false on any failure (a closed pipe included).
bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void printer::finish() {
  const std::string job = job_text();
  discard();

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw failure(failure_device_io, "no pipe to the spooler");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  // The spooler's own chatter would land on the program's screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<char*> argv;
  for (auto& a : spooler_) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (rc != 0) {
    ::close(pipe_fds[1]);
    throw failure(failure_printer_missing, "no print spooler: " + spooler_[0]);
  }

  // A spooler that exits early must not kill us with SIGPIPE.
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  const bool written = write_all(pipe_fds[1], job);
  ::close(pipe_fds[1]);
  ::sigaction(SIGPIPE, &old, nullptr);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // posix_spawnp reports a missing program as exit status 127 on glibc.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    throw failure(failure_printer_missing, "no print spooler: " + spooler_[0]);
  if (!written) throw failure(failure_device_io, "the spooler did not take the job");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw failure(failure_printer_refused, "the spooler refused the job");
}

}  // namespace console
