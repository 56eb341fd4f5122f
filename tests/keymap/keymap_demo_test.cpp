// End to end in the demo program: a key clicked on the main window, Volume
// Up chosen on the multimedia page, OK, then Write: the simulated keyboard
// holds the media code for that key.
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/keymap/DialogKeyMapSettings.h"
#include "app/main/MainWindowTables.h"
#include "tests/keymap/KeyMapFixture.h"

namespace keymaptest {
namespace {

using KeyMapDemo = DemoTest;

TEST_F(KeyMapDemo, VolumeUpOnAKeyReachesTheKeyboard) {
  constexpr int kKey = 5;
  constexpr int kVolumeUp = 113;
  bool done = false;
  bool ran = false;
  const int result = RunProgram(
      [&](CVellDlg& main) {
        ASSERT_EQ(theAppData.m_nLevel, 0);
        // The key-settings screen runs inside the click on the key.
        auto keys = WhenModal<CVellDialogKeyMapSettings>([](CVellDialogKeyMapSettings& k) {
          ClickItem(k, k.FindItem(93));
          ClickItem(k, k.FindItem(407));
          ClickItem(k, k.FindItem(KM_OK));
        });
        ClickItem(main, main.FindItemById(ITEM_KEY_BASE + kKey));
        EXPECT_TRUE(keys->done);
        EXPECT_EQ(theAppData.m_nMode[static_cast<std::size_t>(KeySlot(kKey, 0))], KEYMODE_MEDIA);
        EXPECT_TRUE(theAppData.m_bNotWritten);
        demo.Keyboard()->ClearKeyRecords();
        services.AnswerMessageBox(IDOK);  // "OK!!"
        ClickItem(main, main.FindItemById(ITEM_WRITE_KEYS));
        services.AnswerMessageBox(IDNO);  // do not save
        ClickItem(main, main.FindItemById(ITEM_EXIT));
        done = true;
      },
      ran);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(done);
  const auto record = demo.Keyboard()->KeyRecord(1, kKey);
  ASSERT_FALSE(record.empty());
  const auto& p = record[0];
  EXPECT_EQ(p[5], 1);
  EXPECT_EQ(p[6], kVolumeUp);
}

}  // namespace
}  // namespace keymaptest
