// The teaching layer around the headless host, with numra running in it: the
// speed changes how long the opening takes on the host's (virtual) clock, and
// a recording of a whole game is a GIF of every picture for the time it stood.
#include "teaching/teaching_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/gif_recorder.h"
#include "console/picture.h"
#include "gif_reading.h"
#include "headless/headless_host.h"
#include "programs.h"

namespace {

using console::headless::headless_host;
using console::headless::headless_options;
using console::teaching::teaching_host;
using console::teaching::teaching_options;

// The secret number is 225 at this clock: a guess below, above and right,
// after two seconds of the introduction, as a pupil reads it.
constexpr double half_past_nine_s = 9 * 3600 + 30 * 60;
constexpr const char* whole_game =
    "wait 2 Enter wait 200 \"100\" Enter wait 200 \"300\" Enter wait 200 \"225\" Enter wait 200 "
    "Esc";

struct run {
  double host_seconds = 0;  // on the headless host's clock, from start to end
  console::picture first;   // the screen at the program's first wait for a key
};

run run_numra(const std::string& script, const teaching_options& options) {
  headless_options o;
  o.script = script;
  o.start_time_of_day_s = half_past_nine_s;
  auto inner = std::make_unique<headless_host>(o);
  headless_host* clock = inner.get();
  const double start = clock->monotonic_seconds();
  run r;
  teaching_host host(std::move(inner), options);
  {
    console::console con(host);
    try {
      scenario::run_program("numra", con);
    } catch (const console::script_finished&) {
    }
    r.first.draw(con.screen(), true);
  }
  r.host_seconds = clock->monotonic_seconds() - start;
  return r;
}

double opening_seconds(double speed) {
  return run_numra("Enter", {speed, "", "numra"}).host_seconds;
}

TEST(teaching_host, the_opening_takes_half_the_time_at_twice_the_speed_and_double_at_half) {
  const double normal = opening_seconds(1);
  ASSERT_GT(normal, 5);  // the walk to the input line and the sweeps
  // Within one pacing tick of a frame either way.
  EXPECT_NEAR(opening_seconds(2), normal / 2, 1.0 / 60);
  EXPECT_NEAR(opening_seconds(0.5), normal * 2, 1.0 / 60);
  EXPECT_NEAR(opening_seconds(4), normal / 4, 1.0 / 60);
}

TEST(teaching_host, a_recording_of_a_whole_game_holds_every_picture_for_its_time) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("lesson_" + std::to_string(::getpid()) + ".gif"))
          .string();
  const run recorded = run_numra(whole_game, {1, path, "numra"});
  const run introduction = run_numra("", {1, "", "numra"});

  gif_reading::decoded d = gif_reading::read_gif(path);
  const auto bytes = std::filesystem::file_size(path);
  std::filesystem::remove(path);
  std::printf("a whole game: %zu frames, %.1f s, %ju bytes\n", d.frames.size(),
              recorded.host_seconds, static_cast<std::uintmax_t>(bytes));
  EXPECT_EQ(d.width, console::gif_width);
  EXPECT_EQ(d.height, console::gif_height);
  EXPECT_EQ(d.colours, 16);
  ASSERT_GT(d.frames.size(), 100u);
  EXPECT_NEAR(d.total_cs() / 100.0, recorded.host_seconds, 0.01);
  std::vector<std::uint8_t> intro;
  console::scale_to_four_by_three(introduction.first.indices(), intro);
  EXPECT_EQ(d.frames.front().shown, intro);
  EXPECT_EQ(d.frames.front().delay_cs, 200);
  // About 2 MB for the whole game, some three minutes of animation between
  // the waits for a guess (most of it the walking figure at 20 frames a
  // second); a recorder that stored whole pictures would need some 100 MB.
  EXPECT_LT(bytes, 3'000'000u);
}

TEST(teaching_host, a_recording_that_cannot_be_created_is_refused_at_the_start) {
  headless_options o;
  EXPECT_THROW(
      teaching_host(std::make_unique<headless_host>(o), {1, "/nonexistent-folder/x.gif", "numra"}),
      std::runtime_error);
}

}  // namespace
