// Messages posted from a worker thread and handled on the UI thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/core/post.h"
#include "platform/testing/harness.h"
#include "platform/window.h"

namespace {

class Counter : public platform::Window {
 public:
  // Incremented with relaxed order in OnMessage and read by the loop's load calls.
  std::atomic<long> handled{0};

 protected:
  LRESULT OnMessage(UINT, WPARAM, LPARAM) override {
    handled.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }
};

void BM_PostWorkerToUi(benchmark::State& state) {
  platform::testing::EnsureApplication();
  Counter window;
  platform::testing::Show(window);
  HWND h = window.GetSafeHwnd();
  const long batch = state.range(0);
  for (auto _ : state) {
    // The count is never reset, so the target is relative: with batch 10000 the second pass waits
    // for 20000.
    long target = window.handled.load() + batch;
    std::thread worker([h, batch] {
      for (long i = 0; i < batch; ++i) platform::PostMessage(h, WM_HWI_PROGRESS, static_cast<WPARAM>(i), 0);
    });
    // Pumps the UI thread until the worker's batch is handled; the worker is joined only
    // afterwards.
    platform::testing::PumpUntil([&] { return window.handled.load() >= target; }, 60000);
    worker.join();
  }
  // Reports messages a second as iterations times batch.
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostWorkerToUi)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
