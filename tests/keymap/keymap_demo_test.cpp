// End to end in the demo program: a key clicked on the main window, Volume
// Up chosen on the multimedia page, OK, then Write: the simulated keyboard
// holds the media code for that key.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/keymap/DialogKeyMapSettings.h"
#include "app/main/MainWindowTables.h"
#include "app/main/VellDlg.h"
#include "app/program/demo.h"
#include "platform/core/clock.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

template <typename Screen>
void ClickItem(Screen& screen, int index) {
  const RECT& r = screen.m_skinItems[static_cast<std::size_t>(index)].m_rect;
  t::LeftClick(screen, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

TEST(KeyMapDemo, VolumeUpOnAKeyReachesTheKeyboard) {
  t::EnsureApplication();
  platform::FakeClock clock;
  platform::ScopedClock clock_scope(clock);
  platform::ScriptedServices services;
  platform::ScopedServices services_scope(services);
  services.SetPassThrough(&platform::DesktopServices());

  constexpr int kKey = 5;
  constexpr int kVolumeUp = 113;
  DemoKeyboard demo(1);
  bool done = false;
  t::RunSoon([&] {
    const bool shown = t::PumpUntil(
        [] { return theApp.m_pMainWnd != nullptr && theApp.m_pMainWnd->IsWindowVisible(); }, 30000);
    if (!shown) {
      platform::QuitAll();
      return;
    }
    auto& main = *static_cast<CVellDlg*>(theApp.m_pMainWnd);
    ASSERT_EQ(theAppData.m_nLevel, 0);
    // The key-settings screen runs inside the click on the key.
    t::RunSoon([&] {
      CVellDialogKeyMapSettings* keys = nullptr;
      t::PumpUntil([&] {
        keys = dynamic_cast<CVellDialogKeyMapSettings*>(t::ModalWindow());
        return keys != nullptr && keys->IsWindowVisible();
      });
      if (!keys) return;
      ClickItem(*keys, keys->FindItem(93));
      ClickItem(*keys, keys->FindItem(407));
      ClickItem(*keys, keys->FindItem(KM_OK));
    });
    ClickItem(main, main.FindItemById(ITEM_KEY_BASE + kKey));
    EXPECT_EQ(theAppData.m_nMode[static_cast<std::size_t>(KeySlot(kKey, 0))], KEYMODE_MEDIA);
    EXPECT_TRUE(theAppData.m_bNotWritten);
    demo.Keyboard()->ClearKeyRecords();
    services.AnswerMessageBox(IDOK);  // "OK!!"
    ClickItem(main, main.FindItemById(ITEM_WRITE_KEYS));
    services.AnswerMessageBox(IDNO);  // do not save
    ClickItem(main, main.FindItemById(ITEM_EXIT));
    done = true;
  });
  EXPECT_EQ(RunKorvane(), 0);
  EXPECT_TRUE(done);
  const auto record = demo.Keyboard()->KeyRecord(1, kKey);
  ASSERT_FALSE(record.empty());
  const auto& p = record[0];
  EXPECT_EQ(p[5], 1);
  EXPECT_EQ(p[6], kVolumeUp);
  theApp.m_mainWindowFactory = nullptr;
  theAppData.m_hwi.__closeDev();
  platform::ResetQuit();
}

}  // namespace
