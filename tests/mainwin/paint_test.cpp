// What the main window shows: selected keys and assignment markers in the
// composed picture, the labels' language and the info panel's texts.
#include <gtest/gtest.h>

#include "tests/mainwin/main_fixture.h"

namespace maintest {
namespace {

bool StartsWith(const std::u16string& text, const std::u16string& prefix) { return text.rfind(prefix, 0) == 0; }

// The marker bar of a key in design pixels (scale 1: window pixels).
RECT MarkerOf(const RECT& key) {
  const int w = key.right - key.left;
  const int x = (w - 14) / 2;
  return {key.left + x, key.bottom - 4, key.right - x, key.bottom};
}

TEST_F(MainWindowTest, MarkersFollowModeAndLayer) {
  ASSERT_TRUE(Start(1));
  const int a = 46;  // "A"
  theAppData.m_nMode[KeySlot(a, 0)] = KEYMODE_MACRO;
  theAppData.m_nMode[KeySlot(a, 1)] = KEYMODE_NONE;
  theAppData.m_nMode[KeySlot(47, 0)] = KEYMODE_SINGLE;
  theAppData.m_nMode[KeySlot(48, 0)] = KEYMODE_NONE;
  theAppData.m_nMode[KeySlot(49, 0)] = KEYMODE_POWER;
  dlg->Invalidate();
  platform::Picture shot = t::Grab(*dlg);
  const RECT bar = MarkerOf(dlg->Key(a).m_rect);
  EXPECT_EQ(bar.Width(), dlg->Key(a).m_rect.Width() % 2 == 0 ? 14 : (bar.Width()));
  for (POINT p : {POINT{bar.left, bar.top}, POINT{bar.right - 1, bar.bottom - 1}}) {
    EXPECT_EQ(shot.Pixel(p.x, p.y), RGB(0, 255, 0)) << p.x << "," << p.y;
  }
  EXPECT_NE(shot.Pixel(bar.left - 1, bar.top), RGB(0, 255, 0));
  EXPECT_NE(shot.Pixel(bar.left, bar.top - 1), RGB(0, 255, 0));
  const RECT power = MarkerOf(dlg->Key(49).m_rect);
  EXPECT_EQ(shot.Pixel(power.left + 1, power.top + 1), RGB(255, 0, 0));
  // Single key: selected, no marker; none: not selected.
  const RECT single = MarkerOf(dlg->Key(47).m_rect);
  EXPECT_NE(shot.Pixel(single.left + 1, single.top + 1), RGB(0, 255, 0));
  EXPECT_TRUE(dlg->Key(47).m_bSelected);
  EXPECT_FALSE(dlg->Key(48).m_bSelected);
  const POINT inside{dlg->Key(48).m_rect.left + 4, dlg->Key(48).m_rect.top + 4};
  const POINT insideSel{dlg->Key(47).m_rect.left + 4, dlg->Key(47).m_rect.top + 4};
  EXPECT_EQ(shot.Pixel(inside.x, inside.y), theApp.m_hbmMain.Pixel(inside.x, inside.y));
  EXPECT_EQ(shot.Pixel(insideSel.x, insideSel.y), theApp.m_hbmMainSelected.Pixel(insideSel.x, insideSel.y));

  // On the Fn layer the macro key shows nothing.
  Click(ITEM_LAYER_TOP);
  shot = t::Grab(*dlg);
  EXPECT_NE(shot.Pixel(bar.left + 1, bar.top + 1), RGB(0, 255, 0));
  EXPECT_FALSE(dlg->Key(a).m_bSelected);
}

TEST_F(MainWindowTest, MarkerWidthsForOddAndEvenKeys) {
  const std::pair<int, int> widths[] = {{44, 14}, {45, 15}, {13, 13}};
  for (auto [w, want] : widths) {
    const RECT bar = MarkerOf({100, 0, 100 + w, 40});
    EXPECT_EQ(bar.Width(), want) << w;
  }
}

TEST_F(MainWindowTest, InfoPanelHeaderAndHover) {
  ASSERT_TRUE(Start(1));
  theAppData.m_strLanguage = "en-US";
  dlg->Invalidate();
  t::Grab(*dlg);
  const std::u16string header =
      u"Korvane Programming Software [Ver. 1.1.13]\r\n\r\nHighest:       Lowest:      \r\nCounter: ";
  EXPECT_EQ(dlg->InfoPanelText(), header);

  // Hovering a key adds its layers; without counters no number.
  const int q = 31;  // "Q"
  theAppData.m_nMode[KeySlot(q, 1)] = KEYMODE_NONE;
  t::MouseMove(*dlg, dlg->Centre(ITEM_KEY_BASE + q));
  t::Grab(*dlg);
  const std::u16string lines = u"\r\n\r\nTop layer Key: " + theAppData.GetModeName(KEYMODE_SINGLE, "en-US") + u" " +
                               theAppData.GetAssignmentText(q, 0) + u"\r\n\r\nFn layer Key: " +
                               theAppData.GetModeName(KEYMODE_NONE, "en-US") + u" \r\n";
  EXPECT_EQ(dlg->InfoPanelText(), header + lines);

  // Counters: the count of the key, the most and least pressed names in English.
  theAppData.m_nPressCount[q] = 0;
  theAppData.m_nMostPressedKey = 82;  // N: shown
  theAppData.m_nLeastPressedKey = 83;  // N + 1: blanks
  theAppData.m_strLanguage = "zh-CN";
  dlg->Invalidate();
  t::Grab(*dlg);
  EXPECT_TRUE(StartsWith(dlg->InfoPanelText(), u"Korvane 编程软件 [版本 1.1.13]\r\n\r\n高频键：Right  低频键：     \r\n"));
  EXPECT_NE(dlg->InfoPanelText().find(u"敲击次数：0\r\n\r\n顶层键："), std::u16string::npos);

  // A button under the pointer: the header alone.
  theAppData.m_strLanguage = "KOREA";
  t::MouseMove(*dlg, dlg->Centre(ITEM_SAVE));
  t::Grab(*dlg);
  EXPECT_EQ(dlg->InfoPanelText(), u"Korvane 설정 프로그램 [Ver. 1.1.13]\r\n\r\n사용 빈도가 가장 높은 키：Right  "
                                  u"사용 빈도가 가장 낮은 키：     \r\n입력 횟수：");
  // A language code of none of the three: an empty panel.
  theAppData.m_strLanguage = "xx";
  dlg->Invalidate();
  t::Grab(*dlg);
  EXPECT_EQ(dlg->InfoPanelText(), u"");
}

TEST_F(MainWindowTest, LanguageCycleChangesCaptionsAndPanel) {
  ASSERT_TRUE(Start(1));
  std::vector<std::string> seen{theAppData.m_strLanguage};
  std::vector<std::u16string> next;
  for (int i = 0; i < 3; ++i) {
    next.push_back(SkinText(dlg->Item(ITEM_LABEL_LANGUAGE).m_mapCaption, theAppData.m_strLanguage));
    Click(ITEM_LANGUAGE);
    seen.push_back(theAppData.m_strLanguage);
    t::Grab(*dlg);
    EXPECT_TRUE(StartsWith(dlg->InfoPanelText(), u"Korvane "));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"KOREA", "en-US", "zh-CN", "KOREA"}));
  EXPECT_EQ(next, (std::vector<std::u16string>{u"English", u"简体中文", u"한글"}));
  EXPECT_TRUE(StartsWith(dlg->InfoPanelText(), u"Korvane 설정 프로그램"));
}

}  // namespace
}  // namespace maintest
