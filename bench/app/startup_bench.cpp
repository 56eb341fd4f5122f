// Start-up as a new user meets it: a fresh process on the simulated keyboard
// (headless) from its first line to the main window's first painted frame,
// and its resident memory then; then, once the program has been idle, the
// repaint of the first hover after start against later ones, and the first
// language switch against later ones. Each run is a child process, so
// nothing is warm but what the system caches.
// Goals: resident memory below 80 MB, the first hover and the first
// language switch each within twice the time of a later one. The first
// frame's own goal is set against the toolkit's floor on an X server, where
// exec, library loading and the server count (first_frame_x11_bench.cpp);
// its figure here is for comparison.
// On a 1920 x 1080 screen and on a 3840 x 2160 one (UI scale 2), each at
// ratio 1: resident memory 1 s after the first frame at most 62 MB and
// 86 MB, and the first language switch within twice a later one there too.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/vell_app.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"
#include "app/program/demo.h"
#include "platform/application.h"
#include "platform/services/desktop.h"
#include "platform/testing/harness.h"

namespace {

constexpr double kResidentGoalMb = 80.0;
constexpr double kFirstHoverGoalRatio = 2.0;
constexpr double kFirstSwitchGoalRatio = 2.0;
// How long the program may take to become idle after its first frame.
constexpr int kSettleLimitMs = 5000;
// When resident memory is read again: what start-up keeps once it is over.
constexpr int kResidentLaterMs = 1000;

// The buttons hovered one after the other: the first after start, then the
// later ones. All show the hover picture and leave the info panel alone.
constexpr int kHoveredButtons[] = {ITEM_SAVE, ITEM_OPEN, ITEM_DEFAULT, ITEM_LOAD, ITEM_WRITE_KEYS, ITEM_COUNTER};
// A point over no item, where the pointer rests before each hover, and for
// how long: every hover, the first too, starts from the same quiet moment,
// so that only what the first one is still missing sets it apart.
constexpr POINT kRestPoint{4, 4};
constexpr int kRestMs = 100;
// Clicks on the language button: the first after start, then twice round
// the three languages; the later ones are those of the second round, when
// every language has been shown once.
constexpr int kLanguageClicks = 6;
constexpr int kFirstLaterSwitch = 3;

struct Outcome {
  double firstFrameMs = -1.0;
  double residentMb = -1.0;
  double settleMs = -1.0;         // first frame to the program idle, its pictures decoded
  double residentIdleMb = -1.0;   // then
  double residentLaterMb = -1.0;  // kResidentLaterMs after the first frame
  double firstHoverMs = -1.0;
  double laterHoverMs = -1.0;  // median of the later hovers
  double firstSwitchMs = -1.0;  // a language click to the repainted window
  double laterSwitchMs = -1.0;  // median of the later switches
};

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return -1.0;
}

using Clock = std::chrono::steady_clock;
Clock::time_point g_start;
Outcome g_outcome;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main window: at its first paint it notes the frame, then, once the
// program is idle, hovers the buttons and ends.
class FirstFrameDlg : public CVellDlg {
 protected:
  void OnPaint(platform::Painter& painter) override {
    CVellDlg::OnPaint(painter);
    if (g_outcome.firstFrameMs >= 0) return;
    g_outcome.firstFrameMs = MsSince(g_start);
    g_outcome.residentMb = ResidentMb();
    RunWhenIdle([this] {
      Settle();
      ReadResidentLater();
      MeasureHovers();
      MeasureLanguageSwitches();
      EndDialog(IDCANCEL);
    });
  }

 private:
  // Runs what the program does on its own after the first frame: the work
  // it left for idle moments (pictures decoded) and its pending events.
  void Settle() {
    platform::testing::PumpUntil([this] { return IdleWorkDone(); }, kSettleLimitMs);
    platform::testing::Pump();
    g_outcome.settleMs = MsSince(g_start) - g_outcome.firstFrameMs;
    g_outcome.residentIdleMb = ResidentMb();
  }

