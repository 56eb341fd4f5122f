// The key-settings screen's paints: a full paint of the macro page at UI
// scales 1, 1.5 and 2, and the repaint after the pointer moves from one
// button onto another; a full paint of the virtual keyboard at scale 2 with
// six keys picked.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "platform/application.h"
#include "platform/draw.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

// The screen on page 2 with a few macros, at the given scale.
std::unique_ptr<CVellDialogKeyMapSettings> OpenMacroPage(double scale) {
  // EnsureApplication runs on every call, but the static lambda below runs once per process, so
  // the key tables, fonts, skins and macro list are shared by all three benchmarks; later calls
  // only reset the scale and the key being edited.
  t::EnsureApplication();
  static const bool ready = [] {
    theAppData.InitKeyTables();
    theAppData.m_nDeviceType = 1;
    theAppData.ResetToDefaults();
    theAppData.m_strLanguage = "en-US";
    theApp.CreateBrushAndFonts();
    platform::ResourceLibrary lib = platform::testing::LoadBuiltResources();
    theApp.LoadSkins(lib, 1);
    // Twelve list entries, with m_children resized to the same count so each item has a matching
    // children slot.
    for (int i = 0; i < 12; ++i) theAppData.m_listPredefinedMacro.m_items.push_back(u"macro");
    theAppData.m_listPredefinedMacro.m_children.resize(theAppData.m_listPredefinedMacro.m_items.size());
    return true;
  }();
  (void)ready;
  // Set on every call, before the screen is made, because the one-time block above does not cover
  // it.
  theAppData.m_fScale = static_cast<float>(scale);
  theAppData.m_nEditKeyIndex = 5;
  auto dlg = std::make_unique<CVellDialogKeyMapSettings>();
  t::Show(*dlg);
  // Index 1 is page 2, the macro page; Pump then handles the queued messages before the screen is
  // handed back.
  dlg->SelectPage(1);
  t::Pump();
  return dlg;
}

void BM_KeyMapFullPaint(benchmark::State& state) {
  // Args 10, 15 and 20 become scales 1.0, 1.5 and 2.0.
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  auto dlg = OpenMacroPage(scale);
  const RECT client = dlg->GetClientRect();
  platform::Canvas window(client.Width(), client.Height());
  // The frame is made once outside the loop and repainted in full each pass; reading pixel (0, 0)
  // keeps the paint from being optimised away.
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
  // Toggled each pass so the pointer alternates between the two buttons, starting on New macro.
  bool onA = false;
  for (auto _ : state) {
    onA = !onA;
    t::MouseMove(*dlg, onA ? a : b);
    // Paints what the move invalidated, so the repaint is timed with the move.
    dlg->UpdateWindow();
  }
}
BENCHMARK(BM_KeyMapHoverChange)->Unit(benchmark::kMillisecond)->UseRealTime();

class PaintedVirtual : public VellDialogVirtual {
 public:
  using VellDialogVirtual::OnPaint;
};

void BM_VirtualKeyboardFullPaint(benchmark::State& state) {
  // Called only for its one-time setup and its scale; the returned screen is dropped at once and
  // the scale is overwritten on the next line.
  OpenMacroPage(1.0);  // the pictures and fonts
  theAppData.m_fScale = static_cast<float>(state.range(0)) / 10.0f;
  PaintedVirtual dlg;
  dlg.m_nMode = VIRTUAL_MODE_COMBO;
  // A zero design width means the skins did not load, which would make the timing meaningless.
  if (!t::Show(dlg) || dlg.DesignSize().cx <= 0) {
    state.SkipWithError("the virtual keyboard did not open with its pictures");
    return;
  }
  // LCtrl, LShift, A, B, KP+ and KPEnter picked; the pointer over S.
  int picked = 0;
  // Selection is written straight into the items and the combo list, with no clicks; picked ends
  // at 6.
  for (int code : {67, 55, 43, 60, 106, 107}) {
    dlg.m_skinItems[static_cast<std::size_t>(dlg.FindKeyItem(code))].m_bSelected = 1;
    theAppData.m_nVirtualKeyCombo[static_cast<std::size_t>(picked++)] = code;
  }
  theAppData.m_nVirtualKeyComboCount = picked;
  const RECT& s = dlg.m_skinItems[static_cast<std::size_t>(dlg.FindKeyItem(44))].m_rect;
  t::MouseMove(dlg, {(s.left + s.right) / 2, (s.top + s.bottom) / 2});
  const RECT client = dlg.GetClientRect();
  platform::Canvas window(client.Width(), client.Height());
  for (auto _ : state) {
    platform::Painter painter(window);
    dlg.OnPaint(painter);
    benchmark::DoNotOptimize(window.Pixel(0, 0));
  }
}
BENCHMARK(BM_VirtualKeyboardFullPaint)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
