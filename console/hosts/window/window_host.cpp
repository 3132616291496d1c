#include "window/window_host.h"

#include <SDL.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <clocale>
#include <cstring>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "console/numbered_file.h"
#include "console/picture.h"
#include "console/png_file.h"
#include "console/system_time.h"
#include "window/picture_fit.h"
#include "window/window_keys.h"
#include "window/x_errors.h"

namespace console::window {
namespace {

std::atomic<int> pending_signal{0};

void on_end_signal(int sig) { pending_signal.store(sig); }

// X takes a window title only if it can be converted to the locale's
// character set: the Swedish titles need a UTF-8 one.
void use_utf8_character_type() {
  const auto utf8 = [] { return std::string(nl_langinfo(CODESET)) == "UTF-8"; };
  if (utf8()) return;
  if (std::setlocale(LC_CTYPE, "") && utf8()) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

void install_signal_handlers() {
  struct sigaction sa{};
  sa.sa_handler = on_end_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

// A blocking wait is cut into slices of this length, so that a signal (which
// does not wake the event wait) is noticed soon; idle, that is two wake-ups a
// second and no CPU worth measuring.
constexpr double kSliceS = 0.5;
// How long the title tells where a screenshot went.
constexpr double kTitleNoticeS = 2.5;
// The bell: a short square tone, as from the PC's speaker.
constexpr int kBeepRate = 22050;
constexpr double kBeepHz = 800, kBeepS = 0.15;

class window_host final : public host {
 public:
  explicit window_host(const std::string& title) : title_(title.empty() ? "console" : title) {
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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    install_signal_handlers();

    SDL_Rect desk{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &desk);
    const pixel_size size = start_size(desk.w, desk.h);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) fail("cannot open a window: ");
    SDL_SetWindowMinimumSize(window_, 160, 120);
    choose_drawing();
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refresh_s_ = 1.0 / mode.refresh_rate;
    // A display's refresh as if stated by the display (for trying a pace).
    if (const char* hz = std::getenv("CONSOLE_REFRESH_HZ"); hz && std::atof(hz) > 0) refresh_s_ = 1.0 / std::atof(hz);
    SDL_StartTextInput();
    argb_.assign(picture_pixels, 0);
  }

  ~window_host() override { release(); }

  window_host(const window_host&) = delete;
  window_host& operator=(const window_host&) = delete;

  void present(const screen_model& screen) override {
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

  std::string poll_key() override {
    check_signal();
    drain_events();
    // Paused, the program stands still here too, as it would in a wait.
    while (paused_ && !close_pending_) {
      idle(no_deadline);
      check_signal();
    }
    return pop_key();
  }

  std::string wait_key(double deadline_s) override {
    for (;;) {
      check_signal_and_close();
      if (!paused_) {
        if (!keys_.empty()) return pop_key();
        if (program_now() >= deadline_s) return {};
      }
      idle(paused_ ? no_deadline : real_deadline(deadline_s));
    }
  }

  void wait_until(double deadline_s) override {
    for (;;) {
      check_signal_and_close();
      if (!paused_ && program_now() >= deadline_s) return;
      idle(paused_ ? no_deadline : real_deadline(deadline_s));
    }
  }

  // The program's clocks stand still while it is paused.
  double monotonic_seconds() override { return program_now(); }
  double time_of_day_seconds() override {
    const double t = std::fmod(system_time::time_of_day_seconds() - paused_total_s_ - current_pause_s(), 86400.0);
    return t < 0 ? t + 86400.0 : t;
  }
  civil_date today() override { return system_time::today(); }

  void beep() override {
    if (!audio_) open_audio();
    if (!audio_) return;
    std::vector<std::int16_t> tone(static_cast<std::size_t>(kBeepRate * kBeepS));
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] = (static_cast<int>(static_cast<double>(i) * 2 * kBeepHz / kBeepRate) & 1) ? 3000 : -3000;
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof tone[0]));
    SDL_PauseAudioDevice(audio_, 0);
    audio_close_s_ = real_now() + kBeepS + 0.2;
  }

  void mode_changed(screen_mode) override { redraw_ = true; }

