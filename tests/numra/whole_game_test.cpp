// A whole game in process: what the scenario leaves in the state and on the
// screen (the picture side of it; the text side is in the scenario files).
#include <gtest/gtest.h>

#include "console/picture.h"
#include "main_scenario.h"
#include "numra_run.h"

using namespace numra;
using numra_test::label_block;
using numra_test::numra_run;

TEST(whole_game, three_guesses_count_three_tries_and_show_the_labels) {
  // Secret 225 at 09:30:00: below, above, right.
  numra_run r("Enter wait 100 \"100\" Enter wait 100 \"300\" Enter wait 100 \"225\" Enter",
              9 * 3600.0 + 30 * 60);
  r.started();
  int tens = -1, units = -1;
  std::vector<int> outcomes;
  r.s.frame_observer = [&](const numra_state& st) {
    if (st.bubble_shape == 21) {
      tens = object_shape(st.driver_memory, obj_bubble_digit1);
      units = object_shape(st.driver_memory, obj_bubble_digit2);
    }
    if ((st.bubble_shape == 10 || st.bubble_shape == 11 || st.bubble_shape == 12) &&
        (outcomes.empty() || outcomes.back() != st.bubble_shape))
      outcomes.push_back(st.bubble_shape);
  };
  run_scenario(r.s);
  EXPECT_EQ(r.s.secret_number, 225);
  EXPECT_EQ(r.s.tries, 3);
  EXPECT_EQ(tens, 0);
  EXPECT_EQ(units, 3);
  // 100: smaller (10); 300: not smaller (12), larger (11); 225: 12 and 12.
  EXPECT_EQ(outcomes, (std::vector<int>{10, 12, 11, 12}));
  // Bubble and card are gone at the end; the figure stands at home.
  EXPECT_EQ(r.shape(obj_bubble), 0);
  EXPECT_EQ(r.shape(obj_bubble_digit2), 0);
  EXPECT_EQ(r.shape(obj_card), 0);
  EXPECT_EQ(r.x(obj_body), 224);
  // The three cells' labels were copied from the second picture.
  for (const int destination : {21974, 21974 + 1762, 21974 + 3525})
    EXPECT_EQ(label_block(r.con.ega(), destination),
              label_block(r.con.ega(), destination + 464 * 80))
        << destination;
}

TEST(whole_game, esc_in_a_memory_access_leaves_the_scene_at_once) {
  numra_run r("Enter at 10 Esc", 9 * 3600.0 + 30 * 60);
  r.started();
  std::int64_t frames_after_esc = -1;
  EXPECT_THROW(run_scenario(r.s), scene_abandoned);
  frames_after_esc = r.s.frames_drawn;
  // The walk to the memory was under way: the figure stands where it was.
  EXPECT_NE(r.x(obj_body), 224);
  EXPECT_LT(r.host.now(), 10.7);
  EXPECT_GT(frames_after_esc, 0);
}

// A picture kept from frame to frame redraws only the rows the EGA memory
// marked as changed: over a whole game (the driver's frames, the text written
// over the picture, the labels copied into the memory cells) it must show at
// every frame what the screen drawn whole shows, the cursor lit or dark.
TEST(whole_game, a_picture_kept_by_the_marked_rows_shows_every_frame_as_drawn_whole) {
  numra_run r("Enter wait 100 \"100\" Enter wait 100 \"300\" Enter wait 100 \"225\" Enter",
              9 * 3600.0 + 30 * 60);
  r.started();
  console::picture lit, dark;
  std::vector<std::uint8_t> whole(console::picture_pixels);
  std::int64_t compared = 0, first_wrong = -1;
  r.s.frame_observer = [&](const numra_state& st) {
    for (const bool cursor_lit : {true, false}) {
      console::picture& kept = cursor_lit ? lit : dark;
      kept.draw(r.con.screen(), cursor_lit);
      console::render_screen(r.con.screen(), cursor_lit, whole);
      if (!std::equal(whole.begin(), whole.end(), kept.indices().begin()) && first_wrong < 0)
        first_wrong = st.frames_drawn;
    }
    ++compared;
  };
  run_scenario(r.s);
  EXPECT_GT(compared, 1000);
  EXPECT_EQ(first_wrong, -1) << "the first frame that differs";
}
