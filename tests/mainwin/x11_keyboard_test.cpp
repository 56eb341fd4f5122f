// The demo from the keyboard alone on an X server with a real window
// manager, as a user meets it: Tab walks every stop of the main window once,
// in order, the focus ring showing on the screen around each in turn, the
// keyboard picture one stop, within which Right and a key pressed move the
// ring by the keys' places; Enter
// on a command opens its screen (or file dialog), which has the focus; Esc
// closes it and the focus is back on the command. Always on an Xvfb of its own; skipped where
// there is none, or no window manager to start in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/core/skin_dialog.h"
#include "app/main/main_window_tables.h"
#include "platform/skin.h"
#include "tests/mainwin/x11_screen.h"
#include "tests/platform/own_window_manager.h"
#include "tests/platform/own_x_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::seconds(20);
// How long a frame stays as it is before it counts as the one a key left.
constexpr auto kSettled = std::chrono::milliseconds(100);
constexpr int kDeviceType = 1;

bool Until(const auto& done, std::chrono::milliseconds limit = kWait) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// An item of the main window: its id and where it lies on the screen.
struct Item {
  int id;
  RECT rect;
};

// The main window's items a click acts on, in window pixels at scale 1,
// and its info panel (id 0).
std::vector<Item> MainItems() {
  const std::optional<MainWindowPlan> plan = MainWindowPlanOf(kDeviceType);
  std::vector<Item> items;
  for (const FixedItem& b : plan->buttons) {
    if (b.id > 0 && !b.label) items.push_back({b.id, b.rect});
  }
  for (std::size_t k = 0; k < plan->keyRects.size(); ++k) {
    items.push_back({ITEM_KEY_BASE + static_cast<int>(k) + 1, plan->keyRects[k]});
  }
  items.push_back({0, MAIN_INFO_PANEL});
  return items;
}

// Where the screen differs between two frames of the same area, in the
// area's pixels, outside `ignored`; empty when nowhere.
RECT Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const Area& area,
                const RECT& ignored) {
  RECT box{area.width, area.height, 0, 0};
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      if (PtInRect(ignored, {x, y})) continue;
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width) + static_cast<std::size_t>(x);
      if (a[i] == b[i]) continue;
      box = {std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
             std::max<int>(box.bottom, y + 1)};
    }
  }
  return box.left < box.right ? box : RECT{};
}

// The item a ring encloses: the one inside it whose centre is nearest its
// centre; -1 for none.
int Enclosed(const std::vector<Item>& items, const RECT& ring) {
  int best = -1;
  long bestDistance = 0;
  for (const Item& item : items) {
    const RECT& r = item.rect;
    if (r.left < ring.left || r.top < ring.top || r.right > ring.right || r.bottom > ring.bottom) continue;
    const long dx = (r.left + r.right) - (ring.left + ring.right);
    const long dy = (r.top + r.bottom) - (ring.top + ring.bottom);
    const long distance = dx * dx + dy * dy;
    if (best < 0 || distance < bestDistance) {
      best = item.id;
      bestDistance = distance;
    }
  }
  return best;
}

class X11Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.Name().empty()) GTEST_SKIP() << "no Xvfb";
    screen_.emplace(server_.Name());
    if (!screen_->IsOpen()) GTEST_SKIP() << "cannot reach " << server_.Name();
    wm_.emplace(server_.Name());
    if (!wm_->Managing()) GTEST_SKIP() << wm_->Why();
    ASSERT_TRUE(demo_.Start({KORVANE_DEMO_PROGRAM, std::to_string(kDeviceType)},
                            {{"DISPLAY", server_.Name()}, {"QT_QPA_PLATFORM", "xcb"}}));
    ASSERT_TRUE(Until([&] { return screen_->Clients().size() == 1 && screen_->ActiveWindow() == screen_->Clients()[0]; }))
        << "the demo's window never became the active one";
    main_ = screen_->Clients()[0];
    ASSERT_TRUE(screen_->WindowArea(main_, &area_.x, &area_.y, &area_.width, &area_.height));
    // Away from the window: no item lights up under the pointer.
    screen_->MovePointer(0, 0);
    // The first frame, once it stays as it is.
    std::vector<std::uint32_t> last;
    ASSERT_TRUE(Until([&] {
      std::vector<std::uint32_t> now = Frame();
      const bool same = now == last;
      last = std::move(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      return same && !last.empty();
    }));
    plain_ = last;
  }

  std::vector<std::uint32_t> Frame() { return screen_->Pixels(area_.x, area_.y, area_.width, area_.height); }

  // A key, and the ring where the screen then shows it (what differs from
  // the frame without a ring) once the frame has changed.
  RECT KeyAndRing(const char* key, bool shift = false) {
    if (shown_.empty()) shown_ = Frame();
    screen_->Key(key, shift);
    std::vector<std::uint32_t> now;
    Until([&] { return (now = Frame()) != shown_; }, std::chrono::milliseconds(3000));
    // A move may reach the screen in parts (the info panel's text, then the
    // ring), the later part late under load: the frame it settles on.
    Until([&] {
      std::this_thread::sleep_for(kSettled);
      std::vector<std::uint32_t> next = Frame();
      const bool same = next == now;
      now = std::move(next);
      return same;
    }, std::chrono::milliseconds(3000));
    shown_ = std::move(now);
    // The info panel shows the key the focus is on: its text changes with
    // the walk, its ring lies outside it.
    return Difference(plain_, shown_, area_, MAIN_INFO_PANEL);
  }

  x11test::OwnXServer server_{1920, 1080};
  std::optional<x11screen::Screen> screen_;
  std::optional<x11test::OwnWindowManager> wm_;
  x11test::Child demo_;
  std::uint64_t main_ = 0;
  Area area_;
  std::vector<std::uint32_t> plain_;
  std::vector<std::uint32_t> shown_;  // the last frame KeyAndRing saw
};

