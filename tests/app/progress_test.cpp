// The progress dialog running each transfer job against the simulated
// keyboard: results, bar widths, pauses, refusals while busy, and failed
// jobs leaving the configuration as it was.
#include <algorithm>
#include <array>

#include "app/core/dialog_progress.h"
#include "app/core/vell_app.h"
#include "platform/core/vkeys.h"
#include "platform/testing/harness.h"
#include "tests/app/app_fixture.h"

namespace t = platform::testing;

namespace {

// Exposes OnClose to the tests and routes a message straight into OnMessage with an lParam of
// zero, so the bar rule can be driven without a running job.
class Progress : public CVellDialogProgress {
 public:
  using CVellDialogProgress::OnClose;
  void Message(UINT msg, WPARAM wParam) { OnMessage(msg, wParam, 0); }
};

class ProgressTest : public apptest::AppDataTest {
 protected:
  // The scale is fixed at 1.0 before the skins load, so the pictures and bar widths compared below
  // are at design size; the destructor releases those skins again.
  ProgressTest() {
    t::EnsureApplication();
    theAppData.m_fScale = 1.0f;
    theApp.LoadSkins(1);
    theApp.CreateBrushAndFonts();
  }
  ~ProgressTest() override { theApp.ReleaseSkins(); }

  // Runs one job modally and, if asked, hands back the bar width the dialog had reached when it
  // ended. IDOK is a finished job; IDCANCEL is a failed or unknown one.
  int Run(int mode, int* barWidth = nullptr) {
    Progress dlg;
    dlg.m_nMode = mode;
    const int result = dlg.DoModal();
    if (barWidth) *barWidth = dlg.m_nBarWidth;
    return result;
  }
};

TEST_F(ProgressTest, PicturesComeFromTheResourceLibrary) {
  EXPECT_EQ(theApp.m_hbmProgress.Size(), (SIZE{385, 220}));
  EXPECT_FALSE(theApp.m_hbmProgressHover.IsNull());
  EXPECT_FALSE(theApp.m_hbmProgressBar.IsNull());
}

TEST_F(ProgressTest, WriteJobsReachTheKeyboard) {
  // Device type 11 selects the bar rule that gives 468 for the configuration write and 654 for the
  // light write below.
  auto kb = Open(11);
  theAppData.m_nMode[KeySlot(5, 1)] = KEYMODE_SINGLE;
  theAppData.m_nHWCode[KeySlot(5, 1)] = Code(u"A");
  theAppData.m_lightArea[3] = {9, 8, 7};
  theAppData.m_keyTrigger[4] = {33, 3, 2};

  int bar = 0;
  EXPECT_EQ(Run(PROGRESS_WRITE_KEY_CONFIGURATION, &bar), IDOK);
  EXPECT_EQ(bar, 327 * 215 / 150);  // 468: the last key slot of 108 keys on two layers
  EXPECT_FALSE(kb->KeyRecord(2, 5).empty());
  // The whole configuration write sleeps exactly once on the simulated clock, for 1000.
  EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{1000}));

  EXPECT_EQ(Run(PROGRESS_WRITE_KEY_LIGHT, &bar), IDOK);
  EXPECT_EQ(kb->Light()[6], 9);
  // On device type 11 the light write ends at twice 327, that is 654.
  EXPECT_EQ(bar, 327 * 2);
  EXPECT_EQ(Run(PROGRESS_WRITE_KEY_TRIGGER), IDOK);
  EXPECT_EQ(kb->Trigger()[9], 33);
}

TEST_F(ProgressTest, BarWidthOfTheLightJobOnTheFirstFamily) {
  Open(1);
  int bar = 0;
  EXPECT_EQ(Run(PROGRESS_WRITE_KEY_LIGHT, &bar), IDOK);
  EXPECT_EQ(bar, 560);  // cut off by the picture's edge when drawn
}

