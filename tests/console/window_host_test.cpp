// The window host with a real SDL window on the off-screen video driver, fed
// with SDL events as a user's keyboard and window manager would send them, on
// a virtual clock: keys reach the program in order and the window's own keys
// do not, a close is reported and the window goes on, Pause stops the
// program's clocks, and a picture waits for the display's refresh without
// holding the program up. The teaching controls come out of a wait early, a
// single step runs the program to its next picture or key, and a recording
// made across a pause has no frame standing for it.
#include "window/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "gif_reading.h"
#include "teaching/teaching_host.h"
#include "window/strip_layout.h"

namespace {

// Real time for the host that passes only when the host would wait: by as
// much as it would wait (a slice at most), at once. A test puts events in on
// a wait, as a user would at that moment.
class virtual_clock final : public console::window::window_clock {
 public:
  double t = 1000.0;
  std::function<void()> on_wait;
  double now() override { return t; }
  double block_for(double until_s, double slice_s) override {
    t = std::max(t, std::min(until_s, t + slice_s));
    if (on_wait) on_wait();
    return 0;
  }
};

class window_host_test : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL's renderer in software: the drawing of a desktop with a graphics
    // card, without loading a GL library, which the sanitizers would blame for
    // the memory it keeps to its end. (Drawing into the window's own pixels
    // is what the tests under Xvfb see.)
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    dir_ = std::filesystem::temp_directory_path() / ("window_host_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    clock_ = std::make_shared<virtual_clock>();
    host_ = console::window::make_window_host("probe", clock_);
    con_ = std::make_unique<console::console>(*host_);
  }
  void TearDown() override {
    con_.reset();
    host_.reset();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  static void push_key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    SDL_PushEvent(&ev);
  }
  static void push_text(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    SDL_strlcpy(ev.text.text, utf8, sizeof ev.text.text);
    SDL_PushEvent(&ev);
  }
  static void push_close() {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&ev);
  }

  // What a user does, each at a number of seconds of real time from now;
  // the acts run in the wait that reaches their moment.
  struct act_at {
    double s;
    std::function<void()> act;
  };
  void plan(std::vector<act_at> acts) {
    auto left = std::make_shared<std::deque<act_at>>(acts.begin(), acts.end());
    clock_->on_wait = [this, t0 = clock_->t, left] {
      while (!left->empty() && clock_->t >= t0 + left->front().s) {
        const auto act = left->front().act;
        left->pop_front();
        act();
      }
    };
  }
  static void push_step_space() {
    push_key(SDLK_SPACE);
    push_text(" ");
  }
  static std::string title() {
    for (Uint32 id = 0; id < 8; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return SDL_GetWindowTitle(w);
    return "(no window)";
  }

  std::filesystem::path dir_, old_dir_;
  std::shared_ptr<virtual_clock> clock_;
  std::unique_ptr<console::host> host_;
  std::unique_ptr<console::console> con_;
};

TEST_F(window_host_test, keys_arrive_in_order_and_the_windows_own_keys_never_do) {
  con_->write_text("ready");
  push_key(SDLK_F2);
  push_text("å");
  push_key(SDLK_F12);  // a screenshot, not a key of the program
  push_key(SDLK_F11);  // fullscreen on ...
  push_key(SDLK_F11);  // ... and off
  push_key(SDLK_RETURN);
  EXPECT_EQ(console::keys::f2, con_->wait_key());
  EXPECT_EQ("\x86", con_->wait_key());
  EXPECT_EQ(console::keys::enter, con_->wait_key());
  EXPECT_EQ("", con_->poll_key());
  // The screenshot: a PNG of 640 × 350 in the current folder.
  std::ifstream png("probe-001.png", std::ios::binary);
  ASSERT_TRUE(png) << "no screenshot written";
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(640, (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]);
  EXPECT_EQ(350, (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]);
}

TEST_F(window_host_test, a_screenshot_never_goes_through_a_link_named_like_it) {
  std::filesystem::create_symlink(dir_ / "elsewhere.png", "probe-001.png");  // dangling
  con_->write_text("ready");
  push_key(SDLK_F12);
  push_key(SDLK_RETURN);
  EXPECT_EQ(console::keys::enter, con_->wait_key());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere.png"));
  EXPECT_TRUE(std::filesystem::is_symlink("probe-001.png"));
  EXPECT_GT(std::filesystem::file_size("probe-002.png"), 0u);
}

