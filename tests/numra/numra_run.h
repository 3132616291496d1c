// A numra run in process for the tests: a headless host with a key script on
// a virtual clock, a console, and the program's state, started up with the
// resource files the build made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver_interface.h"
#include "frame.h"
#include "headless/headless_host.h"
#include "start_up.h"
#include "state.h"

namespace numra_test {

// One label block (4 bytes x 14 lines of every plane) of the EGA memory, of
// the visible screen or of the second picture's copy.
inline std::vector<std::uint8_t> label_block(const console::ega_memory& ega, int base) {
  std::vector<std::uint8_t> b;
  for (int line = 0; line < 14; ++line)
    for (int plane = 0; plane < 4; ++plane)
      for (int byte = 0; byte < 4; ++byte)
        b.push_back(ega.planes[plane][static_cast<std::size_t>(base + line * 80 + byte)]);
  return b;
}

inline console::headless::headless_options options(const std::string& script, double start_s) {
  console::headless::headless_options o;
  o.script = script;
  o.start_time_of_day_s = start_s;
  return o;
}

struct numra_run {
  explicit numra_run(const std::string& script = "Enter", double start_s = 12 * 3600.0)
      : host(options(script, start_s)), con(host), s(con) {}

  // Start-up steps 1 to 15 with the build's resource files.
  numra_run& started() {
    numra::start_up(s);
    return *this;
  }
  int x(int row) const { return numra::object_x(s.driver_memory, row); }
  int y(int row) const { return numra::object_y(s.driver_memory, row); }
  int shape(int row) const { return numra::object_shape(s.driver_memory, row); }
  // Lets virtual time pass (keys put in with "at" arrive meanwhile).
  void pass(double seconds) { con.wait_until(con.monotonic_seconds() + seconds); }

  console::headless::headless_host host;
  console::console con;
  numra::numra_state s;
};

// Every frame's delay and head shape, as the observer sees them.
struct frame_record {
  int delay = 0;
  int head = 0;
  int bubble = 0;
};

inline void record_frames(numra::numra_state& s, std::vector<frame_record>& into) {
  s.frame_observer = [&into](const numra::numra_state& st) {
    into.push_back({st.frame_delay, st.head_shape, st.bubble_shape});
  };
}

}  // namespace numra_test