 private:
  // A start that fails gives back what it had: no destructor runs then.
  [[noreturn]] void fail(const char* what) {
    const std::string message = std::string(what) + SDL_GetError();
    release();
    throw std::runtime_error(message);
  }

  void release() {
    close_audio();
    if (band_) SDL_FreeSurface(band_);
    if (surface_) SDL_FreeSurface(surface_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    band_ = surface_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  static double real_now() { return system_time::monotonic_seconds(); }
  double current_pause_s() const { return paused_ ? real_now() - pause_started_s_ : 0; }
  double program_now() const { return real_now() - paused_total_s_ - current_pause_s(); }
  double real_deadline(double program_deadline) const {
    return program_deadline == no_deadline ? no_deadline : program_deadline + paused_total_s_;
  }

  void check_signal() {
    if (const int sig = pending_signal.exchange(0)) throw terminated(sig);
  }

  // A close comes out of the wait that sees it, once.
  void check_signal_and_close() {
    check_signal();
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

  bool blinking() const {
    return screen_ && visible_ && screen_->mode == screen_mode::text && screen_->cursor.shown;
  }
  bool needs_redraw() const { return redraw_ || (blinking() && cursor_lit_at(real_now()) != shown_lit_); }
  bool refresh_ready() const { return real_now() >= last_present_s_ + refresh_s_; }

  // Waits for events until real time `until_s` (or a housekeeping moment),
  // handles them, and redraws when the window or the cursor asks for it.
  void idle(double until_s) {
    double wake = until_s;
    if (blinking()) wake = std::min(wake, next_blink_change(real_now()));
    if (title_notice_until_s_ > 0) wake = std::min(wake, title_notice_until_s_);
    if (audio_) wake = std::min(wake, audio_close_s_);
    if (pending_ || needs_redraw()) wake = std::min(wake, last_present_s_ + refresh_s_);
    wait_for_events(wake);
    housekeeping();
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
  // most one slice; then every event that waits is handled.
  void wait_for_events(double until_s) {
    const double left = std::min(until_s - real_now(), kSliceS);
    SDL_Event ev;
    const int ms = left <= 0 ? 0 : static_cast<int>(std::ceil(left * 1000.0));
    if (ms > 0 ? SDL_WaitEventTimeout(&ev, ms) : SDL_PollEvent(&ev)) {
      handle(ev);
      drain_events();
    }
  }

  void drain_events() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handle(ev);
  }

  void handle(const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT:
        request_close();
        break;
      case SDL_WINDOWEVENT:
        handle_window_event(ev.window);
        break;
      case SDL_KEYDOWN:
        handle_key(ev.key);
        break;
      case SDL_TEXTINPUT:
        if (!paused_)
          for (std::uint8_t b : text_input_keys(ev.text.text)) keys_.emplace_back(1, static_cast<char>(b));
        break;
      default:
        break;
    }
  }

  void handle_window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        request_close();
        break;
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED:
        visible_ = false;
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        visible_ = true;
        redraw_ = true;
        break;
      default:
        break;
    }
  }

  void request_close() {
    close_pending_ = true;
    // A paused program must come back to ask what closing should do.
    if (paused_) toggle_pause();
  }

  void handle_key(const SDL_KeyboardEvent& k) {
    const key_action a = translate_key(k.keysym.sym, static_cast<SDL_Keymod>(k.keysym.mod));
    switch (a.what) {
      case key_action::kind::none:
        return;
      case key_action::kind::program_key:
        if (!paused_) keys_.push_back(a.key);
        return;
      default:
        break;
    }
    if (k.repeat) return;  // a held host key acts once
    switch (a.what) {
      case key_action::kind::fullscreen:
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redraw_ = true;
        break;
      case key_action::kind::screenshot:
        screenshot();
        break;
      case key_action::kind::pause:
        toggle_pause();
        break;
      default:
        break;
    }
  }

  void toggle_pause() {
    if (paused_) paused_total_s_ += real_now() - pause_started_s_;
    else pause_started_s_ = real_now();
    paused_ = !paused_;
    update_title();
  }

  void update_title() {
    std::string t = title_;
    if (paused_) t += " \xE2\x80\x93 paus (Pause forts\xC3\xA4tter)";
    if (title_notice_until_s_ > 0) t += " \xE2\x80\x93 " + title_notice_;
    SDL_SetWindowTitle(window_, t.c_str());
  }

