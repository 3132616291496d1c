#include "teaching/teaching_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "common/clock_setting.h"
#include "console/file_size_signal.h"
#include "console/numbered_file.h"

namespace console::teaching {

namespace {

// "0.25" rather than "0.250000", for the title.
std::string speed_text(double speed) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", speed);
  return std::string(text) + "\xC3\x97";  // ×
}

// An explicitly named recording replaces a regular file of that name, as an
// output file does, but is never written through a link. Anything else of
// that name (a FIFO, a device, a folder) is refused: the open waits for no
// FIFO's reader and takes no terminal for the process.
int open_named_recording(const std::string& path) {
  const auto refuse = [&](const std::string& why) {
    throw std::runtime_error("cannot record to " + path + ": " + why);
  };
  const char* not_regular = "not a regular file";
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
  // ENXIO: a FIFO that nobody reads, or a socket.
  if (fd < 0) refuse(errno == ENXIO ? not_regular : std::strerror(errno));
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!regular || ::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0) {
    const std::string why = regular ? std::strerror(errno) : not_regular;
    ::close(fd);
    refuse(why);
  }
  return fd;
}

// Why a recording could not be written, in the words of the title.
std::string failure_words(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "disken \xC3\xA4r full";
    case EFBIG: return "filen blev f\xC3\xB6r stor";
    case EACCES:
    case EPERM:
    case EROFS: return "mappen \xC3\xA4r skrivskyddad";
    case ENOENT:
    case ENOTDIR: return "mappen finns inte";
    default: return "filen kunde inte skrivas";
  }
}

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

teaching_host::teaching_host(std::unique_ptr<host> inner, teaching_options options,
                             std::string record_folder)
    : inner_(std::move(inner)),
      options_(std::move(options)),
      record_folder_(std::move(record_folder)),
      clock_(inner_->monotonic_seconds()) {
  clock_.set_speed(options_.speed, inner_->monotonic_seconds());
  if (!options_.record_path.empty())
    start_recording(open_named_recording(options_.record_path), options_.record_path,
                    options_.record_path);
  inner_->show_controls(controls_state());
}

teaching_host::~teaching_host() {
  stop_recording();
  // The inner host gives the terminal or the display back first, so that
  // what is said stays readable.
  inner_.reset();
  if (!reports_.empty()) std::fputs(reports_.c_str(), stderr);
}

void teaching_host::report(const std::string& line) {
  reports_ += (options_.name.empty() ? std::string("console") : options_.name) + ": " + line + "\n";
}

double teaching_host::monotonic_seconds() { return clock_.program_at(inner_->monotonic_seconds()); }

double teaching_host::time_of_day_seconds() {
  // The inner host's time of day, set back by as much as the program's clock
  // is behind the inner one (ahead of it, when faster): at the normal speed
  // it is the inner host's own, which may hold a fixed start still until the
  // program first waits, so that a seed taken then is the same everywhere.
  return clock_setting::within_day(inner_->time_of_day_seconds() -
                                   clock_.lag_at(inner_->monotonic_seconds()));
}

void teaching_host::present(const screen_model& screen) {
  inner_->present(screen);
  last_screen_ = &screen;
  if (recorder_) record(screen);
}

void teaching_host::narrate(const std::string& utf8, double program_s) {
  inner_->narrate(utf8, program_s);
  narration_ = utf8;
  if (subtitles_) subtitles_->say(utf8, program_s);
}

void teaching_host::record(const screen_model& screen) {
  // The cursor is recorded lit: a recording shows where typing goes without
  // a frame for every blink.
  const picture_area changed = picture_.draw(screen, true);
  if (changed.empty()) return;
  recorder_->add_picture(picture_.indices(), changed, monotonic_seconds());
  if (recorder_->failed()) {
    give_up_recording("stopped");
    inner_->show_controls(controls_state());
  }
}

std::string teaching_host::poll_key() {
  take_controls();
  return inner_->poll_key();
}

std::string teaching_host::wait_key(double deadline_s) {
  // Taking them before the wait also tells the inner host that controls are
  // wanted, so that one coming during the wait ends it.
  take_controls();
  for (;;) {
    std::string key = inner_->wait_key(clock_.real_when(deadline_s, inner_->monotonic_seconds()));
    take_controls();
    if (!key.empty()) return key;
    // The inner wait also ends when a control comes: a new speed moves the
    // real deadline, so the wait goes on towards it.
    if (monotonic_seconds() >= deadline_s) return "";
  }
}

