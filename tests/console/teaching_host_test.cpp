// The teaching layer around the headless host, with numra running in it: the
// speed changes how long the opening takes on the host's (virtual) clock, and
// a recording of a whole game is a GIF of every picture for the time it stood.
// Recordings started and stopped by the teacher's control say in the host's
// controls what became of them.
#include "teaching/teaching_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/gif_recorder.h"
#include "console/picture.h"
#include "file_size_limit.h"
#include "gif_reading.h"
#include "headless/headless_host.h"
#include "in_own_folder.h"
#include "programs.h"

namespace {

using test_support::file_size_limit;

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

// What the layer told its inner host, to the end (its last word comes as
// the layer is destroyed).
struct told {
  std::vector<std::string> states, notices;
  std::vector<std::pair<double, std::string>> said;        // the narration, on the program's clock
  std::vector<std::pair<std::string, std::string>> saved;  // each recording made: GIF, subtitles
};

// The headless host with a teacher at it: each control comes at the first
// look after its time.
class watched_host : public headless_host {
 public:
  watched_host(const headless_options& o, told& t) : headless_host(o), told_(t) {}
  std::deque<std::pair<double, console::teaching_control>> controls;

  console::teaching_control take_control() override {
    if (controls.empty() || monotonic_seconds() < controls.front().first)
      return console::teaching_control::none;
    const console::teaching_control c = controls.front().second;
    controls.pop_front();
    return c;
  }
  void show_controls(const std::string& state) override { told_.states.push_back(state); }
  void show_notice(const std::string& text) override { told_.notices.push_back(text); }
  void narrate(const std::string& text, double program_s) override {
    told_.said.emplace_back(program_s, text);
  }
  void recording_saved(const std::string& gif, const std::string& subtitles) override {
    told_.saved.emplace_back(gif, subtitles);
  }