  // Into a new numbered file, never through a link or over a file there.
  void screenshot() {
    if (!screen_) return;
    // The picture as the window shows it: a program in the middle of
    // drawing one is not caught half done.
    std::vector<std::uint8_t> pixels(picture_pixels);
    if (shown_generation_ == std::numeric_limits<std::uint64_t>::max())
      render_screen(*screen_, shown_lit_, pixels);
    else
      std::copy(picture_.indices().begin(), picture_.indices().end(), pixels.begin());
    try {
      numbered_file file = create_numbered_file(title_, "png");
      const bool written = write_png(pixels, file.stream.get());
      if (std::fclose(file.stream.release()) != 0 || !written)
        throw std::runtime_error("cannot write " + file.name);
      title_notice_ = "sparad som " + file.name;
    } catch (const std::runtime_error& e) {
      title_notice_ = "kunde inte spara bilden";
      std::fprintf(stderr, "%s: %s\n", title_.c_str(), e.what());
    }
    title_notice_until_s_ = real_now() + kTitleNoticeS;
    update_title();
  }

  // Drawing goes through the graphics card where there is one. Where GL is
  // itself done by the processor (a virtual X server, a machine without a
  // graphics driver), every frame through it wakes a dozen threads: there the
  // picture is scaled into the window's own pixels instead, and a blink of the
  // cursor redraws only the band of its text row. A renderer asked for by
  // name (SDL_RENDER_DRIVER) is used as asked.
  void choose_drawing() {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    SDL_RendererInfo info{};
    const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (asked || !gl_done_by_processor(info))) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ega_width,
                                   ega_height);
      if (texture_) return;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* window_pixels = SDL_GetWindowSurface(window_);
    if (!window_pixels) fail("cannot draw in the window: ");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, ega_width, ega_height, 32, window_pixels->format->format);
    if (!surface_) fail("cannot draw in the window: ");
  }

  static bool gl_done_by_processor(const SDL_RendererInfo& info) {
    const std::string name = info.name ? info.name : "";
    if (name == "software") return true;
    if (name.rfind("opengl", 0) != 0) return false;
    using get_string_fn = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* renderer = get_string(kGlRenderer);
    const std::string r = renderer ? reinterpret_cast<const char*>(renderer) : "";
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
      if (r.find(soft) != std::string::npos) return true;
    return false;
  }

  void draw() {
    const bool lit = cursor_lit_at(real_now());
    // What changed since the last frame that reached the window; a frame
    // that could not be shown adds its change to the next one.
    unshown_ = merge(unshown_, picture_.draw(*screen_, lit));
    const bool shown = renderer_ ? present_through_renderer(redraw_) : present_into_window(redraw_);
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
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  }

  bool present_through_renderer(bool whole) {
    const picture_area area = whole ? picture_area::whole() : unshown_;
    if (!area.empty()) {
      convert_area(picture_.indices(), area, argb_colours(), argb_.data(), ega_width);
      const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
      SDL_UpdateTexture(texture_, &rect, &argb_[static_cast<std::size_t>(area.top * ega_width + area.left)],
                        ega_width * 4);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const pixel_rect r = fit_picture(w, h);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    return true;
  }

  // The picture scaled into the window's pixels. Only the lines that changed
  // since the last frame are scaled and sent (a blink of the cursor is two
  // lines; an animation its moving parts), unless `whole` asks for all.
  // False when nothing could be drawn.
  bool present_into_window(bool whole) {
    SDL_Surface* window_pixels = SDL_GetWindowSurface(window_);
    if (!window_pixels) return false;
    if (window_pixels->format->format != surface_->format->format) {
      SDL_FreeSurface(surface_);
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, ega_width, ega_height, 32, window_pixels->format->format);
      if (!surface_) return false;
      whole = true;
    }
    if (window_pixels != shown_surface_ || window_pixels->w != shown_w_ || window_pixels->h != shown_h_) whole = true;
    const picture_area area = whole ? picture_area::whole() : unshown_;
    if (area.empty()) return true;  // the same picture
    const int y0 = area.top, y1 = area.bottom;
    colour_table colours{};
    for (std::size_t c = 0; c < colours.size(); ++c)
      colours[c] = SDL_MapRGB(surface_->format, static_cast<Uint8>(palette_rgb[c] >> 16),
                              static_cast<Uint8>(palette_rgb[c] >> 8), static_cast<Uint8>(palette_rgb[c]));
    convert_area(picture_.indices(), area, colours, static_cast<Uint32*>(surface_->pixels),
                 static_cast<std::size_t>(surface_->pitch / 4));
    const pixel_rect r = fit_picture(window_pixels->w, window_pixels->h);
    if (r.w <= 0 || r.h <= 0) return true;
    if (whole) {
      SDL_FillRect(window_pixels, nullptr, SDL_MapRGB(window_pixels->format, 0, 0, 0));
      SDL_Rect dst{r.x, r.y, r.w, r.h};
      stretch(nullptr, window_pixels, &dst);
      SDL_UpdateWindowSurface(window_);
      shown_surface_ = window_pixels;
      shown_w_ = window_pixels->w;
      shown_h_ = window_pixels->h;
      return true;
    }
    // The smoothing makes a changed line show in the window's lines next to
    // it too: those of one picture line more on each side are sent, scaled
    // from one more again, so that they blend the same neighbours as in the
    // whole picture. The band is scaled aside and only its middle copied. Its
    // ends lie where a picture line starts exactly on a window line (every
    // line at 700 lines, every 7th at 750), so that it is scaled in the same
    // proportion and phase as the whole picture and looks the same.
    const auto line = [&](int y) { return y * r.h / ega_height; };
    const int step = ega_height / std::gcd(ega_height, r.h);
    const int a = std::max(0, (y0 - 2) / step * step);
    const int b = std::min(ega_height, (y1 + 2 + step - 1) / step * step);
    const int ia = std::max(0, y0 - 1), ib = std::min(ega_height, y1 + 1);
    if (!band_ || band_->w != r.w || band_->h != r.h || band_->format->format != window_pixels->format->format) {
      if (band_) SDL_FreeSurface(band_);
      band_ = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, window_pixels->format->format);
      if (!band_) return false;
      SDL_SetSurfaceBlendMode(band_, SDL_BLENDMODE_NONE);
    }
    SDL_Rect src{0, a, ega_width, b - a};
    SDL_Rect scaled{0, line(a), r.w, line(b) - line(a)};
    stretch(&src, band_, &scaled);
    SDL_Rect middle{0, line(ia), r.w, line(ib) - line(ia)};
    SDL_Rect dst{r.x, r.y + middle.y, r.w, middle.h};
    SDL_BlitSurface(band_, &middle, window_pixels, &dst);
    SDL_UpdateWindowSurfaceRects(window_, &dst, 1);
    return true;
  }

  void stretch(const SDL_Rect* src, SDL_Surface* to, SDL_Rect* dst) {
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    if (SDL_SoftStretchLinear(surface_, src, to, dst) != 0) SDL_BlitScaled(surface_, src, to, dst);
  }

  void open_audio() {
    if (audio_failed_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      audio_failed_ = true;
      return;
    }
    SDL_AudioSpec want{};
    want.freq = kBeepRate;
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
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the picture's pixels, when drawing without the renderer
  // The window's pixels that the last frame went into, to send only changes.
  SDL_Surface* shown_surface_ = nullptr;
  SDL_Surface* band_ = nullptr;  // where a band of changed lines is scaled
  int shown_w_ = 0, shown_h_ = 0;
  picture picture_;
  picture_area unshown_;  // changed in the picture, not yet in the window
  std::vector<std::uint32_t> argb_;  // the texture's pixels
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
  std::deque<std::string> keys_;
  bool close_pending_ = false;
  bool paused_ = false;
  double pause_started_s_ = 0;
  double paused_total_s_ = 0;
  std::string title_notice_;
  double title_notice_until_s_ = 0;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_failed_ = false;
  double audio_close_s_ = 0;
};

}  // namespace

std::unique_ptr<host> make_window_host(const std::string& title) { return std::make_unique<window_host>(title); }

}  // namespace console::window
