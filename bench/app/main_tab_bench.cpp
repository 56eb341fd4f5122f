// A Tab on the main window of the 108-key family at UI scale 1, from the key
// press to the repainted window: the focus ring moved and the info panel
// showing the key the focus came to. Tab goes round the commands and the
// picture of keys (one stop, its members read each time), the ring shown;
// once with no assistive technology, once with the toolkit's accessibility
// on, as under a screen reader (each repaint then compares the window's
// objects).
// Goal: a Tab within 0.5 ms (the counter ms_over_0_5ms_goal is a Tab's time
// over the goal; at most 1 meets it).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/main/vell_dlg.h"
#include "platform/application.h"
#include "platform/core/clock.h"
#include "platform/core/vkeys.h"
#include "platform/hid/hid.h"
#include "platform/resources.h"
#include "platform/testing/accessible.h"
#include "platform/testing/harness.h"
#include "sim/SimKeyboard.h"

namespace {

namespace t = platform::testing;

constexpr double kGoalMs = 0.5;
constexpr int kDeviceType = 1;

// The main window on a 1920 x 1080 screen: UI scale 1.
class Dlg : public CVellDlg {
 protected:
  int ScreenHeight() const override { return 1080; }
};

void BM_MainWindowTab(benchmark::State& state) {
  t::EnsureApplication();
  platform::ResourceLibrary lib = t::LoadBuiltResources();
  if (!lib.IsLoaded()) {
    state.SkipWithError("no resource library");
    return;
  }
  sim::SimHidSystem system;
  platform::hid::ScopedBackend backend(system);
  platform::FakeClock clock;
  platform::ScopedClock clockScope(clock);
  system.Plug(kDeviceType);
  theAppData.InitKeyTables();
  theAppData.m_nDeviceType = kDeviceType;
  theAppData.m_strLanguage = "KOREA";
  theApp.LoadSkins(lib, kDeviceType);
  theApp.CreateBrushAndFonts();
  const bool accessible = state.range(0) != 0;
  t::SetAccessibilityActive(accessible);
  {
    Dlg dlg;
    if (!t::Show(dlg)) {
      state.SkipWithError("the main window did not open");
      return;
    }
    // Its objects made, as a screen reader's first look makes them.
    if (accessible) t::AccessibleObjects(dlg);
    const auto tab = [&dlg] {
      t::NativeKeyDown(dlg, VK_TAB);
      t::NativeKeyUp(dlg, VK_TAB);
      t::Pump();
      dlg.UpdateWindow();
    };
    tab();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) tab();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["ms_per_tab"] = ms;
    state.counters["ms_over_0_5ms_goal"] = ms / kGoalMs;
  }
  t::SetAccessibilityActive(false);
  theApp.ReleaseSkins();
  theAppData.m_hwi.__closeDev();
}
BENCHMARK(BM_MainWindowTab)->Arg(0)->Arg(1)->ArgName("accessible")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