TEST_F(window_host_test, a_close_is_reported_out_of_the_wait_and_the_window_goes_on) {
  push_close();
  EXPECT_THROW(con_->wait_key(), console::close_requested);
  // The program may ask a question before it ends: the window still works.
  push_text("j");
  EXPECT_EQ("j", con_->wait_key());
  push_close();
  EXPECT_THROW(con_->wait_until(con_->monotonic_seconds() + 10), console::close_requested);
  // Closing a paused program ends the pause: the program must be able to ask.
  push_key(SDLK_PAUSE);
  push_close();
  EXPECT_THROW(con_->wait_key(), console::close_requested);
  push_text("n");
  EXPECT_EQ("n", con_->wait_key());
}

TEST_F(window_host_test, a_deadline_ends_the_wait_for_a_key) {
  const double t0 = con_->monotonic_seconds();
  EXPECT_EQ("", con_->wait_key_until(t0 + 0.05));
  EXPECT_GE(con_->monotonic_seconds(), t0 + 0.05);
  EXPECT_LT(con_->monotonic_seconds(), t0 + 0.5);  // not a slice more
}

TEST_F(window_host_test, pause_stops_the_program_and_its_clocks_until_pressed_again) {
  push_key(SDLK_PAUSE);
  push_text("x");  // typed while paused: not for the program
  const double real0 = clock_->t;
  clock_->on_wait = [&] {
    if (clock_->t < real0 + 5) return;
    push_key(SDLK_PAUSE);
    push_text("z");
    clock_->on_wait = nullptr;
  };
  const double mono0 = con_->monotonic_seconds();
  EXPECT_EQ("z", con_->wait_key());
  EXPECT_GE(clock_->t - real0, 5.0);
  // The paused time is not on the program's clock: only the moment before
  // the host saw the key is.
  EXPECT_LE(con_->monotonic_seconds() - mono0, 0.5);
}

std::string file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(window_host_test, a_picture_waits_for_the_refresh_in_a_wait_and_never_holds_the_program) {
  // A slow display, four refreshes a second.
  con_.reset();
  host_.reset();
  setenv("CONSOLE_REFRESH_HZ", "4", 1);
  host_ = console::window::make_window_host("probe", clock_);
  con_ = std::make_unique<console::console>(*host_);
  unsetenv("CONSOLE_REFRESH_HZ");
  con_->write_text("1");
  con_->poll_key();  // shown at once: nothing was shown before
  push_key(SDLK_F12);
  con_->poll_key();
  con_->write_text("2");
  const double t0 = clock_->t;
  push_key(SDLK_F12);
  con_->poll_key();  // too early for the display: "1" stays, and the program goes on
  EXPECT_EQ(t0, clock_->t);
  con_->wait_until(con_->monotonic_seconds() + 0.3);  // the refresh comes: "2" is shown
  push_key(SDLK_F12);
  con_->poll_key();
  const std::string first = file_bytes("probe-001.png");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, file_bytes("probe-002.png"));
  EXPECT_NE(first, file_bytes("probe-003.png"));
}

