// One full paint of the key selection screen with all 82 keys selected (a
// highlight copy and a colour frame per key, the labels), and of the
// backlight screen with every key framed, at UI scales 1.5 and 2. Screen
// goal: 4 ms a frame.
#include <benchmark/benchmark.h>

#include "app/backlight/dialog_bk_light_multi_select.h"
#include "app/backlight/dialog_bk_light_settings.h"
#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "platform/application.h"
#include "platform/draw.h"
#include "platform/testing/harness.h"

namespace {

// Opens the paint to the benchmark.
template <typename Screen>
class Painted : public Screen {
 public:
  using Screen::OnPaint;
};

void LoadPictures() {
  static const bool loaded = [] {
    platform::testing::EnsureApplication();
    platform::ResourceLibrary lib = platform::testing::LoadBuiltResources();
    theApp.LoadSkins(lib, 1);
    theApp.CreateBrushAndFonts();
    theAppData.m_strLanguage = "en-US";
    for (int k = 1; k <= 82; ++k) theAppData.m_lightArea[static_cast<std::size_t>(k)] = {k * 3, 255 - k, k * 40};
    theAppData.m_multiSelectLight = theAppData.m_lightArea;
    return true;
  }();
  (void)loaded;
}

template <typename Screen>
void BM_Paint(benchmark::State& state) {
  LoadPictures();
  theAppData.m_fScale = static_cast<float>(state.range(0)) / 10.0f;
  Painted<Screen> screen;
  if (!platform::testing::Show(screen) || screen.DesignSize().cx <= 0) {
    state.SkipWithError("the screen did not open with its pictures");
    return;
  }
  for (SkinItem& item : screen.m_skinItems) {
    if (item.m_nKeyIndex > 0) item.m_bSelected = 1;
  }
  const RECT client = screen.GetClientRect();
  platform::Canvas window(client.Width(), client.Height());
  for (auto _ : state) {
    platform::Painter painter(window);
    screen.OnPaint(painter);
    benchmark::DoNotOptimize(window.Pixel(0, 0));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Paint<CVellDialogBkLightMultiSelect>)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paint<CVellDialogBkLightSettings>)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
