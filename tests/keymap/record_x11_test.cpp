// Recording on a real X server, where held keys repeat and boxes take the
// keyboard grab: on an Xvfb of the test's own, skipped where none starts.
// Keys come through XTest; the program runs on that display, not offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/key_tables.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "hwi/KeyboardHook.h"
#include "platform/core/hook.h"
#include "platform/core/vkeys.h"
#include "platform/services/desktop.h"
#include "tests/keymap/key_map_fixture.h"
#include "tests/keymap/xtest_keyboard.h"
#include "tests/platform/own_x_server.h"

namespace {

namespace t = platform::testing;
using Items = std::vector<std::u16string>;

// Before any application exists: the test program's one application runs on
// an X server of its own, never the caller's display.
const bool kDisplay = [] {
  if (!x11test::UseOwnXServer() || !xtest::Open()) return false;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}();

// The keys held: kernel key code, and the virtual key the program sees.
struct HeldKey {
  unsigned evdev;
  int vk;
};
constexpr HeldKey kKeyZ{44, 'Z'};
constexpr HeldKey kKeyA{30, 'A'};
constexpr HeldKey kKeyPlayPause{164, VK_MEDIA_PLAY_PAUSE};
// Longer than the server's delay before a held key repeats, and several of
// its repeats.
constexpr int kHoldMs = 1500;
// How much shorter than the hold its recorded delay may be: the press
// reaches the program a little after it was made.
constexpr int kHoldToleranceMs = 200;
// Bound of every wait for the server or the program to catch up.
constexpr int kWaitLimitMs = 5000;
constexpr int kBoxTimeoutMs = 5000;

bool KeyDown(int vk) { return (platform::GetKeyState(vk) & 0x8000) != 0; }

class X11RecordTest : public keymaptest::KeyMapTest {
 protected:
  void SetUp() override {
    if (!kDisplay) GTEST_SKIP() << "no Xvfb with the XTEST extension";
    // The server repeats held keys in real time: the program's clock is the
    // system's here, so that delays measure what the keys did.
    platform::SetClock(nullptr);
    theAppData.m_listPredefinedCombo.SetItemText(0, u"c1");
    theAppData.m_listPredefinedMacro.SetItemText(0, u"m1");
    theAppData.m_listPredefinedMacro.m_children[0].m_bIsAutoInterval = false;
  }
  ~X11RecordTest() override {
    if (dlg) dlg->DestroyWindow();
    UninstallHook();
  }

  static bool Until(const std::function<bool()>& done) { return t::PumpUntil(done, kWaitLimitMs); }

  // The screen, viewable on the server: a grab needs that.
  bool ShowOnServer() {
    return ShowScreen(1) && Until([&] { return xtest::Viewable(t::NativeWindowId(*dlg)); });
  }
  void ClickAndPump(int id) {
    Click(id);
    t::Pump();
  }
  // Holds a key down for kHoldMs, pumping; `whileHeld` runs just before
  // the release, and the program has seen the release when it returns.
  void Hold(HeldKey key, const std::function<void()>& whileHeld = {}) {
    xtest::Key(xtest::Keycode(key.evdev), true);
    t::Pump(kHoldMs);
    if (whileHeld) whileHeld();
    xtest::Key(xtest::Keycode(key.evdev), false);
    EXPECT_TRUE(Until([&] { return !KeyDown(key.vk); })) << "the release arrived";
  }
  // A click on the shown page's tab, which only ends the recording.
  void EndByClick() { ClickAndPump(KM_TAB_FIRST + dlg->m_nPage - 1); }
};

TEST_F(X11RecordTest, AHeldKeyIsOneKeyInACombinationAndOnePressInAMacro) {
  ASSERT_TRUE(ShowOnServer());
  ClickAndPump(KM_COMBO);
  ClickAndPump(KM_RECORD_COMBO);
  ASSERT_TRUE(platform::IsKeyboardHookInstalled());
  ASSERT_TRUE(Until(xtest::KeyboardTaken)) << "no key held unless the program has the keyboard";
  Hold(kKeyZ, [&] { EXPECT_EQ(dlg->m_editCombo.GetText(), u"Z") << "shown as it arrives"; });
  EndByClick();
  EXPECT_EQ(dlg->m_listComboKeys.m_items, (Items{u"Z"}));
  EXPECT_EQ(dlg->m_editCombo.GetText(), u"Z");

  ClickAndPump(KM_TAB_FIRST + 1);
  ClickAndPump(KM_RECORD_MACRO);
  ASSERT_TRUE(Until(xtest::KeyboardTaken));
  Hold(kKeyA);
  EndByClick();
  // The repeats are not recorded, and the delay before the release is the
  // whole hold.
  const Items& events = dlg->m_listMacroEvents.m_items;
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], u"A Down");
  EXPECT_EQ(events[2], u"A UP");
  EXPECT_EQ(events[3], u"<50 ms>");
  const int held = theAppData.ItemTextToCode(events[1]);
  EXPECT_EQ(events[1], DelayItemText(held));
  EXPECT_GE(held, kHoldMs - kHoldToleranceMs);
}

TEST_F(X11RecordTest, TheKeyboardIsHeldAgainAfterTheSingleKeyBox) {
  // Shared with steps that may run after the test: the timeout's.
  auto boxOpen = std::make_shared<bool>(false);
  bool takenWhileOpen = false;
  services.onMessageBox = [&, boxOpen](const platform::MessageBoxRequest& request) {
    *boxOpen = true;
    // Once the box has the focus, which hands it the keyboard: only then is
    // a look at the grab no race with the box's own.
    t::RunSoon([&] {
      if (!Until(xtest::OpenBoxHasFocus)) ADD_FAILURE() << "the box never had the focus";
      takenWhileOpen = Until(xtest::KeyboardTaken);
      EXPECT_TRUE(xtest::ClickOpenBox());
    });
    // A box the click missed must not hang the test: ending the program
    // closes it.
    t::RunSoon([boxOpen] {
      if (!*boxOpen) return;
      ADD_FAILURE() << "the box is still open";
      platform::QuitAll();
    }, kBoxTimeoutMs);
    const int result = platform::DesktopServices().MessageBox(request);
    *boxOpen = false;
    return result;
  };
  ASSERT_TRUE(ShowOnServer());
  ClickAndPump(KM_RECORD_SINGLE);
  ASSERT_TRUE(Until(xtest::KeyboardTaken));
  xtest::Key(xtest::Keycode(kKeyPlayPause.evdev), true);
  xtest::Key(xtest::Keycode(kKeyPlayPause.evdev), false);
  ASSERT_TRUE(t::PumpUntil([&] { return !services.MessageBoxes().empty() && !*boxOpen; }, 2 * kBoxTimeoutMs));
  EXPECT_TRUE(takenWhileOpen) << "the box holds the keyboard while it is open";
  EXPECT_TRUE(dlg->m_bRecordSingle);
  ASSERT_TRUE(platform::IsKeyboardHookInstalled());
  // The focus comes back to the screen, which takes the keyboard again.
  EXPECT_TRUE(Until(xtest::FocusOnProgram));
  EXPECT_TRUE(Until(xtest::KeyboardTaken)) << "held again once the box closed";

  EndByClick();
  EXPECT_FALSE(platform::IsKeyboardHookInstalled());
  EXPECT_TRUE(Until([] { return !xtest::KeyboardTaken(); })) << "given back with the hook";
}

}  // namespace
