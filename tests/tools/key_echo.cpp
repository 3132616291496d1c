// Shows the name of every key the host delivers, one per row, so that a test
// in a real terminal can check the key convention with capture-pane. "q" ends;
// "w" waits a second for a key.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/cp437.h"
#include "console/host_factory.h"
#include "console/keys.h"

int main() {
  try {
    auto host = console::make_host({});
    console::console con(*host);
    con.set_mode(console::screen_mode::text);
    con.write_text(console::cp("ready"));
    int row = 2;
    for (;;) {
      const std::string key = con.wait_key();
      if (key == "q") return 0;
      if (key == "w") {  // a wait of one second for a key, its outcome on row 25
        con.locate(25, 1);
        con.write_text(console::cp("waiting       "));
        const std::string got = con.wait_key_until(con.monotonic_seconds() + 1.0);
        con.locate(25, 1);
        con.write_text(got.empty() ? console::cp("timed out     ")
                                   : console::cp(console::keys::name_of(got)));
        continue;
      }
      con.locate(row, 1);
      std::string text = console::keys::name_of(key);
      if (key.size() == 1) text += " " + std::to_string(static_cast<unsigned char>(key[0]));
      con.write_text(console::cp(text) + "        ");
      row = row >= 24 ? 2 : row + 1;
    }
  } catch (const console::terminated& t) {
    return 128 + t.signal;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "key_echo: %s\n", e.what());
    return 1;
  }
}
