// What window managers show for each window in task bars and switchers: the
// main window "Korvane" in every language, each screen its own title label
// in the language of the moment.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/backlight/dialog_bk_light_multi_select.h"
#include "app/backlight/dialog_bk_light_settings.h"
#include "app/core/dialog_progress.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/track/dialog_track.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"
#include "platform/core/codepage.h"
#include "tests/mainwin/main_fixture.h"

namespace maintest {
namespace {

const char* const kLanguages[] = {"KOREA", "zh-CN", "en-US"};

TEST_F(MainWindowTest, MainWindowIsKorvaneInEveryLanguage) {
  ASSERT_TRUE(Start(1, 1080));
  EXPECT_EQ(dlg->GetWindowText(), u"Korvane");
  // The language item goes round all three languages and back.
  for (const char* language : {"en-US", "zh-CN", "KOREA"}) {
    Click(ITEM_LANGUAGE);
    t::Grab(*dlg);
    ASSERT_EQ(theAppData.m_strLanguage, language);
    EXPECT_EQ(dlg->GetWindowText(), u"Korvane") << language;
  }
}

struct ScreenTitle {
  const char* name;
  std::function<std::unique_ptr<CSkinDialog>()> make;
  std::u16string korean, chinese, english;
  // The screen ends at once without a job to run: it runs one, held at its
  // first pause.
  bool runsAJob = false;

  const std::u16string& In(const std::string& language) const {
    return language == "KOREA" ? korean : language == "zh-CN" ? chinese : english;
  }
};

template <typename Screen>
std::function<std::unique_ptr<CSkinDialog>()> Make() {
  return [] { return std::make_unique<Screen>(); };
}

std::unique_ptr<CSkinDialog> ProgressOfAWrite() {
  auto dlg = std::make_unique<CVellDialogProgress>();
  dlg->m_nMode = PROGRESS_WRITE_KEY_CONFIGURATION;
  return dlg;
}

const ScreenTitle kScreens[] = {
    {"key settings", Make<CVellDialogKeyMapSettings>(), u"키 기능설정", u"按键设置面板", u"Key Settings"},
    {"virtual keyboard", Make<VellDialogVirtual>(), u"가상 키보드", u"虚拟键盘", u"Virtual Keyboard"},
    {"trigger", Make<VellDialogTrigger>(), u"래피드트리거 설정", u"动态快速触发设置",
     u"Dynamic Rapid Trigger Setting"},
    {"trigger value editor", Make<VellDialogTriggerSet>(), u"트리거 설정", u"动态快速触发设置",
     u"Dynamic Rapid Trigger Setting"},
    {"key travel monitor", Make<VellDialogTrack>(), u"실시간 스트로크", u"实时跟踪按键行程",
     u"Real-time to track travel of key"},
    {"backlight settings", Make<CVellDialogBkLightSettings>(), u"배경색 설정", u"背光设置面板",
     u"BackLight Settings"},
    {"key selection", Make<CVellDialogBkLightMultiSelect>(), u"멀티키 설정 패널", u"多键设置面板", u"Set Multi Key"},
    {"firmware update", Make<CVellDialogFirmwareUpdate>(), u"펌웨어 업데이트", u"键盘固件升级", u"Firmware Update"},
    {"progress", ProgressOfAWrite, u"설정기록중", u"读写进度", u"Progress", true},
};

// Every screen opened over the main window, in each language; and a screen
// open while the language changes takes the new one at its next paint.
TEST_F(MainWindowTest, EachScreenCarriesItsTitleLabel) {
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_nEditKeyIndex = 5;
  for (const ScreenTitle& screen : kScreens) {
    for (const char* language : kLanguages) {
      SCOPED_TRACE(std::string(screen.name) + ", " + language);
      theAppData.m_strLanguage = language;
      if (screen.runsAJob) clock.Close();
      std::unique_ptr<CSkinDialog> open = screen.make();
      ASSERT_TRUE(t::Show(*open));
      EXPECT_EQ(platform::WideToUtf8(open->GetWindowText()), platform::WideToUtf8(screen.In(language)));
      const char* next = language == std::string("en-US") ? "KOREA" : "en-US";
      theAppData.m_strLanguage = next;
      open->Invalidate();
      t::Grab(*open);
      EXPECT_EQ(platform::WideToUtf8(open->GetWindowText()), platform::WideToUtf8(screen.In(next)));
      if (screen.runsAJob) clock.Open();
      open.reset();
    }
  }
  theAppData.m_nEditKeyIndex = 0;
  // The main window kept its own.
  EXPECT_EQ(dlg->GetWindowText(), u"Korvane");
}

}  // namespace
}  // namespace maintest
