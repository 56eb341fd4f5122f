// What window managers show for each window in task bars and switchers: the
// main window "Korvane" in every language, each screen its own title label
// in the language of the moment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/codepage.h"
#include "tests/mainwin/main_fixture.h"
#include "tests/mainwin/screen_table.h"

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

struct Title {
  const char* screen;
  std::u16string korean, chinese, english;

  const std::u16string& In(const std::string& language) const {
    return language == "KOREA" ? korean : language == "zh-CN" ? chinese : english;
  }
};

const Title kTitles[] = {
    {"key settings", u"키 기능설정", u"按键设置面板", u"Key Settings"},
    {"virtual keyboard", u"가상 키보드", u"虚拟键盘", u"Virtual Keyboard"},
    {"trigger", u"래피드트리거 설정", u"动态快速触发设置", u"Dynamic Rapid Trigger Setting"},
    {"trigger value editor", u"트리거 설정", u"动态快速触发设置", u"Dynamic Rapid Trigger Setting"},
    {"key travel monitor", u"실시간 스트로크", u"实时跟踪按键行程", u"Real-time to track travel of key"},
    {"backlight settings", u"배경색 설정", u"背光设置面板", u"BackLight Settings"},
    {"key selection", u"멀티키 설정 패널", u"多键设置面板", u"Set Multi Key"},
    {"firmware update", u"펌웨어 업데이트", u"键盘固件升级", u"Firmware Update"},
    {"progress", u"설정기록중", u"读写进度", u"Progress"},
    // No main window shows yet: it is the program's window.
    {"keyboard search", u"Korvane", u"Korvane", u"Korvane"},
};

const Title* TitleOf(const TestScreen& screen) {
  for (const Title& title : kTitles) {
    if (std::string(title.screen) == screen.name) return &title;
  }
  return nullptr;
}

// Every screen opened over the main window, in each language; and a screen
// open while the language changes takes the new one at its next paint.
TEST_F(MainWindowTest, EachScreenCarriesItsTitleLabel) {
  ASSERT_TRUE(Start(1, 1080));
  theAppData.m_nEditKeyIndex = 5;
  for (const TestScreen& screen : kTestScreens) {
    const Title* title = TitleOf(screen);
    ASSERT_NE(title, nullptr) << "no title expected for " << screen.name;
    for (const char* language : kLanguages) {
      SCOPED_TRACE(std::string(screen.name) + ", " + language);
      theAppData.m_strLanguage = language;
      if (screen.heldByClock) clock.Close();
      std::unique_ptr<CSkinDialog> open = screen.make();
      ASSERT_TRUE(t::Show(*open));
      EXPECT_EQ(platform::WideToUtf8(open->GetWindowText()), platform::WideToUtf8(title->In(language)));
      const char* next = language == std::string("en-US") ? "KOREA" : "en-US";
      theAppData.m_strLanguage = next;
      open->Invalidate();
      t::Grab(*open);
      EXPECT_EQ(platform::WideToUtf8(open->GetWindowText()), platform::WideToUtf8(title->In(next)));
      if (screen.heldByClock) clock.Open();
      open.reset();
    }
  }
  theAppData.m_nEditKeyIndex = 0;
  // The main window kept its own.
  EXPECT_EQ(dlg->GetWindowText(), u"Korvane");
}

}  // namespace
}  // namespace maintest
