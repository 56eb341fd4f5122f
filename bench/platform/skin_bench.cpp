// Composing a 1260 x 710 screen at design size and stretching it to the
// window, as every paint of the main window does, at UI scales 1, 1.5 and 2.
#include <benchmark/benchmark.h>

#include "platform/application.h"
#include "platform/draw.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"

namespace {

constexpr int kW = 1260, kH = 710;

struct Skin {
  platform::Picture bg, hover, selected;
};

const Skin& Pictures() {
  static Skin skin = [] {
    platform::testing::EnsureApplication();
    Skin s;
    platform::ResourceLibrary lib = platform::ResourceLibrary::Load();
    if (!lib.IsLoaded()) lib = platform::ResourceLibrary::LoadFile(platform::ProgramDir() + "../bin/Korvane RES.res");
    s.bg = lib.LoadBitmap(101);
    s.hover = lib.LoadBitmap(102);
    s.selected = lib.LoadBitmap(103);
    if (s.bg.Size() != SIZE{kW, kH}) {  // without the library: plain pictures
      platform::Canvas a(kW, kH, RGB(30, 30, 30)), b(kW, kH, RGB(80, 80, 80)), c(kW, kH, RGB(0, 150, 200));
      s.bg = a.Snapshot();
      s.hover = b.Snapshot();
      s.selected = c.Snapshot();
    }
    return s;
  }();
  return skin;
}

void BM_ComposeAndStretch(benchmark::State& state) {
  const Skin& skin = Pictures();
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  const int ww = static_cast<int>(kW * scale), wh = static_cast<int>(kH * scale);
  platform::Canvas window(ww, wh);
  for (auto _ : state) {
    platform::Canvas canvas(kW, kH);
    {
      platform::Painter p(canvas);
      p.DrawPicture(skin.bg, 0, 0);
      // 6 rows of 18 keys, half of them selected, one hovered.
      for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 18; ++col) {
          RECT key{40 + col * 64, 200 + row * 64, 40 + col * 64 + 60, 200 + row * 64 + 60};
          if ((row + col) % 2 == 0) p.CopyArea(skin.selected, key);
        }
      }
      p.CopyArea(skin.hover, {40, 200, 100, 260});
    }
    platform::Painter w(window);
    w.StretchKeyed(canvas, {0, 0, kW, kH}, {0, 0, ww, wh}, RGB(0, 0, 255));
    for (int i = 0; i < 20; ++i) {
      RECT r{static_cast<int>((40 + i * 60) * scale), static_cast<int>(100 * scale),
             static_cast<int>((100 + i * 60) * scale), static_cast<int>(130 * scale)};
      w.DrawText(u"Label", r, static_cast<int>(13 * scale + 1), RGB(200, 200, 200), DT_CENTER);
    }
    benchmark::DoNotOptimize(window.Pixel(0, 0));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeAndStretch)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
