/*
 * Turns signals into a flag that ordinary code polls: the catch functions install one handler that
 * sets it, and take_interrupt reads and clears it.
 */
#include "platform/signals.h"

#include <csignal>

namespace platform {

static volatile std::sig_atomic_t noted = 0;

static void on_sigint(int) { noted = 1; }

void catch_interrupts() {
  struct sigaction sa = {};
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
}

void catch_abort_signals() {
  // Drops an interrupt noted earlier, so that it does not count as an abort.
  noted = 0;
  struct sigaction sa = {};
  sa.sa_handler = on_sigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

void ignore_abort_signals() {
  struct sigaction sa = {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// Several interrupts between two calls are reported as one.
bool take_interrupt() {
  if (!noted) return false;
  noted = 0;
  return true;
}

void note_interrupt() { noted = 1; }

}  // namespace platform
