// The keyboard hook: key events of the program as WM_HOOK_KEY messages, and
// nothing reaching a window while the hook is installed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hwi/KeyboardHook.h"
#include "platform/core/vkeys.h"
#include "platform/edit.h"
#include "platform/testing/harness.h"
#include "platform/testing/xkb_keys.h"
#include "platform/window.h"

namespace {

using platform::testing::kModAlt;
using platform::testing::kModCtrl;
using platform::testing::kModKeypad;
using platform::testing::kModShift;

namespace xkb = platform::testing::xkb;

// The wParam and lParam of one WM_HOOK_KEY message as Target received it; tests compare the two
// fields one at a time so a failure names the field.
struct Posted {
  WPARAM w;
  LPARAM l;
  friend bool operator==(const Posted&, const Posted&) = default;
};

// Dialog that records three routes separately: hook messages in `keys`, key-downs reaching the
// window in `window_keys`, and OK or Cancel in `ends`. A key the hook swallowed shows up only in
// `keys`.
class Target : public platform::Window {
 public:
  std::vector<Posted> keys;
  std::vector<UINT> window_keys;
  int ends = 0;
  platform::Edit edit;

 protected:
  bool OnInitDialog() override {
    MoveWindow(0, 0, 200, 100);
    edit.Create(*this, 0, {10, 10, 190, 40});
    return true;
  }
  // Only records the key; any key that lands here got past the hook.
  bool OnKeyDown(UINT vk) override {
    window_keys.push_back(vk);
    return false;
  }
  void OnOK() override { ++ends; }
  void OnCancel() override { ++ends; }
  // Every message passes through here, but only WM_HOOK_KEY is recorded; 0 is returned for all of
  // them.
  LRESULT OnMessage(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_HOOK_KEY) keys.push_back({w, l});
    return 0;
  }
};

class HookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::testing::Show(target));
    // KeyEventsBecomeHookMessages resets key state again before each case, so no case starts with
    // a modifier left down by the one before.
    platform::ResetKeyState();
  }
  void TearDown() override {
    // The hook is removed before its window is destroyed; calling UninstallHook when a test
    // already removed it is allowed, as UninstallTwiceAndInstallTwice shows.
    UninstallHook();
    target.DestroyWindow();
  }
  // Waits until `n` hook messages arrived (bounded).
  bool WaitForKeys(std::size_t n) {
    // Pumps messages until the count is reached or the bound of 2000 passes, returning false on
    // time-out; extra messages beyond `n` are not waited for.
    return platform::testing::PumpUntil([&] { return target.keys.size() >= n; }, 2000);
  }
  Target target;
};

constexpr WPARAM kUp = HOOK_KEY_UP;
constexpr WPARAM kSys = HOOK_KEY_SYSTEM;
// Bit 24 of lParam; in the cases below it is set for right Ctrl, keypad Enter and Home, and not
// for keypad 7.
constexpr LPARAM kExt = LPARAM{1} << 24;

// One native key event: the toolkit key, the hardware scan code (0 for none), the modifier flags
// held and whether it is a release.
struct Stroke {
  UINT vk;  // the toolkit's key
  UINT scan;
  UINT mods;
  bool up;
};

struct Case {
  const char* name;
  std::vector<Stroke> strokes;
  std::vector<Posted> expected;
};

