// Host CPU time per report of the two long transfers, against a simulated
// keyboard that answers at once: the USB link (about 1 ms a report) must
// stay the only limit, so the goal is well under 10 us a report.
#include <benchmark/benchmark.h>

#include <string>

#include "hwi/VellHWI.h"
#include "platform/hid/hid.h"
#include "sim/SimFirmwareImage.h"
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

void BM_FirmwareStream64K(benchmark::State& state) {
  Rig rig;
  sim::SampleImage sample;
  sample.dataBytes = 64 * 1024;
  const std::string image = sim::MakeFirmwareImage(sample);
  for (auto _ : state) {
    if (!rig.hwi.WriteFirmwareToKeyboard(image.c_str(), static_cast<int>(image.size()), nullptr)) {
      state.SkipWithError("stream failed");
    }
    state.PauseTiming();
    rig.kb->ClearFirmwareLines();
    state.ResumeTiming();
  }
  PerReport(state, 64 * 1024 / 16 + 2);  // with the address and end records
}
BENCHMARK(BM_FirmwareStream64K)->Unit(benchmark::kMillisecond);

}  // namespace
