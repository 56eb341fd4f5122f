// The first frame as a user meets it: each program started as a process on
// an X server of the benchmark's own (Xvfb, 1920 x 1080), timed from fork and
// exec until the window's pixels on the server first differ from a blank
// window (more than one colour where the window lies). The demo on its
// default keyboard against the toolkit's own floor: a bare window of the
// main window's size with a line of text (bare_window.cpp). The two start in
// turn, each once unmeasured first; the figures are medians of five starts.
// Unlike the in-process start-up benchmark this sees exec, library loading
// and the X server.
// Goal: the demo's first frame within 1.8 times the bare window's, so that
// no single start reaches twice it.
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/main/main_window_tables.h"
#include "platform/skin.h"
#include "tests/platform/own_x_server.h"

// Last: its macros (None, Bool, ...) clash with the program's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

constexpr SIZE kScreen{1920, 1080};
constexpr double kGoalRatio = 1.8;
constexpr int kRuns = 5;
constexpr auto kStartLimit = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::microseconds(500);

using Clock = std::chrono::steady_clock;

// The benchmark's own X server, with a black root so that a blank window
// and the bare screen are one colour, and a connection to it.
class XServer {
 public:
  XServer() : server_(kScreen.cx, kScreen.cy, {"-br"}) {
    if (!server_.Name().empty()) display_ = XOpenDisplay(server_.Name().c_str());
  }
  ~XServer() {
    if (display_) XCloseDisplay(display_);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  ::Display* Get() const { return display_; }
  const std::string& Name() const { return server_.Name(); }

 private:
  x11test::OwnXServer server_;
  ::Display* display_ = nullptr;
};

// The pixels of the screen in one area, read through shared memory so that
// a poll costs the server one copy and holds up the program it watches as
// little as may be.
class ScreenArea {
 public:
  ScreenArea(::Display* display, const RECT& area) : display_(display), area_(area) {
    if (!XShmQueryExtension(display)) return;
    XImage* image = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)),
                                    static_cast<unsigned>(DefaultDepth(display, DefaultScreen(display))), ZPixmap,
                                    nullptr, &shm_, static_cast<unsigned>(area.Width()),
                                    static_cast<unsigned>(area.Height()));
    if (!image) return;
    if (image->bits_per_pixel != 32) {
      XDestroyImage(image);
      return;
    }
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
    shm_.shmaddr = shm_.shmid < 0 ? nullptr : static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (!shm_.shmaddr || shm_.shmaddr == reinterpret_cast<char*>(-1)) {
      XDestroyImage(image);
      return;
    }
    image->data = shm_.shmaddr;
    shm_.readOnly = False;
    XShmAttach(display, &shm_);
    XSync(display, False);
    image_ = image;
  }
  ~ScreenArea() {
    if (!image_) return;
    XShmDetach(display_, &shm_);
    XSync(display_, False);
    image_->data = nullptr;
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
  }
  ScreenArea(const ScreenArea&) = delete;
  ScreenArea& operator=(const ScreenArea&) = delete;

  bool IsOpen() const { return image_ != nullptr; }

  // Whether the pixels are more than one colour: a window there has drawn
  // something.
  bool Drawn() {
    if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, area_.left, area_.top, AllPlanes)) return false;
    const std::uint32_t first = *reinterpret_cast<const std::uint32_t*>(image_->data) & kRgb;
    for (int y = 0; y < image_->height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image_->data + y * image_->bytes_per_line);
      for (int x = 0; x < image_->width; ++x) {
        if ((row[x] & kRgb) != first) return true;
      }
    }
    return false;
  }

 private:
  static constexpr std::uint32_t kRgb = 0xFFFFFFu;
  ::Display* display_;
  RECT area_;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
};

// Milliseconds from fork and exec of `argv` to its first frame in `area`;
// none when the screen there was not blank first, or no frame came.
std::optional<double> FirstFrameMs(const XServer& server, ScreenArea& screen, const std::vector<std::string>& argv) {
  // The window of the start before has gone once the screen is blank again.
  const Clock::time_point limit = Clock::now() + kStartLimit;
  while (screen.Drawn()) {
    if (Clock::now() > limit) return std::nullopt;
    std::this_thread::sleep_for(kPollPause);
  }
  const Clock::time_point start = Clock::now();
  x11test::Child program;
  if (!program.Start(argv, {{"DISPLAY", server.Name()}, {"QT_QPA_PLATFORM", "xcb"}})) return std::nullopt;
  std::optional<double> ms;
  while (Clock::now() < start + kStartLimit) {
    if (screen.Drawn()) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(kPollPause);
  }
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_FirstFrameOnX11AgainstBareWindow(benchmark::State& state) {
  const XServer server;
  if (!server.Get()) {
    state.SkipWithError("no Xvfb could be started");
    return;
  }
  ScreenArea screen(server.Get(), platform::SkinnedWindowRect({MAIN_PICTURE_WIDTH, MAIN_PICTURE_HEIGHT}, 1.0, kScreen));
  if (!screen.IsOpen()) {
    state.SkipWithError("the X server's pixels cannot be read through shared memory");
    return;
  }
  const std::vector<std::string> bare = {KORVANE_BARE_WINDOW, std::to_string(MAIN_PICTURE_WIDTH),
                                         std::to_string(MAIN_PICTURE_HEIGHT)};
  const std::vector<std::string> demo = {KORVANE_DEMO_PROGRAM, "1"};
  std::vector<double> bareMs, demoMs;
  for (auto _ : state) {
    for (int run = -1; run < kRuns; ++run) {
      const std::optional<double> b = FirstFrameMs(server, screen, bare);
      const std::optional<double> d = FirstFrameMs(server, screen, demo);
      if (!b || !d) {
        state.SkipWithError("a program showed no frame");
        return;
      }
      if (run < 0) continue;  // libraries and files into the system's caches
      bareMs.push_back(*b);
      demoMs.push_back(*d);
    }
    state.SetIterationTime(Median(demoMs) / 1000.0);
  }
  const double bareMedian = Median(bareMs);
  const double demoMedian = Median(demoMs);
  state.counters["bare_window_ms"] = bareMedian;
  state.counters["demo_ms"] = demoMedian;
  state.counters["demo_over_bare"] = demoMedian / bareMedian;
  state.counters["over_goal"] = demoMedian / (bareMedian * kGoalRatio);
}
BENCHMARK(BM_FirstFrameOnX11AgainstBareWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
