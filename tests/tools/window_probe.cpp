// A small program in the window host for the window's system tests (keys,
// and the picture drawn in parts): prints every key the program receives on
// standard output (as the key script names it) and shows it on the screen.
//   t  prints the program's clocks: "clock MONOTONIC TIME_OF_DAY"
//   g  switches to graphics mode and draws lines and text into the EGA memory
//   b  rings the bell
//   l  (in graphics mode) draws one more short line, a few picture lines only
//   s  (in graphics mode) plays 21 frames of a line each, paced by the
//      console's frame tick, and prints "sweep SECONDS T1 ... T21": the time
//      they took, and when each frame's wait ended, from the start
//   a  (in graphics mode) plays 100 frames of 0.1 s, each one more short line,
//      and prints "frame N" as each is drawn, then "animation done"
//   x  makes the X server refuse a request (a window that does not exist) and
//      prints "x error survived": such an error must not end the program
//   q  ends; closing the window prints "close" and ends.
#include <X11/Xlib.h>

#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/host_factory.h"
#include "console/keys.h"

namespace {

void draw_graphics(console::console& con) {
  con.set_mode(console::screen_mode::graphics);
  auto& ega = con.ega();
  for (int c = 0; c < 16; ++c)
    for (int y = 200; y < 240; ++y) console::draw_line(ega, c * 40, y, c * 40 + 39, y, c);
  console::draw_line(ega, 0, 0, 639, 349, 14);
  console::draw_line(ega, 0, 349, 639, 0, 12, 0x5555);
  con.touch();
  con.set_colours(15, 0);
  con.locate(2, 26);
  con.write_text(console::cp("JAG HAR ETT TAL MELLAN 0 OCH 1000"));
  con.set_colours(11, 0);
  con.locate(25, 19);
  con.write_text(console::cp("TRYCK ENTER FÖR OMSTART, ESC FÖR ATT SLUTA"));
}

void provoke_x_error() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XMapWindow(d, 1);
  XSync(d, False);
  XCloseDisplay(d);
}

}  // namespace

int main() {
  try {
    console::host_choice choice;
    choice.kind = console::host_kind::window;
    choice.window_title = "probe";
    auto host = console::make_host(choice);
    console::console con(*host);
    con.set_mode(console::screen_mode::text);
    con.set_colours(0, 3);
    con.clear_screen();
    con.write_text(console::cp("ready  åäö ÅÄÖ ─│┌┐└┘├┤┬┴┼ ═║╔╗╚╝ ░▒▓█ ►◄"));
    con.locate(1, 7, false);
    std::printf("ready\n");
    std::fflush(stdout);
    int row = 3;
    int lines = 0;
    for (;;) {
      const std::string key = con.wait_key();
      if (key == "q") return 0;
      std::string text = console::keys::name_of(key);
      if (key.size() == 1) text += " " + std::to_string(static_cast<unsigned char>(key[0]));
      if (key == "t")
        std::printf("clock %.3f %.3f\n", con.monotonic_seconds(),
                    static_cast<double>(con.clock_seconds()));
      else std::printf("%s\n", text.c_str());
      std::fflush(stdout);
      if (key == "b") con.beep();
      if (key == "x") {
        provoke_x_error();
        std::printf("x error survived\n");
        std::fflush(stdout);
      }
      if (key == "g") {
        draw_graphics(con);
        continue;
      }
      if (key == "l" && con.mode() == console::screen_mode::graphics) {
        console::draw_line(con.ega(), 300, 100 + 3 * lines, 360, 102 + 3 * lines, 10 + lines % 6);
        ++lines;
        con.touch();
        continue;
      }
      if (key == "a" && con.mode() == console::screen_mode::graphics) {
        const double start = con.monotonic_seconds();
        for (int frame = 1; frame <= 100; ++frame) {
          console::draw_line(con.ega(), 20 + 6 * frame, 60, 20 + 6 * frame, 90, 14);
          con.touch();
          std::printf("frame %d\n", frame);
          std::fflush(stdout);
          con.wait_until(start + 0.1 * frame);
        }
        std::printf("animation done\n");
        std::fflush(stdout);
        continue;
      }
      if (key == "s" && con.mode() == console::screen_mode::graphics) {
        const double start = con.monotonic_seconds();
        std::string ends;
        for (int step = 0; step < 21; ++step) {
          console::draw_line(con.ega(), 100 + 6 * step, 300, 400, 330, 15, 0x5555);
          con.touch();
          con.wait_frame_tick();
          char end[32];
          std::snprintf(end, sizeof end, " %.4f", con.monotonic_seconds() - start);
          ends += end;
        }
        std::printf("sweep %.3f%s\n", con.monotonic_seconds() - start, ends.c_str());
        std::fflush(stdout);
        continue;
      }
      if (con.mode() == console::screen_mode::text) {
        con.locate(row, 1);
        con.write_text(console::cp(text) + "        ");
        con.locate(1, 7);
        row = row >= 24 ? 3 : row + 1;
      }
    }
  } catch (const console::close_requested&) {
    std::printf("close\n");
    return 0;
  } catch (const console::terminated& t) {
    return 128 + t.signal;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window_probe: %s\n", e.what());
    return 1;
  }
}
