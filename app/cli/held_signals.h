// While one lives, nothing done to the process's output or terminal cuts a
// write to the keyboard short: a keyboard half written keeps neither its old
// configuration nor its new one. An interrupt, a termination, a quit, a
// hang-up (the terminal gone) and a closed pipe on standard output or error
// are blocked, so none is lost or half handled, and output that can no
// longer be written fails with an error the streams drop.
//
// When it ends (the write whole, its result said, what it wrote kept), a
// closed pipe is let go: output that was dropped is never fatal, so its
// signal is discarded and later output to it dropped too. Any other signal
// that came then ends the program as it would have (status 128 + its number),
// so a script that was interrupted stops as well. A stop signal the program
// was started with ignored (a background job of a script) is left as it is:
// it is neither held nor said, and ends nothing.
//
//   std::optional<HeldSignals> held;
//   held.emplace();                  // the write starts
//   ...write, say how it went, keep it...
//   held.reset();                    // an interrupt held ends the program here
//
// The command line is one thread; a thread started while one lives inherits
// the block.
#pragma once

#include <signal.h>

class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // Whether a signal that ends the program (not a closed pipe) has come
  // since the last call that said so: true once for each that comes.
  bool StopArrived();

 private:
  sigset_t previous_;
  sigset_t stops_;  // the stop signals held: those not ignored as the program started
  sigset_t noted_;
};
