// The File and Options pull-down menus: one drawing routine and one key loop
// over two tables, so that Left and Right move between them as one menu bar.
//
// The File menu only chooses an item for the main loop to run; the Options
// menu steps the six drill settings in place and stays open until Esc.
#include "menus.h"

#include <cstddef>
#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/number_forms.h"
#include "main_screen.h"
#include "printing.h"
#include "question_list.h"
#include "unsaved_changes.h"

namespace verozi {

using console::colour;
using console::cp;

namespace {

struct menu_item {
  std::string text;  // code page 437; the Options menu's come from option_text
  std::string description;
  // What a File item does; the Options items step their setting instead.
  void (*run)(verozi_state&) = nullptr;
};

// Item n stands on row n + 2, between borders one column wide. top_edge must therefore be
// inner_width + 2 characters long: 11 for File (columns 1 to 11), 19 for Options (columns 11 to
// 29).
struct menu_table {
  int left_column;
  int inner_width;
  std::string top_edge;  // drawn at row 2 from the left column
  std::vector<menu_item> items;
};

// These numbers index both menu_tables and the state's menu_position.
constexpr int file_menu = 0;
constexpr int options_menu = 1;

// The order of the items is their number. File items are run by it, and the Options descriptions
// must match the cases of option_text and step_setting. The Options texts are empty here because
// they change with the settings, while this table is built once.
const std::array<menu_table, 2>& menu_tables() {
  static const std::array<menu_table, 2> tables = {{
      {1,
       9,
       cp("├─────────┤"),
       {
           {cp("Hämta"), cp("Hämta fil med frågor/svar från disk"), load_list},
           {cp("Spara"), cp("Spara frågor/svar på disk"), save_list},
           {cp("Nytt"), cp("Ta bort alla frågor/svar och börja om"), new_list},
           {cp("Skriva ut"), cp("Skriv ut frågor/svar på skrivare"), print_list},
           {cp("Avsluta"), "", quit_program},
       }},
      // The ┴ in column 25 joins the top bar's bar there.
      {11,
       17,
       cp("├─────────────┴───┐"),
       {
           {"", cp("Ställ alla frågor eller bara 'svåra'. Tryck Enter för nästa val.")},
           {"", cp("Från fråga till svar eller åt andra hållet. Tryck Enter för nästa val.")},
           {"", cp("Antal försök att besvara en fråga innan svaret ges. Enter för nästa val.")},
           {"", cp("Antal gånger som en felaktigt besvarad fråga upprepas. Enter för nästa val.")},
           {"", cp("Antal frågor bland vilka felaktigt besvarade frågor cirkulerar.")},
           {"", cp("Bara stora bokstäver eller stora och små vid inmatning. Enter för nästa val.")},
       }},
  }};
  return tables;
}

int item_count(int menu) {
  return static_cast<int>(menu_tables()[static_cast<std::size_t>(menu)].items.size());
}

// Items count from 1, the arrays from 0.
const std::string& item_text(const verozi_state& s, int menu, int item) {
  if (menu == options_menu) return s.option_texts[static_cast<std::size_t>(item - 1)];
  return menu_tables()[file_menu].items[static_cast<std::size_t>(item - 1)].text;
}

// The glyph is several bytes in UTF-8, so it is converted first and the code page form repeated.
std::string repeated(std::string_view glyph_utf8, int times) {
  std::string out;
  const std::string one = cp(glyph_utf8);
  for (int i = 0; i < times; ++i) out += one;
  return out;
}

// Draws the box and, for the highlighted item, its description on the message line. A number
// outside the menu would light nothing, so open_menus brings it into range first.
void draw_menu(verozi_state& s, int menu, int highlighted) {
  auto& con = s.con;
  const menu_table& t = menu_tables()[static_cast<std::size_t>(menu)];
  const std::string bar = cp("│");
  con.set_colours(colour::black, colour::cyan);
  con.locate(2, t.left_column);
  con.write_text(t.top_edge);
  for (int item = 1; item <= item_count(menu); ++item) {
    const bool lit = item == highlighted;
    if (lit) {
      clear_message_line(s);
      con.write_text(t.items[static_cast<std::size_t>(item - 1)].description);
    }
    // Needed again in each round: clear_message_line has switched to light grey on black for the
    // lit item.
    con.set_colours(colour::black, colour::cyan);
    con.locate(item + 2, t.left_column);
    con.write_text(bar);
    if (lit) con.set_colours(colour::light_grey, colour::black);
    std::string text = item_text(s, menu, item);
    // Pads or cuts to the inner width so that the right border lines up: "Hämta" gets 4 blanks to
    // fill 9 columns. This works on bytes, which are columns only because the text is in code page
    // 437.
    text.resize(static_cast<std::size_t>(t.inner_width), ' ');
    con.write_text(text);
    con.set_colours(colour::black, colour::cyan);
    con.write_text(bar);
  }
  // One row below the last item: row 8 for the five File items, row 9 for the six Options.
  con.locate(item_count(menu) + 3, t.left_column);
  con.write_text(cp("└") + repeated("─", t.inner_width) + cp("┘"));
}

}  // namespace

void run_file_item(verozi_state& s, int item) {
  const auto& items = menu_tables()[file_menu].items;
  // chosen_file_item is 0 at the start of every pass, and 0 - 1 would be no valid index.
  if (item < 1 || item > static_cast<int>(items.size())) return;
  items[static_cast<std::size_t>(item - 1)].run(s);
}

// The two-way settings count as on only when they are exactly 1; any other value shows the second
// text.
std::string option_text(const verozi_state& s, int item) {
  switch (item) {
    case 1: return cp(s.ask_all == 1 ? "Förhör alla" : "Förhör bara svåra");
    case 2: return cp(s.normal_direction == 1 ? "Normalt förhör" : "Förhör baklänges");
    case 3: return cp("Antal försök:") + console::text_form(s.tries_allowed);
    case 4: return cp("Uppr. vid fel:") + console::text_form(s.repeat_count);
    case 5: return cp("Kölängd:") + console::text_form(s.queue_length);
    case 6: return cp(s.capitals_only == 1 ? "Versaler" : "Versaler/gemena");
    default: return {};
  }
}

std::array<std::string, 6> initial_option_texts(const verozi_state& s) {
  std::array<std::string, 6> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = option_text(s, static_cast<int>(i) + 1);
  return texts;
}

// Changes the setting and then rebuilds its text, since the menu draws the stored option_texts and
// not the settings themselves.
void step_setting(verozi_state& s, int item) {
  switch (item) {
    case 1: s.ask_all = s.ask_all == 1 ? 0 : 1; break;
    case 2: s.normal_direction = s.normal_direction == 1 ? 0 : 1; break;
    case 3:
      // Runs 1, 2, 3 and back to 1.
      if (++s.tries_allowed > 3) s.tries_allowed = 1;
      break;
    case 4:
      // Runs 0 to 5 and back to 0, so no repetition is a possible choice.
      if (++s.repeat_count > 5) s.repeat_count = 0;
      break;
    case 5:
      // Compared with the list only here: the start value stands for any list.
      s.queue_length += 5;
      // With 12 pairs the steps are 5, 10, then 15 is over 12 and gives 5 again. With fewer than
      // 10 pairs it stays at 5, even when the list is shorter than that.
      if (s.queue_length > 20 || s.queue_length > s.pair_count) s.queue_length = 5;
      break;
    case 6: s.capitals_only = s.capitals_only == 1 ? 0 : 1; break;
    default: return;
  }
  // The default case has returned already, so the index is 0 to 5.
  s.option_texts[static_cast<std::size_t>(item - 1)] = option_text(s, item);
}

void open_menus(verozi_state& s) {
  // Any choice other than options opens the File menu.
  int menu = s.chosen_action == action::options ? options_menu : file_menu;
  int highlighted = s.menu_position[static_cast<std::size_t>(menu)];
  for (;;) {
    // Up and Down step without a check; the wrap happens here before drawing. In the File menu,
    // Down from 5 gives 6 and becomes 1, and Up from 1 gives 0 and becomes 5.
    if (highlighted > item_count(menu)) highlighted = 1;
    if (highlighted < 1) highlighted = item_count(menu);
    draw_menu(s, menu, highlighted);

    s.con.show_cursor(false);
    s.last_key = s.con.wait_key();
    s.con.drop_typed_ahead();
    const std::string& key = s.last_key;

    if (key == console::keys::esc) {
      s.chosen_action = action::none;
      break;
    }
    if (key == console::keys::enter) {
      if (menu == file_menu) {
        // Set anew because the menu may have been opened as Options and reached from there with
        // Left or Right.
        s.chosen_action = action::file;
        s.chosen_file_item = highlighted;
        break;
      }
      // No break: the next round draws the menu again with the new text.
      step_setting(s, highlighted);
    } else if (key == console::keys::up) {
      --highlighted;
    } else if (key == console::keys::down) {
      ++highlighted;
    } else if (key == console::keys::left || key == console::keys::right) {
      // Stored under the old menu before menu changes. With two menus, Left and Right both mean
      // the other one.
      s.menu_position[static_cast<std::size_t>(menu)] = highlighted;
      menu = menu == file_menu ? options_menu : file_menu;
      // draw_menu covers only its own box, so without this the menu just left would stay on the
      // screen.
      restore_main_screen(s);
      highlighted = s.menu_position[static_cast<std::size_t>(menu)];
    }
  }
  // Both ways out of the loop come here with highlighted in range, so the menu opens on the same
  // item next time.
  s.menu_position[static_cast<std::size_t>(menu)] = highlighted;
  restore_main_screen(s);
}

}  // namespace verozi
