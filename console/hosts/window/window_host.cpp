#include "window/window_host.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "common/end_signals.h"
#include "common/interactive_core.h"
#include "console/numbered_file.h"
#include "console/picture.h"
#include "console/png_file.h"
#include "console/system_time.h"
#include "window/picture_fit.h"
#include "window/presenter.h"
#include "window/strip_layout.h"
#include "window/strip_text.h"
#include "window/window_keys.h"
#include "window/x_errors.h"

namespace console::window {
namespace {

// X takes a window title only if it can be converted to the locale's
// character set: the Swedish titles need a UTF-8 one.
void use_utf8_character_type() {
  const auto utf8 = [] { return std::string(nl_langinfo(CODESET)) == "UTF-8"; };
  if (utf8()) return;
  if (std::setlocale(LC_CTYPE, "") && utf8()) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A display server that takes the connection and then never answers (a
// hung server, a stopped one, a socket left to something else) would keep
// SDL's start waiting for ever, with no time-out of its own. So the
// connection is first made in a child process, which can be given up.
constexpr int display_answer_ms = 5000;

// In the child: connects as SDL's driver would and lets go again; true when
// the display answered.
bool x11_answers() {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xlib) return false;
  using open_display = void* (*)(const char*);
  using close_display = int (*)(void*);
  const auto open = reinterpret_cast<open_display>(dlsym(xlib, "XOpenDisplay"));
  const auto close = reinterpret_cast<close_display>(dlsym(xlib, "XCloseDisplay"));
  void* display = open && close ? open(nullptr) : nullptr;
  if (display) close(display);
  return display != nullptr;
}

bool wayland_answers() {
  void* client = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!client) return false;
  using connect_display = void* (*)(const char*);
  using round_trip = int (*)(void*);
  using disconnect_display = void (*)(void*);
  const auto connect = reinterpret_cast<connect_display>(dlsym(client, "wl_display_connect"));
  const auto trip = reinterpret_cast<round_trip>(dlsym(client, "wl_display_roundtrip"));
  const auto disconnect =
      reinterpret_cast<disconnect_display>(dlsym(client, "wl_display_disconnect"));
  void* display = connect && trip && disconnect ? connect(nullptr) : nullptr;
  if (!display) return false;
  const bool answered = trip(display) >= 0;
  disconnect(display);
  return answered;
}

// Whether the child has ended within the bound; poll() on the pipe's end
// that only the child holds open wakes when it ends, so nothing spins.
bool ended_within(int read_end, int milliseconds) {
  const double until = system_time::monotonic_seconds() + milliseconds / 1000.0;
  for (;;) {
    pollfd p{read_end, POLLIN, 0};
    const double left_ms = (until - system_time::monotonic_seconds()) * 1000;
    const int n = ::poll(&p, 1, static_cast<int>(std::max(0.0, std::ceil(left_ms))));
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // cannot watch: let SDL try as before
  }
}

// "" when the driver's display answered (or refused, which SDL reports
// itself next), else why it is given up.
std::string silence_of(const std::string& driver) {
  const auto is = [&](const char* name) { return ::strcasecmp(driver.data(), name) == 0; };
  // A socket handed over in WAYLAND_SOCKET is one connection, which a child
  // must not speak on before the program does.
  bool (*answers)() = is("x11")                                         ? x11_answers
                      : is("wayland") && !std::getenv("WAYLAND_SOCKET") ? wayland_answers
                                                                        : nullptr;
  if (!answers) return {};
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    // A parent killed meanwhile takes the child with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    ::close(ends[0]);
    // Nothing of the child's reaches the user: SDL says why a display refuses.
    ::dup2(::open("/dev/null", O_WRONLY | O_CLOEXEC), STDERR_FILENO);
    ::_exit(answers() ? 0 : 1);
  }
  ::close(ends[1]);
  const bool ended = child < 0 || ended_within(ends[0], display_answer_ms);
  ::close(ends[0]);
  if (child < 0) return {};
  if (!ended) ::kill(child, SIGKILL);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (ended) return {};
  const char* named = std::getenv(is("x11") ? "DISPLAY" : "WAYLAND_DISPLAY");
  return "the display" + (named ? " " + std::string(named) : std::string()) +
         " took the connection but did not answer within " +
         std::to_string(display_answer_ms / 1000) + " s";
}

// SDL's own drivers only where SDL_VIDEODRIVER names one (as the tests do):
// else the real ones, so that without a display the program stops with a
// message rather than run unseen on SDL's off-screen fallback.
void start_video() {
  if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
    if (const std::string silent = silence_of(asked); !silent.empty())
      throw std::runtime_error("cannot open a window: " + std::string(asked) + ": " + silent);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    return;
  }
  std::string why;
  // Without any of these a Wayland client cannot find a display, and its
  // library says so on standard error by itself.
  const bool wayland_named = std::getenv("WAYLAND_DISPLAY") || std::getenv("WAYLAND_SOCKET") ||
                             std::getenv("XDG_RUNTIME_DIR");
  for (const char* driver : {"x11", "wayland"}) {
    if (std::string_view(driver) == "wayland" && !wayland_named) {
      why += "; wayland: no Wayland display is named";
      continue;
    }
    if (const std::string silent = silence_of(driver); !silent.empty()) {
      why += (why.empty() ? "" : "; ") + std::string(driver) + ": " + silent;
      continue;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
    why += (why.empty() ? "" : "; ") + std::string(driver) + ": " + SDL_GetError();
    SDL_Quit();
  }
  throw std::runtime_error("cannot open a window: " + why);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL's wait for events reads the X connection a dozen times over before it
// blocks, and its poll for events four times when nothing is there: while a
// program animates, most of the host's system calls. Here the host asks Xlib
// (loaded by SDL, found by name, so that the program links no X) whether
// events are read and queued, and the connection whether anything came, and
// lets SDL read only then.
class x_connection {
 public:
  x_connection() = default;
  explicit x_connection(Display* display) {
    // SDL keeps the library loaded for as long as the display is open.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    queued_ = reinterpret_cast<int (*)(Display*, int)>(dlsym(xlib, "XEventsQueued"));
    const auto number = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XConnectionNumber"));
    dlclose(xlib);
    if (!queued_ || !number) return;
    fd_ = number(display);
    display_ = display;
  }
  bool usable() const { return display_ && !x_connection_lost(); }

  // Whether anything waits to be read, after a wait of at most `ms` for it
  // (0: none). What the program asked of the display goes out first, as the
  // answer may be what it waits for; Xlib reads what came meanwhile into its
  // queue as it sends, so the queue is asked after that, never before, lest
  // an event read then wait out the whole poll. A signal ends the wait early.
  bool something_comes(int ms) const {
    if (queued_(display_, QueuedAfterFlush) > 0) return true;
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

 private:
  Display* display_ = nullptr;
  int fd_ = -1;
  int (*queued_)(Display*, int) = nullptr;
};
#else
struct x_connection {
  bool usable() const { return false; }
  bool something_comes(int) const { return true; }
};
#endif

// A blocking wait is cut into slices of this length, so that a signal (which
// does not wake the event wait) is noticed soon; idle, that is two wake-ups a
// second and no CPU worth measuring.
constexpr double wait_slice_s = 0.5;
// How long the title tells where a screenshot went.
constexpr double title_notice_s = 2.5;
// The bell: a short square tone, as from the PC's speaker.
constexpr int beep_rate = 22050;
constexpr double beep_hz = 800, beep_s = 0.15;

// The machine's own monotonic clock; the event wait blocks for real.
class real_clock final : public window_clock {
 public:
  double now() override { return system_time::monotonic_seconds(); }
  double block_for(double until_s, double slice_s) override {
    return std::clamp(until_s - now(), 0.0, slice_s);
  }
};

class window_host final : public interactive::interactive_host {
 public:
  window_host(const std::string& title, std::shared_ptr<window_clock> clock, bool strip)
      : title_(title.empty() ? "console" : title),
        real_(clock ? std::move(clock) : std::make_shared<real_clock>()),
        strip_on_(strip) {
    start();
    // Signals end the program through `terminated`, as in the terminal; SDL's
    // own handlers would turn them into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A drill left open on the desk may let the screen saver come, and a
    // desktop compositor may go on as usual.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    use_utf8_character_type();
    report_x_errors_instead_of_exiting();
    start_video();
    end_signals::install();

    SDL_Rect desk{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &desk);
    const pixel_size size = start_size_with_strip(desk.w, desk.h, strip_on_);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, SDL_WINDOW_RESIZABLE);
    if (!window_) fail("cannot open a window: ");
    SDL_SetWindowMinimumSize(window_, 160, 120);
    try {
      presenter_ = make_presenter(window_);
    } catch (const std::runtime_error&) {
      fail("cannot draw in the window: ");
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
      refresh_s_ = 1.0 / mode.refresh_rate;
    // A display's refresh as if stated by the display (for trying a pace).
    if (const char* hz = std::getenv("CONSOLE_REFRESH_HZ"); hz && std::atof(hz) > 0)
      refresh_s_ = 1.0 / std::atof(hz);
    SDL_StartTextInput();
    if (strip_on_) strip_text_.strip_shown(real_now());
    watch_for_destruction();
    end_at_hang_up_when_x_goes(true);
  }

  ~window_host() override { release(); }

  void show(const screen_model& screen) override {
    screen_ = &screen;
    const bool changed = screen.generation != shown_generation_ || screen.mode != shown_mode_;
    if (!changed && !needs_redraw()) return;
    if (!visible_) return;  // nothing is seen; the next expose draws it
    // At most one present a refresh. A picture that comes before the
    // refresh is ready waits for it in the program's next wait, and is
    // skipped when the program draws another first: the program's pace is
    // its own clock's (frames stand a tick or more), never the display's.
    if (refresh_ready()) draw();
    else pending_ = true;
  }

  void show_controls(const std::string& state) override {
    controls_state_ = state;
    update_title();
  }

  void show_notice(const std::string& text) override { notice(text); }

  // Said when it is said: the strip shows the program's words as it goes.
  void narrate(const std::string& utf8, double /*program_s*/) override {
    strip_text_.narrate(utf8);
  }

  civil_date today() override { return system_time::today(); }

  void beep() override {
    if (!audio_) open_audio();
    if (!audio_) return;
    std::vector<std::int16_t> tone(static_cast<std::size_t>(beep_rate * beep_s));
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] =
          (static_cast<int>(static_cast<double>(i) * 2 * beep_hz / beep_rate) & 1) ? 3000 : -3000;
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof tone[0]));
    SDL_PauseAudioDevice(audio_, 0);
    audio_close_s_ = real_now() + beep_s + 0.2;
  }

