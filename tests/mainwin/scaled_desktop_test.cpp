// The main window and every screen on a scaled desktop. The toolkit's
// platform is chosen per process, so CMake runs this program once per case
// of its table, each on an offscreen screen of its own (a configuration with
// a device pixel ratio, or a scale factor), and names in
// KORVANE_SCALED_SCREEN what the program must see there: the logical screen
// size and the ratio, as "1920x1080@1.5". Run without it, it skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/trigger/dialog_trigger.h"
#include "platform/skin.h"
#include "tests/mainwin/main_fixture.h"
#include "tests/mainwin/screen_table.h"

namespace maintest {
namespace {

struct ScaledScreen {
  SIZE size{};
  double ratio = 0.0;
};

// What the case expects, from the environment; ratio 0 when none is named.
ScaledScreen Expected() {
  ScaledScreen screen;
  const char* text = std::getenv("KORVANE_SCALED_SCREEN");
  if (!text || std::sscanf(text, "%dx%d@%lf", &screen.size.cx, &screen.size.cy, &screen.ratio) != 3) return {};
  return screen;
}

bool Inside(const RECT& r, SIZE screen) {
  return r.left >= 0 && r.top >= 0 && r.right <= screen.cx && r.bottom <= screen.cy;
}

std::string Show(const RECT& r) {
  return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + "+" + std::to_string(r.left) + "+" +
         std::to_string(r.top);
}

// Blue above both red and green by more than 60 of 255: the colour keys
// (pure blue, and RGB(1, 3, 255) on the trigger screen) and any blend of
// them into a picture's own colours.
bool KeyHued(COLORREF c) {
  const int b = GetBValue(c);
  return b - GetRValue(c) > 60 && b - GetGValue(c) > 60;
}

// Device pixels along each edge of a window checked for the key; where two
// bands meet, the corners.
constexpr int kEdgeBand = 24;

// The composed picture of a window stretched to it plainly, without its key:
// the pixels a paint gave before it was keyed.
std::unique_ptr<platform::Canvas> PlainStretch(const CSkinDialog& window, double ratio) {
  const platform::Canvas& composed = *window.ComposedPicture();
  const double s = window.Scale();
  const RECT whole{0, 0, composed.Width(), composed.Height()};
  const RECT to{0, 0, platform::TruncToInt(whole.right * s), platform::TruncToInt(whole.bottom * s)};
  auto plain = std::make_unique<platform::Canvas>(to.right, to.bottom, 0, ratio);
  platform::Painter painter(*plain);
  painter.Stretch(composed, whole, to);
  return plain;
}

class ScaledDesktopTest : public MainWindowTest {
 protected:
  void SetUp() override {
    expected = Expected();
    if (expected.ratio <= 0.0) GTEST_SKIP() << "no scaled screen named (CMake runs each case)";
    // The program's own path: the UI scale from the screen it finds.
    ASSERT_EQ(platform::GetScreenSize(), expected.size);
    ASSERT_TRUE(Start(1, platform::GetScreenSize().cy));
    ASSERT_DOUBLE_EQ(dlg->PixelRatio(), expected.ratio);
  }

  // The window lies wholly on the screen at its design size times the UI
  // scale, and is drawn at the device pixels of that size.
  void ExpectPlaced(CSkinDialog& window, const char* name) {
    SCOPED_TRACE(name);
    const double s = window.Scale();
    const SIZE design = window.DesignSize();
    const RECT r = window.GetWindowRect();
    EXPECT_TRUE(Inside(r, expected.size)) << Show(r) << " on " << expected.size.cx << "x" << expected.size.cy;
    EXPECT_EQ(r.Width(), platform::TruncToInt(design.cx * s));
    EXPECT_EQ(r.Height(), platform::TruncToInt(design.cy * s));
    const platform::Picture shown = t::Grab(window);
    EXPECT_EQ(shown.Width(), platform::DeviceEdge(r.Width(), expected.ratio));
    EXPECT_EQ(shown.Height(), platform::DeviceEdge(r.Height(), expected.ratio));
  }

  // Runs `check` on the main window and on the trigger screen (pure blue
  // and RGB(1, 3, 255) their keys), each grabbed whole, with its colour key.
  void ForEachKeyedWindow(const std::function<void(CSkinDialog&, const platform::Picture&, COLORREF)>& check) {
    {
      SCOPED_TRACE("main window");
      check(*dlg, t::Grab(*dlg), dlg->Style().colorKey);
    }
    SCOPED_TRACE("trigger screen");
    VellDialogTrigger trigger;
    ASSERT_TRUE(t::Show(trigger));
    check(trigger, t::Grab(trigger), trigger.Style().colorKey);
  }

