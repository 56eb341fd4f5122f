// The main window on the simulated keyboard with scripted dialogs and the
// fake clock: pictures from the resource library, the shared fonts, and a
// window whose screens are answered by the test; and the demo program run
// whole.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/core/vell_app.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"
#include "app/program/demo.h"
#include "platform/core/clock.h"
#include "platform/services/desktop.h"
#include "platform/services/dialogs.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "tests/app/screen_test_base.h"

namespace maintest {

namespace t = platform::testing;

class TestDlg : public CVellDlg {
 public:
  explicit TestDlg(int screenHeight) : height_(screenHeight) {}

  // The screens an item opened, and what they answer.
  std::vector<int> screens;
  std::vector<int> editedKeys;  // m_nEditKeyIndex and level when a key screen opened
  std::vector<int> editedLevels;
  std::function<int(int)> answer = [](int) { return IDCANCEL; };
  // The manual the help button shows, when not the program's own.
  std::string manual;

  using CVellDlg::OnMessage;
  using CVellDlg::OnTimer;

  const SkinItem& Item(int id) const { return m_skinItems[static_cast<std::size_t>(FindItemById(id))]; }
  POINT Centre(int id) const {
    const RECT& r = Item(id).m_rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The record of a key index.
  const SkinItem& Key(int keyIndex) const { return Item(ITEM_KEY_BASE + keyIndex); }

 protected:
  int ScreenHeight() const override { return height_; }
  std::string ManualFile() const override { return manual.empty() ? CVellDlg::ManualFile() : manual; }
  int RunScreen(int itemId) override {
    screens.push_back(itemId);
    if (itemId > ITEM_KEY_BASE) {
      editedKeys.push_back(theAppData.m_nEditKeyIndex);
      editedLevels.push_back(theAppData.m_nLevel);
    }
    return answer(itemId);
  }

 private:
  int height_;
};

class MainWindowTest : public apptest::ScreenTestBase {
 protected:
  ~MainWindowTest() override {
    dlg.reset();
    theApp.m_afterFirstFrame = nullptr;
    theAppData.m_bBusy = FALSE;
    theAppData.m_bNotWritten = FALSE;
    theAppData.m_nPressCount.fill(PRESS_COUNT_NO_DATA);
    theAppData.m_nMostPressedKey = -1;
    theAppData.m_nLeastPressedKey = -1;
  }

  // Plugs a keyboard of the type and shows the main window on it; false
  // when the window ended in its initialisation.
  bool Start(int deviceType = 1, int screenHeight = 1080) {
    keyboard = system.Plug(deviceType);
    theAppData.m_nDeviceType = deviceType;
    return StartWindow(screenHeight);
  }
  bool StartWindow(int screenHeight = 1080) {
    theApp.LoadSkins(theAppData.m_nDeviceType);
    theAppData.m_strLanguage = "KOREA";
    dlg = std::make_unique<TestDlg>(screenHeight);
    return t::Show(*dlg);
  }

  void Click(int id) { t::LeftClick(*dlg, dlg->Centre(id)); }
  void ClickKey(int keyIndex) { Click(ITEM_KEY_BASE + keyIndex); }

  std::shared_ptr<sim::SimKeyboard> keyboard;
  std::unique_ptr<TestDlg> dlg;
};

// The demo program's start-up run in-process on its simulated keyboard,
// with scripted dialogs and the fake clock.
class DemoTest : public ::testing::Test {
 protected:
  DemoTest() : clock_scope_(clock), services_scope_(services) {
    t::EnsureApplication();
    services.SetPassThrough(&platform::DesktopServices());
  }
  ~DemoTest() override {
    theApp.m_mainWindowFactory = nullptr;
    theAppData.m_hwi.__closeDev();
    platform::ResetQuit();
  }

  // Runs `drive` inside the main window's modal run once it shows; never
  // lets the run hang.
  void Drive(std::function<void(CVellDlg&)> drive) {
    t::RunSoon([this, drive] {
      shown = t::PumpUntil(
          [] { return theApp.m_pMainWnd != nullptr && theApp.m_pMainWnd->IsWindowVisible(); }, 30000);
      if (!shown) {
        platform::QuitAll();
        return;
      }
      drive(*static_cast<CVellDlg*>(theApp.m_pMainWnd));
    });
  }

  static void Click(CVellDlg& dlg, int id) {
    const RECT& r = dlg.m_skinItems[static_cast<std::size_t>(dlg.FindItemById(id))].m_rect;
    t::LeftClick(dlg, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }

  platform::FakeClock clock;
  platform::ScriptedServices services;
  bool shown = false;

 private:
  platform::ScopedClock clock_scope_;
  platform::ScopedServices services_scope_;
};

}  // namespace maintest
