#include "web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/interactive_core.h"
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
// Where the teaching controls stand ("2×", "spelar in ..."), and what one
// just did, for the page to show beside the screen (UTF-8).
void vn_show_controls(const char* utf8, int length);
void vn_show_notice(const char* utf8, int length);
// A recording made whole, and its subtitles ("" for none), for the page to
// offer as downloads.
void vn_recording_saved(const char* gif_path, const char* subtitles_path);
// Makes the folder and lets the program use it beside the page's own.
void vn_keep_folder(const char* path);
}

namespace console::web {
namespace {

class web_host;
web_host* active = nullptr;

class web_host final : public interactive::interactive_host {
 public:
  explicit web_host(web_options options)
      : interactive_host({options.start_time_of_day_s}), options_(std::move(options)) {
    if (!options_.recording_folder.empty()) vn_keep_folder(options_.recording_folder.c_str());
    start();
    rgba_.assign(picture_pixels, 0);
    // RGBA in memory order, as a canvas takes it: red in the lowest byte.
    const colour_table argb = argb_colours();
    for (std::size_t c = 0; c < colours_.size(); ++c)
      colours_[c] = (argb[c] & 0xFF00FF00u) | ((argb[c] & 0xFF) << 16) | ((argb[c] >> 16) & 0xFF);
    active = this;
  }
  ~web_host() override {
    if (active == this) active = nullptr;
    vn_program_ended();
  }
  void show(const screen_model& screen) override {
    screen_ = &screen;
    draw_if_changed();
    show_text_if_changed();
  }

  void show_controls(const std::string& state) override {
    vn_show_controls(state.data(), static_cast<int>(state.size()));
  }
  void show_notice(const std::string& text) override {
    vn_show_notice(text.data(), static_cast<int>(text.size()));
  }
  void recording_saved(const std::string& gif_path, const std::string& subtitles_path) override {
    vn_recording_saved(gif_path.c_str(), subtitles_path.c_str());
  }

  civil_date today() override { return options_.date ? *options_.date : system_time::today(); }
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
    const key_action a =
        translate_key(key ? key : "", code ? code : "", mods, core().stepping_keys());
    if (a.what == key_action::kind::program_key) core().give_key(a.key);
    else core().act(a.what);
    // The page knows the teaching controls by one number: it only keeps
    // the browser from the key.
    if (host_keys::is_teaching_control(a.what)) return teaching_control_taken;
    return static_cast<int>(a.what);
  }

  // What the page's buttons ask: 1 slower, 2 faster, 3 record, 4 a step.
  void teaching_button(int what) {
    using host_keys::host_action;
    switch (what) {
      case 1: core().act(host_action::slower); break;
      case 2: core().act(host_action::faster); break;
      case 3: core().act(host_action::record); break;
      case 4: core().act(host_action::step); break;
      default: break;
    }
  }

  void toggle_pause() { core().toggle_pause(); }
  void request_close() { core().request_close(); }
  void hang_up() { core().hang_up(); }

  // vn_key_down's answer for a teaching control.
  static constexpr int teaching_control_taken = 6;

 private:
  // --- for the core ---
  double real_now() const override { return system_time::monotonic_seconds(); }
  bool cursor_blinks() const override { return screen_ && screen_->cursor.shown; }
  void pause_changed() override { vn_show_paused(core().pause_shown() ? 1 : 0); }

  // One sleep, at most until real time until_s (the core's choice of the
  // deadline and the cursor's next blink); then the picture is brought up to
  // date.
  void wait_for_events(double until_s) override {
    int ms = -1;
    if (until_s != no_deadline)
      ms = static_cast<int>(std::max(0.0, std::ceil((until_s - real_now()) * 1000.0)));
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
// 3: screenshot, 4: pause, 5: leave the screen) itself; 6 is a teaching
// control or a step, which the host took. Modifier bits: 1 Alt, 2 Ctrl,
// 4 Shift, 8 Meta.
EMSCRIPTEN_KEEPALIVE int vn_key_down(const char* key, const char* code, int modifier_bits) {
  return console::web::active ? console::web::active->key_down(key, code, modifier_bits) : 0;
}

EMSCRIPTEN_KEEPALIVE void vn_toggle_pause() {
  if (console::web::active) console::web::active->toggle_pause();
}

// The page's teaching buttons: 1 slower, 2 faster, 3 record, 4 a single step
// (only while paused).
EMSCRIPTEN_KEEPALIVE void vn_teaching_control(int what) {
  if (console::web::active) console::web::active->teaching_button(what);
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
