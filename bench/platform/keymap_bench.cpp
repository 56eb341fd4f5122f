// The key-settings screen's paints: a full paint of the macro page at UI
// scales 1, 1.5 and 2, and the repaint after the pointer moves from one
// button onto another.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/keymap/DialogKeyMapSettings.h"
#include "platform/application.h"
#include "platform/draw.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

// The screen on page 2 with a few macros, at the given scale.
std::unique_ptr<CVellDialogKeyMapSettings> OpenMacroPage(double scale) {
  t::EnsureApplication();
  static const bool ready = [] {
    theAppData.InitKeyTables();
    theAppData.m_nDeviceType = 1;
    theAppData.ResetToDefaults();
    theAppData.m_strLanguage = "en-US";
    theApp.CreateBrushAndFonts();
    platform::ResourceLibrary lib = platform::ResourceLibrary::Load();
    if (!lib.IsLoaded()) lib = platform::ResourceLibrary::LoadFile(platform::ProgramDir() + "../bin/Korvane RES.res");
    theApp.LoadSkins(lib, 1);
    for (int i = 0; i < 12; ++i) theAppData.m_listPredefinedMacro.m_items.push_back(u"macro");
    theAppData.m_listPredefinedMacro.m_children.resize(theAppData.m_listPredefinedMacro.m_items.size());
    return true;
  }();
  (void)ready;
  theAppData.m_fScale = static_cast<float>(scale);
  theAppData.m_nEditKeyIndex = 5;
  auto dlg = std::make_unique<CVellDialogKeyMapSettings>();
  t::Show(*dlg);
  dlg->SelectPage(1);
  t::Pump();
  return dlg;
}

void BM_KeyMapFullPaint(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  auto dlg = OpenMacroPage(scale);
  const RECT client = dlg->GetClientRect();
  platform::Canvas window(client.Width(), client.Height());
  for (auto _ : state) {
    platform::Painter painter(window);
    dlg->OnPaint(painter);
    benchmark::DoNotOptimize(window.Pixel(0, 0));
  }
}
BENCHMARK(BM_KeyMapFullPaint)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyMapHoverChange(benchmark::State& state) {
  auto dlg = OpenMacroPage(2.0);
  const auto centre = [&](int id) {
    const RECT& r = dlg->Item(id).m_rect;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  const POINT a = centre(KM_NEW_MACRO);
  const POINT b = centre(KM_DELETE_MACRO);
  bool onA = false;
  for (auto _ : state) {
    onA = !onA;
    t::MouseMove(*dlg, onA ? a : b);
    dlg->UpdateWindow();
  }
}
BENCHMARK(BM_KeyMapHoverChange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
