// Start-up as a new user meets it: a fresh process on the simulated keyboard
// (headless) from its first line to the main window's first painted frame,
// and its resident memory then. Each run is a child process, so nothing is
// warm but what the system caches.
// Goals: the first frame within 200 ms, resident memory below 80 MB.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/core/vell_app.h"
#include "app/main/vell_dlg.h"
#include "app/program/demo.h"
#include "platform/application.h"
#include "platform/services/desktop.h"

namespace {

constexpr double kFirstFrameGoalMs = 200.0;
constexpr double kResidentGoalMb = 80.0;

struct Outcome {
  double firstFrameMs = -1.0;
  double residentMb = -1.0;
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

// The main window, ended by its own first paint.
class FirstFrameDlg : public CVellDlg {
 protected:
  void OnPaint(platform::Painter& painter) override {
    CVellDlg::OnPaint(painter);
    if (g_outcome.firstFrameMs >= 0) return;
    g_outcome.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
    g_outcome.residentMb = ResidentMb();
    EndDialog(IDCANCEL);
  }
};

// The child: the demo program's start-up with the window above.
[[noreturn]] void RunChild(int out) {
  g_start = Clock::now();
  static char name[] = "korvane-demo";
  char* argv[] = {name, nullptr};
  int argc = 1;
  {
    platform::Application application(argc, argv);
    platform::InstallDesktopServices();
    DemoKeyboard keyboard(DEMO_DEFAULT_DEVICE_TYPE);
    theApp.m_mainWindowFactory = [] { return std::make_unique<FirstFrameDlg>(); };
    theApp.InitInstance();
  }
  const ssize_t n = write(out, &g_outcome, sizeof g_outcome);
  _exit(n == static_cast<ssize_t>(sizeof g_outcome) ? 0 : 1);
}

Outcome RunOnce() {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunChild(fds[1]);
  }
  close(fds[1]);
  Outcome outcome;
  if (pid < 0 || read(fds[0], &outcome, sizeof outcome) != static_cast<ssize_t>(sizeof outcome)) outcome = {};
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return outcome;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  double worstMb = 0.0, totalMs = 0.0;
  for (auto _ : state) {
    const Outcome o = RunOnce();
    if (o.firstFrameMs < 0) {
      state.SkipWithError("the child showed no frame");
      return;
    }
    state.SetIterationTime(o.firstFrameMs / 1000.0);
    totalMs += o.firstFrameMs;
    worstMb = std::max(worstMb, o.residentMb);
  }
  const double meanMs = totalMs / static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = meanMs;
  state.counters["over_200ms_goal"] = meanMs / kFirstFrameGoalMs;
  state.counters["resident_mb"] = worstMb;
  state.counters["over_80mb_goal"] = worstMb / kResidentGoalMb;
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
