// The window start-up shows while it looks for a keyboard: how soon it shows
// after the program starts without one (the first look, the resource
// library, the window's first frame), and a full paint of it at UI scale 2
// with the pointer over its button. The looks behind it are held or ended,
// so no pause of theirs counts.
// Goals: the window within 500 ms; a full paint within 4 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/core/app_data.h"
#include "app/core/dialog_keyboard_search.h"
#include "app/core/keyboard_search_layout.h"
#include "app/core/vell_app.h"
#include "platform/core/clock.h"
#include "platform/core/vkeys.h"
#include "platform/hid/hid.h"
#include "platform/testing/harness.h"
#include "sim/SimKeyboard.h"

namespace t = platform::testing;

namespace {

constexpr double kShowGoalMs = 500.0;

// Holds every pause of the looks until released, so the window stays.
class HeldClock : public platform::FakeClock {
 public:
  void Sleep(std::uint32_t ms) override {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      released_changed_.wait(lock, [this] { return released_; });
    }
    platform::FakeClock::Sleep(ms);
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    released_changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
};

void BM_KeyboardSearchShows(benchmark::State& state) {
  t::EnsureApplication();
  sim::SimHidSystem none;
  platform::hid::ScopedBackend backend(none);
  theApp.m_skinPlaces = {t::LoadBuiltResources().Path()};
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    double ms = -1;
    t::RunSoon([&] {
      CVellDialogKeyboardSearch* window = nullptr;
      t::PumpUntil([&] {
        window = dynamic_cast<CVellDialogKeyboardSearch*>(t::ModalWindow());
        return window && window->IsWindowVisible() && window->ComposedPicture();
      });
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (window) t::Key(*window, VK_ESCAPE);
    });
    theApp.InitInstance();
    if (ms < 0) {
      state.SkipWithError("the window did not show");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
    worstMs = std::max(worstMs, ms);
  }
  theApp.m_skinPlaces.clear();
  state.counters["worst_over_500ms_goal"] = worstMs / kShowGoalMs;
}
BENCHMARK(BM_KeyboardSearchShows)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeyboardSearchPaint(benchmark::State& state) {
  t::EnsureApplication();
  sim::SimHidSystem none;
  platform::hid::ScopedBackend backend(none);
  HeldClock clock;
  platform::ScopedClock useClock(clock);
  theAppData.m_strLanguage = "en-US";
  theAppData.m_fScale = static_cast<float>(state.range(0)) / 10.0f;
  const platform::ResourceLibrary library = t::LoadBuiltResources();
  theApp.m_hbmKeyboardSearch = library.LoadBitmap(KEYBOARD_SEARCH_PICTURE_ID);
  theApp.m_hbmKeyboardSearchHover = library.LoadBitmap(KEYBOARD_SEARCH_HOVER_PICTURE_ID);
  theApp.CreateBrushAndFonts();
  {
    CVellDialogKeyboardSearch window;
    if (!t::Show(window)) state.SkipWithError("the window did not open");
    const RECT& stop = window.FindItem(KEYBOARD_SEARCH_ITEM_STOP)->m_rect;
    t::MouseMove(window, {stop.left + 4, stop.top + 4});
    for (auto _ : state) {
      window.Invalidate();
      window.UpdateWindow();
    }
    clock.Release();
  }
  theApp.m_hbmKeyboardSearch = {};
  theApp.m_hbmKeyboardSearchHover = {};
}
BENCHMARK(BM_KeyboardSearchPaint)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
