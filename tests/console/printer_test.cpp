// The printer with a spooler that never answers: the job fails at the
// time-out, or the program's end check ends the wait, and either way the
// spooler's whole process group is ended.
#include "console/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/host.h"

namespace {

namespace fs = std::filesystem;

// Ended, or a zombie left for init to reap: no longer running either way.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, name, state;
  if (!(stat >> pid_field >> name >> state)) return false;
  return state != "Z";
}

// The spooler itself is reaped before finish returns; what it started got
// the same signal but may still be on its way out on a busy machine.
bool ends_soon(pid_t pid) {
  for (int i = 0; i < 100 && running(pid); ++i) ::usleep(50'000);
  return !running(pid);
}

class printer_test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("printer_test." + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (pid_t pid : spooler_pids()) ::kill(pid, SIGKILL);
    fs::remove_all(dir_);
  }

  // A spooler that reads nothing and waits on a child of its own: it notes
  // both pids first.
  std::vector<std::string> silent_spooler() const {
    const std::string pids = (dir_ / "pids").string();
    return {"sh", "-c", "echo $$ > '" + pids + "'; sleep 30 & echo $! >> '" + pids + "'; wait"};
  }

  std::vector<pid_t> spooler_pids() const {
    std::vector<pid_t> pids;
    std::ifstream in(dir_ / "pids");
    for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
  }

  fs::path dir_;
};

// The spooler is ended with its group whichever way the wait ends: at the
// time-out, the printout failing, or by a signal (the end check throwing),
// the program on its way out. A short job fits the pipe and waits at the
// spooler's end; a long one (beyond any pipe's capacity) is stuck in the
// write.
TEST_F(printer_test, a_spooler_that_never_answers_is_ended_with_its_group) {
  const struct {
    const char* what;
    std::size_t job_bytes;
    bool signal;
  } cases[] = {
      {"time-out, the job in the pipe", 10, false},
      {"time-out, the job stuck in the write", std::size_t{4} << 20, false},
      {"signal, the job in the pipe", 10, true},
      {"signal, the job stuck in the write", std::size_t{4} << 20, true},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "pids");
    console::printer p;
    p.set_spooler(silent_spooler());
    p.set_timeout(c.signal ? 30 : 0.3);
    p.print_text(std::string(c.job_bytes, 'x'), true);
    // The signal comes once the spooler has started its child.
    const auto check_end = [&] {
      if (c.signal && spooler_pids().size() == 2) throw console::terminated(SIGTERM);
    };
    try {
      p.finish(check_end);
      ADD_FAILURE() << c.what << ": the job was taken";
    } catch (const console::failure& f) {
      EXPECT_FALSE(c.signal) << c.what << ": " << f.what();
      EXPECT_EQ(console::failure_printer_missing, f.number) << c.what;
    } catch (const console::terminated& t) {
      EXPECT_TRUE(c.signal) << c.what;
      EXPECT_EQ(SIGTERM, t.signal) << c.what;
    }
    const std::vector<pid_t> pids = spooler_pids();
    ASSERT_EQ(2u, pids.size()) << c.what;
    EXPECT_FALSE(running(pids[0])) << c.what << ": the spooler";
    EXPECT_TRUE(ends_soon(pids[1])) << c.what << ": the spooler's child";
  }
}

TEST(printer, the_time_out_from_the_environment_is_a_number_of_seconds_above_0) {
  for (const char* bad : {"", "0", "-1", "nan", "inf", "2s", "x"}) {
    ::setenv("CONSOLE_PRINT_TIMEOUT", bad, 1);
    EXPECT_THROW(console::printer(), console::bad_setting) << '"' << bad << '"';
  }
  ::setenv("CONSOLE_PRINT_TIMEOUT", "2.5", 1);
  EXPECT_NO_THROW(console::printer());
  ::unsetenv("CONSOLE_PRINT_TIMEOUT");
}

}  // namespace
