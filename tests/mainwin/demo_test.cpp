// The demo program's start-up, run in-process on its simulated keyboard:
// the program comes up, writes the configuration to the keyboard and ends
// through the exit flow; without a keyboard it says so and ends.
#include <gtest/gtest.h>

#include <set>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/main/MainWindowTables.h"
#include "app/main/VellDlg.h"
#include "app/program/demo.h"
#include "platform/core/clock.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"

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
  struct Case {
    const char* argument;  // null: none given
    int type;
  };
  const Case cases[] = {{nullptr, 1}, {"14", 14}, {"44", 44}, {"50", 0}, {"7", 0},
                        {"16", 0},    {"0", 0},   {"-1", 0},  {"x1", 0}, {"", 0}};
  char prog[] = "korvane-demo";
  for (const Case& c : cases) {
    std::string argument = c.argument ? c.argument : "";
    char* argv[] = {prog, c.argument ? argument.data() : nullptr, nullptr};
    EXPECT_EQ(DemoDeviceType(c.argument ? 2 : 1, argv), c.type) << (c.argument ? c.argument : "(none)");
  }
  EXPECT_EQ(DemoDeviceTypes().size(), std::size(korvane::kProducts));
  const std::string refusal = DemoRefusalText("50");
  EXPECT_NE(refusal.find("\"50\""), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(" 1 2 3 4 5 11 12 13 14 15 21 22 23 24 25 26 31 32 33 34 41 42 43 44\n"), std::string::npos)
      << refusal;
}

}  // namespace