 private:
  told& told_;
};

struct run {
  double host_seconds = 0;  // on the headless host's clock, from start to end
  console::picture first;   // the screen at the program's first wait for a key
  told host;
};

// Runs a program to the end of its script; the teacher presses the record
// control at each of record_presses (seconds on the host's clock).
run run_program(const std::string& program, const std::string& script,
                const teaching_options& options, const std::vector<double>& record_presses = {},
                const std::string& record_folder = "") {
  headless_options o;
  o.script = script;
  o.start_time_of_day_s = half_past_nine_s;
  run r;
  auto inner = std::make_unique<watched_host>(o, r.host);
  watched_host* watched = inner.get();
  for (double at : record_presses)
    watched->controls.emplace_back(at, console::teaching_control::record);
  const double start = watched->monotonic_seconds();
  {
    teaching_host host(std::move(inner), options, record_folder);
    {
      console::console con(host);
      try {
        scenario::run_program(program, con);
      } catch (const console::script_finished&) {
      }
      r.first.draw(con.screen(), true);
    }
    r.host_seconds = watched->monotonic_seconds() - start;
  }
  return r;
}

run run_numra(const std::string& script, const teaching_options& options) {
  return run_program("numra", script, options);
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

// A host whose time of day stands still while its clock runs, as the page's
// does with a fixed start until the program first waits.
class still_day_host : public console::host {
 public:
  double now_s = 100;
  void present(const console::screen_model&) override {}
  std::string poll_key() override { return {}; }
  std::string wait_key(double) override { return {}; }
  void wait_until(double) override {}
  double monotonic_seconds() override { return now_s; }
  double time_of_day_seconds() override { return 10 * 3600.0; }
  console::civil_date today() override { return {}; }
  void beep() override {}
};

// The time of day is the inner host's, moved only by as much as the speed
// moved the program's clock away from the inner one: at the normal speed a
// start that the inner host holds still is held still, so that a seed taken
// then is the one the headless host gives.
TEST(teaching_host, the_time_of_day_is_the_inner_hosts_moved_by_the_speed) {
  struct case_ {
    double speed, inner_elapsed_s, want_s;
  };
  for (const case_ c : {case_{1, 0.5, 36000}, {2, 1, 36001}, {0.5, 2, 35999}, {4, 0, 36000}}) {
    SCOPED_TRACE(c.speed);
    auto inner = std::make_unique<still_day_host>();
    still_day_host* clock = inner.get();
    teaching_host host(std::move(inner), {c.speed, "", "numra"});
    clock->now_s += c.inner_elapsed_s;
    EXPECT_DOUBLE_EQ(host.time_of_day_seconds(), c.want_s);
  }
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

// A cue of a WebVTT file: its times in hundredths and its text.
struct cue {
  int from_cs = 0, to_cs = 0;
  std::string text;
};

int cue_time_cs(const std::string& t) {  // HH:MM:SS.mmm
  const int h = std::stoi(t.substr(0, 2)), m = std::stoi(t.substr(3, 2));
  const int s = std::stoi(t.substr(6, 2)), ms = std::stoi(t.substr(9, 3));
  return ((h * 60 + m) * 60 + s) * 100 + ms / 10;
}

std::vector<cue> read_cues(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "WEBVTT");
  std::vector<cue> cues;
  while (std::getline(in, line)) {
    const auto arrow = line.find(" --> ");
    if (arrow == std::string::npos) continue;
    cue c{cue_time_cs(line.substr(0, arrow)), cue_time_cs(line.substr(arrow + 5)), ""};
    std::getline(in, c.text);
    cues.push_back(c);
  }
  return cues;
}

// numra's narration beside its recording: a cue for each line said, in the
// order said, each beginning on a frame of the GIF and the last ending with it.
TEST(teaching_host, a_recording_carries_the_narration_as_subtitles_on_its_frames) {
  const std::filesystem::path gif =
      std::filesystem::temp_directory_path() / ("narrated_" + std::to_string(::getpid()) + ".gif");
  std::filesystem::path vtt = gif;
  vtt.replace_extension(".vtt");
  const run recorded = run_numra(whole_game, {1, gif.string(), "numra"});
  const gif_reading::decoded d = gif_reading::read_gif(gif.string());
  const std::vector<cue> cues = read_cues(vtt.string());
  std::filesystem::remove(gif);
  std::filesystem::remove(vtt);

  ASSERT_GT(recorded.host.said.size(), 50u);
  ASSERT_EQ(cues.size(), recorded.host.said.size());
  std::vector<int> frame_starts_cs{0};
  for (const auto& f : d.frames) frame_starts_cs.push_back(frame_starts_cs.back() + f.delay_cs);
  for (std::size_t i = 0; i < cues.size(); ++i) {
    std::string said = recorded.host.said[i].second;
    for (auto at = said.find('<'); at != std::string::npos; at = said.find('<', at))
      said.replace(at, 1, "&lt;");
    for (auto at = said.find('>'); at != std::string::npos; at = said.find('>', at))
      said.replace(at, 1, "&gt;");
    EXPECT_EQ(cues[i].text, said);
    EXPECT_NEAR(cues[i].from_cs, recorded.host.said[i].first * 100, 1) << said;
    // Each line came with the picture it speaks of: a frame begins with it.
    const bool on_a_frame =
        std::any_of(frame_starts_cs.begin(), frame_starts_cs.end(),
                    [&](int start) { return std::abs(start - cues[i].from_cs) <= 1; });
    EXPECT_TRUE(on_a_frame) << cues[i].from_cs << " " << said;
    if (i + 1 < cues.size()) {
      EXPECT_EQ(cues[i].to_cs, cues[i + 1].from_cs);
    }
  }
  EXPECT_EQ(cues.back().to_cs, d.total_cs());
}

TEST(teaching_host, a_program_that_says_nothing_gets_no_subtitles) {
  const std::filesystem::path gif =
      std::filesystem::temp_directory_path() / ("quiet_" + std::to_string(::getpid()) + ".gif");
  std::filesystem::path vtt = gif;
  vtt.replace_extension(".vtt");
  run_program("verozi", "wait 5", {1, gif.string(), "verozi"});
  EXPECT_TRUE(std::filesystem::exists(gif));
  EXPECT_FALSE(std::filesystem::exists(vtt));
  std::filesystem::remove(gif);
}

// A GIF's delay holds at most 655.35 s: verozi's main screen left alone for
// 700 s and a guess that numra waits 20 minutes for keep their whole time.
TEST(teaching_host, a_picture_that_stands_for_many_minutes_keeps_its_time_in_the_recording) {
  struct long_stand {
    const char* program;
    const char* script;
  };
  const std::string path =
      (std::filesystem::temp_directory_path() / ("long_" + std::to_string(::getpid()) + ".gif"))
          .string();
  for (const long_stand c : {long_stand{"verozi", "wait 700"},
                             {"numra", "wait 2 Enter wait 1200 \"225\" Enter wait 200 Esc"}}) {
    SCOPED_TRACE(c.program);
    const run recorded = run_program(c.program, c.script, {1, path, c.program});
    const gif_reading::decoded d = gif_reading::read_gif(path);
    std::filesystem::remove(path);
    std::printf("%s: %.2f s run, %.2f s recorded in %zu frames\n", c.program, recorded.host_seconds,
                d.total_cs() / 100.0, d.frames.size());
    ASSERT_GE(recorded.host_seconds, 700);
    EXPECT_NEAR(d.total_cs() / 100.0, recorded.host_seconds, 0.01);
  }
}

// Recordings that the teacher starts and stops: where they stand, what became
// of them and why one failed go to the host at once, for its title.
class teaching_host_recording_test : public test_support::in_own_folder {
 protected:
  static bool told(const std::vector<std::string>& said, const std::string& words) {
    return std::find(said.begin(), said.end(), words) != said.end();
  }
};

TEST_F(teaching_host_recording_test,
       a_recording_started_and_stopped_is_named_while_it_runs_and_after) {
  // Both in the opening's animation, which looks for controls at every frame.
  const run r = run_program("numra", whole_game, {1, "", "numra"}, {5, 15});
  EXPECT_TRUE(told(r.host.states, "spelar in numra-001.gif"));
  EXPECT_EQ(r.host.states.back(), "");
  EXPECT_EQ(r.host.notices, std::vector<std::string>{"sparad som numra-001.gif"});
  EXPECT_NEAR(gif_reading::read_gif("numra-001.gif").total_cs() / 100.0, 10, 0.1);
}

// A host that keeps recordings apart from its files (a page) names a folder
// for them: the files go there under the plain numbered name the user is
// told, the current folder gets none, and the host hears of both files once
// they are whole, or of the GIF alone when the program said nothing.
TEST_F(teaching_host_recording_test, recordings_go_into_the_folder_the_host_names) {
  struct case_ {
    const char* program;
    const char* script;
    const char* subtitles;
  };
  std::filesystem::create_directory("recordings");
  for (const case_ c : {case_{"numra", whole_game, "recordings/numra-001.vtt"},
                        {"verozi", "wait 10 F2 wait 10 Esc wait 10 F2 wait 10", ""}}) {
    SCOPED_TRACE(c.program);
    const run r = run_program(c.program, c.script, {1, "", c.program}, {5, 15, 25}, "recordings");
    const std::string gif = std::string("recordings/") + c.program + "-001.gif";
    // The third press starts a second recording, which the end of the run stops.
    ASSERT_EQ(r.host.saved.size(), 2u);
    EXPECT_EQ(r.host.saved[0].first, gif);
    EXPECT_EQ(r.host.saved[0].second, c.subtitles);
    EXPECT_EQ(r.host.saved[1].first, std::string("recordings/") + c.program + "-002.gif");
    EXPECT_TRUE(told(r.host.states, std::string("spelar in ") + c.program + "-001.gif"));
    ASSERT_FALSE(r.host.notices.empty());
    EXPECT_EQ(r.host.notices[0], std::string("sparad som ") + c.program + "-001.gif");
    EXPECT_NEAR(gif_reading::read_gif(gif).total_cs() / 100.0, 10, 0.1);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(teaching_host_recording_test, a_recording_that_cannot_start_says_why_until_the_next_try) {
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(dir_ / "gone");
  const run r = run_program("numra", "wait 2 Enter wait 30 Esc", {1, "", "numra"}, {3});
  EXPECT_EQ(r.host.states.back(), "kunde inte spela in: mappen finns inte");
  EXPECT_TRUE(r.host.notices.empty());
}

// Past the file-size limit the recording stops with its reason, what it
// recorded stays, and the program plays on to the end of the game, as it does
// on a full disk: the limit's signal does not end it.
TEST_F(teaching_host_recording_test,
       a_recording_past_the_file_size_limit_stops_and_the_program_goes_on) {
  const double whole = run_program("numra", whole_game, {1, "", "numra"}).host_seconds;
  constexpr rlim_t limit = 100'000;
  run r;
  {
    const file_size_limit small(limit);
    r = run_program("numra", whole_game, {1, "", "numra"}, {3});
  }
  EXPECT_TRUE(told(r.host.states, "spelar in numra-001.gif"));
  EXPECT_EQ(r.host.states.back(), "inspelningen avbr\xC3\xB6ts: filen blev f\xC3\xB6r stor");
  EXPECT_TRUE(r.host.notices.empty());
  EXPECT_DOUBLE_EQ(r.host_seconds, whole);
  ASSERT_TRUE(std::filesystem::exists("numra-001.gif"));
  EXPECT_GT(std::filesystem::file_size("numra-001.gif"), 0u);
  EXPECT_LE(std::filesystem::file_size("numra-001.gif"), limit);
}

// An explicitly named recording is a regular file or a new name; anything
// else is refused at once (a FIFO would hold the start up until someone read
// it), and a file that is there is replaced.
TEST_F(teaching_host_recording_test, a_named_recording_that_is_no_regular_file_is_refused_at_once) {
  ASSERT_EQ(::mkfifo("read.fifo", 0644), 0);
  // Read, so that even an open that waits for a reader would not wait.
  const int reader = ::open("read.fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::mkfifo("unread.fifo", 0644), 0);
  std::filesystem::create_directory("folder.gif");
  struct refused {
    const char* path;
    const char* why;
  };
  for (const refused c : {refused{"read.fifo", "not a regular file"},
                          {"unread.fifo", "not a regular file"},
                          {"/dev/null", "not a regular file"},
                          {"folder.gif", "Is a directory"}}) {
    SCOPED_TRACE(c.path);
    try {
      teaching_host host(std::make_unique<headless_host>(headless_options{}), {1, c.path, "numra"});
      ADD_FAILURE() << "recording to " << c.path;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("cannot record to ") + c.path + ": " + c.why);
    }
  }
  ::close(reader);

  std::ofstream("old.gif") << std::string(1'000'000, 'x');
  run_program("numra", "", {1, "old.gif", "numra"});
  EXPECT_LT(std::filesystem::file_size("old.gif"), 1'000'000u);
  EXPECT_EQ(gif_reading::read_gif("old.gif").frames.size(), 1u);
}

TEST(teaching_host, a_recording_that_cannot_be_created_is_refused_at_the_start) {
  headless_options o;
  EXPECT_THROW(
      teaching_host(std::make_unique<headless_host>(o), {1, "/nonexistent-folder/x.gif", "numra"}),
      std::runtime_error);
}

}  // namespace

// A recording made while the cursor blinks shows it lit in every frame,
// whichever phase the blink is in when the frame comes: a lesson's GIF shows
// where typing goes without a frame for each blink.
TEST(teaching_host, every_recorded_frame_shows_the_cursor_lit) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("cursor_" + std::to_string(::getpid()) + ".gif"))
          .string();
  std::vector<std::vector<std::uint8_t>> lit;  // each frame as it must be recorded
  {
    teaching_host host(std::make_unique<headless_host>(headless_options{}), {1, path, "probe"});
    console::console con(host);
    std::vector<std::uint8_t> pixels(console::picture_pixels);
    // Frames 0.2 s apart, against a blink of 16/60 s lit and as long dark.
    for (int i = 0; i < 12; ++i) {
      con.locate(1, 1);
      con.write_text("frame " + std::to_string(i));
      con.locate(12, 40, true);
      console::render_screen(con.screen(), true, pixels);
      lit.emplace_back();
      console::scale_to_four_by_three(pixels, lit.back());
      con.wait_until(con.monotonic_seconds() + 0.2);
    }
  }
  const gif_reading::decoded d = gif_reading::read_gif(path);
  std::filesystem::remove(path);
  ASSERT_EQ(lit.size(), d.frames.size());
  for (std::size_t i = 0; i < lit.size(); ++i) {
    SCOPED_TRACE(testing::Message()
                 << "frame " << i << " at " << 0.2 * static_cast<double>(i) << " s, the blink "
                 << (console::cursor_lit_at(0.2 * static_cast<double>(i)) ? "lit" : "dark"));
    EXPECT_TRUE(d.frames[i].shown == lit[i]);
  }
}