TEST_F(window_host_test, teaching_controls_end_a_wait_early_and_never_reach_the_program) {
  con_->write_text("ready");
  // As the teaching layer does before its waits: controls are wanted.
  EXPECT_EQ(console::teaching_control::none, host_->take_control());
  const double t0 = con_->monotonic_seconds();
  plan({{2, [] {
           push_key(SDLK_F12, KMOD_LCTRL);
           push_key(SDLK_F11, KMOD_LCTRL);
           push_key(SDLK_F5, KMOD_LCTRL | KMOD_LALT);
         }}});
  con_->wait_until(t0 + 60);
  EXPECT_LT(con_->monotonic_seconds(), t0 + 3);
  EXPECT_EQ(console::teaching_control::faster, host_->take_control());
  EXPECT_EQ(console::teaching_control::slower, host_->take_control());
  EXPECT_EQ(console::teaching_control::record, host_->take_control());
  EXPECT_EQ(console::teaching_control::none, host_->take_control());
  // A wait for a key ends too, with no key; and neither a screenshot was
  // taken nor a key given.
  plan({{1, [] { push_key(SDLK_F11, KMOD_RCTRL); }}});
  EXPECT_EQ("", con_->wait_key());
  EXPECT_EQ(console::teaching_control::slower, host_->take_control());
  EXPECT_EQ("", con_->poll_key());
  EXPECT_FALSE(std::filesystem::exists("probe-001.png"));
  // The title says where the controls stand, and how to step in a pause.
  host_->show_controls("2\xC3\x97, spelar in");
  EXPECT_EQ("probe \xE2\x80\x93 2\xC3\x97, spelar in", title());
  push_key(SDLK_PAUSE);
  std::string paused;
  plan({{1, [&] {
           paused = title();
           push_key(SDLK_PAUSE);
         }}});
  con_->poll_key();
  EXPECT_EQ(
      "probe \xE2\x80\x93 2\xC3\x97, spelar in \xE2\x80\x93 paus (Pause forts\xC3\xA4tter, "
      "mellanslag eller "
      "\xE2\x86\x92 tar ett steg)",
      paused);
  EXPECT_EQ("probe \xE2\x80\x93 2\xC3\x97, spelar in", title());
}

// Without a layer that takes them (the page's host before its teaching
// layer), a control ends no wait: the program keeps its deadline, and the
// control waits for whoever asks.
TEST_F(window_host_test, a_control_nobody_takes_leaves_a_timed_wait_to_its_deadline) {
  con_->write_text("ready");
  const double t0 = con_->monotonic_seconds();
  plan({{2, [] { push_key(SDLK_F12, KMOD_LCTRL); }}});
  con_->wait_until(t0 + 10);
  EXPECT_DOUBLE_EQ(t0 + 10, con_->monotonic_seconds());
  EXPECT_EQ(console::teaching_control::faster, host_->take_control());
}

TEST_F(window_host_test, a_step_lets_a_waiting_program_take_its_next_key_and_no_other) {
  push_key(SDLK_PAUSE);
  con_->write_text("1");
  plan({{2,
         [] {
           push_step_space();
           push_text("a");
           push_text("x");  // typed before the program has answered the first
         }},
        {60, [] { push_close(); }}});
  EXPECT_EQ("a", con_->wait_key());  // the step's own space is not a key
  con_->write_text("2");             // the answer, a new picture: paused again
  plan({{2, [] { push_text("b"); }}, {3, [] { push_key(SDLK_PAUSE); }}, {4, [] {
                                                                           push_text("c");
                                                                         }}});
  EXPECT_EQ("c", con_->wait_key());
}

TEST_F(window_host_test, a_step_plays_one_frame_and_a_recording_across_the_pause_leaves_it_out) {
  con_.reset();
  host_.reset();
  const std::string gif = (dir_ / "lesson.gif").string();
  host_ = std::make_unique<console::teaching::teaching_host>(
      console::window::make_window_host("probe", clock_),
      console::teaching::teaching_options{1, gif, "probe"});
  con_ = std::make_unique<console::console>(*host_);
  const double r0 = clock_->t;
  plan({{1.05, [] { push_key(SDLK_PAUSE); }},
        {5, [] { push_step_space(); }},
        {9, [] { push_key(SDLK_RIGHT); }},
        {13, [] { push_key(SDLK_PAUSE); }}});
  constexpr int frames = 40;
  std::vector<double> drawn;  // the real moment each frame was drawn at
  const double p0 = con_->monotonic_seconds();
  for (int i = 0; i < frames; ++i) {
    con_->locate(1, 1);
    con_->write_text(std::to_string(i));
    drawn.push_back(clock_->t - r0);
    con_->wait_until(p0 + 0.1 * (i + 1));
  }
  const auto between = [&](double from, double to) {
    return std::count_if(drawn.begin(), drawn.end(), [&](double t) { return t >= from && t < to; });
  };
  EXPECT_EQ(0, between(1.2, 5));
  EXPECT_EQ(1, between(5, 9));  // one frame a step
  EXPECT_EQ(1, between(9, 13));
  EXPECT_EQ("", con_->poll_key());  // Space and Right were the window's
  EXPECT_GT(clock_->t - r0, 15.0);
  con_.reset();
  host_.reset();  // the recording is finished

  const gif_reading::decoded d = gif_reading::read_gif(gif);
  ASSERT_EQ(static_cast<std::size_t>(frames), d.frames.size());
  EXPECT_NEAR(frames * 10, d.total_cs(), 1);  // the program's 4 s, not the 16 s of real time
  for (const auto& f : d.frames) EXPECT_LE(f.delay_cs, 11);
}

}  // namespace

