// One full paint of the trigger screen of the 108-key family at UI scale 2:
// the picture composed with half the keys selected and a button hovered,
// stretched, then 216 markers and the labels on the window.
#include <benchmark/benchmark.h>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/trigger/dialog_trigger.h"
#include "platform/draw.h"
#include "platform/application.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"

namespace {

class Screen : public VellDialogTrigger {
 public:
  void Paint(platform::Painter& painter) { OnPaint(painter); }
};

void BM_TriggerPaint108AtScale2(benchmark::State& state) {
  platform::testing::EnsureApplication();
  platform::ResourceLibrary lib = platform::testing::LoadBuiltResources();
  if (!lib.IsLoaded()) {
    state.SkipWithError("no resource library");
    return;
  }
  constexpr int kDeviceType = 11;
  theApp.LoadSkins(lib, kDeviceType);
  theApp.CreateBrushAndFonts();
  theAppData.m_nDeviceType = kDeviceType;
  theAppData.m_fScale = 2.0f;
  theAppData.m_strLanguage = "en-US";
  {
    Screen screen;
    if (!platform::testing::Show(screen)) {
      state.SkipWithError("the screen did not open");
      return;
    }
    for (SkinItem& item : screen.m_skinItems) {
      if (item.m_nKeyIndex > 0 && item.m_nKeyIndex % 2 == 0) item.m_bSelected = 1;
    }
    const RECT set = screen.FindItem(TRIGGER_ITEM_SET)->m_rect;
    platform::testing::MouseMove(screen, {set.left + 4, set.top + 4});
    const RECT client = screen.GetClientRect();
    platform::Canvas window(client.Width(), client.Height());
    for (auto _ : state) {
      platform::Painter painter(window);
      screen.Paint(painter);
      benchmark::DoNotOptimize(window.Pixel(0, 0));
    }
  }
  theApp.ReleaseSkins();
}
BENCHMARK(BM_TriggerPaint108AtScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
