// The platform side of the keyboard hook: which key a native scan code
// names, the hook chain and key state, and the program-wide key filter.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/hook.h"
#include "platform/core/scancode.h"
#include "platform/core/vkeys.h"
#include "platform/testing/harness.h"
#include "platform/window.h"

namespace {

using platform::KeyIdentity;

// Turns an evdev key code into the X keycode the platform sees by adding the XKB offset of 8, so
// evdev 30 (A) arrives as 38.
constexpr UINT Xkb(UINT evdev) { return evdev + 8; }

// Each case gives an evdev code and the Num Lock state, and expects a virtual key with a flag. The
// flag tells apart keys that share a virtual key: main Enter (false) and keypad Enter (true), or
// the Up arrow (true) and keypad 8 with Num Lock off (false).
TEST(ScanCode, UsLayoutPositions) {
  struct Case {
    const char* name;
    UINT evdev;
    bool numLock;
    KeyIdentity expected;
  };
  const Case cases[] = {
      {"A", 30, true, {'A', false}},
      {"Q", 16, true, {'Q', false}},
      {"1", 2, true, {'1', false}},
      {"main Enter", 28, true, {VK_RETURN, false}},
      {"keypad Enter", 96, true, {VK_RETURN, true}},
      {"left Shift", 42, true, {VK_LSHIFT, false}},
      {"right Shift", 54, true, {VK_RSHIFT, false}},
      {"left Ctrl", 29, true, {VK_LCONTROL, false}},
      {"right Ctrl", 97, true, {VK_RCONTROL, true}},
      {"left Alt", 56, true, {VK_LMENU, false}},
      {"right Alt", 100, true, {VK_RMENU, true}},
      {"left Win", 125, true, {VK_LWIN, true}},
      {"right Win", 126, true, {VK_RWIN, true}},
      {"Menu", 127, true, {VK_APPS, true}},
      {"Insert", 110, true, {VK_INSERT, true}},
      {"Delete", 111, true, {VK_DELETE, true}},
      {"Page Down", 109, true, {VK_NEXT, true}},
      {"Up", 103, true, {VK_UP, true}},
      {"keypad 8, Num Lock on", 72, true, {VK_NUMPAD0 + 8, false}},
      {"keypad 8, Num Lock off", 72, false, {VK_UP, false}},
      {"keypad 5, Num Lock off", 76, false, {VK_CLEAR, false}},
      {"keypad 0, Num Lock off", 82, false, {VK_INSERT, false}},
      {"keypad point, Num Lock on", 83, true, {VK_DECIMAL, false}},
      {"keypad point, Num Lock off", 83, false, {VK_DELETE, false}},
      {"keypad /", 98, true, {VK_DIVIDE, true}},
      {"keypad *", 55, true, {VK_MULTIPLY, false}},
      {"Num Lock", 69, true, {VK_NUMLOCK, true}},
      {"Print Screen", 99, true, {VK_SNAPSHOT, true}},
      {"F10", 68, true, {VK_F10, false}},
      {"F12", 88, true, {VK_F1 + 11, false}},
      {"Volume Up", 115, true, {VK_VOLUME_UP, false}},
      {"Play/Pause", 164, true, {VK_MEDIA_PLAY_PAUSE, false}},
      {"Browser Back", 158, true, {VK_BROWSER_BACK, false}},
      {"Calculator", 140, true, {VK_LAUNCH_APP2, false}},
      {"no key there", 240, true, {0, false}},
  };
  // The case name goes into the failure message, so a failing row can be told apart from the
  // others.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::KeyFromScanCode(Xkb(c.evdev), c.numLock), c.expected) << c.name;
  }
  // Codes 0 and 7 lie below the offset of 8, so no evdev code maps to them and an empty identity
  // is expected.
  EXPECT_EQ(platform::KeyFromScanCode(0, true), KeyIdentity{}) << "below the XKB offset";
  EXPECT_EQ(platform::KeyFromScanCode(7, true), KeyIdentity{}) << "below the XKB offset";
}

// ---- The hook chain and the key state ------------------------------------------

HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(0x1000); }

