// A misbehaving keyboard: whatever the fuzzer sends comes back as the
// keyboard's answers, 64 bytes a report (the first byte of each chunk picks
// its length, so short answers come too), to every read the library does.
// They arrive after the request, past the drop of what was waiting.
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
    kb.AnswerNextRequest(std::vector<std::uint8_t>(data + 1, data + n));
    data += n;
    size -= n;
  }
}

// Time stands still and sleeps cost nothing, so time-outs are instant.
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
      static std::vector<int> array(korvane::kKeyConfigArraySize);
      switch (op) {
        case 0: hwi.ReadKeyboardVersion(text); break;
        case 1: hwi.ReadKeyTrack(reply, 1 + data[0] % 108); break;
        case 2:
          hwi.readKeyDefinationFromDev(nullptr);
          for (int layer = 0; layer < 2; ++layer) {
            for (int key = 1; key <= 108; ++key) hwi.getKeyConfiguration(layer, key, array.data(), korvane::kKeyConfigArraySize);
          }
          hwi.writeKeyConfigurationToDev(nullptr, 108, 2);
          break;
        case 3: hwi.readKeyLightFromDev(); hwi.getKeyboardLightArea(light); break;
        case 4: hwi.readKeyTriggerFromDev(); break;
        case 5: hwi.getPressCounterFromDev(counters); break;
        default: hwi.getHardwareVersion(); break;
      }
    }
  }
  system.Remove(kb);
  return 0;
}
