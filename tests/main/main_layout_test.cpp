#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/main/main_window_layout.h"

namespace {

using Records = std::array<SkinItem, MAIN_ITEM_COUNT>;

Records Build(int deviceType) {
  Records r;
  EXPECT_TRUE(BuildMainLayout(r, deviceType));
  return r;
}

// The window's click rule: the first record in index order that is no
// label, has an id above 0 and contains the point.
int HitId(const Records& r, POINT p) {
  for (const SkinItem& i : r)
    if (i.m_nId > 0 && !i.m_bLabel && PtInRect(i.m_rect, p)) return i.m_nId;
  return -1;
}

int LastWritten(const Records& r) {
  int last = -1;
  for (int i = 0; i < MAIN_ITEM_COUNT; ++i)
    if (r[static_cast<std::size_t>(i)].m_nId != -1) last = i;
  return last;
}

TEST(MainLayout, RecordOrderAndTheEmptyRecord) {
  struct Case {
    int type, last, firstKey, lastKey;
  } cases[] = {
      {1, 114, 14, 95}, {4, 114, 14, 95}, {7, 114, 14, 95}, {-3, 114, 14, 95}, {2, 112, 13, 94},
      {3, 112, 13, 94}, {5, 112, 13, 94}, {12, 140, 14, 122}, {23, 118, 14, 100},
      {34, 99, 14, 81}, {42, 130, 14, 112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const Records r = Build(c.type);
    EXPECT_EQ(LastWritten(r), c.last);
    EXPECT_EQ(r[static_cast<std::size_t>(c.firstKey)].m_nKeyIndex, 1);
    EXPECT_EQ(r[static_cast<std::size_t>(c.firstKey - 1)].m_nKeyIndex, -1);
    EXPECT_EQ(r[static_cast<std::size_t>(c.lastKey)].m_nKeyIndex,
              KeyCountOfDeviceType(c.type));
    EXPECT_TRUE(r[static_cast<std::size_t>(c.lastKey + 1)].m_bLabel);
    // Every key index appears once, with id 99 + index.
    std::vector<int> seen(static_cast<std::size_t>(KeyCountOfDeviceType(c.type)) + 1, 0);
    for (const SkinItem& i : r)
      if (i.m_nId >= 100) {
        ASSERT_GE(i.m_nKeyIndex, 1);
        ASSERT_LE(i.m_nKeyIndex, KeyCountOfDeviceType(c.type));
        EXPECT_EQ(i.m_nId, 99 + i.m_nKeyIndex);
        ++seen[static_cast<std::size_t>(i.m_nKeyIndex)];
      }
    for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_EQ(seen[k], 1) << k;
  }
  // The 108-key family: key 89 at record 102, record 103 untouched, key 90 at 104.
  const Records r = Build(14);
  EXPECT_EQ(r[102].m_nId, 188);
  EXPECT_EQ(r[103].m_nId, -1);
  EXPECT_EQ(r[103].m_rect, (RECT{-1, -1, -1, -1}));
  EXPECT_EQ(r[103].m_mapCaption.size(), 1u);
  EXPECT_EQ(r[104].m_nId, 189);
  EXPECT_EQ(r[104].m_nKeyIndex, 90);
  EXPECT_EQ(r[122].m_nKeyIndex, 108);
}

TEST(MainLayout, NothingIsBuiltWithoutAFamily) {
  Records r;
  EXPECT_FALSE(BuildMainLayout(r, 50));
  EXPECT_FALSE(BuildMainLayout(r, 77));
  EXPECT_EQ(LastWritten(r), -1);
}

TEST(MainLayout, KeyItemsCarryNameTipAndDefaults) {
  const Records r = Build(41);
  const SkinItem& alt = r[14 + 90];  // key 91
  EXPECT_EQ(alt.m_nId, 190);
  EXPECT_EQ(alt.m_nKeyIndex, 91);
  EXPECT_EQ(SkinText(alt.m_mapCaption, "KOREA"), u"Alt");
  EXPECT_EQ(SkinText(alt.m_mapCaption, "zh-CN"), u"Alt");
  EXPECT_EQ(SkinText(alt.m_mapCaption, "en-US"), u"Alt");
  EXPECT_EQ(SkinText(alt.m_mapTip, "zh-CN"), u"RAlt");
  EXPECT_EQ(SkinText(alt.m_mapTip, "en-US"), u"");
  EXPECT_EQ(SkinText(r[14 + 91].m_mapTip, "zh-CN"), u"RWin");
  EXPECT_EQ(alt.m_bLabel, 0);
  EXPECT_EQ(alt.m_bSelected, 0);
  EXPECT_EQ(alt.m_nFontSize, 13);
  EXPECT_EQ(alt.m_rect, MainKeyRects(LayoutFamily::Keys99)[90]);
}

TEST(MainLayout, LabelsAndButtons) {
  const Records r = Build(1);
  EXPECT_EQ(r[0].m_nId, ITEM_HELP);
  EXPECT_EQ(r[0].m_bLabel, 0);
  EXPECT_EQ(r[7].m_nId, ITEM_WRITE_LIGHT);
  const SkinItem& top = r[96 + 10];
  EXPECT_EQ(top.m_nId, ITEM_LABEL_LAYER_TOP);
  EXPECT_EQ(top.m_bLabel, 1);
  EXPECT_EQ(top.m_crTextSelected, RGB(0, 255, 0));
  EXPECT_EQ(SkinText(top.m_mapCaption, "zh-CN"), u"顶层");
  const SkinItem& lang = r[96 + 9];
  EXPECT_EQ(SkinText(lang.m_mapCaption, "en-US"), u"简体中文");
  EXPECT_EQ(SkinText(lang.m_mapCaption, "zh-CN"), u"한글");
  const SkinItem& power = r[114];
  EXPECT_EQ(power.m_nId, ITEM_LEGEND_POWER);
  EXPECT_EQ(power.m_nFormat, 0);
  EXPECT_EQ(power.m_rect, (RECT{1130, 670, 1200, 690}));
  // No item 94 or 74 without the backlight button, nor on the wide layout.
  for (int type : {2, 3, 5, 11, 21, 31, 41}) {
    const Records w = Build(type);
    for (const SkinItem& i : w) {
      EXPECT_NE(i.m_nId, ITEM_WRITE_LIGHT) << type;
      EXPECT_NE(i.m_nId, ITEM_LABEL_WRITE_LIGHT) << type;
    }
  }
}

TEST(MainLayout, DesignPointsHitTheRightItem) {
  struct Case {
    int type;
    POINT p;
    int id;
  } cases[] = {
      {2, {80, 110}, -1},           // the empty first slot
      {1, {80, 110}, ITEM_SAVE},    // the same point with the backlight button
      {1, {85, 115}, ITEM_SAVE},    // the caption lies over the button
      {2, {140, 95}, ITEM_SAVE},
      {1, {84, 200}, ITEM_LAYER_TOP},
      {1, {10, 300}, -1},
      {1, {250, 190}, 100},         // Esc
      {1, {926, 172}, -1},          // just right of Del
      {14, {1070, 190}, 189},       // NextTrack
      {14, {1020, 190}, 188},       // PreviousTrack
      {14, {1130, 380}, 198},       // KP+ reaches row 5
      {14, {1130, 381}, 207},       // KPEnter
      {14, {1100, 80}, -1},         // past the layer button
      {14, {1090, 80}, ITEM_LAYER_FN},
      {24, {200, 200}, 100},
      {24, {373, 428}, 169},        // Space of the 87-key family
      {24, {373, 427}, 156},        // still "X" on the row above
      {44, {1029, 379}, 153},       // KP+, KP3 and KPEnter overlap: lowest key index
      {44, {1029, 400}, 185},       // KP3 over KPEnter
      {44, {1050, 379}, 153},       // KP+ over KPEnter
      {44, {1050, 400}, 198},       // KPEnter alone
      {44, {1050, 283}, 135},       // KP-
      {44, {860, 428}, 194},        // Down, not Up (Up ends at 428)
      {44, {860, 427}, 182},        // Up
      {33, {955, 257}, 129},        // PgUp of the 68-key family starts a pixel early
      {33, {1002, 300}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.p.x << "," << c.p.y);
    EXPECT_EQ(HitId(Build(c.type), c.p), c.id);
  }
}

TEST(MainLayout, ASmallArrayIsNeverOverrun) {
  std::vector<SkinItem> few(10);
  const auto plan = MainWindowPlanOf(44);
  EXPECT_EQ(WriteMainWindowRecords(*plan, few), 10);
  EXPECT_EQ(few[9].m_nId, ITEM_COUNTER);  // buttons only
  EXPECT_EQ(WriteMainWindowRecords(*plan, std::span<SkinItem>()), 0);
}

}  // namespace