  ScaledScreen expected;
};

TEST_F(ScaledDesktopTest, TheUiScaleComesFromTheLogicalScreenHeight) {
  EXPECT_EQ(theAppData.m_fScale, UiScaleForScreenHeight(expected.size.cy));
  EXPECT_EQ(dlg->GetWindowRect(),
            platform::SkinnedWindowRect(dlg->DesignSize(), theAppData.m_fScale, expected.size));
}

TEST_F(ScaledDesktopTest, TheMainWindowAndEveryScreenLieOnTheScreen) {
  ExpectPlaced(*dlg, "main window");
  theAppData.m_nEditKeyIndex = 5;
  for (const TestScreen& screen : kTestScreens) {
    if (screen.heldByClock) clock.Close();
    std::unique_ptr<CSkinDialog> open = screen.make();
    ASSERT_TRUE(t::Show(*open)) << screen.name;
    ExpectPlaced(*open, screen.name);
    if (screen.heldByClock) clock.Open();  // its job ends before the screen goes
    open.reset();
  }
  theAppData.m_nEditKeyIndex = 0;
}

// After hovers repaint only what changed, the window holds what a full
// repaint gives, at fractional ratios too.
TEST_F(ScaledDesktopTest, HoverRepaintsMatchAFullOne) {
  t::Grab(*dlg);
  const int buttons[] = {ITEM_SAVE, ITEM_OPEN, ITEM_DEFAULT, ITEM_LOAD};
  for (int id : buttons) {
    t::MouseMove(*dlg, dlg->Centre(id));
    dlg->UpdateWindow();
  }
  t::MouseMove(*dlg, {2, 2});
  dlg->UpdateWindow();
  const platform::Picture partial = t::Peek(*dlg);
  const platform::Picture full = t::Grab(*dlg);
  ASSERT_EQ(partial.Size(), full.Size());
  int differing = 0;
  for (int y = 0; y < full.Height(); ++y) {
    for (int x = 0; x < full.Width(); ++x) differing += partial.Pixel(x, y) != full.Pixel(x, y);
  }
  EXPECT_EQ(differing, 0);
}

// The window's shape takes the window pixels that show: each is read at the
// middle of its device pixels.
TEST_F(ScaledDesktopTest, TheShapeFollowsThePictureAtDevicePixels) {
  const platform::Picture shown = t::Grab(*dlg);
  const RECT client = dlg->GetClientRect();
  const auto middle = [&](int v) {
    return (platform::DeviceEdge(v, expected.ratio) + platform::DeviceEdge(v + 1, expected.ratio) - 1) / 2;
  };
  int differing = 0, seeThrough = 0;
  for (int y = 0; y < client.bottom; y += 7) {
    for (int x = 0; x < client.right; x += 5) {
      const bool shows = shown.Alpha(middle(x), middle(y)) != 0;
      seeThrough += !shows;
      differing += t::ShapeContains(*dlg, {x, y}) != shows;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(seeThrough, 0);
}

// A key's device pixels, and the ones just beside them, clicked as a real
// pointer on them is reported; and window points at and beside its edges.
// The pointer hovers the key exactly where a click acts on it.
TEST_F(ScaledDesktopTest, ClicksActOnlyInsideTheItem) {
  const int id = ITEM_KEY_BASE + 5;
  const RECT r = dlg->Key(5).m_rect;
  const RECT device = platform::DeviceArea(r, expected.ratio);
  struct Case {
    const char* name;
    POINT at;
    bool device;
    bool acts;
  };
  const Case cases[] = {
      {"centre", dlg->Centre(id), false, true},
      {"first window pixel", {r.left, r.top}, false, true},
      {"last window pixel", {r.right - 1, r.bottom - 1}, false, true},
      {"window pixel right of it", {r.right, (r.top + r.bottom) / 2}, false, false},
      {"window pixel below it", {(r.left + r.right) / 2, r.bottom}, false, false},
      {"window pixel left of it", {r.left - 1, (r.top + r.bottom) / 2}, false, false},
      {"first device pixel", {device.left, device.top}, true, true},
      {"last device pixel", {device.right - 1, device.bottom - 1}, true, true},
      {"device pixel right of it", {device.right, (device.top + device.bottom) / 2}, true, false},
      {"device pixel below it", {(device.left + device.right) / 2, device.bottom}, true, false},
      {"device pixel left of it", {device.left - 1, (device.top + device.bottom) / 2}, true, false},
      {"device pixel above it", {(device.left + device.right) / 2, device.top - 1}, true, false},
  };
  for (const Case& c : cases) {
    dlg->screens.clear();
    if (c.device) {
      t::LeftClickAtDevicePixel(*dlg, c.at);
    } else {
      t::LeftClick(*dlg, c.at);
    }
    const bool acted = !dlg->screens.empty() && dlg->screens.back() == id;
    EXPECT_EQ(acted, c.acts) << c.name << " at " << c.at.x << "," << c.at.y;
    EXPECT_EQ(dlg->Key(5).m_bHover != 0, c.acts) << c.name << " hovers";
  }
}

// No pixel of a window's colour key, nor a blend with it, shows in its
// corners or along its edges at any scale or ratio.
TEST_F(ScaledDesktopTest, NoKeyColourShowsAtTheEdges) {
  ForEachKeyedWindow([&](CSkinDialog&, const platform::Picture& shown, COLORREF) {
    const int w = shown.Width(), h = shown.Height();
    int inCorners = 0, alongEdges = 0;
    for (int y = 0; y < h; ++y) {
      const bool topOrBottom = y < kEdgeBand || y >= h - kEdgeBand;
      for (int x = 0; x < w; ++x) {
        const bool side = x < kEdgeBand || x >= w - kEdgeBand;
        if (!side && !topOrBottom) continue;
        // A see-through pixel shows nothing.
        if (shown.Alpha(x, y) == 0 || !KeyHued(shown.Pixel(x, y))) continue;
        (side && topOrBottom ? inCorners : alongEdges) += 1;
      }
    }
    EXPECT_EQ(inCorners, 0);
    EXPECT_EQ(alongEdges, 0);
  });
}

// The window's see-through pixels, from which its shape is cut, are those
// the plain stretch of its picture gives: keying the stretch moved no edge.
TEST_F(ScaledDesktopTest, TheSeeThroughPixelsAreThePlainStretchs) {
  ForEachKeyedWindow([&](CSkinDialog& window, const platform::Picture& shown, COLORREF key) {
    const auto plain = PlainStretch(window, expected.ratio);
    const RECT device = platform::DeviceArea({0, 0, plain->Width(), plain->Height()}, expected.ratio);
    ASSERT_EQ(shown.Size(), (SIZE{device.right, device.bottom}));
    int moved = 0, seeThrough = 0;
    for (int y = 0; y < shown.Height(); ++y) {
      for (int x = 0; x < shown.Width(); ++x) {
        const bool cut = shown.Alpha(x, y) == 0;
        seeThrough += cut;
        moved += cut != (plain->Pixel(x, y) == key);
      }
    }
    EXPECT_GT(seeThrough, 0);
    EXPECT_EQ(moved, 0);
  });
}

// At UI scale 1 on an unscaled desktop the window shows its picture as it
// was composed, pixel for pixel, up to and along its edges (beside its items,
// over which captions and marks are drawn after the stretch).
TEST_F(ScaledDesktopTest, AtScaleOneTheEdgesAreThePictureItself) {
  if (theAppData.m_fScale != 1.0f || expected.ratio != 1.0) GTEST_SKIP() << "for UI scale 1 at ratio 1";
  ForEachKeyedWindow([&](CSkinDialog& window, const platform::Picture& shown, COLORREF key) {
    const platform::Canvas& composed = *window.ComposedPicture();
    ASSERT_EQ(shown.Size(), (SIZE{composed.Width(), composed.Height()}));
    const auto onAnItem = [&](int x, int y) {
      return std::any_of(window.m_skinItems.begin(), window.m_skinItems.end(),
                         [&](const SkinItem& item) { return item.m_nId > 0 && PtInRect(item.m_rect, {x, y}); });
    };
    const int w = shown.Width(), h = shown.Height();
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (x >= kEdgeBand && x < w - kEdgeBand && y >= kEdgeBand && y < h - kEdgeBand) continue;
        if (onAnItem(x, y)) continue;
        const COLORREF own = composed.Pixel(x, y);
        differing += own == key ? shown.Alpha(x, y) != 0 : shown.Pixel(x, y) != own;
      }
    }
    EXPECT_EQ(differing, 0);
  });
}

}  // namespace
}  // namespace maintest