TEST_F(X11Keyboard, TabWalksEveryItemOnceInOrderAndEnterOpensAScreen) {
  const std::vector<Item> items = MainItems();
  ASSERT_EQ(UiScaleForScreenHeight(1080), 1.0f);
  // Tab from the first command round to it again: each stop once, the keys
  // one stop entered on the first key.
  std::vector<int> walked;
  for (std::size_t i = 0; i < items.size() && (walked.empty() || walked.back() != ITEM_SAVE); ++i) {
    const RECT ring = KeyAndRing("Tab");
    walked.push_back(Enclosed(items, ring));
  }
  ASSERT_EQ(walked.back(), ITEM_SAVE) << "the walk ends where it began, on the first command";
  EXPECT_LE(walked.size(), 16u) << "a Tab round";
  std::vector<int> sorted = walked;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> all;
  for (const Item& item : items) {
    if (item.id <= ITEM_KEY_BASE + 1) all.push_back(item.id);
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(sorted, all) << "every stop once";
  // In order: the command row left to right, then the language and layer
  // switches, the keys, the info panel where it reads, below them, and the
  // window's own buttons last.
  const auto at = [&](int id) { return std::find(walked.begin(), walked.end(), id) - walked.begin(); };
  const int commands[] = {ITEM_OPEN, ITEM_DEFAULT, ITEM_WRITE_KEYS, ITEM_WRITE_LIGHT, ITEM_LOAD,
                          ITEM_FIRMWARE, ITEM_COUNTER, ITEM_TRIGGER};
  for (std::size_t i = 0; i < std::size(commands); ++i) EXPECT_EQ(at(commands[i]), static_cast<long>(i)) << i;
  EXPECT_LT(at(ITEM_TRIGGER), at(ITEM_LANGUAGE));
  EXPECT_LT(at(ITEM_LAYER_TOP), at(ITEM_KEY_BASE + 1));
  EXPECT_EQ(at(ITEM_KEY_BASE + 1), 10) << "the eleventh Tab from the first command";
  EXPECT_LT(at(ITEM_KEY_BASE + 1), at(ITEM_EXIT));
  EXPECT_GT(at(0), at(ITEM_KEY_BASE + 1)) << "the info panel after the keys";
  EXPECT_LT(at(0), at(ITEM_EXIT)) << "the info panel before the window's own buttons";
  // Shift+Tab goes back to the last stop.
  EXPECT_EQ(Enclosed(items, KeyAndRing("Tab", true)), walked[walked.size() - 2]);

  // In the picture Right goes to F1, and Q pressed to Q, by where it sits.
  for (std::size_t i = 0; Enclosed(items, KeyAndRing("Tab")) != ITEM_KEY_BASE + 1; ++i) ASSERT_LT(i, walked.size());
  EXPECT_EQ(Enclosed(items, KeyAndRing("Right")), ITEM_KEY_BASE + 2);
  const KeyLayout& keys = *MainWindowPlanOf(kDeviceType)->keys;
  const auto q = std::find_if(keys.keys.begin(), keys.keys.end(), [](const KeyLayoutKey& k) { return k.name == u"Q"; });
  ASSERT_NE(q, keys.keys.end());
  EXPECT_EQ(Enclosed(items, KeyAndRing("q")), q->ItemId());

  // Enter on the trigger command opens its screen, which takes the focus;
  // Esc ends it and the focus is back on the command.
  while (Enclosed(items, KeyAndRing("Tab")) != ITEM_TRIGGER) {
    ASSERT_LT(walked.size(), items.size() * 3);
    walked.push_back(0);
  }
  screen_->Key("Return");
  ASSERT_TRUE(Until([&] { return screen_->Clients().size() == 2; })) << "no screen opened";
  const std::uint64_t opened = screen_->Clients()[1];
  EXPECT_TRUE(Until([&] { return screen_->ActiveWindow() == opened; })) << "the screen has not the focus";
  screen_->Key("Escape");
  ASSERT_TRUE(Until([&] { return screen_->Clients().size() == 1; })) << "Esc left the screen open";
  EXPECT_TRUE(Until([&] { return screen_->ActiveWindow() == main_; }));
  // The next Tab goes on from the command that opened the screen.
  EXPECT_EQ(Enclosed(items, KeyAndRing("Tab")), ITEM_LANGUAGE);

  // A file dialog (Save's) takes the focus and gives it back the same way.
  for (std::size_t i = 0; Enclosed(items, KeyAndRing("Tab")) != ITEM_SAVE; ++i) ASSERT_LT(i, items.size());
  screen_->Key("Return");
  ASSERT_TRUE(Until([&] { return screen_->Clients().size() == 2; })) << "no file dialog opened";
  const std::uint64_t dialog = screen_->Clients()[1];
  EXPECT_TRUE(Until([&] { return screen_->ActiveWindow() == dialog; })) << "the file dialog has not the focus";
  screen_->Key("Escape");
  ASSERT_TRUE(Until([&] { return screen_->Clients().size() == 1; })) << "Esc left the file dialog open";
  EXPECT_TRUE(Until([&] { return screen_->ActiveWindow() == main_; }));
  EXPECT_EQ(Enclosed(items, KeyAndRing("Tab")), ITEM_OPEN);
}

}  // namespace
