#include "platform/services/pump.h"

#include "platform/core/clock.h"
#include "platform/services/services.h"

namespace platform {

PumpResult PumpMessagesFor(std::uint32_t ms, PumpUntil until) {
  PumpResult result;
  Services& services = GetServices();
  const std::uint32_t start = GetTickCount();
  // Unsigned difference, so a wrapping tick count changes nothing.
  while (GetTickCount() - start <= ms) {
    PumpStep step = services.PumpPending();
    result.doubleClick = result.doubleClick || step.doubleClick;
    result.buttonUp = result.buttonUp || step.buttonUp;
    if (step.quitting) {
      result.quit = true;
      break;
    }
    if (until == PumpUntil::DoubleClick && step.doubleClick) break;
    if (until == PumpUntil::ButtonUp && step.buttonUp) break;
    // Idle a little every round: the CPU stays free and a fake clock moves.
    Sleep(1);
  }
  return result;
}

}  // namespace platform