TEST_F(ProgressTest, ReadJobsApplyWhatArrived) {
  auto kb = Open(1);
  const int a = Code(u"A");
  // What the keyboard holds: an assignment written earlier in this run.
  theAppData.m_nMode[KeySlot(2, 0)] = KEYMODE_SINGLE;
  theAppData.m_nHWCode[KeySlot(2, 0)] = a;
  ASSERT_TRUE(theAppData.WriteKeysToDevice(nullptr, 82));
  // Clearing the tables here means anything seen after the read can only have come from the
  // keyboard.
  theAppData.ResetToDefaults();
  std::array<std::uint8_t, 324> light{};
  light[3] = 77;
  kb->SetLight(light);
  std::array<std::uint8_t, 324> trigger{};
  trigger[0] = 41;
  kb->SetTrigger(trigger);
  std::array<std::uint32_t, 108> counters{};
  counters[4] = 12;
  kb->SetPressCounters(counters);

  // The sleeps so far are counted so that the search for the 2000 sleep looks only at those of
  // this read job.
  std::size_t sleeps = clock.SleepCount();
  EXPECT_EQ(Run(PROGRESS_READ_KEY_DEFINITION), IDOK);
  EXPECT_EQ(theAppData.m_nMode[KeySlot(2, 0)], KEYMODE_SINGLE);
  EXPECT_EQ(theAppData.m_nHWCode[KeySlot(2, 0)], a);
  EXPECT_EQ(theAppData.m_lightArea[2][0], 77);  // the colours came too
  auto all = clock.Sleeps();
  EXPECT_NE(std::find(all.begin() + static_cast<long>(sleeps), all.end(), 2000u), all.end());

  kb->SetLight({});
  EXPECT_EQ(Run(PROGRESS_READ_KEY_LIGHT), IDOK);
  // The keyboard's light was cleared, so a later light read must overwrite the 77 with 0.
  EXPECT_EQ(theAppData.m_lightArea[2][0], 0);
  EXPECT_EQ(Run(PROGRESS_READ_KEY_TRIGGER), IDOK);
  // Trigger byte 0 on the keyboard arrives as the upper value of trigger entry 1.
  EXPECT_EQ(theAppData.m_keyTrigger[1].nUpper, 41);
  EXPECT_EQ(Run(PROGRESS_READ_PRESS_COUNTER), IDOK);
  // Counter 4 on the keyboard arrives as press count 5, and the most pressed key follows it.
  EXPECT_EQ(theAppData.m_nPressCount[5], 12);
  EXPECT_EQ(theAppData.m_nMostPressedKey, 5);
}

// The largest macro the library writes (65,535 events without delays) comes
// back whole from the keyboard, and the read job reports success.
TEST_F(ProgressTest, TheLargestMacroReadsBackWhole) {
  auto kb = Open(1);
  const int slot = KeySlot(2, 0);
  CItemList macro;
  macro.m_bIsAutoInterval = true;
  macro.m_nDelay = 20;
  const std::u16string names[] = {Name(Code(u"A")), Name(Code(u"B")), Name(Code(u"C"))};
  // Cycles through A, B and C, so a read that dropped or reordered items would fail the comparison
  // of the item lists.
  for (int i = 0; i < 65535; ++i) macro.SetItemText(1 << 20, names[i % 3]);
  theAppData.m_nMode[slot] = KEYMODE_MACRO;
  theAppData.m_listComboKey[slot] = macro;
  ASSERT_EQ(Run(PROGRESS_WRITE_KEY_CONFIGURATION), IDOK);
  theAppData.ResetToDefaults();

  EXPECT_EQ(Run(PROGRESS_READ_KEY_DEFINITION), IDOK);
  EXPECT_EQ(theAppData.m_nMode[slot], KEYMODE_MACRO);
  const CItemList& back = theAppData.m_listComboKey[slot];
  EXPECT_EQ(back.GetCount(), 65535);
  EXPECT_TRUE(back.m_items == macro.m_items);
  EXPECT_EQ(back.m_nDelay, 20);
}

// Every job on a keyboard that is gone or never answers ends with IDCANCEL
// and leaves the configuration as it was.
TEST_F(ProgressTest, FailedJobsCancelAndChangeNothing) {
  // None is used as a marker for an unplugged keyboard; NoAnswer keeps it plugged in but silent.
  // Only the unplugged case also runs the write jobs.
  for (sim::Fault fault : {sim::Fault::None, sim::Fault::NoAnswer}) {
    auto kb = Open(1);
    theAppData.m_nMode[KeySlot(3, 0)] = KEYMODE_SINGLE;
    theAppData.m_nHWCode[KeySlot(3, 0)] = Code(u"B");
    theAppData.m_lightArea[1] = {1, 2, 3};
    theAppData.m_keyTrigger[1] = {40, 2, 1};
    if (fault == sim::Fault::None) {
      system.Unplug(kb);
    } else {
      kb->SetFault(fault);
    }
    // The snapshot is taken after the values are set, so a failed job that changed anything at all
    // makes the tables differ.
    const DeviceTables before = theAppData.SnapshotTables();
    for (int mode : {PROGRESS_READ_KEY_DEFINITION, PROGRESS_READ_PRESS_COUNTER, PROGRESS_READ_KEY_LIGHT,
                     PROGRESS_READ_KEY_TRIGGER}) {
      EXPECT_EQ(Run(mode), IDCANCEL) << "job " << mode;
    }
    if (fault == sim::Fault::None) {
      for (int mode : {PROGRESS_WRITE_KEY_CONFIGURATION, PROGRESS_WRITE_KEY_LIGHT, PROGRESS_WRITE_KEY_TRIGGER}) {
        EXPECT_EQ(Run(mode), IDCANCEL) << "job " << mode;
      }
    }
    EXPECT_TRUE(apptest::SameTables(before, theAppData.SnapshotTables()));
    // Closing the device and removing the keyboard lets the next pass open a fresh one.
    theAppData.m_hwi.__closeDev();
    system.Remove(kb);
  }
}

