/*
 * The handler stores the signal's number in one atomic, a later signal replacing an earlier one,
 * and throw_if_pending clears it as it throws, so each is thrown once.
 */
#include "common/end_signals.h"

#include <atomic>
#include <csignal>

#include "console/host.h"

namespace console::end_signals {
namespace {

std::atomic<int> pending{0};

void note(int sig) { pending.store(sig); }

}  // namespace

void install() {
  struct sigaction sa {};
  sa.sa_handler = note;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

void throw_if_pending() {
  if (const int sig = pending.exchange(0)) throw terminated(sig);
}

}  // namespace console::end_signals
