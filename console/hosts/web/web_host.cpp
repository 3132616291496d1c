#include "web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "console/picture.h"
#include "console/system_time.h"
#include "web/screen_text.h"
#include "web/web_keys.h"

// The page's side, in web_host.js.
extern "C" {
// Sleeps until the page wakes the program (a key, a page event) or ms
// milliseconds pass (ms < 0: no time limit). Unwinds to the browser.
void vn_sleep(int ms);
// Shows columns x0 .. x1 - 1 of lines y0 .. y1 - 1 of the 640 x 350
// picture, given whole as RGBA bytes.
void vn_show_picture(const std::uint32_t* rgba, int x0, int y0, int x1, int y1);
void vn_show_paused(int paused);
// The program's run is over (its host goes with it).
void vn_program_ended();
void vn_beep();
// Puts a printout (UTF-8) into the page's print view and has it printed.
void vn_print_page(const char* utf8, int length);
// The line that says what the program does now (UTF-8), for the page's
// narration line.
void vn_narrate(const char* utf8, int length);
// The visible page's 25 rows (UTF-8, each ended by a new line) and one hex
// digit of background per cell, for the page's copy that a screen reader reads.
void vn_show_text(const char* rows, int rows_length, const char* backgrounds);
}

namespace console::web {
namespace {

class web_host;
web_host* active = nullptr;

class web_host final : public host {
 public:
  explicit web_host(web_options options) : options_(options) {
    rgba_.assign(picture_pixels, 0);
    // RGBA in memory order, as a canvas takes it: red in the lowest byte.
    const colour_table argb = argb_colours();
    for (std::size_t c = 0; c < colours_.size(); ++c)
      colours_[c] = (argb[c] & 0xFF00FF00u) | ((argb[c] & 0xFF) << 16) | ((argb[c] >> 16) & 0xFF);
    started_s_ = real_now();
    active = this;
  }
  ~web_host() override {
    if (active == this) active = nullptr;
    vn_program_ended();
  }
  web_host(const web_host&) = delete;
  web_host& operator=(const web_host&) = delete;

  void present(const screen_model& screen) override {
    screen_ = &screen;
    draw_if_changed();
    show_text_if_changed();
  }

  std::string poll_key() override {
    check_hang_up();
    // Paused, the program stands still here too, as it would in a wait.
    while (paused_ && !close_pending_ && !hang_up_pending_) sleep_until(no_deadline);
    check_hang_up();
    return pop_key();
  }

  std::string wait_key(double deadline_s) override {
    for (;;) {
      check_hang_up_and_close();
      if (!paused_) {
        if (!keys_.empty()) return pop_key();
        if (program_now() >= deadline_s) return {};
      }
      sleep_until(paused_ ? no_deadline : real_deadline(deadline_s));
    }
  }

  void wait_until(double deadline_s) override {
    for (;;) {
      check_hang_up_and_close();
      if (!paused_ && program_now() >= deadline_s) return;
      sleep_until(paused_ ? no_deadline : real_deadline(deadline_s));
    }
  }

  // The program's clocks stand still while it is paused.
  double monotonic_seconds() override { return program_now(); }
  double time_of_day_seconds() override {
    // A fixed start holds until the program first waits, as on the headless
    // host, where start-up takes no time: a seed taken then is the same in both.
    const double t =
        options_.start_time_of_day_s >= 0
            ? options_.start_time_of_day_s + (first_wait_s_ < 0 ? 0 : program_now() - first_wait_s_)
            : system_time::time_of_day_seconds() - paused_total_s_ - current_pause_s();
    const double wrapped = std::fmod(t, 86400.0);
    return wrapped < 0 ? wrapped + 86400.0 : wrapped;
  }
  civil_date today() override { return system_time::today(); }
  void beep() override { vn_beep(); }

  void narrate(const std::string& utf8, double /*program_s*/) override {
    vn_narrate(utf8.data(), static_cast<int>(utf8.size()));
  }

  bool print_job(const std::string& utf8) override {
    vn_print_page(utf8.data(), static_cast<int>(utf8.size()));
    return true;
  }

  // --- from the page ---
  int key_down(const char* key, const char* code, int modifier_bits) {
    const key_modifiers mods{(modifier_bits & 1) != 0, (modifier_bits & 2) != 0,
                             (modifier_bits & 4) != 0, (modifier_bits & 8) != 0};
    const key_action a = translate_key(key ? key : "", code ? code : "", mods);
    if (a.what == key_action::kind::program_key && !paused_) keys_.push_back(a.key);
    if (a.what == key_action::kind::pause) toggle_pause();
    return static_cast<int>(a.what);
  }

  void toggle_pause() {
    if (paused_) paused_total_s_ += real_now() - pause_started_s_;
    else pause_started_s_ = real_now();
    paused_ = !paused_;
    vn_show_paused(paused_ ? 1 : 0);
  }