TEST_F(ProgressTest, UnknownJobEndsAtOnce) {
  Open(1);
  // None of these values is a job: each dialog ends at once, never becomes busy and never sleeps.
  for (int mode : {0, 8, -1}) {
    Progress dlg;
    dlg.m_nMode = mode;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_bBusy, 0);
  }
  EXPECT_EQ(clock.SleepCount(), 0u);
}

// While the worker runs, nothing ends the dialog; a read's results appear
// only once it is done.
TEST_F(ProgressTest, BusyDialogRefusesToEnd) {
  auto kb = Open(1);
  std::array<std::uint8_t, 324> light{};
  light[0] = 99;
  kb->SetLight(light);
  // With the clock closed, the worker blocks in its sleep until clock.Open, which keeps the dialog
  // busy while the lambda tries every way of ending it.
  clock.Close();

  Progress dlg;
  dlg.m_nMode = PROGRESS_READ_KEY_LIGHT;
  bool stillOpen = false;
  bool untouched = false;
  int barWhileBusy = 0;
  // Runs inside the dialog's modal loop. It waits for the worker to sleep and for the first
  // progress message, then tries the close box, Cancel, Escape, Return and OnClose.
  t::RunSoon([&] {
    t::PumpUntil([&] { return clock.Sleepers() > 0; });
    t::PumpUntil([&] { return dlg.m_nBarWidth > 0; });  // the progress message of 150
    barWhileBusy = dlg.m_nBarWidth;
    untouched = theAppData.m_lightArea[1][0] == 0;
    t::LeftClick(dlg, {369, 15});   // close box
    t::LeftClick(dlg, {190, 195});  // Cancel
    t::Key(dlg, VK_ESCAPE);
    t::Key(dlg, VK_RETURN);
    dlg.OnClose();
    t::Pump();
    // Read before clock.Open, while the worker is still held, so it shows that none of those
    // attempts ended the dialog.
    stillOpen = dlg.IsWindow();
    clock.Open();
  });
  // The dialog ends with IDOK only once the released worker has finished.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(untouched);
  EXPECT_EQ(barWhileBusy, 560);
  EXPECT_EQ(theAppData.m_lightArea[1][0], 99);
}

TEST_F(ProgressTest, DrawsTheBarWhileBusy) {
  Open(1);
  // Holds the worker as above, so the grab shows the bar mid-job.
  clock.Close();
  Progress dlg;
  dlg.m_nMode = PROGRESS_READ_PRESS_COUNTER;
  platform::Picture shot;
  t::RunSoon([&] {
    t::PumpUntil([&] { return clock.Sleepers() > 0; });
    t::PumpUntil([&] { return dlg.m_nBarWidth > 0; });
    shot = t::Grab(dlg);
    clock.Open();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_FALSE(shot.IsNull());
  // Inside the bar the bar picture shows; the labels are in the picture.
  EXPECT_EQ(shot.Pixel(200, 157), theApp.m_hbmProgressBar.Pixel(200, 157));
  EXPECT_NE(theApp.m_hbmProgressBar.Pixel(200, 157), theApp.m_hbmProgress.Pixel(200, 157));
}

TEST(ProgressBar, GrowsOnlyAndByTheJobsRule) {
  platform::testing::EnsureApplication();
  struct Case {
    int deviceType, mode;
    WPARAM value;
    int width;
  };
  // For example, a light write on device type 1 at a progress value of 150 gives 560, and a
  // counter read at value 0 leaves the width at 0.
  for (Case c : {Case{1, PROGRESS_WRITE_KEY_LIGHT, 150, 560}, Case{11, PROGRESS_WRITE_KEY_CONFIGURATION, 215, 468},
                 Case{31, PROGRESS_READ_KEY_DEFINITION, 75, 170}, Case{44, PROGRESS_READ_KEY_TRIGGER, 150, 654},
                 Case{21, PROGRESS_READ_PRESS_COUNTER, 0, 0}}) {
    theAppData.m_nDeviceType = c.deviceType;
    Progress dlg;
    dlg.m_nMode = c.mode;
    dlg.Message(WM_HWI_PROGRESS, c.value);
    EXPECT_EQ(dlg.m_nBarWidth, c.width) << c.deviceType << "/" << c.mode;
    // Any progress message marks the dialog busy, even one of value 0.
    EXPECT_EQ(dlg.m_bBusy, 1);
    // Half the value must leave the width unchanged. At value 0 the half is 0 too, so that case
    // only checks that the width stays 0.
    dlg.Message(WM_HWI_PROGRESS, c.value / 2);  // smaller: no change
    EXPECT_EQ(dlg.m_nBarWidth, c.width);
  }
  // Restores the device type so later tests do not inherit the last case's family.
  theAppData.m_nDeviceType = 0;
}

}  // namespace