// The window of the test's host, and the colours of its drawn pixels.
SDL_Window* probe_window() {
  for (Uint32 id = 0; id < 8; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}
std::vector<std::uint32_t> drawn_pixels(SDL_Window* w, int& width, int& height) {
  SDL_Renderer* r = SDL_GetRenderer(w);
  SDL_GetRendererOutputSize(r, &width, &height);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), width * 4);
  return px;
}
TEST_F(window_host_test,
       ctrl_t_turns_the_strip_on_and_off_and_neither_the_program_nor_a_screenshot_sees_it) {
  SDL_Window* w = probe_window();
  ASSERT_TRUE(w);
  int w0 = 0, h0 = 0;
  SDL_GetWindowSize(w, &w0, &h0);
  con_->write_text("ready");
  con_->narrate("Rad 5: INPUT G");
  push_key(SDLK_F12);
  push_key(SDLK_t, KMOD_LCTRL);
  push_key(SDLK_F12);
  push_key(SDLK_RETURN);
  EXPECT_EQ(console::keys::enter, con_->wait_key());
  EXPECT_EQ("", con_->poll_key());
  int w1 = 0, h1 = 0;
  SDL_GetWindowSize(w, &w1, &h1);
  EXPECT_EQ(w0, w1);
  EXPECT_EQ(h0 + console::window::strip_height(h0), h1);  // the picture keeps its size
  // The strip's words are drawn under the picture, in bright white.
  con_->wait_until(con_->monotonic_seconds() + 0.1);
  int pw = 0, ph = 0;
  const auto px = drawn_pixels(w, pw, ph);
  ASSERT_EQ(h1, ph);
  const auto white_from_line = [&](int from) {
    return std::count(px.begin() + static_cast<std::ptrdiff_t>(from) * pw, px.end(), 0xFFFFFFu);
  };
  EXPECT_GT(white_from_line(h0), 50);
  // A screenshot is the program's picture whether the strip is on or not.
  ASSERT_FALSE(file_bytes("probe-001.png").empty());
  EXPECT_EQ(file_bytes("probe-001.png"), file_bytes("probe-002.png"));
  push_key(SDLK_t, KMOD_LCTRL);
  con_->wait_until(con_->monotonic_seconds() + 0.1);
  int w2 = 0, h2 = 0;
  SDL_GetWindowSize(w, &w2, &h2);
  EXPECT_EQ(h0, h2);
}

TEST_F(window_host_test, narration_starts_the_window_taller_by_the_strip_with_the_teaching_keys) {
  con_.reset();
  host_.reset();
  host_ = console::window::make_window_host("probe", clock_, true);
  con_ = std::make_unique<console::console>(*host_);
  int w = 0, h = 0;
  SDL_GetWindowSize(probe_window(), &w, &h);
  const int picture_h = console::window::lay_out(w, h, true, false).picture.h;
  EXPECT_EQ(h, picture_h + console::window::strip_height(picture_h));
  con_->wait_until(con_->monotonic_seconds() + 0.1);  // an empty screen
  int pw = 0, ph = 0;
  const auto px = drawn_pixels(probe_window(), pw, ph);
  // The keys in light grey under the picture, nothing of it in the picture.
  const auto grey_in = [&](int from, int to) {
    return std::count(px.begin() + static_cast<std::ptrdiff_t>(from) * pw,
                      px.begin() + static_cast<std::ptrdiff_t>(to) * pw, 0xAAAAAAu);
  };
  EXPECT_GT(grey_in(picture_h, ph), 100);
  EXPECT_EQ(0, grey_in(0, picture_h));
}
