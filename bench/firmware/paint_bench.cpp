// A full paint of the firmware screen at UI scale 2, as the window system
// asks for one: compose at design size (hover, strip), stretch, labels.
// Goal: at most 4 ms.
#include <benchmark/benchmark.h>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/firmware/dialog_firmware_update.h"
#include "platform/application.h"
#include "platform/hid/hid.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"
#include "sim/SimKeyboard.h"

namespace {

void BM_FirmwareScreenPaint(benchmark::State& state) {
  platform::testing::EnsureApplication();
  sim::SimHidSystem system;
  platform::hid::ScopedBackend backend(system);
  system.Plug(1);
  theAppData.m_nDeviceType = 1;
  theAppData.m_strLanguage = "en-US";
  theAppData.m_fScale = static_cast<float>(state.range(0)) / 10.0f;
  theAppData.m_hwi.__createDev();
  theApp.LoadSkins(platform::testing::LoadBuiltResources(), 1);
  theApp.CreateBrushAndFonts();
  {
    CVellDialogFirmwareUpdate screen;
    if (!platform::testing::Show(screen)) state.SkipWithError("the screen did not open");
    // The pointer over Update and the strip half full: every pass draws.
    const RECT& update = screen.FindItem(92)->m_rect;
    platform::testing::MouseMove(screen, {update.left + 4, update.top + 4});
    screen.m_nPercent = 50;
    for (auto _ : state) {
      screen.Invalidate();
      screen.UpdateWindow();
    }
  }
  theApp.ReleaseSkins();
  theAppData.m_hwi.__closeDev();
}
BENCHMARK(BM_FirmwareScreenPaint)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
