// A full paint of the key-mapping screens at UI scale 2: composition at
// design size, the stretch and the labels. The virtual keyboard paints with
// six keys picked and one hovered.
#include <benchmark/benchmark.h>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/keymap/DialogVirtual.h"
#include "platform/application.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

void LoadSkins() {
  t::EnsureApplication();
  platform::ResourceLibrary lib = platform::ResourceLibrary::Load();
  if (!lib.IsLoaded()) lib = platform::ResourceLibrary::LoadFile(platform::ProgramDir() + "../bin/Korvane RES.res");
  theApp.LoadSkins(lib, 1);
  theApp.CreateBrushAndFonts();
  theAppData.InitKeyTables();
  theAppData.m_strLanguage = "en-US";
}

class Virtual : public VellDialogVirtual {
 public:
  POINT KeyCentre(int hwCode) const {
    const RECT& r = m_skinItems[static_cast<std::size_t>(FindKeyItem(hwCode))].m_rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

void BM_VirtualKeyboardPaint(benchmark::State& state) {
  LoadSkins();
  theAppData.m_fScale = static_cast<float>(state.range(0)) / 10.0f;
  Virtual dlg;
  dlg.m_nMode = VIRTUAL_MODE_COMBO;
  if (!t::Show(dlg)) {
    state.SkipWithError("the virtual keyboard did not open");
    return;
  }
  for (int code : {67, 55, 43, 60, 106, 107}) t::LeftClick(dlg, dlg.KeyCentre(code));
  t::MouseMove(dlg, dlg.KeyCentre(44));
  for (auto _ : state) {
    dlg.Invalidate();
    dlg.UpdateWindow();
  }
  state.counters["picked"] = theAppData.m_nVirtualKeyComboCount;
}
BENCHMARK(BM_VirtualKeyboardPaint)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