void teaching_host::wait_until(double deadline_s) {
  take_controls();
  for (;;) {
    inner_->wait_until(clock_.real_when(deadline_s, inner_->monotonic_seconds()));
    take_controls();
    if (monotonic_seconds() >= deadline_s) return;
  }
}

void teaching_host::take_controls() {
  for (teaching_control c = inner_->take_control(); c != teaching_control::none;
       c = inner_->take_control()) {
    const double now = inner_->monotonic_seconds();
    switch (c) {
      case teaching_control::slower: clock_.step_speed(-1, now); break;
      case teaching_control::faster: clock_.step_speed(+1, now); break;
      case teaching_control::record:
        if (recorder_) stop_recording();
        else start_numbered_recording();
        break;
      case teaching_control::none: break;
    }
    inner_->show_controls(controls_state());
  }
}

// Under the next free number in the current folder; what stops it is said
// where the controls are shown, until the next try.
void teaching_host::start_numbered_recording() {
  trouble_.clear();
  try {
    numbered_file file = create_numbered_file(options_.name, "gif", record_folder_);
    const int fd = ::dup(::fileno(file.stream.get()));
    if (fd < 0) throw std::system_error(errno, std::generic_category(), file.name);
    std::string path = record_folder_.empty() ? file.name : record_folder_ + "/" + file.name;
    start_recording(fd, std::move(file.name), std::move(path));
  } catch (const std::system_error& e) {
    report(std::string("cannot record: ") + e.what());
    trouble_ = "kunde inte spela in: " + failure_words(e.code().value());
  } catch (const std::runtime_error& e) {
    // Without an errno: every number up to the last is taken.
    report(std::string("cannot record: ") + e.what());
    trouble_ = "kunde inte spela in: alla nummer \xC3\xA4r tagna";
  }
}

void teaching_host::start_recording(int fd, std::string name, std::string path) {
  recorder_ = std::make_unique<gif_recorder>(fd, monotonic_seconds());
  recording_name_ = std::move(name);
  recording_path_ = std::move(path);
  subtitles_ = std::make_unique<subtitle_track>(monotonic_seconds());
  if (!narration_.empty()) subtitles_->say(narration_, monotonic_seconds());
  picture_ = picture();
  // What stands on the screen now is the recording's first picture.
  if (last_screen_) record(*last_screen_);
}

void teaching_host::stop_recording() {
  if (!recorder_) return;
  const double end_s = monotonic_seconds();
  if (!recorder_->finish(end_s)) {
    give_up_recording("failed");
    return;
  }
  report("recorded " + recording_name_ + " (" + std::to_string(recorder_->frames_written()) +
         " frames)");
  inner_->show_notice("sparad som " + recording_name_);
  recorder_.reset();
  inner_->recording_saved(recording_path_, write_subtitles(end_s));
}

void teaching_host::give_up_recording(const std::string& how) {
  report("the recording " + recording_name_ + " " + how + ": " + recorder_->error());
  trouble_ = "inspelningen avbr\xC3\xB6ts: " + failure_words(recorder_->error_number());
  // A file without a single picture is no recording: it goes, as a
  // screenshot that could not be written does. One cut short keeps what it
  // holds.
  const bool empty = recorder_->frames_written() == 0;
  recorder_.reset();
  subtitles_.reset();
  if (empty) ::unlink(recording_path_.c_str());
}

// Beside the recording, under its name with .vtt; a program that said nothing
// gets none. Subtitles that cannot be written cost the recording nothing.
// Their path, or "" when there are none.
std::string teaching_host::write_subtitles(double end_s) {
  const std::unique_ptr<subtitle_track> track = std::move(subtitles_);
  if (!track || track->empty()) return {};
  const std::string path = subtitle_path_for(recording_path_);
  try {
    const file_size_signal_ignored during_the_write;
    const int fd = open_named_recording(path);
    const bool whole = write_all(fd, track->webvtt(end_s));
    const int error = errno;
    if (::close(fd) != 0 || !whole) {
      ::unlink(path.c_str());
      throw std::runtime_error("cannot write " + path + ": " +
                               std::strerror(whole ? errno : error));
    }
    report("subtitles in " + path);
    return path;
  } catch (const std::runtime_error& e) {
    report(std::string("no subtitles: ") + e.what());
    return {};
  }
}

std::string teaching_host::controls_state() const {
  std::string state;
  if (clock_.speed() != 1) state = speed_text(clock_.speed());
  const std::string recording = recorder_ ? "spelar in " + recording_name_ : trouble_;
  if (!recording.empty()) state += (state.empty() ? "" : ", ") + recording;
  return state;
}

}  // namespace console::teaching