// Copies the pointed-to struct along with the message, so the record can be checked after the hook
// call has returned.
std::vector<std::pair<UINT, KBDLLHOOKSTRUCT>> g_seen;
// A non-zero answer swallows the key (FeedKeyEvent returns true). SetUp sets it back to 1 before
// each test.
LRESULT g_answer = 1;
LRESULT Record(int, WPARAM w, LPARAM l) {
  g_seen.emplace_back(static_cast<UINT>(w), *reinterpret_cast<const KBDLLHOOKSTRUCT*>(l));
  return g_answer;
}
// Counts its calls and answers 0, so the key goes on to the next, older hook.
int g_other_calls = 0;
LRESULT Other(int, WPARAM, LPARAM) {
  ++g_other_calls;
  return 0;
}

// Holds one entry per change the listener reports. SetUp does not clear it, so the test that uses
// it clears it after registering `Listen`.
std::vector<bool> g_states;
void Listen(bool installed) { g_states.push_back(installed); }

// Resets the key state and the recorders before each test, so no key is held and no record is left
// from an earlier test.
class CoreHook : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetKeyState();
    g_seen.clear();
    g_answer = 1;
    g_other_calls = 0;
  }
  // Sets only the virtual key and the direction. Scan code and extended flag keep their defaults
  // unless a test sets them.
  static platform::KeyEvent Ev(UINT vk, bool up) {
    platform::KeyEvent e;
    e.vk = vk;
    e.up = up;
    return e;
  }
};

// Each call lacks one requirement: hook kind 2, no procedure, no module, or thread 7 instead of 0.
// All of them fail and nothing is installed.
TEST_F(CoreHook, OnlyALowLevelKeyboardHookOnAllThreadsWithItsModule) {
  EXPECT_EQ(platform::SetWindowsHookExW(2, &Record, Module(), 0), nullptr) << "other hook kind";
  EXPECT_EQ(platform::SetWindowsHookExW(WH_KEYBOARD_LL, nullptr, Module(), 0), nullptr) << "no procedure";
  EXPECT_EQ(platform::SetWindowsHookExW(WH_KEYBOARD_LL, &Record, nullptr, 0), nullptr) << "no module";
  EXPECT_EQ(platform::SetWindowsHookExW(WH_KEYBOARD_LL, &Record, Module(), 7), nullptr) << "one thread";
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  EXPECT_FALSE(platform::UnhookWindowsHookEx(nullptr));
}

// The newest hook runs first. `Other` answers 0, then `Record` answers 1, so the key is swallowed
// and each hook is called once. The listener sees only `{true, false}`: one entry when the first
// hook goes in, one when the last comes out, and none for the second hook.
TEST_F(CoreHook, NewestFirstANonZeroAnswerSwallowsAndRemovalIsOnce) {
  platform::SetHookStateListener(&Listen);
  g_states.clear();
  HHOOK first = platform::SetWindowsHookExW(WH_KEYBOARD_LL, &Record, Module(), 0);
  HHOOK second = platform::SetWindowsHookExW(WH_KEYBOARD_LL, &Other, Module(), 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, first);
  EXPECT_TRUE(platform::FeedKeyEvent(Ev('A', false))) << "the older hook swallows after the newer passed";
  EXPECT_EQ(g_other_calls, 1);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].first, WM_KEYDOWN);
  EXPECT_EQ(g_seen[0].second.vkCode, static_cast<DWORD>('A'));
  EXPECT_TRUE(platform::UnhookWindowsHookEx(first));
  EXPECT_FALSE(platform::UnhookWindowsHookEx(first));
  EXPECT_FALSE(platform::FeedKeyEvent(Ev('A', true))) << "a zero answer lets the key go on";
  EXPECT_TRUE(platform::UnhookWindowsHookEx(second));
  EXPECT_EQ(g_states, (std::vector<bool>{true, false}));
  // Unregisters the listener so later tests do not push into `g_states`.
  platform::SetHookStateListener(nullptr);
}

// A release of an extended key must arrive as WM_KEYUP with both LLKHF_EXTENDED and LLKHF_UP set,
// and with the given scan code 105 unchanged.
TEST_F(CoreHook, RecordCarriesFlagsAndTime) {
  HHOOK h = platform::SetWindowsHookExW(WH_KEYBOARD_LL, &Record, Module(), 0);
  platform::KeyEvent e = Ev(VK_RCONTROL, true);
  e.extended = true;
  e.scanCode = 105;
  platform::FeedKeyEvent(e);
  platform::UnhookWindowsHookEx(h);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].second.flags, LLKHF_EXTENDED | LLKHF_UP);
  EXPECT_EQ(g_seen[0].second.scanCode, 105u);
  EXPECT_EQ(g_seen[0].first, WM_KEYUP);
}