  void request_close() {
    close_pending_ = true;
    // A paused program must come back to say what closing should do.
    if (paused_) toggle_pause();
  }

  void hang_up() {
    hang_up_pending_ = true;
    if (paused_) toggle_pause();
  }

 private:
  static double real_now() { return system_time::monotonic_seconds(); }
  double current_pause_s() const { return paused_ ? real_now() - pause_started_s_ : 0; }
  double program_now() const {
    return real_now() - started_s_ - paused_total_s_ - current_pause_s();
  }
  // The real moment (on real_now()) at which the program's clock reaches t.
  double real_deadline(double t) const {
    return t == no_deadline ? no_deadline : t + started_s_ + paused_total_s_;
  }

  // The page closes: the program ends as on a hang-up, saving what it must.
  void check_hang_up() {
    if (hang_up_pending_) {
      hang_up_pending_ = false;
      throw terminated(SIGHUP);
    }
  }
  // A close comes out of the wait that sees it, once.
  void check_hang_up_and_close() {
    check_hang_up();
    if (close_pending_) {
      close_pending_ = false;
      throw close_requested();
    }
  }

  std::string pop_key() {
    if (keys_.empty()) return {};
    std::string k = std::move(keys_.front());
    keys_.pop_front();
    return k;
  }

  bool blinking() const { return screen_ && screen_->cursor.shown; }

  // One sleep, at most until real time until_s, or until the cursor's next
  // blink; then the picture is brought up to date.
  void sleep_until(double until_s) {
    if (first_wait_s_ < 0) first_wait_s_ = program_now();
    double wake = until_s;
    if (blinking()) wake = std::min(wake, next_blink_change(real_now()));
    int ms = -1;
    if (wake != no_deadline)
      ms = static_cast<int>(std::max(0.0, std::ceil((wake - real_now()) * 1000.0)));
    vn_sleep(ms);
    if (screen_) draw_if_changed();
  }

  // Only the area that changed goes to the page: a blink is 8 x 2 pixels.
  void draw_if_changed() {
    const picture_area changed = picture_.draw(*screen_, cursor_lit_at(real_now()));
    if (changed.empty()) return;
    convert_area(picture_.indices(), changed, colours_, rgba_.data(), ega_width);
    vn_show_picture(rgba_.data(), changed.left, changed.top, changed.right, changed.bottom);
  }

  // An animation changes the picture without changing the text: the page
  // hears only of a change in the rows or in what they mark.
  void show_text_if_changed() {
    if (screen_->generation == text_generation_) return;
    text_generation_ = screen_->generation;
    screen_text now = text_of(*screen_);
    if (now == text_) return;
    text_ = std::move(now);
    vn_show_text(text_.rows.data(), static_cast<int>(text_.rows.size()), text_.backgrounds.c_str());
  }

  web_options options_;
  const screen_model* screen_ = nullptr;
  screen_text text_;
  std::uint64_t text_generation_ = ~std::uint64_t{0};
  picture picture_;
  std::vector<std::uint32_t> rgba_;
  colour_table colours_{};
  std::deque<std::string> keys_;
  bool close_pending_ = false;
  bool hang_up_pending_ = false;
  bool paused_ = false;
  double started_s_ = 0;
  double first_wait_s_ = -1;  // on the program's clock
  double pause_started_s_ = 0;
  double paused_total_s_ = 0;
};

}  // namespace

std::unique_ptr<host> make_web_host(web_options options) {
  return std::make_unique<web_host>(options);
}

}  // namespace console::web

// The page's way in. Each is called while the program sleeps; the page wakes
// it afterwards (web_host.js), so that it sees what came.
extern "C" {

// A keydown in the canvas; the page lets the browser have the key when this
// gives 0, and does the page's own keys (1: a program key, 2: fullscreen,
// 3: screenshot, 4: pause, 5: leave the screen) itself. Modifier bits: 1 Alt, 2 Ctrl, 4 Shift, 8
// Meta.
EMSCRIPTEN_KEEPALIVE int vn_key_down(const char* key, const char* code, int modifier_bits) {
  return console::web::active ? console::web::active->key_down(key, code, modifier_bits) : 0;
}

EMSCRIPTEN_KEEPALIVE void vn_toggle_pause() {
  if (console::web::active) console::web::active->toggle_pause();
}

// The user leaves the page: the program is asked to close, as a window is.
EMSCRIPTEN_KEEPALIVE void vn_request_close() {
  if (console::web::active) console::web::active->request_close();
}

// The page goes away: the program ends as on a hang-up.
EMSCRIPTEN_KEEPALIVE void vn_hang_up() {
  if (console::web::active) console::web::active->hang_up();
}
}