  void ReadResidentLater() {
    const double leftMs = kResidentLaterMs - (MsSince(g_start) - g_outcome.firstFrameMs);
    if (leftMs > 0) platform::testing::Pump(static_cast<int>(leftMs));
    g_outcome.residentLaterMb = ResidentMb();
  }

  // The pointer onto the button from a rest, and the repaint that shows it.
  double HoverRepaintMs(int id) {
    platform::testing::MouseMove(*this, kRestPoint);
    UpdateWindow();
    platform::testing::Pump(kRestMs);
    const RECT& r = m_skinItems[static_cast<std::size_t>(FindItemById(id))].m_rect;
    const Clock::time_point start = Clock::now();
    platform::testing::MouseMove(*this, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    UpdateWindow();
    return MsSince(start);
  }

  void MeasureHovers() {
    std::vector<double> later;
    for (int id : kHoveredButtons) {
      if (FindItemById(id) < 0) return;
      const double ms = HoverRepaintMs(id);
      if (g_outcome.firstHoverMs < 0) {
        g_outcome.firstHoverMs = ms;
      } else {
        later.push_back(ms);
      }
    }
    std::sort(later.begin(), later.end());
    g_outcome.laterHoverMs = later[later.size() / 2];
  }

  // A click on the language button, the pointer already on it, and the
  // repaint in the next language.
  double LanguageSwitchMs(POINT button) {
    platform::testing::MouseMove(*this, button);
    UpdateWindow();
    platform::testing::Pump(kRestMs);
    const Clock::time_point start = Clock::now();
    platform::testing::LeftClick(*this, button);
    UpdateWindow();
    return MsSince(start);
  }

  void MeasureLanguageSwitches() {
    const int index = FindItemById(ITEM_LANGUAGE);
    if (index < 0) return;
    const RECT& r = m_skinItems[static_cast<std::size_t>(index)].m_rect;
    const POINT button{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    std::vector<double> later;
    for (int click = 0; click < kLanguageClicks; ++click) {
      const double ms = LanguageSwitchMs(button);
      if (click == 0) g_outcome.firstSwitchMs = ms;
      if (click >= kFirstLaterSwitch) later.push_back(ms);
    }
    std::sort(later.begin(), later.end());
    g_outcome.laterSwitchMs = later[later.size() / 2];
  }
};

// The child: the demo program's start-up with the window above, on the
// toolkit platform `qpa` when one is given.
[[noreturn]] void RunChild(int out, const std::string& qpa) {
  g_start = Clock::now();
  if (!qpa.empty()) setenv("QT_QPA_PLATFORM", qpa.c_str(), 1);
  // Every run a new user's: no language kept, and the language clicks keep
  // theirs away from the user's own settings.
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("korvane-bench-config-" + std::to_string(::getpid()));
  std::filesystem::remove_all(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  static char name[] = "korvane-demo";
  char* argv[] = {name, nullptr};
  int argc = 1;
  {
    platform::Application application(argc, argv);
    platform::InstallDesktopServices();
    DemoKeyboard keyboard(sim::kDefaultDeviceType);
    theApp.m_mainWindowFactory = [] { return std::make_unique<FirstFrameDlg>(); };
    theApp.InitInstance();
  }
  std::filesystem::remove_all(config);
  const ssize_t n = write(out, &g_outcome, sizeof g_outcome);
  _exit(n == static_cast<ssize_t>(sizeof g_outcome) ? 0 : 1);
}

Outcome RunOnce(const std::string& qpa = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunChild(fds[1], qpa);
  }
  close(fds[1]);
  Outcome outcome;
  if (pid < 0 || read(fds[0], &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome)) outcome = {};
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return outcome;
}

struct Totals {
  double firstFrameMs = 0.0, settleMs = 0.0, worstMb = 0.0, worstIdleMb = 0.0, worstLaterMb = 0.0;
  double firstHoverMs = 0.0, laterHoverMs = 0.0;
  double firstSwitchMs = 0.0, laterSwitchMs = 0.0;
  void Add(const Outcome& o) {
    firstFrameMs += o.firstFrameMs;
    settleMs += o.settleMs;
    worstMb = std::max(worstMb, o.residentMb);
    worstIdleMb = std::max(worstIdleMb, o.residentIdleMb);
    worstLaterMb = std::max(worstLaterMb, o.residentLaterMb);
    firstHoverMs += o.firstHoverMs;
    laterHoverMs += o.laterHoverMs;
    firstSwitchMs += o.firstSwitchMs;
    laterSwitchMs += o.laterSwitchMs;
  }
};

void BM_StartToFirstFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Totals totals;
  for (auto _ : state) {
    const Outcome o = RunOnce();
    if (o.firstFrameMs < 0 || o.firstHoverMs < 0 || o.laterHoverMs < 0 || o.firstSwitchMs < 0) {
      state.SkipWithError("the child showed no frame, or hovered or switched nothing");
      return;
    }
    state.SetIterationTime(o.firstFrameMs / 1000.0);
    totals.Add(o);
  }
  const double runs = static_cast<double>(state.iterations());
  const double meanMs = totals.firstFrameMs / runs;
  state.counters["first_frame_ms"] = meanMs;
  state.counters["resident_mb"] = totals.worstMb;
  state.counters["over_80mb_goal"] = totals.worstMb / kResidentGoalMb;
  state.counters["idle_after_first_frame_ms"] = totals.settleMs / runs;
  state.counters["resident_idle_mb"] = totals.worstIdleMb;
  const double firstHoverMs = totals.firstHoverMs / runs;
  const double laterHoverMs = totals.laterHoverMs / runs;
  state.counters["first_hover_ms"] = firstHoverMs;
  state.counters["later_hover_ms"] = laterHoverMs;
  state.counters["first_hover_over_2x_goal"] = firstHoverMs / (laterHoverMs * kFirstHoverGoalRatio);
  const double firstSwitchMs = totals.firstSwitchMs / runs;
  const double laterSwitchMs = totals.laterSwitchMs / runs;
  state.counters["first_switch_ms"] = firstSwitchMs;
  state.counters["later_switch_ms"] = laterSwitchMs;
  state.counters["first_switch_over_2x_goal"] = firstSwitchMs / (laterSwitchMs * kFirstSwitchGoalRatio);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// Screens of a size at ratio 1 (the offscreen platform's own), each with its
// resident memory goal.
struct Screen {
  int width;
  int height;
  double residentGoalMb;
};
constexpr Screen kScreens[] = {{1920, 1080, 62.0}, {3840, 2160, 86.0}};

// The same start-up on each of those screens: what it keeps resident once
// it is over, and the first language switch at that size.
void BM_StartOnScreen(benchmark::State& state) {
  const Screen& screen = kScreens[state.range(0)];
  const std::string config = platform::testing::TempPathOfThisProcess("screen.json");
  std::ofstream(config) << "{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": " << screen.width
                        << ", \"height\": " << screen.height << ", \"dpr\": 1}]}\n";
  state.SetLabel(std::to_string(screen.width) + "x" + std::to_string(screen.height));
  Totals totals;
  for (auto _ : state) {
    const Outcome o = RunOnce("offscreen:configfile=" + config);
    if (o.residentLaterMb < 0 || o.firstSwitchMs < 0) {
      state.SkipWithError("the child showed no frame, or switched nothing");
      return;
    }
    state.SetIterationTime(o.firstSwitchMs / 1000.0);
    totals.Add(o);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["resident_1s_mb"] = totals.worstLaterMb;
  state.counters["resident_1s_over_goal"] = totals.worstLaterMb / screen.residentGoalMb;
  const double firstSwitchMs = totals.firstSwitchMs / runs;
  const double laterSwitchMs = totals.laterSwitchMs / runs;
  state.counters["first_switch_ms"] = firstSwitchMs;
  state.counters["later_switch_ms"] = laterSwitchMs;
  state.counters["first_switch_over_2x_goal"] = firstSwitchMs / (laterSwitchMs * kFirstSwitchGoalRatio);
}
BENCHMARK(BM_StartOnScreen)->DenseRange(0, static_cast<int>(std::size(kScreens)) - 1)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