// Each step checks the message predicted from the state before the event, then feeds the event.
// Alt down is WM_SYSKEYDOWN, and keys pressed while it is held are system keys. Alt's own release
// is WM_KEYUP. With Ctrl also down, A is a plain WM_KEYDOWN. F10 is a system key by itself.
TEST_F(CoreHook, SystemKeys) {
  struct Step {
    UINT vk;
    bool up;
    UINT message;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"Alt alone", {{VK_LMENU, false, WM_SYSKEYDOWN}, {VK_LMENU, true, WM_KEYUP}}},
      {"Alt+Tab",
       {{VK_LMENU, false, WM_SYSKEYDOWN}, {VK_TAB, false, WM_SYSKEYDOWN}, {VK_TAB, true, WM_SYSKEYUP},
        {VK_LMENU, true, WM_KEYUP}}},
      {"both Alts", {{VK_LMENU, false, WM_SYSKEYDOWN}, {VK_RMENU, false, WM_SYSKEYDOWN}, {VK_RMENU, true, WM_SYSKEYUP}}},
      {"Ctrl+Alt+A",
       {{VK_LCONTROL, false, WM_KEYDOWN}, {VK_LMENU, false, WM_SYSKEYDOWN}, {'A', false, WM_KEYDOWN},
        {'A', true, WM_KEYUP}}},
      {"F10", {{VK_F10, false, WM_SYSKEYDOWN}, {VK_F10, true, WM_SYSKEYUP}}},
      {"plain key", {{'A', false, WM_KEYDOWN}, {'A', true, WM_KEYUP}}},
  };
  for (const Case& c : cases) {
    // Needed between cases: "both Alts" ends with left Alt still held, which would turn the next
    // case's keys into system keys.
    platform::ResetKeyState();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_EQ(platform::KeyMessageFor(Ev(s.vk, s.up)), s.message) << c.name << ", step " << i;
      platform::FeedKeyEvent(Ev(s.vk, s.up));
    }
  }
}

// The generic VK_SHIFT reads down while either side is down. The side that was not pressed reads
// 0.
TEST_F(CoreHook, KeyStateFollowsTheEventsSeen) {
  platform::FeedKeyEvent(Ev(VK_LSHIFT, false));
  EXPECT_EQ(platform::GetAsyncKeyState(VK_LSHIFT), KEY_STATE_DOWN);
  EXPECT_EQ(platform::GetAsyncKeyState(VK_SHIFT), KEY_STATE_DOWN) << "either side holds the generic code";
  EXPECT_EQ(platform::GetAsyncKeyState(VK_RSHIFT), 0);
  platform::FeedKeyEvent(Ev(VK_LSHIFT, true));
  EXPECT_EQ(platform::GetAsyncKeyState(VK_SHIFT), 0);

  platform::FeedKeyEvent(Ev(VK_CAPITAL, false));
  // Two presses without a release toggle Caps Lock once. After the release the toggled bit stays
  // on while the down bit clears.
  platform::FeedKeyEvent(Ev(VK_CAPITAL, false));  // auto-repeat toggles nothing
  EXPECT_EQ(platform::GetKeyState(VK_CAPITAL), KEY_STATE_DOWN | KEY_STATE_TOGGLED);
  platform::FeedKeyEvent(Ev(VK_CAPITAL, true));
  EXPECT_EQ(platform::GetKeyState(VK_CAPITAL), KEY_STATE_TOGGLED);
  // Codes outside the table, 0 and 300, read 0 rather than failing.
  EXPECT_EQ(platform::GetKeyState(0), 0);
  EXPECT_EQ(platform::GetKeyState(300), 0);
}

// ---- The program-wide key filter ---------------------------------------------------

class Plain : public platform::Window {
 public:
  // The keys that reached the window's OnKeyDown. It stays empty when the hook swallows them.
  std::vector<UINT> keys;

 protected:
  bool OnInitDialog() override {
    MoveWindow(0, 0, 100, 100);
    return true;
  }
  bool OnKeyDown(UINT vk) override {
    keys.push_back(vk);
    return true;
  }
};

