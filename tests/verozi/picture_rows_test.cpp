// A picture kept from one present to the next redraws only the text rows the
// screen marked as changed and the cursor's cells: over a session of verozi
// (menus, the list view, a drill, typing pairs) it must show at every
// present what the screen drawn whole shows, the cursor lit or dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "console/console.h"
#include "console/picture.h"
#include "headless/headless_host.h"
#include "in_own_folder.h"
#include "programs.h"

namespace {

class comparing_host final : public console::headless::headless_host {
 public:
  explicit comparing_host(console::headless::headless_options o) : headless_host(std::move(o)) {}
  void present(const console::screen_model& screen) override {
    headless_host::present(screen);
    for (const bool lit : {true, false}) {
      console::picture& kept = lit ? lit_ : dark_;
      kept.draw(screen, lit);
      console::render_screen(screen, lit, whole_);
      if (!std::equal(whole_.begin(), whole_.end(), kept.indices().begin()) && first_wrong < 0)
        first_wrong = presents;
    }
    ++presents;
  }
  int presents = 0, first_wrong = -1;

 private:
  console::picture lit_, dark_;
  std::vector<std::uint8_t> whole_ = std::vector<std::uint8_t>(console::picture_pixels);
};

using picture_rows = test_support::in_own_folder;

TEST_F(picture_rows, a_picture_kept_by_the_marked_rows_shows_every_present_as_drawn_whole) {
  std::ofstream("lista", std::ios::binary) << "\"HUND\",\"DOG\",1,3\r\n\"KATT\",\"CAT\",0,0\r\n"
                                              "\"MUS\",\"MOUSE\",2,2\r\n";
  console::headless::headless_options o;
  o.script =
      "F2 Enter \"lista\" Enter wait 1 F8 Down Down Up Esc F4 Down Enter Esc F10 \"dog\" Enter "
      "Enter \"cat\" Enter Enter \"x\" Enter Enter Enter Esc F6 \"HÄST\" Enter \"HORSE\" Enter "
      "Esc F1 Esc wait 2";
  comparing_host host(o);
  console::console con(host);
  try {
    scenario::run_program("verozi", con);
  } catch (const console::script_finished&) {
  }
  EXPECT_GT(host.presents, 30);
  EXPECT_EQ(host.first_wrong, -1) << "the first present that differs";
}

}  // namespace
