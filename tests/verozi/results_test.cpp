// The results' figures and bars, and what the running display puts where;
// the whole screens are played through the program in the scenarios.
#include "results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "headless/headless_host.h"
#include "main_screen.h"

namespace verozi {
namespace {

drill_run counted(long earlier_errors, long earlier_tries, long drill_errors, long drill_tries) {
  drill_run run;
  run.earlier_errors = earlier_errors;
  run.earlier_tries = earlier_tries;
  run.drill_errors = drill_errors;
  run.drill_tries = drill_tries;
  return run;
}

TEST(results_figures, percentages_round_half_to_even_without_16_bit_limits) {
  struct figures_case {
    drill_run run;
    result_figures want;
  };
  const std::vector<figures_case> cases = {
      {counted(0, 0, 3, 12), {25, false, 0, 0}},
      {counted(0, 0, 1, 8), {12, false, 0, 0}},       // 12.5
      {counted(0, 0, 3, 8), {38, false, 0, 0}},       // 37.5
      {counted(40, 200, 5, 20), {25, true, 20, 20}},  // 45 / 220 is 20.45
      {counted(400, 1000, 4, 10), {40, true, 40, 40}},
      {counted(30000, 60000, 0, 5), {0, true, 50, 50}},
      {counted(0, -3, 1, 2), {50, false, 0, 0}},  // no real history in a hand-made file
  };
  for (const auto& c : cases) {
    const result_figures f = figures_for(c.run);
    EXPECT_EQ(c.want.drill_frequency, f.drill_frequency);
    EXPECT_EQ(c.want.has_history, f.has_history);
    EXPECT_EQ(c.want.earlier_average, f.earlier_average);
    EXPECT_EQ(c.want.new_average, f.new_average);
  }
}

TEST(results_figures, bars_fill_one_cell_per_two_percent_and_stay_on_the_screen) {
  const std::vector<std::pair<long, int>> cases = {
      {0, 0}, {1, 0}, {2, 1}, {25, 12}, {99, 49}, {100, 50}, {101, 50}, {300, 50}, {-7, 0}};
  for (auto [percentage, cells] : cases) EXPECT_EQ(cells, bar_cells(percentage)) << percentage;
}

TEST(results_running_display, cells_go_clockwise_and_the_text_moves_one_cell_a_frame) {
  const auto& cells = running_cells();
  const std::vector<std::pair<int, screen_cell>> corners = {
      {0, {16, 25}},  {9, {16, 34}},  {10, {17, 34}}, {13, {20, 34}},
      {14, {20, 33}}, {22, {20, 25}}, {23, {19, 25}}, {25, {17, 25}}};
  for (auto [i, want] : corners) {
    EXPECT_EQ(want.row, cells[static_cast<std::size_t>(i)].row) << i;
    EXPECT_EQ(want.column, cells[static_cast<std::size_t>(i)].column) << i;
  }
  // Frame 1 starts the text at cell 0 and again at cell 13; frame 2 one on.
  std::string frame1, frame2, frame13;
  for (int i = 0; i < 26; ++i) {
    frame1 += running_character(i, 1);
    frame2 += running_character(i, 2);
    frame13 += running_character(i, 13);
  }
  EXPECT_EQ(console::cp("ALLA RÄTT!!  ALLA RÄTT!!  "), frame1);
  EXPECT_EQ(console::cp("LLA RÄTT!!  ALLA RÄTT!!  A"), frame2);
  EXPECT_EQ(console::cp(" ALLA RÄTT!!  ALLA RÄTT!! "), frame13);
  using console::colour;
  const std::vector<colour> colours = {
      colour::light_blue,    colour::light_green, colour::light_cyan, colour::light_red,
      colour::light_magenta, colour::yellow,      colour::white,      colour::light_blue};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(colours[static_cast<std::size_t>(i)], running_colour(i));
  EXPECT_EQ(colour::white, running_colour(20));
  EXPECT_EQ(colour::light_blue, running_colour(21));
}

// An earlier average far above 100 (errors above tries in a hand-made file)
// fills its bar to the end of the green background and no further.
TEST(results_screen, a_bar_above_100_percent_stops_at_column_78) {
  console::headless::headless_options options;
  options.script = "Enter";
  console::headless::headless_host host(options);
  console::console con(host);
  verozi_state s(con);
  start_up(s);
  s.unsaved_state = 1;
  show_results(s, counted(30, 10, 1, 4));
  const auto& screen = con.screen();
  auto row_text = [&](int row, int from, int to) {
    std::string t;
    for (int c = from; c <= to; ++c) t += static_cast<char>(screen.at(0, row, c).ch);
    return t;
  };
  EXPECT_EQ(console::cp("Tidigare medelvärde: 300"), row_text(10, 4, 27));
  EXPECT_EQ(std::string(50, '\xB2'), row_text(10, 29, 78));
  EXPECT_EQ(12, screen.at(0, 10, 78).fg);
  EXPECT_EQ(" ", row_text(10, 79, 79));
  EXPECT_EQ(1, s.unsaved_state);  // "pairs changed" outranks "results unsaved"
}

}  // namespace
}  // namespace verozi