// Shows a `Plain` window before each test and destroys it afterwards; the key tests feed native
// events to it.
class KeyFilter : public CoreHook {
 protected:
  void SetUp() override {
    CoreHook::SetUp();
    ASSERT_TRUE(platform::testing::Show(window));
  }
  void TearDown() override { window.DestroyWindow(); }
  Plain window;
};

// A held key repeats as release and press pairs marked auto-repeat, or, as
// the X server gives it while a hook is installed, as presses alone.
TEST_F(KeyFilter, AutoRepeatGivesRepeatedPressesOnly) {
  using platform::testing::NativeKeyDown;
  using platform::testing::NativeKeyUp;
  // `pairs` true sends release/press pairs marked as auto-repeat; false sends presses alone. Both
  // must give the hook three downs and one up, keep 'A' held throughout, and leave the window
  // nothing, because `Record` answers 1.
  struct Case {
    const char* name;
    bool pairs;
  };
  const Case cases[] = {{"release and press pairs", true}, {"presses alone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, since SetUp clears it only once per test.
    g_seen.clear();
    HHOOK h = platform::SetWindowsHookExW(WH_KEYBOARD_LL, &Record, Module(), 0);
    NativeKeyDown(window, 'A', Xkb(30));
    for (int repeat = 0; repeat < 2; ++repeat) {
      if (c.pairs) NativeKeyUp(window, 'A', Xkb(30), 0, true);
      EXPECT_EQ(platform::GetAsyncKeyState('A'), KEY_STATE_DOWN) << "held throughout";
      NativeKeyDown(window, 'A', Xkb(30), 0, c.pairs);
    }
    NativeKeyUp(window, 'A', Xkb(30));
    platform::UnhookWindowsHookEx(h);
    std::vector<UINT> messages;
    for (const auto& [m, r] : g_seen) messages.push_back(m);
    EXPECT_EQ(messages, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP}));
    EXPECT_EQ(platform::GetAsyncKeyState('A'), 0);
  }
  EXPECT_TRUE(window.keys.empty());
}

// With no hook, the key goes to the window as the toolkit named it (VK_SHIFT). The key state
// follows the scan code Xkb(54), which is right Shift, so it records VK_RSHIFT.
TEST_F(KeyFilter, WithoutAHookKeysReachTheWindowAndTheStateIsKept) {
  platform::testing::NativeKeyDown(window, VK_SHIFT, Xkb(54), platform::testing::kModShift);
  EXPECT_EQ(window.keys, (std::vector<UINT>{VK_SHIFT}));
  EXPECT_EQ(platform::GetAsyncKeyState(VK_RSHIFT), KEY_STATE_DOWN);
  platform::testing::NativeKeyUp(window, VK_SHIFT, Xkb(54));
  EXPECT_EQ(platform::GetAsyncKeyState(VK_RSHIFT), 0);
}

// With scan code 0, the toolkit's key and modifiers decide: the keypad modifier makes Enter
// extended, and Home is extended by itself. `Key` sends a press and a release, so the hook sees
// four events, the last one flagged only LLKHF_UP.
TEST_F(KeyFilter, WithoutAScanCodeTheToolkitKeyNamesTheKey) {
  HHOOK h = platform::SetWindowsHookExW(WH_KEYBOARD_LL, &Record, Module(), 0);
  platform::testing::NativeKeyDown(window, VK_RETURN, 0, platform::testing::kModKeypad);
  platform::testing::NativeKeyDown(window, VK_HOME, 0);
  platform::testing::Key(window, 'Z');  // sent straight to the window, as tests do
  platform::UnhookWindowsHookEx(h);
  ASSERT_EQ(g_seen.size(), 4u);
  EXPECT_EQ(g_seen[0].second.vkCode, VK_RETURN);
  EXPECT_EQ(g_seen[0].second.flags, LLKHF_EXTENDED);
  EXPECT_EQ(g_seen[1].second.vkCode, VK_HOME);
  EXPECT_EQ(g_seen[1].second.flags, LLKHF_EXTENDED);
  EXPECT_EQ(g_seen[2].second.vkCode, static_cast<DWORD>('Z'));
  EXPECT_EQ(g_seen[3].second.flags, LLKHF_UP);
  EXPECT_TRUE(window.keys.empty());
}

}  // namespace
