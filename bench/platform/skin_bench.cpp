// Composing a 1260 x 710 screen at design size and stretching it to the
// window, as every paint of the main window does, at UI scales 1, 1.5 and 2;
// then the same through the skinned-screen base: its full paint (also at
// UI scale 1 on desktops scaled 1.25, 1.5 and 2, drawn at device pixels), a
// full repaint of its window and a hover change, which repaints only the two
// keys whose look changed.
// Goal: a full compose and stretch, and a screen's full paint, at scale 2
// (or ratio 2) within 4 ms (the counter ms_over_4ms_goal is a frame's time over the goal;
// at most 1 meets it). The window's full repaint adds what the toolkit does
// with the painted frame (its copy into the toolkit's own buffer) and the
// window's shape; it is reported as ms_per_frame beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/core/app_data.h"
#include "app/core/skin_dialog.h"

#include "platform/application.h"
#include "platform/draw.h"
#include "platform/resources.h"
#include "platform/testing/harness.h"

namespace {

constexpr int kW = 1260, kH = 710;
constexpr double kGoalMs = 4.0;
constexpr int kRows = 6, kCols = 18, kPitch = 64, kKey = 60, kLeft = 40, kTop = 200;

RECT KeyRect(int row, int col) {
  return {kLeft + col * kPitch, kTop + row * kPitch, kLeft + col * kPitch + kKey, kTop + row * kPitch + kKey};
}

// Frames a second, and at scale 2 the time of a frame over the goal (or,
// for what the goal does not cover, the time of a frame).
class GoalTimer {
 public:
  GoalTimer() : start_(std::chrono::steady_clock::now()) {}
  void Report(benchmark::State& state, double scale, bool goal = true) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / seconds;
    if (scale != 2.0) return;
    const double ms = seconds * 1000.0 / frames;
    state.counters[goal ? "ms_over_4ms_goal" : "ms_per_frame"] = goal ? ms / kGoalMs : ms;
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

struct Skin {
  platform::Picture bg, hover, selected;
};

const Skin& Pictures() {
  static Skin skin = [] {
    platform::testing::EnsureApplication();
    Skin s;
    platform::ResourceLibrary lib = platform::testing::LoadBuiltResources();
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
  // Kept from one frame to the next, as a screen keeps its own: a fresh
  // canvas of this size is mapped apart from the heap
  // (platform::kHeapMapThresholdBytes) and would fault in all its pages in
  // every frame.
  platform::Canvas canvas(kW, kH);
  const GoalTimer timer;
  for (auto _ : state) {
    {
      platform::Painter p(canvas);
      p.DrawPicture(skin.bg, 0, 0);
      // 6 rows of 18 keys, half of them selected, one hovered.
      for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
          if ((row + col) % 2 == 0) p.CopyArea(skin.selected, KeyRect(row, col));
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
  timer.Report(state, scale);
}
BENCHMARK(BM_ComposeAndStretch)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The keyboard screen's shape on the skinned-screen base: 108 keys, every
// other one selected, 20 labels over the stretch.
class KeyScreen : public CSkinDialog {
 public:
  using CSkinDialog::OnPaint;
  KeyScreen() : CSkinDialog(kRows * kCols + kLabels, SkinStyle{}) {
    SetSkinPictures(&Pictures().bg, &Pictures().hover, &Pictures().selected);
  }
  void HoverAt(POINT client) {
    ClientToScreen(&client);
    OnNcHitTest(client);
  }

 protected:
  static constexpr int kLabels = 20;
  void BuildLayout() override {
    int n = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col, ++n) {
        SkinItem& key = m_skinItems[static_cast<std::size_t>(n)];
        key.m_nId = n + 1;
        key.m_rect = KeyRect(row, col);
        key.m_bSelected = (row + col) % 2 == 0;
      }
    }
    for (int i = 0; i < kLabels; ++i, ++n) {
      SkinItem& label = m_skinItems[static_cast<std::size_t>(n)];
      label.m_nId = n + 1;
      label.m_bLabel = 1;
      label.m_rect = {40 + i * 60, 100, 100 + i * 60, 130};
      label.m_mapCaption["en-US"] = u"Label";
    }
  }
};

std::unique_ptr<KeyScreen> OpenScreen(double scale) {
  platform::testing::EnsureApplication();
  theAppData.m_strLanguage = "en-US";
  theAppData.m_fScale = static_cast<float>(scale);
  auto screen = std::make_unique<KeyScreen>();
  platform::testing::Show(*screen);
  platform::testing::Grab(*screen);
  return screen;
}

// The screen's whole paint at UI scale `scale` into a frame of its window's
// size at device pixel ratio `ratio`; the goal is read against `goalScale`.
void MeasureFullPaint(benchmark::State& state, double scale, double ratio, double goalScale) {
  auto screen = OpenScreen(scale);
  const RECT client = screen->GetClientRect();
  platform::Canvas frame(client.Width(), client.Height(), 0, ratio);
  const GoalTimer timer;
  for (auto _ : state) {
    platform::Painter painter(frame);
    screen->OnPaint(painter);
    benchmark::DoNotOptimize(frame.Pixel(0, 0));
  }
  timer.Report(state, goalScale);
}

// The screen's whole paint into a frame of its window's size.
void BM_ScreenFullPaint(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  MeasureFullPaint(state, scale, 1.0, scale);
}
BENCHMARK(BM_ScreenFullPaint)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same paint at UI scale 1 on a scaled desktop (ratio 1.25, 1.5, 2): the
// frame at device pixels, as the window's is. At ratio 2 it has as many
// pixels as at scale 2, and the same goal.
void BM_ScreenFullPaintAtRatio(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0)) / 100.0;
  MeasureFullPaint(state, 1.0, ratio, ratio);
}
BENCHMARK(BM_ScreenFullPaintAtRatio)->Arg(125)->Arg(150)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenFullRepaint(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  auto screen = OpenScreen(scale);
  const GoalTimer timer;
  for (auto _ : state) {
    screen->Invalidate();
    screen->UpdateWindow();
  }
  timer.Report(state, scale, false);
}
BENCHMARK(BM_ScreenFullRepaint)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pointer moves between two unselected keys: both change, nothing else.
void BM_ScreenHoverRepaint(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  auto screen = OpenScreen(scale);
  const RECT a = KeyRect(0, 1), b = KeyRect(1, 2);
  const POINT pa{static_cast<int>((a.left + 5) * scale), static_cast<int>((a.top + 5) * scale)};
  const POINT pb{static_cast<int>((b.left + 5) * scale), static_cast<int>((b.top + 5) * scale)};
  bool onA = false;
  const GoalTimer timer;
  for (auto _ : state) {
    onA = !onA;
    screen->HoverAt(onA ? pa : pb);
    screen->UpdateWindow();
  }
  timer.Report(state, 1.0);
}
BENCHMARK(BM_ScreenHoverRepaint)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
