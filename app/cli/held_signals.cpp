#include "app/cli/held_signals.h"

#include <pthread.h>

#include <array>

namespace {

// What ends the program from outside: ^C, kill, ^\ and the terminal's hang-up.
constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

// Whether the program came with `signal` ignored (a background job of a
// script ignores interrupts): such a one means nothing to it, held or not.
bool Ignored(int signal) {
  struct sigaction now {};
  return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

sigset_t Pending() {
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  return pending;
}

}  // namespace

HeldSignals::HeldSignals() {
  sigemptyset(&noted_);
  sigemptyset(&stops_);
  // Blocked, an ignored signal would wait as pending: it is left ignored,
  // so it never comes at all.
  for (const int s : kStopSignals) {
    if (!Ignored(s)) sigaddset(&stops_, s);
  }
  sigset_t held = stops_;
  // A write to a closed pipe then fails with EPIPE instead of ending the
  // program.
  sigaddset(&held, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() {
  // Ignoring a signal discards it when pending; what is still to be written
  // to the closed pipe (at the latest the buffers' flush at exit) goes
  // nowhere instead of ending the program after all.
  if (const sigset_t pending = Pending(); sigismember(&pending, SIGPIPE) == 1) ::signal(SIGPIPE, SIG_IGN);
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool HeldSignals::StopArrived() {
  const sigset_t pending = Pending();
  for (const int s : kStopSignals) {
    if (sigismember(&stops_, s) == 1 && sigismember(&pending, s) == 1 && sigismember(&noted_, s) != 1) {
      sigaddset(&noted_, s);
      return true;
    }
  }
  return false;
}
