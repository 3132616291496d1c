// The headless host's clock and script rules, which every scenario relies on.
#include "headless/headless_host.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/keys.h"

namespace {

using console::headless::headless_host;
using console::headless::headless_options;

// Drives the headless host with short key scripts and checks what a console on top of it sees.
// Most tests build a host from script(), put a console around it and let the console's waits pull
// keys and move the virtual clock, so no real time is involved. The later tests mostly call
// parse_script directly, as reading a script needs no host, and compare the parsed steps or the
// text of the refusal.
headless_options script(const std::string& text) {
  headless_options o;
  o.script = text;
  return o;
}

TEST(headless_host, keys_go_to_the_next_wait_in_order) {
  // Quoted text counts as one key per character, so this script holds four keys. The fifth wait
  // finds the script used up and throws instead of blocking.
  headless_host host(script("F2 \"aå\" Enter"));
  console::console con(host);
  EXPECT_EQ(console::keys::f2, con.wait_key());
  EXPECT_EQ("a", con.wait_key());
  EXPECT_EQ(std::string(1, '\x86'), con.wait_key());  // å in code page 437
  EXPECT_EQ(console::keys::enter, con.wait_key());
  EXPECT_THROW(con.wait_key(), console::script_finished);
}

TEST(headless_host, script_keys_are_not_typed_ahead) {
  headless_host host(script("Esc"));
  console::console con(host);
  EXPECT_EQ("", con.poll_key());  // a drop of typed-ahead keys must not eat it
  EXPECT_EQ(console::keys::esc, con.wait_key());
}

TEST(headless_host, a_pause_costs_only_virtual_time) {
  headless_host host(script("wait 5 Enter"));
  console::console con(host);
  const double t0 = con.monotonic_seconds();
  EXPECT_EQ("", con.wait_key_until(t0 + 1.0));  // the script waits 5 s: the pause ends first
  EXPECT_DOUBLE_EQ(t0 + 1.0, con.monotonic_seconds());
  EXPECT_EQ(console::keys::enter, con.wait_key());
  // The script's 5 s count from t0, not from the second wait: the first wait used 1 s of them and
  // the second only the remaining 4.
  EXPECT_DOUBLE_EQ(t0 + 5.0, con.monotonic_seconds());
}

TEST(headless_host, timed_keys_arrive_during_an_animation) {
  headless_host host(script("at 2.5 Esc"));
  console::console con(host);
  int frames = 0;
  while (con.poll_key().empty()) {
    ++frames;
    // These waits are what moves the clock. The polls at 0, 0.1 and so on up to 2.4 s come back
    // empty, which makes 25 frames, and the poll at 2.5 s gets Esc.
    con.wait_until(con.monotonic_seconds() + 0.1);
  }
  EXPECT_EQ(25, frames);
  EXPECT_NEAR(2.5, con.monotonic_seconds(), 1e-9);
}

TEST(headless_host, time_of_day_starts_where_told_and_wraps_at_midnight) {
  headless_options o = script("wait 3 Enter");
  // One second before midnight: 86399 + 3 = 86402, and less the day's 86400 that leaves 2.
  o.start_time_of_day_s = 86399.0;
  headless_host host(o);
  console::console con(host);
  EXPECT_FLOAT_EQ(86399.0f, con.clock_seconds());
  con.wait_key();
  EXPECT_NEAR(2.0, con.clock_seconds(), 1e-3);
}

TEST(headless_host, snapshots_are_taken_at_the_next_wait) {
  headless_host host(script("snapshot first Enter snapshot second"));
  console::console con(host);
  con.write_text("A");
  con.wait_key();
  con.write_text("B");
  // With "AB" on the screen this wait takes "second", finds no more keys and throws; the host then
  // also holds a closing snapshot named "last".
  EXPECT_THROW(con.wait_key(), console::script_finished);
  ASSERT_EQ(3u, host.snapshots().size());
  EXPECT_EQ("first", host.snapshots()[0].first);
  EXPECT_EQ('A', host.snapshots()[0].second[0]);
  EXPECT_EQ("AB", host.snapshots()[1].second.substr(0, 2));
  EXPECT_EQ("last", host.snapshots()[2].first);
}

TEST(headless_host, same_start_time_gives_same_random_numbers) {
  // Each call builds a fresh host and console, so equal draws can come only from the seeding, not
  // from state carried over.
  auto draws = [] {
    headless_host host(script(""));
    console::console con(host);
    con.seed_random();
    std::vector<float> v;
    for (int i = 0; i < 5; ++i) v.push_back(con.random_unit());
    return v;
  };
  const auto a = draws();
  EXPECT_EQ(a, draws());
  for (float x : a) {
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
  }
}

TEST(headless_host, bad_scripts_are_refused_with_their_line) {
  EXPECT_THROW(console::headless::parse_script("F2\nF99"), std::invalid_argument);
  EXPECT_THROW(console::headless::parse_script("\"open"), std::invalid_argument);
  EXPECT_THROW(console::headless::parse_script("wait x"), std::invalid_argument);
}

// The message a script is refused with, or "" when it is taken.
std::string refusal(const std::string& text) {
  // Only bad_setting is caught; an exception of another type escapes and fails the calling test.
  try {
    console::headless::parse_script(text, "CONSOLE_KEYS");
    return "";
  } catch (const console::bad_setting& e) {
    return e.what();
  }
}

TEST(headless_host, times_are_finite_not_negative_and_within_the_clocks_reach) {
  EXPECT_EQ(0.0, console::headless::parse_script("wait 0").at(0).seconds);
  EXPECT_EQ(2.5, console::headless::parse_script("at 2.5 Enter").at(0).seconds);
  // The limit itself is allowed, and an "at" time is not added to the waits. Waits do add up: 4e8
  // + 6e8 just reaches 1e9, while 6e8 twice is refused below.
  EXPECT_EQ("", refusal("wait 1e9 at 1e9 Esc"));
  EXPECT_EQ("", refusal("wait 4e8 wait 6e8"));
  // nan and inf read as numbers, and a wait for either would never end; past
  // 1e9 s the clock's steps outgrow a frame's wait and it stops advancing.
  const struct {
    const char* text;
    // The number is repeated as written: 1e999 overflows a double, yet the message does not say
    // inf.
    const char* message;
  } cases[] = {
      {"wait nan", "not a finite, non-negative number of seconds: nan"},
      {"wait inf", "not a finite, non-negative number of seconds: inf"},
      {"wait -inf", "not a finite, non-negative number of seconds: -inf"},
      {"wait 1e999", "not a finite, non-negative number of seconds: 1e999"},
      {"wait -1", "not a finite, non-negative number of seconds: -1"},
      {"at nan Enter", "not a finite, non-negative number of seconds: nan"},
      {"at inf Enter", "not a finite, non-negative number of seconds: inf"},
      {"wait 1e14", "more than 1000000000 seconds: 1e14"},
      {"wait 1000000000.5", "more than 1000000000 seconds: 1000000000.5"},
      {"at 1e14 Enter", "more than 1000000000 seconds: 1e14"},
      {"wait 6e8 wait 6e8", "the waits come to more than 1000000000 seconds"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string("CONSOLE_KEYS line 2: ") + c.message,
              refusal(std::string("Esc\n") + c.text))
        << c.text;
}

// A snapshot is NAME.txt in the snapshot folder, and nowhere else.
TEST(headless_host, a_snapshot_name_is_a_plain_name) {
  // Dots and spaces are fine within a name; a slash anywhere, or an empty name, is not.
  EXPECT_EQ("", refusal("snapshot main.screen snapshot ..x snapshot \"two words\""));
  for (const char* name : {"../../name", "/tmp/name", "a/b", "name/", ""}) {
    EXPECT_EQ(std::string("CONSOLE_KEYS line 2: a snapshot name is a plain name, without /: \"") +
                  name + "\"",
              refusal(std::string("Esc\nsnapshot \"") + name + "\""))
        << name;
  }
}

TEST(headless_host, code_takes_a_whole_number_of_0_to_255) {
  // Built by length, since the literal "\0" would compare as an empty string.
  EXPECT_EQ(std::string(1, '\0'), console::headless::parse_script("code 0").at(0).key);
  EXPECT_EQ("\xFF", console::headless::parse_script("code 255").at(0).key);
  for (const char* text : {"code 65.7", "code 1e2", "code -1", "code 256", "code x", "code"}) {
    try {
      console::headless::parse_script(std::string("F2\n") + text);
      ADD_FAILURE() << text << " was taken";
    } catch (const std::invalid_argument& e) {
      // rfind from position 0 tests only how the message starts, as the rest differs by case.
      EXPECT_EQ(0, std::string(e.what()).rfind("key script line 2: code ", 0))
          << text << ": " << e.what();
    }
  }
}

TEST(headless_host, a_bad_script_is_refused_by_the_host) {
  // No wait is made here: the constructor itself throws, even though the bad key comes after a
  // good one.
  EXPECT_THROW(headless_host(script("Enter F99")), std::invalid_argument);
}

}  // namespace
