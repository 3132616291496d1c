// F1: three pages of fixed text, each written over a fresh main screen from
// row 3 down, one line per row. Enter turns the page, Esc leaves; every other
// key is read and ignored. There is no way back to an earlier page.
#include "help.h"

#include <array>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"
#include "main_screen.h"

namespace verozi {

using console::colour;

namespace {

// One page and the top bar shown with it. The bar is only drawn, and does not decide which keys
// work: show_help treats Enter and Esc alike on each page.
struct help_page {
  top_bar bar;
  std::vector<const char*> lines;  // UTF-8; "" leaves the row blank
};

// The pages as the user reads them; each ends with an empty line.
const std::array<help_page, 3>& help_pages() {
  // Built at the first call and kept until the program ends, so the reference handed out stays
  // valid. The page count stands both here and in the return type; with fewer entries than the
  // count, the rest would become empty pages that show_help still stops at.
  static const std::array<help_page, 3> pages = {{
      {top_bar::enter_to_continue,
       {
           "Programmet är tänkt för glosförhör men kan förstås användas för alla slags",
           "förhör, där svaret bara kan skrivas på ett sätt. I följande text antas att",
           "det handlar om glosor, medan det i programmet talas om frågor och svar.",
           "Orden/texterna får vara högst 35 tecken långa.",
           "",
           "   VAL-MENYN",
           "Man kan välja olika sätt att få glosorna förhörda. I menyn trycker man Enter",
           "tills önskat alternativ visas. Tryck Esc för att gå ur menyn.",
           "Följande alternativ finns:",
           "1. Förhör av alla glosor eller bara de 'svåra'. I det senare fallet",
           "   väljer programmet ut glosor med flest fel. Det tar ut den svåraste",
           "   tredjedelen, dock minst 5 glosor.",
           "2. Översättning från svenska till främmande språk eller åt andra hållet.",
           "3. Antalet försök att översätta en glosa innan det rätta svaret ges.",
           "   Påverkar inte statistiken.",
           "4. Om och i så fall hur många gånger som felaktigt besvarade glosor skall",
           "   upprepas senare.",
           "5. Vid sådan upprepning placeras glosan sist i den s k gloskön, som består",
           "   av de glosor som förhörs i följd. Man kan bestämma längden på gloskön.",
           "   En kort kö betyder att felaktigt besvarade glosor snart kommer igen.",
           "",
       }},
      {top_bar::enter_to_continue,
       {
           "   SE / REDIGERA",
           "Bläddra i gloslistan med pil upp, pil ner, pgup och pgdn.",
           "Till höger visas antal försök och antal fel för glosan (se dock",
           "STATISTIK nedan. Markerad glosa kan redigeras eller tas bort.",
           "",
           "   FÖRHÖRET",
           "Verozina förhörs på det sätt man har bestämt i Val-menyn. Exempel: Man",
           "har valt att felaktigt besvarade glosor skall upprepas två gånger och",
           "att gloskön skall ha längden 10. Programmet slumpar då 10 glosor. Vid",
           "fel svar placeras glosan sist i kön och återkommer således 10 glosor",
           "senare. Detta upprepas ytterligare en gång. Sedan tas glosan bort ur",
           "kön (förutsatt att den besvarades rätt vid de nya försöken). Kön",
           "fylls på med någon ej förhörd glosa. Detta fortsätter så länge",
           "det finns glosor kvar att förhöra.",
           "",
       }},
      {top_bar::esc_to_cancel,
       {
           "   STATISTIK",
           "Efter förhöret visas resultatet.",
           "Felfrekvensen är procenten fel räknat på antalet försök.",
           "Om man valt att felaktigt besvarade glosor skall upprepas, så räknas nya",
           "felsvar in i resultatet, medan rätt svar vid upprepat försök inte räknas.",
           "Medelvärdet avser tidigare förhör och innefattar resultat som sparats",
           "på disk. Detta förutsätter att man efter avslutade förhör åter sparar",
           "glosfilen.",
           "",
       }},
  }};
  return pages;
}

// Writes from row 3 down without clearing anything, so the rows below must already be blank.
// Colours and position are set after the top bar is drawn, so the text does not depend on what
// that drawing leaves behind.
void write_page(verozi_state& s, const help_page& page) {
  draw_top_bar(s, page.bar);
  s.con.set_colours(colour::light_grey, colour::black);
  s.con.locate(3, 1);
  // Only the first row is located; ending each line moves the next one down, which is why an empty
  // string still takes up its row. The literals are UTF-8 and are turned into code page 437 here,
  // line by line.
  for (const char* line : page.lines) s.con.write_text(console::cp(line), true);
}

}  // namespace

// Shows the pages in order until Esc is pressed or Enter is pressed on the last one. Nothing is
// restored on the way out, so the page last shown is still on the screen when the caller takes
// over.
void show_help(verozi_state& s) {
  const auto& pages = help_pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The first page relies on the caller's fresh screen. The later ones need the restore because
    // the pages get shorter: the first has 21 entries, rows 3 to 23, the second 15, rows 3 to 17,
    // so the end of the first would show below the second.
    if (i > 0) {
      // Each later page stands on a blank work area, not on the page before.
      restore_main_screen(s);
    }
    write_page(s, pages[i]);
    wait_enter_or_esc(s);
    // The wait leaves its key in last_key, so this test must follow it directly. Enter falls
    // through to the next page, and after the third the loop simply runs out.
    if (s.last_key == console::keys::esc) return;
  }
}

}  // namespace verozi
