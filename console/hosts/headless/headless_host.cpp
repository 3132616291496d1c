#include "headless_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "common/clock_setting.h"
#include "console/picture.h"
#include "console/png_file.h"
#include "snapshot.h"

namespace console::headless {

headless_host::headless_host(headless_options options)
    : options_(std::move(options)), narration_(options_.narration_path) {
  for (auto& item : parse_script(options_.script)) {
    if (item.what == script_item::kind::at_key) timed_.push_back(std::move(item));
    else script_.push_back(std::move(item));
  }
  std::stable_sort(timed_.begin(), timed_.end(), [](const script_item& a, const script_item& b) {
    return a.seconds < b.seconds;
  });
  if (script_.empty()) script_end_s_ = 0;
}

double headless_host::time_of_day_seconds() {
  return clock_setting::within_day(options_.start_time_of_day_s + now_s_);
}

void headless_host::take_snapshot(const std::string& name) {
  if (!screen_) return;
  std::string text = snapshot_text(*screen_);
  if (options_.snapshots_to_stdout) {
    std::cout << "== snapshot " << name << "\n" << text << std::flush;
  } else if (!options_.snapshot_dir.empty()) {
    std::ofstream(options_.snapshot_dir + "/" + name + ".txt", std::ios::binary) << text;
    if ((screen_->mode == screen_mode::graphics && screen_->ega) || options_.text_pictures) {
      // The picture as a window shows it, a shown cursor lit.
      std::vector<std::uint8_t> pixels(picture_pixels);
      render_screen(*screen_, true, pixels);
      write_png(pixels, options_.snapshot_dir + "/" + name + ".png");
    }
  }
  snapshots_.emplace_back(name, std::move(text));
}

script_item headless_host::pop_item() {
  script_item item = std::move(script_.front());
  script_.pop_front();
  if (script_.empty() && script_end_s_ < 0) script_end_s_ = now_s_;
  return item;
}

void headless_host::take_due_snapshots() {
  while (!script_.empty() && script_.front().what == script_item::kind::snapshot)
    take_snapshot(pop_item().name);
}

void headless_host::release_timed_keys() {
  while (!timed_.empty() && timed_.front().seconds <= now_s_) {
    typed_ahead_.push_back(std::move(timed_.front().key));
    timed_.pop_front();
  }
}

double headless_host::next_timed_key_s() const {
  return timed_.empty() ? no_deadline : timed_.front().seconds;
}

void headless_host::throw_if_event() {
  if (script_.empty()) return;
  const auto what = script_.front().what;
  if (what == script_item::kind::close) {
    pop_item();
    throw close_requested();
  }
  if (what == script_item::kind::signal) throw terminated(pop_item().signal);
}

void headless_host::finish_if_over(double until) {
  if (!script_.empty()) return;
  // Over when nothing can happen any more (the program waits for ever and no
  // key is timed), or the next thing comes only after the time limit.
  const double next = std::min(until, next_timed_key_s());
  if (next == no_deadline || next > script_end_s_ + options_.time_limit_s) {
    take_snapshot("last");
    throw script_finished();
  }
}

std::string headless_host::poll_key() {
  release_timed_keys();
  if (typed_ahead_.empty()) return {};
  std::string key = std::move(typed_ahead_.front());
  typed_ahead_.pop_front();
  return key;
}

void headless_host::advance_clock(double deadline_s) {
  // The clock jumps to whichever comes first: the end of the script's "wait"
  // in progress, the program's deadline, or the next timed key.
  if (!script_.empty() && script_.front().what == script_item::kind::wait) {
    if (wait_end_s_ < 0) wait_end_s_ = now_s_ + script_.front().seconds;
    now_s_ = std::max(now_s_, std::min({wait_end_s_, deadline_s, next_timed_key_s()}));
    if (now_s_ >= wait_end_s_) {
      pop_item();
      wait_end_s_ = -1;
    }
    return;
  }
  finish_if_over(deadline_s);
  now_s_ = std::max(now_s_, std::min(deadline_s, next_timed_key_s()));
}

std::string headless_host::wait_key(double deadline_s) {
  for (;;) {
    take_due_snapshots();
    release_timed_keys();
    if (!typed_ahead_.empty()) return poll_key();
    throw_if_event();
    if (!script_.empty() && script_.front().what == script_item::kind::key) return pop_item().key;
    if (now_s_ >= deadline_s) return {};
    advance_clock(deadline_s);
  }
}

void headless_host::wait_until(double deadline_s) {
  for (;;) {
    take_due_snapshots();
    release_timed_keys();
    throw_if_event();
    if (now_s_ >= deadline_s) return;
    advance_clock(deadline_s);
  }
}

namespace {

// Far beyond any script a test writes; a file larger than this is no script.
constexpr std::size_t max_script_bytes = 1 << 20;

[[noreturn]] void refuse_script(const std::string& path, const std::string& why) {
  throw bad_setting("CONSOLE_SCRIPT " + path + ": " + why);
}

// A script file is read only if it is a regular file, and never beyond its
// limit: a device such as /dev/zero would be read without end, a FIFO would
// wait for a writer for ever, and a folder would read as an empty script.
std::string read_script_file(const std::string& path) {
  // O_NONBLOCK: opening a FIFO must not wait for its writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) refuse_script(path, std::strerror(errno));
  struct stat st = {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    refuse_script(path, "not a regular file");
  }
  std::string text(max_script_bytes + 1, '\0');
  std::size_t got = 0;
  int error = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (error != 0) refuse_script(path, std::strerror(error));
  if (got > max_script_bytes) refuse_script(path, "larger than 1 MiB");
  text.resize(got);
  return text;
}

// A run whose snapshots go nowhere would end well and leave a test that
// compares them nothing to compare: the folder must be there at the start.
std::string snapshot_folder(const std::string& path) {
  if (path.empty())
    throw bad_setting(
        "CONSOLE_SNAPSHOTS is empty: name a folder, or leave it unset for "
        "standard output");
  struct stat st = {};
  if (::stat(path.c_str(), &st) != 0)
    throw bad_setting("CONSOLE_SNAPSHOTS " + path + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) throw bad_setting("CONSOLE_SNAPSHOTS " + path + ": not a folder");
  return path;
}

}  // namespace

headless_options options_from_environment() {
  headless_options o;
  // Each part is checked on its own, so that an error names its line there;
  // the host plays them joined, the file first.
  if (const char* f = std::getenv("CONSOLE_SCRIPT")) {
    o.script = read_script_file(f);
    parse_script(o.script, std::string("CONSOLE_SCRIPT ") + f);
  }
  if (const char* k = std::getenv("CONSOLE_KEYS")) {
    parse_script(k, "CONSOLE_KEYS");
    // Each part may keep within the bound of all waits and the two not.
    if (const char* f = std::getenv("CONSOLE_SCRIPT"))
      parse_script(o.script + "\n" + k, std::string("CONSOLE_SCRIPT ") + f + " and CONSOLE_KEYS");
    o.script += std::string("\n") + k;
  }
  if (const auto clock = clock_setting::clock_from_environment()) o.start_time_of_day_s = *clock;
  if (const auto date = clock_setting::date_from_environment()) o.date = *date;
  if (const char* p = std::getenv("CONSOLE_TEXT_PICTURES")) o.text_pictures = std::string(p) == "1";
  if (const char* n = std::getenv("CONSOLE_NARRATION")) o.narration_path = n;
  if (const char* s = std::getenv("CONSOLE_SNAPSHOTS")) o.snapshot_dir = snapshot_folder(s);
  else o.snapshots_to_stdout = true;
  return o;
}

}  // namespace console::headless
