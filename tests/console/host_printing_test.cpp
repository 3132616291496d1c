// A host that prints by a way of its own (a browser's print view) gets the
// printout, and the system's spooler is then not started.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/cp437.h"
#include "headless/headless_host.h"

namespace {

struct printing_host : console::headless::headless_host {
  printing_host() : headless_host(console::headless::headless_options{}) {}
  bool print_job(const std::string& utf8) override {
    jobs.push_back(utf8);
    return true;
  }
  std::vector<std::string> jobs;
};

TEST(host_printing, the_host_takes_the_printout_instead_of_the_spooler) {
  printing_host host;
  console::console con(host);
  con.the_printer().set_spooler({"/nonexistent/spooler"});
  con.print_text(console::cp("HUND"));
  con.print_tab(7);
  con.print_text(console::cp("GÅS"), true);
  EXPECT_NO_THROW(con.print_finish());
  ASSERT_EQ(1u, host.jobs.size());
  EXPECT_EQ("HUND  G\xC3\x85S\r\n", host.jobs[0]);
  // The printout is gone once taken: the next one starts empty.
  con.print_text("X", true);
  con.print_finish();
  EXPECT_EQ("X\r\n", host.jobs.at(1));
}

}  // namespace
