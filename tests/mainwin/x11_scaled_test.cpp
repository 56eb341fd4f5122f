// The demo on an X server with the toolkit's scale factor 2 on a 3840 x 2160
// screen, as a user with a 4K screen at 200 % meets it: its main window's
// geometry read back from the server must lie wholly on the screen, at the
// design size times the UI scale of the logical screen, in device pixels.
// Always on an Xvfb of its own, never on the user's desktop (whose window
// manager may move the window, and whose other windows may carry the title),
// with none of the caller's QT_ settings; skips where there is no Xvfb (or
// no xwininfo to read the geometry).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/core/skin_dialog.h"
#include "app/main/main_window_tables.h"
#include "platform/skin.h"
#include "tests/platform/own_x_server.h"

namespace {

constexpr SIZE kScreen{3840, 2160};
constexpr int kScaleFactor = 2;
constexpr auto kWindowWait = std::chrono::seconds(30);

using x11test::CommandOutput;

// The number after `label` in `text`, or none.
std::optional<int> NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(text.c_str() + at + label.size());
}

// The size of the display's first screen, from xdpyinfo.
std::optional<SIZE> ScreenOf(const std::string& display) {
  const std::string info = CommandOutput("xdpyinfo -display " + display);
  int w = 0, h = 0;
  const std::size_t at = info.find("dimensions:");
  if (at == std::string::npos || std::sscanf(info.c_str() + at, "dimensions: %dx%d", &w, &h) != 2) return std::nullopt;
  return SIZE{w, h};
}

// The X server of kScreen started here, and the screen it reports.
class Display {
 public:
  bool Open() {
    if (server_.Name().empty()) return false;
    const std::optional<SIZE> size = ScreenOf(server_.Name());
    if (!size) return false;
    screen_ = *size;
    return true;
  }
  const std::string& Name() const { return server_.Name(); }
  SIZE Screen() const { return screen_; }

 private:
  x11test::OwnXServer server_{kScreen.cx, kScreen.cy};
  SIZE screen_{};
};

// The geometry of the first top-level window named `title`, as the server
// holds it, once it is shown; none when it never is.
std::optional<RECT> ShownWindow(const std::string& display, const std::string& title) {
  const auto until = std::chrono::steady_clock::now() + kWindowWait;
  while (std::chrono::steady_clock::now() < until) {
    const std::string info = CommandOutput("xwininfo -display " + display + " -name " + title);
    if (info.find("IsViewable") != std::string::npos) {
      const auto x = NumberAfter(info, "Absolute upper-left X:");
      const auto y = NumberAfter(info, "Absolute upper-left Y:");
      const auto w = NumberAfter(info, "Width:");
      const auto h = NumberAfter(info, "Height:");
      if (x && y && w && h) return RECT{*x, *y, *x + *w, *y + *h};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

TEST(X11ScaledDesktop, TheDemoLiesWhollyOnAScreenAtTwiceItsScale) {
  if (CommandOutput("command -v xwininfo").empty() || CommandOutput("command -v xdpyinfo").empty()) {
    GTEST_SKIP() << "no xwininfo or xdpyinfo";
  }
  Display display;
  if (!display.Open()) GTEST_SKIP() << "no Xvfb";

  x11test::Child demo;
  ASSERT_TRUE(demo.Start({KORVANE_DEMO_PROGRAM},
                         {{"DISPLAY", display.Name()},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"QT_SCALE_FACTOR", std::to_string(kScaleFactor)},
                          {"QT_SCREEN_SCALE_FACTORS", ""}}));
  const std::optional<RECT> shown = ShownWindow(display.Name(), "Korvane");
  ASSERT_TRUE(shown) << "the demo showed no window on " << display.Name();

  // What the program must do with the screen it sees: its logical size.
  const SIZE screen = display.Screen();
  const SIZE logical{screen.cx / kScaleFactor, screen.cy / kScaleFactor};
  const RECT placed = platform::SkinnedWindowRect({MAIN_PICTURE_WIDTH, MAIN_PICTURE_HEIGHT},
                                                  UiScaleForScreenHeight(logical.cy), logical);
  const RECT expected{placed.left * kScaleFactor, placed.top * kScaleFactor, placed.right * kScaleFactor,
                      placed.bottom * kScaleFactor};
  EXPECT_EQ(*shown, expected);
  EXPECT_GE(shown->left, 0);
  EXPECT_GE(shown->top, 0);
  EXPECT_LE(shown->right, screen.cx);
  EXPECT_LE(shown->bottom, screen.cy);
}

}  // namespace
