#include "console/printer.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;
#endif

#include <cmath>
#include <cstdlib>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/host.h"
#include "console/system_time.h"

namespace console {

namespace {

double timeout_from_environment(double fallback) {
  const char* text = std::getenv("CONSOLE_PRINT_TIMEOUT");
  if (!text) return fallback;
  char* end = nullptr;
  const double s = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(s) || s <= 0)
    throw bad_setting(
        std::string("CONSOLE_PRINT_TIMEOUT must be a number of seconds above 0, not ") + text);
  return s;
}

}  // namespace

printer::printer() : timeout_s_(timeout_from_environment(30)) {}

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

#ifdef __EMSCRIPTEN__

// A browser has no spooler to start: the page's host prints (host::print_job).
void printer::finish(const std::function<void()>&) {
  discard();
  throw failure(failure_printer_missing, "no print spooler in a browser");
}

#else

namespace {

// A wait for the spooler is cut into slices, so that a signal that came just
// before a slice began is still seen soon.
constexpr double slice_s = 0.25;

// Waits one slice, or less when fd (-1: none, a plain sleep) becomes ready
// for events or the deadline comes first; false once the deadline has
// passed. check_end is called after every slice and signal, so that a signal
// ends the program.
bool wait_slice(int fd, short events, double deadline_s, const std::function<void()>& check_end) {
  const double left = deadline_s - system_time::monotonic_seconds();
  if (left <= 0) return false;
  pollfd p{fd, events, 0};
  const int rc = ::poll(&p, 1, static_cast<int>(std::ceil(std::min(left, slice_s) * 1000)));
  if (rc != 1 && check_end) check_end();
  return true;
}

// The spooler started in a process group of its own: a time-out can end it
// with whatever it started, and it never reads the program's terminal (lp
// asks for a password on /dev/tty; from another group it stops there, and
// the time-out ends it).
class spooler_process {
 public:
  spooler_process(std::vector<std::string>& argv, int stdin_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdin_fd, STDIN_FILENO);
    // The spooler's own chatter would land on the program's screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int rc = ::posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    // Readable when the spooler ends; without it (a kernel before 5.3) the
    // wait polls its end once a slice.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  }
  spooler_process(const spooler_process&) = delete;
  spooler_process& operator=(const spooler_process&) = delete;
  // A spooler still running here is one the program leaves on its way out
  // (a signal ended the wait): a hung one would stay for ever, so it and its
  // group are ended as at the time-out, without the end check, as the
  // program is ending already.
  ~spooler_process() {
    if (started() && !reaped_) end({});
    if (pidfd_ >= 0) ::close(pidfd_);
  }

  bool started() const { return pid_ > 0; }

  // Reaps the spooler by the deadline; false if it still runs then.
  bool wait_for_end(double deadline_s, const std::function<void()>& check_end) {
    for (;;) {
      const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
      if (r == pid_ || (r < 0 && errno != EINTR)) {
        reaped_ = true;
        return true;
      }
      if (!wait_slice(pidfd_, POLLIN, deadline_s, check_end)) return false;
    }
  }

  // Ends the spooler and its group: asked first, then killed.
  void end(const std::function<void()>& check_end) {
    ::kill(-pid_, SIGTERM);
    if (wait_for_end(system_time::monotonic_seconds() + 1, check_end)) return;
    ::kill(-pid_, SIGKILL);
    wait_for_end(system_time::monotonic_seconds() + 1, check_end);
  }

  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

enum class write_result { written, closed, timed_out };

// Writes all of text into the spooler's input by the deadline. The pipe does
// not block: a spooler that never reads must not hold the program in write.
write_result write_all(int fd, const std::string& text, double deadline_s,
                       const std::function<void()>& check_end) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!wait_slice(fd, POLLOUT, deadline_s, check_end)) return write_result::timed_out;
    } else {
      return write_result::closed;  // a closed pipe included
    }
  }
  return write_result::written;
}

}  // namespace

void printer::finish(const std::function<void()>& check_end) {
  const std::string job = job_text();
  discard();

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw failure(failure_device_io, "no pipe to the spooler");
  spooler_process spooler(spooler_, pipe_fds[0]);
  ::close(pipe_fds[0]);
  if (!spooler.started()) {
    ::close(pipe_fds[1]);
    throw failure(failure_printer_missing, "no print spooler: " + spooler_[0]);
  }
  ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
  const double deadline_s = system_time::monotonic_seconds() + timeout_s_;

  // A spooler that exits early must not kill us with SIGPIPE.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  write_result written = write_result::closed;
  try {
    written = write_all(pipe_fds[1], job, deadline_s, check_end);
  } catch (...) {
    ::close(pipe_fds[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
    throw;
  }
  ::close(pipe_fds[1]);
  ::sigaction(SIGPIPE, &old, nullptr);

  if (written == write_result::timed_out || !spooler.wait_for_end(deadline_s, check_end)) {
    spooler.end(check_end);
    throw failure(failure_printer_missing, "the print spooler did not answer in time");
  }
  const int status = spooler.status();
  // posix_spawnp reports a missing program as exit status 127 on glibc.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    throw failure(failure_printer_missing, "no print spooler: " + spooler_[0]);
  if (written != write_result::written)
    throw failure(failure_device_io, "the spooler did not take the job");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw failure(failure_printer_refused, "the spooler refused the job");
}

#endif

}  // namespace console
