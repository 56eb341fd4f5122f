// A misbehaving keyboard: whatever the fuzzer sends comes back as the
// keyboard's answers, 64 bytes a report (the first byte of each chunk picks
// how many of them arrive, so cut reports come too), to every read the
// library does. They arrive after the request, past the drop of what was
// waiting. A read that fails must leave the library's fresh tables as they
// were, and a table read takes no more bytes than its table holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hwi/VellHWI.h"
#include "platform/core/clock.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

namespace {

void Queue(sim::SimKeyboard& kb, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const std::size_t n = std::min<std::size_t>(size, 65);
    kb.AnswerNextRequest(std::vector<std::uint8_t>(data + 1, data + n), data[0]);
    data += n;
    size -= n;
  }
}

// Time stands still and sleeps cost nothing, so time-outs are instant.
// The bytes of a table a read did not take are still the fresh model's: 0.
template <typename Array>
void CheckUntaken(const Array& table, int bytesPerElement, bool read, int taken, int size) {
  if (taken < 0 || taken > size || (!read && taken != 0)) __builtin_trap();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<int>(i) * bytesPerElement >= taken && table[i] != 0) __builtin_trap();
  }
}

class StillClock : public platform::Clock {
 public:
  void Sleep(std::uint32_t) override {}
  std::uint32_t TickCount() override { return 0; }
  std::int64_t PerfCounter() override { return 0; }
  std::int64_t PerfFrequency() override { return 1000; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static StillClock clock;
  static sim::SimHidSystem system;
  static bool once = [] {
    platform::SetClock(&clock);
    platform::hid::SetBackend(&system);
    return true;
  }();
  (void)once;

  auto kb = std::make_shared<sim::SimKeyboard>(1);
  kb->SetLogging(false);
  kb->SetFault(sim::Fault::NoAnswer);  // only the fuzzer's bytes are answers
  system.Plug(kb);
  {
    CVellHWI hwi;
    if (hwi.__createDev()) {
      const int op = data[0] % 7;
      Queue(*kb, data + 1, size - 1);
      char16_t text[64] = {};
      KeyTrackReply reply{};
      PressCounterArray counters{};
      LightAreaArray light{};
      TriggerValueArray trigger{};
      static std::vector<int> array(korvane::kKeyConfigArraySize);
      switch (op) {
        case 0: hwi.ReadKeyboardVersion(text); break;
        case 1: hwi.ReadKeyTrack(reply, 1 + data[0] % 108); break;
        case 2: {
          const bool read = hwi.readKeyDefinationFromDev(nullptr);
          for (int layer = 0; layer < 2; ++layer) {
            for (int key = 1; key <= 108; ++key) {
              array[0] = array[1] = -1;
              hwi.getKeyConfiguration(layer, key, array.data(), korvane::kKeyConfigArraySize);
              // A failed read stores no definition: every slot reads {0, 0}.
              if (!read && (array[0] != 0 || array[1] != 0)) __builtin_trap();
            }
          }
          hwi.writeKeyConfigurationToDev(nullptr, 108, 2);
          break;
        }
        case 3: {
          const bool read = hwi.readKeyLightFromDev();
          hwi.getKeyboardLightArea(light);
          CheckUntaken(light, 1, read, hwi.getTableBytesRead(), 324);
          break;
        }
        case 4: {
          const bool read = hwi.readKeyTriggerFromDev();
          hwi.getKeyTriggerValue(trigger);
          CheckUntaken(trigger, 1, read, hwi.getTableBytesRead(), 324);
          break;
        }
        case 5: {
          const bool read = hwi.getPressCounterFromDev(counters);
          CheckUntaken(counters, 4, read, hwi.getTableBytesRead(), 432);
          break;
        }
        default: hwi.getHardwareVersion(); break;
      }
    }
  }
  system.Remove(kb);
  return 0;
}
