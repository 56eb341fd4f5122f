// The key travel monitor's two recurring costs, on the 108-key family at UI
// scale 2: one sample (the timer's handler with its request to the simulated
// keyboard, the answer and the bar's rule) and one repaint after the bar
// moved (the picture composed with the tracked key and the bar, stretched,
// then the two labels on the window).
#include <benchmark/benchmark.h>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/track/dialog_track.h"
#include "platform/application.h"
#include "platform/draw.h"
#include "platform/hid/hid.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"
#include "sim/SimKeyboard.h"

namespace {

constexpr int kDeviceType = 11;

class Screen : public VellDialogTrack {
 public:
  using VellDialogTrack::OnTimer;
  void Paint(platform::Painter& painter) { OnPaint(painter); }
};

// The monitor shown on a simulated keyboard; `run` gets it, or the state
// says why there is none.
template <typename Run>
void WithMonitor(benchmark::State& state, Run run) {
  platform::testing::EnsureApplication();
  platform::ResourceLibrary lib = platform::testing::LoadBuiltResources();
  if (!lib.IsLoaded()) {
    state.SkipWithError("no resource library");
    return;
  }
  sim::SimHidSystem system;
  platform::hid::ScopedBackend backend(system);
  auto keyboard = system.Plug(kDeviceType);
  keyboard->SetLogging(false);  // the log would grow with every sample
  theAppData.m_nDeviceType = kDeviceType;
  if (!theAppData.m_hwi.__createDev()) {
    state.SkipWithError("the simulated keyboard did not open");
    return;
  }
  theAppData.m_nTrackKey = TrackKeyOfDeviceType(kDeviceType);
  theApp.LoadSkins(lib, kDeviceType);
  theApp.CreateBrushAndFonts();
  theAppData.m_fScale = 2.0f;
  theAppData.m_strLanguage = "en-US";
  {
    Screen screen;
    if (platform::testing::Show(screen)) {
      run(screen);
    } else {
      state.SkipWithError("the monitor did not open");
    }
  }
  theApp.ReleaseSkins();
  theAppData.m_hwi.__closeDev();
}

void BM_TrackSample(benchmark::State& state) {
  WithMonitor(state, [&](Screen& screen) {
    for (auto _ : state) {
      screen.OnTimer(TRACK_TIMER_ID);
      benchmark::DoNotOptimize(screen.m_nTravelPixels);
    }
  });
}
BENCHMARK(BM_TrackSample)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TrackRepaintMovedBar108AtScale2(benchmark::State& state) {
  WithMonitor(state, [&](Screen& screen) {
    const RECT client = screen.GetClientRect();
    platform::Canvas window(client.Width(), client.Height());
    int step = 0;
    for (auto _ : state) {
      screen.m_nTravelPixels = ++step % 2 ? 40 : 10;
      platform::Painter painter(window);
      screen.Paint(painter);
      benchmark::DoNotOptimize(window.Pixel(0, 0));
    }
  });
}
BENCHMARK(BM_TrackRepaintMovedBar108AtScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
