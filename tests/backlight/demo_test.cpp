// End to end through the demo's start-up: the main window's backlight
// button, two keys coloured one by one, three given one colour through the
// key selection, Write; the simulated keyboard holds exactly those colours.
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"
#include "app/program/demo.h"
#include "platform/core/clock.h"
#include "tests/backlight/bk_light_fixture.h"

namespace bltest {
namespace {

class BkLightDemoTest : public ::testing::Test {
 protected:
  BkLightDemoTest() : clock_scope_(clock), services_scope_(services) {
    t::EnsureApplication();
    services.SetPassThrough(&platform::DesktopServices());
  }
  ~BkLightDemoTest() override {
    theApp.m_mainWindowFactory = nullptr;
    theAppData.m_hwi.__closeDev();
    platform::ResetQuit();
  }

  platform::FakeClock clock;
  platform::ScriptedServices services;

 private:
  platform::ScopedClock clock_scope_;
  platform::ScopedServices services_scope_;
};

TEST_F(BkLightDemoTest, ColoursReachTheKeyboard) {
  DemoKeyboard demo(1);
  const COLORREF esc = RGB(200, 10, 20), f1 = RGB(5, 150, 250), several = RGB(33, 66, 99);
  bool wrote = false;
  DriveNextModal<CVellDlg>([&](CVellDlg& main) {
    demo.Keyboard()->ClearLog();
    services.AnswerColorDialog(esc);
    services.AnswerColorDialog(f1);
    services.AnswerColorDialog(several);
    DriveNextModal<CVellDialogBkLightSettings>([&](CVellDialogBkLightSettings& light) {
      ClickKey(light, 1);
      ClickKey(light, 2);
      DriveNextModal<CVellDialogBkLightMultiSelect>([](CVellDialogBkLightMultiSelect& multi) {
        for (int k : {30, 31, 32}) ClickKey(multi, k);
        Click(multi, MULTISELECT_ITEM_SET_COLOR);
      });
      Click(light, BKLIGHT_ITEM_MULTI_KEY);
      Click(light, BKLIGHT_ITEM_WRITE);
      wrote = true;
    });
    Click(main, ITEM_WRITE_LIGHT);
    services.AnswerMessageBox(IDNO);  // do not save
    Click(main, ITEM_EXIT);
  });
  EXPECT_EQ(RunKorvane(), 0);
  ASSERT_TRUE(wrote);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);  // the save question; no "Failed!"

  std::array<std::uint8_t, 324> want{};
  const auto put = [&](int key, COLORREF c) {
    const auto at = static_cast<std::size_t>(3 * (key - 1));
    want[at] = static_cast<std::uint8_t>(GetRValue(c));
    want[at + 1] = static_cast<std::uint8_t>(GetGValue(c));
    want[at + 2] = static_cast<std::uint8_t>(GetBValue(c));
  };
  put(1, esc);
  put(2, f1);
  for (int k : {30, 31, 32}) put(k, several);
  EXPECT_EQ(demo.Keyboard()->Light(), want);
  // One colour write: its start, six chunks and its end.
  int starts = 0;
  for (const auto& report : demo.Keyboard()->OutReports()) starts += report.payload()[1] == 0xE1 ? 1 : 0;
  EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace bltest
