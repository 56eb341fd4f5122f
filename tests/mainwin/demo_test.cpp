// The demo program's start-up, run in-process on its simulated keyboard:
// the program comes up, writes the configuration to the keyboard and ends
// through the exit flow; without a keyboard it says so and ends.
#include <gtest/gtest.h>

#include <set>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/main/MainWindowTables.h"
#include "app/keymap/DialogKeyMapSettings.h"
#include "app/main/VellDlg.h"
#include "app/program/demo.h"
#include "platform/core/clock.h"
#include "platform/core/vkeys.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "platform/testing/xkb_keys.h"

namespace t = platform::testing;

namespace {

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

TEST_F(DemoTest, WritesTheConfigurationToTheSimulatedKeyboard) {
  DemoKeyboard demo(1);
  demo.Keyboard()->ClearLog();
  bool ended = false;
  Drive([&](CVellDlg& dlg) {
    demo.Keyboard()->ClearLog();
    services.AnswerMessageBox(IDOK);  // "OK!!"
    Click(dlg, ITEM_WRITE_KEYS);
    services.AnswerMessageBox(IDNO);  // do not save
    Click(dlg, ITEM_EXIT);
    ended = true;
  });
  EXPECT_EQ(RunKorvane(), 0);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(ended);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  ASSERT_EQ(services.MessageBoxes().size(), 2u);
  EXPECT_EQ(services.MessageBoxes()[0].text, u"OK!!");

  // Key-definition reports for every key of the 82-key family on both
  // layers, and none beyond; the keyboard keeps a record of each assigned key.
  std::set<std::pair<int, int>> sent;
  for (const auto& report : demo.Keyboard()->OutReports()) {
    const auto p = report.payload();
    if (p[1] == 0xF0) sent.insert({p[2], p[3]});
  }
  std::set<std::pair<int, int>> want;
  for (int layer = 1; layer <= 2; ++layer) {
    for (int key = 1; key <= 82; ++key) want.insert({layer, key});
  }
  EXPECT_EQ(sent, want);
  for (int key = 1; key <= 82; ++key) {
    for (int layer = 0; layer < 2; ++layer) {
      if (theAppData.m_nMode[static_cast<std::size_t>(KeySlot(key, layer))] > 0) {
        EXPECT_FALSE(demo.Keyboard()->KeyRecord(layer + 1, key).empty()) << key << "/" << layer;
      }
    }
  }
}

TEST_F(DemoTest, UnplugWhileRunningEndsTheProgramOnce) {
  DemoKeyboard demo(24);
  Drive([&](CVellDlg&) {
    demo.System().Unplug(demo.Keyboard());
    t::PumpUntil([&] { return platform::IsQuitting(); }, 5000);
  });
  RunKorvane();
  ASSERT_TRUE(shown);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, u"Keyboard is not connected!");
}

TEST_F(DemoTest, WithoutAKeyboardTheProgramSaysSoAndEnds) {
  sim::SimHidSystem none;
  platform::hid::ScopedBackend backend(none);
  EXPECT_EQ(RunKorvane(), 0);
  EXPECT_EQ(clock.SleepCount(), 11u);  // start-up looked for it
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, u"Keyboard is not connected!");
}

TEST(DemoCommandLine, DeviceType) {
  char prog[] = "korvane-demo";
  char t14[] = "14";
  char junk[] = "x1";
  char* none[] = {prog, nullptr};
  char* four[] = {prog, t14, nullptr};
  char* bad[] = {prog, junk, nullptr};
  EXPECT_EQ(DemoDeviceType(1, none), 1);
  EXPECT_EQ(DemoDeviceType(2, four), 14);
  EXPECT_EQ(DemoDeviceType(2, bad), 1);
}

TEST_F(DemoTest, AMacroRecordedWithItsDelaysReachesTheKeyboard) {
  constexpr int kKey = 2;
  namespace xkb = platform::testing::xkb;
  DemoKeyboard demo(1);
  bool recorded = false;
  Drive([&](CVellDlg& dlg) {
    // One macro in the library to record into.
    CItemList entry;
    entry.m_bIsAutoInterval = false;
    theAppData.m_listPredefinedMacro.Clear();
    theAppData.m_listPredefinedMacro.SetItemText(0, u"m1");
    theAppData.m_listPredefinedMacro.m_children[0] = entry;
    t::RunSoon([&] {
      auto open = [] {
        auto* s = dynamic_cast<CVellDialogKeyMapSettings*>(t::ModalWindow());
        return s != nullptr && s->IsWindowVisible();
      };
      if (!t::PumpUntil(open, 10000)) return;
      auto& screen = *dynamic_cast<CVellDialogKeyMapSettings*>(t::ModalWindow());
      const auto click = [&](int id) {
        const RECT& r = screen.Item(id).m_rect;
        t::LeftClick(screen, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        t::Pump();
      };
      const auto key = [&](UINT vk, UINT scan, bool up, std::uint32_t after) {
        if (up) {
          t::NativeKeyUp(screen, vk, scan);
        } else {
          t::NativeKeyDown(screen, vk, scan);
        }
        t::Pump();
        clock.Advance(after);
      };
      click(KM_TAB_FIRST + 1);
      click(KM_RECORD_MACRO);
      key('A', xkb::kA, false, 120);
      key('A', xkb::kA, true, 80);
      key('B', xkb::kB, false, 150);
      key('B', xkb::kB, true, 0);
      click(KM_TAB_FIRST + 1);  // ends the recording
      recorded = screen.m_listMacroEvents.GetCount() == 8;
      click(KM_OK);
    });
    Click(dlg, 99 + kKey);  // the key-settings screen, run modally
    services.AnswerMessageBox(IDOK);  // "OK!!"
    Click(dlg, ITEM_WRITE_KEYS);
    services.AnswerMessageBox(IDNO);  // do not save
    Click(dlg, ITEM_EXIT);
  });
  EXPECT_EQ(RunKorvane(), 0);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(recorded);
  EXPECT_EQ(theAppData.m_nMode[static_cast<std::size_t>(KeySlot(kKey, 0))], KEYMODE_MACRO);

  // What the keyboard holds, read back: a macro with recorded delays, the
  // events and the delays between them in order.
  ASSERT_TRUE(theAppData.m_hwi.readKeyDefinationFromDev(nullptr));
  std::vector<int> array(korvane::kKeyConfigArraySize);
  theAppData.m_hwi.getKeyConfiguration(0, kKey, array.data(), static_cast<int>(array.size()));
  const int a = theAppData.m_codeToDevice['A'];
  const int b = theAppData.m_codeToDevice['B'];
  EXPECT_EQ(array[0], 2) << "a macro";
  EXPECT_EQ(array[3], 1) << "with recorded delays";
  const std::vector<int> events(array.begin() + 5, array.begin() + 5 + 1 + 7);
  EXPECT_EQ(events, (std::vector<int>{4, a, 120, a, 80, b, 150, b})) << "count, then code and delay";
}

}  // namespace