  void mode_changed(screen_mode) override { redraw_ = true; }
  void check_end() override { check_signal(); }

  // --- for the core ---
  double real_now() const override { return real_->now(); }
  void take_waiting_events() override { drain_events(); }
  void throw_if_ending() override {
    check_signal();
    check_window_gone();
  }

 private:
  // A start that fails gives back what it had: no destructor runs then.
  [[noreturn]] void fail(const char* what) {
    const std::string message = std::string(what) + SDL_GetError();
    release();
    throw std::runtime_error(message);
  }

  void release() {
    end_at_hang_up_when_x_goes(false);
    close_audio();
    // Closing a display that is gone would only report it again, and SDL
    // waits for a destroyed window to be unmapped for ever: the process is
    // about to end, and the system takes back what is left.
    if (x_connection_lost() || window_gone_) return;
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
  }

  // Another program may destroy the window (a window manager's "kill", an
  // xdotool windowclose): X then says so in an event that SDL passes on only
  // as a raw one.
  void watch_for_destruction() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
#if defined(SDL_VIDEO_DRIVER_X11)
    x_window_ = info.info.x11.window;
    x_ = x_connection(info.info.x11.display);
    own_window(x_window_);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
  }

  static void check_signal() { end_signals::throw_if_pending(); }

  // A window that is gone is a hang-up: the program saves and ends.
  void check_window_gone() const {
    if (window_gone_) throw terminated(SIGHUP);
  }

  bool cursor_blinks() const override { return screen_ && visible_ && screen_->cursor.shown; }
  bool needs_redraw() const {
    return redraw_ || (cursor_blinks() && cursor_lit_at(real_now()) != shown_lit_) ||
           strip_now() != shown_strip_;
  }
  strip_view strip_now() const {
    return {strip_on_, fullscreen_, strip_text_.at(real_now(), strip_on_, fullscreen_)};
  }
  bool refresh_ready() const { return real_now() >= last_present_s_ + refresh_s_; }

  // The title's notice going, the strip's words changing, the tone's end,
  // and a picture that waits for the display's refresh.
  double own_wake(double now) const override {
    double wake = strip_text_.next_change(now);
    if (title_notice_until_s_ > 0) wake = std::min(wake, title_notice_until_s_);
    if (audio_) wake = std::min(wake, audio_close_s_);
    if (pending_ || needs_redraw()) wake = std::min(wake, last_present_s_ + refresh_s_);
    return wake;
  }

  void housekeeping() {
    const double now = real_now();
    if (title_notice_until_s_ > 0 && now >= title_notice_until_s_) {
      title_notice_until_s_ = 0;
      update_title();
    }
    if (audio_ && now >= audio_close_s_) close_audio();
    // At most one present a refresh, even for redraws.
    if (screen_ && visible_ && (pending_ || needs_redraw()) && refresh_ready()) draw();
  }

  // One blocking wait for events, at most until real time `until_s` and at
  // most one slice; then every event that waits is handled, and the window
  // redrawn where it or the cursor asks for it.
  void wait_for_events(double until_s) override {
    const double left = real_->block_for(until_s, wait_slice_s);
    SDL_Event ev;
    const int ms = left <= 0 ? 0 : static_cast<int>(std::ceil(left * 1000.0));
    if (x_.usable()) {
      if (events_wait(ms)) drain_all_events();
    } else if (ms > 0 ? SDL_WaitEventTimeout(&ev, ms) : SDL_PollEvent(&ev)) {
      handle(ev);
      drain_all_events();
    }
    housekeeping();
  }

  // Between the waits the program asks often (each frame, for a key): only
  // when something came does SDL read.
  void drain_events() {
    if (!x_.usable() || events_wait(0)) drain_all_events();
  }

  // In SDL's queue (put there by SDL itself), or on the X connection.
  bool events_wait(int ms) const {
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || x_.something_comes(ms);
  }

  void drain_all_events() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev);
  }

  void handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT: core().request_close(); break;
      case SDL_SYSWMEVENT:
        if (x_window_ && !window_gone_ && destroys_window(ev.syswm.msg, x_window_)) {
          window_gone_ = true;
          std::fputs(
              "window: the window was destroyed by another program; ending as at a hang-up\n",
              stderr);
          core().hang_up();
        }
        break;
      case SDL_WINDOWEVENT: handle_window_event(ev.window); break;
      case SDL_KEYDOWN: handle_key(ev.key); break;
      case SDL_TEXTINPUT:
        // The space of a step key comes as text too: it is not the program's.
        if (std::exchange(step_space_pending_, false) && std::string_view(ev.text.text) == " ")
          break;
        for (std::uint8_t b : text_input_keys(ev.text.text))
          core().give_key(std::string(1, static_cast<char>(b)));
        break;
      default: break;
    }
  }

  void handle_window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE: core().request_close(); break;
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        visible_ = true;
        redraw_ = true;
        break;
      default: break;
    }
  }

  void handle_key(const SDL_KeyboardEvent& k) {
    // Space and Right step while the program is paused and while a step
    // runs (the title still says "paus" then): another step waits for that one.
    const key_action a =
        translate_key(k.keysym.sym, static_cast<SDL_Keymod>(k.keysym.mod), core().stepping_keys());
    step_space_pending_ = a.what == key_action::kind::step && k.keysym.sym == SDLK_SPACE;
    switch (a.what) {
      case key_action::kind::none: return;
      case key_action::kind::program_key: core().give_key(a.key); return;
      default: break;
    }
    if (k.repeat) return;  // a held host key acts once
    if (core().act(a.what)) return;
    switch (a.what) {
      case key_action::kind::fullscreen: toggle_fullscreen(); break;
      case key_action::kind::screenshot: screenshot(); break;
      case key_action::kind::strip: toggle_strip(); break;
      default: break;
    }
  }

  void pause_changed() override { update_title(); }

  // The title and the strip say the same state. A step is part of the pause
  // as the user sees it.
  void update_title() {
    const std::string words =
        state_words(controls_state_, core().pause_shown(),
                    title_notice_until_s_ > 0 ? title_notice_ : std::string());
    SDL_SetWindowTitle(window_, title_text(title_, words).c_str());
    strip_text_.set_state(words, real_now());
  }

  // In a window the picture keeps its size: the window grows or shrinks by
  // the strip (not when maximized, where the desktop decides the size).
  void toggle_strip() {
    strip_on_ = !strip_on_;
    if (strip_on_) strip_text_.strip_shown(real_now());
    if (!fullscreen_) fit_window_to_strip(!strip_on_);
    redraw_ = true;
  }
  void fit_window_to_strip(bool sized_with_strip) {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    fit_window_to_strip(sized_with_strip, {w, h});
  }
  void fit_window_to_strip(bool sized_with_strip, pixel_size was) {
    if (sized_with_strip == strip_on_) return;
    const pixel_size size = size_after_strip_toggle(was.w, was.h, strip_on_);
    SDL_SetWindowSize(window_, size.w, size.h);
  }

  // The window comes back at its size from before; a strip turned on or off
  // in fullscreen changes it as it would have in the window. That size is
  // kept from before, not read back: just after fullscreen ends the window
  // may still report the whole display's size for a while.
  void toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
      strip_when_windowed_ = strip_on_;
      maximized_when_windowed_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
      SDL_GetWindowSize(window_, &windowed_size_.w, &windowed_size_.h);
    }
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen_ && !maximized_when_windowed_) {
      if (strip_when_windowed_ == strip_on_)
        SDL_SetWindowSize(window_, windowed_size_.w, windowed_size_.h);
      else fit_window_to_strip(strip_when_windowed_, windowed_size_);
    }
    redraw_ = true;
  }

  // Into a new numbered file, never through a link or over a file there.
  void screenshot() {
    if (!screen_) return;
    // The picture as the window shows it: a program in the middle of
    // drawing one is not caught half done.
    std::vector<std::uint8_t> pixels(picture_pixels);
    if (shown_generation_ == std::numeric_limits<std::uint64_t>::max())
      render_screen(*screen_, shown_lit_, pixels);
    else std::copy(picture_.indices().begin(), picture_.indices().end(), pixels.begin());
    try {
      const std::string name = write_numbered_file(
          title_, "png", [&](std::FILE* out) { return write_png(pixels, out); });
      notice("sparad som " + name);
    } catch (const std::runtime_error& e) {
      notice("kunde inte spara bilden");
      std::fprintf(stderr, "%s: %s\n", title_.c_str(), e.what());
    }
  }

  // Said in the title for a while, after what the program there says.
  void notice(const std::string& text) {
    title_notice_ = text;
    title_notice_until_s_ = real_now() + title_notice_s;
    update_title();
  }

  void draw() {
    const bool lit = cursor_lit_at(real_now());
    // What changed since the last frame that reached the window; a frame
    // that could not be shown adds its change to the next one.
    unshown_ = merge(unshown_, picture_.draw(*screen_, lit));
    const strip_view strip = strip_now();
    const bool shown = presenter_->show(picture_, unshown_, redraw_, strip);
    shown_strip_ = strip;
    if (shown) unshown_ = {};
    last_present_s_ = real_now();
    shown_generation_ = screen_->generation;
    shown_mode_ = screen_->mode;
    shown_lit_ = lit;
    redraw_ = false;
    pending_ = false;
  }

  static picture_area merge(const picture_area& a, const picture_area& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
  }

  void open_audio() {
    if (audio_failed_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_failed_ = true;
      return;
    }
    SDL_AudioSpec want{};
    want.freq = beep_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!audio_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      audio_failed_ = true;
    }
  }

  // The audio device runs a thread of its own; it is closed when the tone is
  // over, so that an idle program has none.
  void close_audio() {
    if (!audio_) return;
    SDL_CloseAudioDevice(audio_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_ = 0;
  }

  std::string title_;
  std::shared_ptr<window_clock> real_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<presenter> presenter_;
  picture picture_;
  picture_area unshown_;  // changed in the picture, not yet in the window
  const screen_model* screen_ = nullptr;
  std::uint64_t shown_generation_ = std::numeric_limits<std::uint64_t>::max();
  screen_mode shown_mode_ = screen_mode::text;
  bool shown_lit_ = true;
  bool redraw_ = true;
  bool pending_ = false;  // a picture presented waits for the refresh
  bool visible_ = true;
  bool fullscreen_ = false;
  double refresh_s_ = 1.0 / 60;
  double last_present_s_ = -1;
  std::string controls_state_;       // from show_controls(), for the title
  bool step_space_pending_ = false;  // a step key's space is still to come as text
  unsigned long x_window_ = 0;       // the window's X id, where X draws it
  x_connection x_;                   // where X draws it, to wait on
  bool window_gone_ = false;
  std::string title_notice_;
  double title_notice_until_s_ = 0;
  bool strip_on_ = false;             // the strip of words beside the picture (strip_layout.h)
  bool strip_when_windowed_ = false;  // as it was when fullscreen began
  bool maximized_when_windowed_ = false;
  pixel_size windowed_size_{};
  strip_text strip_text_;
  strip_view shown_strip_;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_failed_ = false;
  double audio_close_s_ = 0;
};

}  // namespace

std::unique_ptr<host> make_window_host(const std::string& title,
                                       std::shared_ptr<window_clock> clock, bool strip) {
  return std::make_unique<window_host>(title, std::move(clock), strip);
}

}  // namespace console::window