// Generic Ctrl and Shift become their left or right codes, and keys pressed while Alt is held
// carry kSys. The Alt release has mods 0, so it goes out as VK_LMENU | kUp without kSys. Keypad 7
// keeps whichever toolkit key it came with.
TEST_F(HookTest, KeyEventsBecomeHookMessages) {
  const Case cases[] = {
      {"A", {{'A', xkb::kA, 0, false}, {'A', xkb::kA, 0, true}}, {{'A', 0}, {'A' | kUp, 0}}},
      {"right Ctrl",
       {{VK_CONTROL, xkb::kRightCtrl, kModCtrl, false}, {VK_CONTROL, xkb::kRightCtrl, 0, true}},
       {{VK_RCONTROL, kExt}, {VK_RCONTROL | kUp, kExt}}},
      {"Alt then Tab",
       {{VK_MENU, xkb::kLeftAlt, kModAlt, false}, {VK_TAB, xkb::kTab, kModAlt, false}, {VK_TAB, xkb::kTab, kModAlt, true},
        {VK_MENU, xkb::kLeftAlt, 0, true}},
       {{VK_LMENU | kSys, 0}, {VK_TAB | kSys, 0}, {VK_TAB | kSys | kUp, 0}, {VK_LMENU | kUp, 0}}},
      {"keypad Enter",
       {{VK_RETURN, xkb::kKeypadEnter, kModKeypad, false}, {VK_RETURN, xkb::kKeypadEnter, kModKeypad, true}},
       {{VK_RETURN, kExt}, {VK_RETURN | kUp, kExt}}},
      {"left Shift",
       {{VK_SHIFT, xkb::kLeftShift, kModShift, false}, {VK_SHIFT, xkb::kLeftShift, 0, true}},
       {{VK_LSHIFT, 0}, {VK_LSHIFT | kUp, 0}}},
      {"Home", {{VK_HOME, xkb::kHome, 0, false}}, {{VK_HOME, kExt}}},
      {"keypad 7 without Num Lock", {{VK_HOME, xkb::kKeypad7, kModKeypad, false}}, {{VK_HOME, 0}}},
      {"keypad 7 with Num Lock", {{VK_NUMPAD0 + 7, xkb::kKeypad7, kModKeypad, false}}, {{VK_NUMPAD0 + 7, 0}}},
      {"no scan code: the toolkit key", {{'Q', 0, 0, false}, {'Q', 0, 0, true}}, {{'Q', 0}, {'Q' | kUp, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ResetKeyState();
    target.keys.clear();
    // Installed per case and removed at the end of it, so events from one case cannot be counted
    // in the next.
    InstallHook(target.GetSafeHwnd());
    for (const Stroke& s : c.strokes) {
      if (s.up) {
        platform::testing::NativeKeyUp(target, s.vk, s.scan, s.mods);
      } else {
        platform::testing::NativeKeyDown(target, s.vk, s.scan, s.mods);
      }
    }
    EXPECT_TRUE(WaitForKeys(c.expected.size()));
    // One more pump after the wait lets any message beyond the expected count arrive, so the size
    // assertion can catch extras.
    platform::testing::Pump();
    UninstallHook();
    ASSERT_EQ(target.keys.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(target.keys[i].w, c.expected[i].w) << "event " << i;
      EXPECT_EQ(target.keys[i].l, c.expected[i].l) << "event " << i;
    }
  }
}

TEST_F(HookTest, WhileInstalledNoWindowOrEditGetsAKey) {
  target.edit.SetFocus();
  InstallHook(target.GetSafeHwnd());
  platform::testing::NativeKeyDown(target, 'A', xkb::kA);
  platform::testing::NativeKeyUp(target, 'A', xkb::kA);
  platform::testing::NativeKeyDown(target, VK_RETURN, xkb::kEnter);
  platform::testing::NativeKeyDown(target, VK_ESCAPE, xkb::kEscape);
  platform::testing::TypeText(target, u"xy");  // straight to the edit
  // Four native events plus the typed "xy", which the test counts as four more hook messages.
  // While they arrive, the edit must stay empty, no key-down may reach the window, and Enter and
  // Escape must trigger neither OnOK nor OnCancel.
  EXPECT_TRUE(WaitForKeys(4 + 4));
  EXPECT_EQ(target.edit.GetText(), u"");
  EXPECT_TRUE(target.window_keys.empty());
  EXPECT_EQ(target.ends, 0);

  UninstallHook();
  target.keys.clear();
  // With the hook gone, the same key now reaches the focused edit as "a" and yields no hook
  // message.
  platform::testing::NativeKeyDown(target, 'A', xkb::kA);
  platform::testing::Pump();
  EXPECT_EQ(target.edit.GetText(), u"a");
  EXPECT_TRUE(target.keys.empty());
}

TEST_F(HookTest, UninstallTwiceAndInstallTwice) {
  InstallHook(target.GetSafeHwnd());
  InstallHook(target.GetSafeHwnd());  // the first one goes
  platform::testing::NativeKeyDown(target, 'A', xkb::kA);
  EXPECT_TRUE(WaitForKeys(1));
  platform::testing::Pump();
  // Exactly one message shows that the second install replaced the first rather than adding
  // another hook.
  EXPECT_EQ(target.keys.size(), 1u);

  UninstallHook();
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  UninstallHook();
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  platform::testing::NativeKeyDown(target, 'B', xkb::kB);
  platform::testing::Pump();
  EXPECT_EQ(target.keys.size(), 1u);
}

TEST_F(HookTest, APostToAGoneWindowIsDroppedAndTheKeyStillSwallowed) {
  Target gone;
  ASSERT_TRUE(platform::testing::Show(gone));
  const HWND stale = gone.GetSafeHwnd();
  gone.DestroyWindow();
  // The hook's window is already destroyed. The key must still be swallowed, so the edit stays
  // empty, and target is not the hook's window, so it receives nothing.
  InstallHook(stale);
  target.edit.SetFocus();
  platform::testing::NativeKeyDown(target, 'A', xkb::kA);
  // A fixed amount of pumping, since no message is expected to arrive.
  platform::testing::Pump(20);
  EXPECT_EQ(target.edit.GetText(), u"");
  EXPECT_TRUE(target.keys.empty());
}

TEST(HookModule, TheModuleHandleIsRememberedAtLoad) { EXPECT_NE(HwiModuleHandle(), nullptr); }

}  // namespace
