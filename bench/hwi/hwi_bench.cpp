// Host CPU time per report of the two long transfers, against a simulated
// keyboard that answers at once: the USB link (about 1 ms a report) must
// stay the only limit, so the goal is well under 10 us a report.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "hwi/VellHWI.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

namespace {

struct Rig {
  Rig() : scope(system) {
    kb = system.Plug(11);
    kb->SetLogging(false);
    hwi.__createDev();
  }
  sim::SimHidSystem system;
  platform::hid::ScopedBackend scope;
  std::shared_ptr<sim::SimKeyboard> kb;
  CVellHWI hwi;
};

void PerReport(benchmark::State& state, std::int64_t reportsPerRun) {
  state.counters["reports"] = static_cast<double>(reportsPerRun);
  state.counters["time_per_report"] = benchmark::Counter(
      static_cast<double>(reportsPerRun), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_KeyTableWrite(benchmark::State& state) {
  Rig rig;
  // Every slot holds a six-key combination.
  for (int layer = 0; layer < 2; ++layer) {
    for (int key = 1; key <= 108; ++key) rig.hwi.setKeyConfiguration(layer, key, {0, 6, 4, 5, 6, 7, 8, 9});
  }
  for (auto _ : state) {
    if (!rig.hwi.writeKeyConfigurationToDev(nullptr, 108, 2)) state.SkipWithError("write failed");
  }
  PerReport(state, 216 + 2);
}
BENCHMARK(BM_KeyTableWrite);

std::string HexImage(int bytes) {
  std::string text;
  char line[64];
  for (int address = 0; address < bytes; address += 16) {
    int sum = 16 + (address >> 8) + (address & 0xFF);
    std::snprintf(line, sizeof line, ":10%04X00", address & 0xFFFF);
    text += line;
    for (int i = 0; i < 16; ++i) {
      const int b = (address + i * 7) & 0xFF;
      sum += b;
      std::snprintf(line, sizeof line, "%02X", b);
      text += line;
    }
    std::snprintf(line, sizeof line, "%02X\r\n", (-sum) & 0xFF);
    text += line;
  }
  return text + ":00000001FF\r\n";
}

void BM_FirmwareStream64K(benchmark::State& state) {
  Rig rig;
  const std::string image = HexImage(64 * 1024);
  for (auto _ : state) {
    if (!rig.hwi.WriteFirmwareToKeyboard(image.c_str(), static_cast<int>(image.size()), nullptr)) {
      state.SkipWithError("stream failed");
    }
    state.PauseTiming();
    rig.kb->ClearFirmwareLines();
    state.ResumeTiming();
  }
  PerReport(state, 64 * 1024 / 16 + 1);
}
BENCHMARK(BM_FirmwareStream64K)->Unit(benchmark::kMillisecond);

}  // namespace
