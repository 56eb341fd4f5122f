// Saving and loading a full 108-key profile whose Fn layer holds a macro on
// every key, beside libraries of such macros: 10 events (goal: save plus
// load under 5 ms) and the largest recorded length, 400 (under 100 ms). The
// allocator is set up as the program sets it up at start.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/core/app_data.h"
#include "platform/core/allocator.h"
#include "platform/core/codepage.h"
#include "tests/profile/profile_test_util.h"

namespace {

// 799 items: the longest macro with recorded delays that the screens build.
constexpr int kMacroEvents = 400;

// The program's start-up call (platform::Application makes it), before any
// benchmark runs.
const bool kAllocatorSetUp = [] {
  platform::SetUpAllocator();
  return true;
}();

std::unique_ptr<CAppData> FullProfile(int macroEvents) {
  auto d = std::make_unique<CAppData>();
  profile_test::Fill108(*d, 3);
  CItemList macro = profile_test::Macro(macroEvents, 20);
  macro.DeleteItem(200000);  // ends with an event: 2n - 1 items
  for (int i = 0; i < 16; ++i) {
    d->m_listPredefinedMacro.SetItemText(200000, u"Macro " + profile_test::Num(i) + u" <&>");
    d->m_listPredefinedMacro.SetChild(d->m_listPredefinedMacro.m_nCursorPos, macro);
  }
  for (int k = 1; k <= MAX_KEY_COUNT; ++k) {
    const auto fn = static_cast<std::size_t>(KeySlot(k, LAYER_FN));
    d->m_nMode[fn] = KEYMODE_MACRO;
    d->m_listComboKey[fn] = macro;
  }
  return d;
}

std::u16string TempPath(const char* name) {
  return platform::Utf8ToWide("/tmp/korvane_bench_profile_" + std::to_string(::getpid()) + "_" + name);
}

void BM_SaveProfile(benchmark::State& state) {
  const auto d = FullProfile(static_cast<int>(state.range(0)));
  const std::u16string path = TempPath("save.pro");
  for (auto _ : state) {
    if (!d->SaveProfile(path)) state.SkipWithError("save failed");
  }
  std::remove(platform::WideToUtf8(path).c_str());
}
BENCHMARK(BM_SaveProfile)->Arg(10)->Arg(kMacroEvents)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  const std::u16string path = TempPath("load.pro");
  FullProfile(static_cast<int>(state.range(0)))->SaveProfile(path);
  auto d = std::make_unique<CAppData>();
  for (auto _ : state) {
    if (!d->LoadProfile(path)) state.SkipWithError("load failed");
  }
  std::remove(platform::WideToUtf8(path).c_str());
}
BENCHMARK(BM_LoadProfile)->Arg(10)->Arg(kMacroEvents)->Unit(benchmark::kMillisecond);

// One save and one load, as a user meets them, against the goal.
void BM_SaveAndLoad(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  const auto d = FullProfile(events);
  const std::u16string path = TempPath("both.pro");
  auto back = std::make_unique<CAppData>();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!d->SaveProfile(path) || !back->LoadProfile(path)) state.SkipWithError("save or load failed");
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  const double goalMs = events <= 10 ? 5.0 : 100.0;
  state.counters["goal_ms"] = goalMs;
  state.counters["over_goal"] = ms / goalMs;
  std::remove(platform::WideToUtf8(path).c_str());
}
BENCHMARK(BM_SaveAndLoad)->Arg(10)->Arg(kMacroEvents)->Unit(benchmark::kMillisecond);

}  // namespace
