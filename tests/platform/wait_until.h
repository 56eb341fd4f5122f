// Waiting in tests for what another process does: until a condition comes
// true, or watching that one stays true for a while.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testwait {

// Whether `done` came true within `wait`, asked every `every`.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds wait,
                      std::chrono::milliseconds every = std::chrono::milliseconds(50)) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(every);
  }
}

// Whether `holds` held each time it was asked, every `every` for `span`:
// what must not change is watched for a while, not read once at once.
inline bool HoldsFor(const std::function<bool()>& holds, std::chrono::milliseconds span,
                     std::chrono::milliseconds every = std::chrono::milliseconds(50)) {
  return !WaitUntil([&] { return !holds(); }, span, every);
}

}  // namespace testwait
