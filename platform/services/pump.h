// Pumping messages inside a handler for a bounded time, as the screens do to
// tell a click from a double click. Time runs on the platform clock, so
// tests drive it with a FakeClock.
#pragma once

#include <cstdint>

namespace platform {

enum class PumpUntil {
  TimeOut,      // pump the whole time
  DoubleClick,  // stop right after a left double click was dispatched
  ButtonUp,     // stop right after a left button release was dispatched
};

struct PumpResult {
  bool doubleClick = false;  // a left double click was dispatched meanwhile
  bool buttonUp = false;     // a left button release was dispatched meanwhile
  bool quit = false;         // the program began to end: the wait stopped at once
};

// Dispatches pending messages of the UI thread while no more than ms
// milliseconds have passed on the platform clock (or until the stop
// condition), idling a millisecond between rounds. It stops at once when the
// program begins to end, so that a handler's wait never holds up the quit.
PumpResult PumpMessagesFor(std::uint32_t ms, PumpUntil until = PumpUntil::TimeOut);

}  // namespace platform
