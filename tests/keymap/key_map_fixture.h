// Key-mapping screens headless, with scripted dialogs and menus and the fake
// clock: the pictures of the resource library, the shared fonts, a modal run
// driven from inside, and a screen that a click runs modally.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/vell_app.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "tests/app/screen_test_base.h"

namespace keymaptest {

namespace t = platform::testing;

inline POINT CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A click on the centre of the screen's item record `index`.
template <typename Screen>
void ClickItem(Screen& screen, int index) {
  t::LeftClick(screen, CentreOf(screen.m_skinItems[static_cast<std::size_t>(index)].m_rect));
}

// The largest position of a scroll bar's range.
inline int RangeMax(CSkinScrollBar& bar) {
  SCROLLINFO info{};
  bar.GetScrollInfo(&info, SIF_ALL);
  return info.nMax;
}

// Driving a screen that another screen runs modally from inside a handler
// (the virtual keyboard from a click on the key-settings screen, say): the
// test arms an action, then makes the click; the action runs on the new
// screen once it shows.
template <typename Screen>
struct ModalAction {
  std::function<void(Screen&)> act;
  int triesLeft = 0;  // 1 ms polls left
  bool done = false;
  std::function<void()> poll;
};

// Looks for a visible modal screen of type Screen from the event loop (a
// click's own wait may run in between) for at least `timeoutMs` and runs
// `act` on it once. Keep the result until the click returns; `done` then
// says whether it ran.
template <typename Screen>
std::shared_ptr<ModalAction<Screen>> WhenModal(std::function<void(Screen&)> act, int timeoutMs = 5000) {
  auto action = std::make_shared<ModalAction<Screen>>();
  action->act = std::move(act);
  action->triesLeft = timeoutMs;
  action->poll = [weak = std::weak_ptr<ModalAction<Screen>>(action)] {
    auto a = weak.lock();
    if (!a || a->done) return;
    auto* screen = dynamic_cast<Screen*>(t::ModalWindow());
    if (!screen || !screen->IsWindowVisible()) {
      if (--a->triesLeft > 0) t::RunSoon(a->poll, 1);
      return;
    }
    a->done = true;
    a->act(*screen);
  };
  t::RunSoon(action->poll, 1);
  return action;
}

// A screen of the application on device type 1's pictures at scale 1.
class ScreenTest : public apptest::ScreenTestBase {
 protected:
  ScreenTest() {
    theApp.LoadSkins(1);
    theAppData.m_fScale = 1.0f;
  }

  // Runs the screen modally and plays `steps` once it shows; the steps end
  // it. A screen still open after ten seconds is ended with -2, so that a
  // failing test never hangs.
  static int RunModal(platform::Window& screen, std::function<void()> steps) {
    // Calls queued here never outlive the run: a later loop may run them.
    auto open = std::make_shared<bool>(true);
    t::RunSoon([&screen, steps, open] {
      if (*open && t::PumpUntil([&] { return screen.IsWindowVisible(); }, 10000)) steps();
    });
    t::RunSoon([&screen, open] { if (*open) screen.EndDialog(-2); }, 10000);
    const int result = screen.DoModal();
    *open = false;
    return result;
  }

  // A double click as a real queue holds it: the first release waits for a
  // double click, which comes with its own release queued behind it.
  static void QueuedDoubleClick(platform::Window& screen, POINT client) {
    t::RunSoon([&screen, client] { t::DoubleClickEvent(screen, client); });
    t::RunSoon([&screen, client] { t::LeftUp(screen, client); });
    t::LeftClick(screen, client);
  }
};

class TestKeyMap : public CVellDialogKeyMapSettings {
 public:
  using CVellDialogKeyMapSettings::OnItemClick;
  using CVellDialogKeyMapSettings::OnMessage;
  using CVellDialogKeyMapSettings::ChooseSingleRadio;

  // A factory code given by the test instead of the tables.
  std::optional<int> defaultCode;

  POINT Centre(int id) { return CentreOf(Item(id).m_rect); }

 protected:
  int DefaultKeyCode() const override {
    return defaultCode ? *defaultCode : CVellDialogKeyMapSettings::DefaultKeyCode();
  }
};

// The key-settings screen on the factory configuration of device type 1,
// key 5 on layer 0.
class KeyMapTest : public ScreenTest {
 protected:
  static constexpr int kKey = 5;

  KeyMapTest() {
    theAppData.m_nDeviceType = 1;
    theAppData.ResetToDefaults();
    theAppData.m_nEditKeyIndex = kKey;
    theAppData.m_nLevel = 0;
  }
  ~KeyMapTest() override {
    dlg.reset();
    theAppData.m_nEditKeyIndex = 0;
    theAppData.m_nLevel = 0;
  }

  static std::size_t Slot(int key = kKey, int level = 0) { return static_cast<std::size_t>(KeySlot(key, level)); }
  // Stores an assignment for the key before the screen opens.
  static void Store(int mode, int code, const CItemList& list = {}, std::size_t slot = Slot()) {
    theAppData.m_nMode[slot] = mode;
    theAppData.m_nHWCode[slot] = code;
    theAppData.m_listComboKey[slot] = list;
  }
  static CItemList ListOf(std::initializer_list<const char16_t*> texts) {
    CItemList list;
    for (const char16_t* text : texts) list.m_items.emplace_back(text);
    list.m_children.resize(list.m_items.size());
    return list;
  }

  // Shows a fresh screen without a modal run, on `page` (by its tab).
  bool ShowScreen(int page = 1) {
    dlg = std::make_unique<TestKeyMap>();
    if (!t::Show(*dlg)) return false;
    if (page != 1) Click(KM_TAB_FIRST + page - 1);
    return true;
  }
  using ScreenTest::RunModal;
  // Runs the screen modally; `act` runs once it shows, and the run ends
  // after it whatever it did. Its result.
  int RunModal(const std::function<void(TestKeyMap&)>& act) {
    dlg = std::make_unique<TestKeyMap>();
    auto running = std::make_shared<bool>(true);
    bool shown = false;
    const int result = ScreenTest::RunModal(*dlg, [&, running] {
      shown = true;
      act(*dlg);
      t::RunSoon([this, running] {
        if (*running) dlg->EndDialog(-2);
      });
    });
    *running = false;
    EXPECT_TRUE(shown);
    return result;
  }
  void Click(int id) { t::LeftClick(*dlg, dlg->Centre(id)); }

  std::unique_ptr<TestKeyMap> dlg;
};

}  // namespace keymaptest
