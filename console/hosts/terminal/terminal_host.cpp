#include "terminal/terminal_host.h"

#define NCURSES_WIDECHAR 1
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/end_signals.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/system_time.h"

namespace console::terminal {
namespace {

std::atomic<bool> curses_active{false};

// A crash must not leave the terminal in raw mode: restore it, then die of the
// same signal. endwin is not async-signal-safe, but the process is lost anyway.
void on_crash_signal(int sig) {
  if (curses_active.exchange(false)) endwin();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void install_signal_handlers() {
  end_signals::install();
  struct sigaction crash {};
  crash.sa_handler = on_crash_signal;
  sigemptyset(&crash.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &crash, nullptr);
}

// ncursesw speaks the locale's character set to the terminal. A locale of
// plain ASCII (C, POSIX, or a LANG naming a locale that is not installed)
// is what a terminal reports when nobody set one, not a terminal that cannot
// show UTF-8: speak UTF-8 then, or the box lines and å ä ö vanish and typed
// letters are lost. Any other character set (Latin-1, ...) is the terminal's
// own and would show UTF-8 as garbage: refuse it.
void choose_utf8_locale() {
  setlocale(LC_ALL, "");
  const std::string charset = nl_langinfo(CODESET);
  if (charset == "UTF-8") return;
  const bool ascii = charset == "ANSI_X3.4-1968" || charset == "ASCII" || charset == "US-ASCII";
  if (ascii)
    for (const char* name : {"C.UTF-8", "en_US.UTF-8"})
      if (setlocale(LC_CTYPE, name) && std::string_view(nl_langinfo(CODESET)) == "UTF-8") return;
  const std::string sv = ascii ? " och ingen UTF-8-locale (C.UTF-8) finns" : "";
  const std::string en = ascii ? " and no UTF-8 locale such as C.UTF-8 is installed" : "";
  throw std::runtime_error("terminalen behöver UTF-8, men teckenkodningen är " + charset + sv +
                           "; välj en UTF-8-locale i LANG eller LC_ALL, till exempel sv_SE.UTF-8 "
                           "(the terminal needs UTF-8, but the locale's character set is " +
                           charset + en + ")");
}

// DOS colour order to curses colour numbers.
constexpr std::array<short, 8> curses_colour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

class terminal_host final : public host {
 public:
  terminal_host() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
      throw std::runtime_error(
          "standard in och ut måste vara en terminal (standard input and output must be a "
          "terminal)");
    choose_utf8_locale();
    // Decide a lone Esc quickly: Esc sequences from a terminal arrive at once.
    set_escdelay(25);
    if (!initscr()) throw std::runtime_error("cannot start the terminal");
    curses_active = true;
    install_signal_handlers();
    // cbreak, not raw: Ctrl-C and Ctrl-Z stay signals, so that they end the
    // program cleanly or suspend it with the terminal restored.
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    setup_colours();
  }

  ~terminal_host() override {
    if (curses_active.exchange(false)) {
      curs_set(1);
      endwin();
    }
  }

  void present(const screen_model& screen) override {
    last_screen_ = &screen;
    if (too_small()) {
      show_too_small();
      return;
    }
    if (screen.generation == shown_generation_ && !needs_full_redraw_) return;
    shown_generation_ = screen.generation;
    if (needs_full_redraw_) {
      clearok(curscr, TRUE);
      needs_full_redraw_ = false;
    }
    for (int r = 1; r <= screen_rows; ++r) {
      for (int c = 1; c <= screen_columns; ++c) {
        const cell& cl = screen.at(0, r, c);
        wchar_t wc[2] = {static_cast<wchar_t>(shown_code_point(cl.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wc, attributes(cl), pair_of(cl), nullptr);
        // The bottom-right cell would scroll some terminals: insert instead of add.
        if (r == screen_rows && c == screen_columns) mvins_wch(r - 1, c - 1, &cc);
        else mvadd_wch(r - 1, c - 1, &cc);
      }
    }
    curs_set(screen.cursor.shown ? 1 : 0);
    move(screen.cursor.row - 1, screen.cursor.column - 1);
    refresh();
  }

  std::string poll_key() override { return read_key(0); }

  std::string wait_key(double deadline_s) override {
    for (;;) {
      const double now = system_time::monotonic_seconds();
      if (now >= deadline_s) return {};
      const double left_ms = deadline_s == no_deadline ? -1 : (deadline_s - now) * 1000.0;
      const int ms = left_ms < 0 ? -1 : static_cast<int>(std::ceil(left_ms));
      std::string key = read_key(ms);
      if (!key.empty()) return key;
    }
  }

  void wait_until(double deadline_s) override {
    // Keys typed meanwhile must stay queued, so sleep rather than read; a
    // signal cuts the sleep short and is seen at once.
    for (;;) {
      check_signal();
      const double now = system_time::monotonic_seconds();
      if (now >= deadline_s) return;
      const double left = deadline_s - now;
      timespec ts{static_cast<time_t>(left), static_cast<long>((left - std::floor(left)) * 1e9)};
      nanosleep(&ts, nullptr);
    }
  }

  double monotonic_seconds() override { return system_time::monotonic_seconds(); }
  double time_of_day_seconds() override { return system_time::time_of_day_seconds(); }
  civil_date today() override { return system_time::today(); }
  void beep() override { ::beep(); }
  void check_end() override { check_signal(); }

 private:
  void setup_colours() {
    if (!has_colors()) return;
    start_color();
    // Pair 0 stays the terminal's own; the 128 pairs fg × bg follow it when
    // the terminal has them, else the 64 of 8 foregrounds (bright ones bold).
    sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 129;
    for (int fg = 0; fg < (sixteen_ ? 16 : 8); ++fg)
      for (int bg = 0; bg < 8; ++bg) {
        const short f =
            static_cast<short>(curses_colour[static_cast<std::size_t>(fg & 7)] + (fg >= 8 ? 8 : 0));
        const int index = fg * 8 + bg + 1;
        if (index < COLOR_PAIRS)
          init_pair(static_cast<short>(index), f, curses_colour[static_cast<std::size_t>(bg)]);
      }
  }

  short pair_of(const cell& cl) const {
    if (!has_colors()) return 0;
    const int fg = sixteen_ ? cl.fg : (cl.fg & 7);
    const int index = fg * 8 + (cl.bg & 7) + 1;
    // With 64 pairs the last one (white on white... +1) does not exist: it is
    // never readable anyway, show it as white on black.
    return static_cast<short>(index < COLOR_PAIRS ? index : 7 * 8 + 1);
  }

  attr_t attributes(const cell& cl) const {
    if (!has_colors()) return (cl.bg != 0) ? A_REVERSE : A_NORMAL;
    return (!sixteen_ && cl.fg >= 8) ? A_BOLD : A_NORMAL;
  }

  bool too_small() const { return LINES < screen_rows || COLS < screen_columns; }

  void show_too_small() {
    erase();
    const char* msg = "Fönstret är för litet: 80 × 25 behövs.";
    mvaddstr(0, 0, msg);
    curs_set(0);
    refresh();
    needs_full_redraw_ = true;
  }

  static void check_signal() { end_signals::throw_if_pending(); }

  // get_wch gives ERR both when no key came in time and when the input has
  // ended (the pty closed under a program that left its session, so no SIGHUP
  // comes). Read as a timeout, the end would make every wait return at once,
  // for ever; it is a hang-up, and ends the program as SIGHUP does.
  static void check_input_ended() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, 0) == 1 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)))
      throw terminated(SIGHUP);
  }

  // Reads at most one key, waiting up to ms milliseconds (-1: no limit, 0: only
  // if one waits) but never longer than a slice: a blocking read is cut short
  // so that a signal is noticed even if the library restarts the read by
  // itself. "" when no key came or the key gives no text; whether to read
  // again is the caller's deadline to decide.
  std::string read_key(int ms) {
    check_signal();
    timeout(ms < 0 ? 500 : std::min(ms, 500));
    wint_t ch = 0;
    const int rc = get_wch(&ch);
    if (rc == ERR) {
      check_signal();
      check_input_ended();
      return {};
    }
    std::string key = translate(rc, ch);
    // The screen the key would act on is hidden behind the message: a key
    // typed then would change it unseen.
    if (too_small()) return {};
    return key;
  }

  std::string translate(int rc, wint_t ch) {
    if (rc == KEY_CODE_YES) return translate_function_key(static_cast<int>(ch));
    if (ch == 27) return after_escape();
    if (ch == 127 || ch == 8) return keys::backspace;
    if (ch == '\n' || ch == '\r') return keys::enter;
    if (auto b = unicode_to_cp437(static_cast<char32_t>(ch)))
      return std::string(1, static_cast<char>(*b));
    return {};  // code page 437 cannot hold it
  }

  // Alt+digit arrives as Esc and the digit at once: F1..F10.
  std::string after_escape() {
    timeout(0);
    wint_t next = 0;
    const int rc = get_wch(&next);
    if (rc == OK && next >= '0' && next <= '9')
      return keys::function_key(next == '0' ? 10 : static_cast<int>(next - '0'));
    // Whatever came next is read again after the Esc. A function key must go
    // back as a key code: pushed back as a character it would read as some
    // letter outside code page 437 and be lost.
    if (rc == KEY_CODE_YES) ungetch(static_cast<int>(next));
    else if (rc == OK) unget_wch(static_cast<wchar_t>(next));
    return keys::esc;
  }

  std::string translate_function_key(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(10)) return keys::function_key(code - KEY_F(0));
    switch (code) {
      case KEY_UP: return keys::up;
      case KEY_DOWN: return keys::down;
      case KEY_LEFT: return keys::left;
      case KEY_RIGHT: return keys::right;
      case KEY_PPAGE: return keys::pgup;
      case KEY_NPAGE: return keys::pgdn;
      case KEY_HOME: return keys::home;
      case KEY_END: return keys::end;
      case KEY_IC: return keys::ins;
      case KEY_DC: return keys::del;
      case KEY_BACKSPACE: return keys::backspace;
      case KEY_ENTER: return keys::enter;
      case KEY_RESIZE:
        needs_full_redraw_ = true;
        if (last_screen_ && !too_small()) present(*last_screen_);
        else if (too_small()) show_too_small();
        return {};
      default: return {};
    }
  }

  bool sixteen_ = false;
  bool needs_full_redraw_ = false;
  std::uint64_t shown_generation_ = ~std::uint64_t{0};
  const screen_model* last_screen_ = nullptr;
};

}  // namespace

std::unique_ptr<host> make_terminal_host() { return std::make_unique<terminal_host>(); }

}  // namespace console::terminal
