/*
 * Checks the state CAppData has right after construction, the global theAppData, the slot and
 * per-device-type lookups, and a freshly built SkinItem. Each test builds its own object or calls
 * free functions, so no test depends on another test's changes. Nothing here calls InitKeyTables,
 * so the name lookups run against empty tables.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/core/app_data.h"
#include "app/core/skin_item.h"

namespace {

TEST(AppData, ValuesAfterConstruction) {
  auto data = std::make_unique<CAppData>();
  EXPECT_TRUE(data->m_strLanguage.empty());
  EXPECT_EQ(data->m_nDeviceType, 0);
  EXPECT_EQ(data->m_bNotWritten, FALSE);
  EXPECT_EQ(data->m_bBusy, FALSE);
  EXPECT_EQ(data->m_fScale, 0.0f);
  EXPECT_TRUE(data->m_mapKeyNames.empty());
  for (int v : data->m_codeToDevice) EXPECT_EQ(v, 0);
  for (int v : data->m_deviceToCode) EXPECT_EQ(v, 0);
  for (const auto& s : data->m_strCategoryKorean) EXPECT_TRUE(s.empty());
  for (const auto& s : data->m_strColourEnglish) EXPECT_TRUE(s.empty());
  // All three predefined lists start with the item-list defaults: no items, view size 0, one cycle
  // and a delay of 30.
  for (const CItemList* l : {&data->m_listPredefinedMacro, &data->m_listPredefinedCombo, &data->m_listPredefinedEmu}) {
    EXPECT_EQ(l->GetCount(), 0);
    EXPECT_EQ(l->m_nSizeOfView, 0);
    EXPECT_EQ(l->m_nCycles, 1);
    EXPECT_EQ(l->m_nDelay, 30);
  }
  // Mode, hardware code and combo list are parallel per-slot arrays, so all three are checked over
  // the same KEY_SLOT_COUNT range.
  for (int s = 0; s < KEY_SLOT_COUNT; ++s) {
    EXPECT_EQ(data->m_nMode[s], KEYMODE_NONE);
    EXPECT_EQ(data->m_nHWCode[s], 0);
    EXPECT_EQ(data->m_listComboKey[s].GetCount(), 0);
    EXPECT_EQ(data->m_listComboKey[s].m_nSizeOfView, 0);
  }
  // Every press count reads as "no data": each byte 0xC8.
  EXPECT_EQ(PRESS_COUNT_NO_DATA, -926365496);
  for (int v : data->m_nPressCount) EXPECT_EQ(v, PRESS_COUNT_NO_DATA);
  EXPECT_EQ(data->m_nMostPressedKey, -1);
  EXPECT_EQ(data->m_nLeastPressedKey, -1);
  for (const auto& rgb : data->m_lightArea) EXPECT_EQ(rgb, (std::array<int, 3>{0, 0, 0}));
  for (const KeyTrigger& t : data->m_keyTrigger) EXPECT_EQ(t, (KeyTrigger{0, 0, 0}));
  EXPECT_EQ(data->m_triggerEdit, (KeyTrigger{0, 0, 0}));
  EXPECT_EQ(data->m_nTrackKey, 0);
  EXPECT_EQ(data->m_nEditKeyIndex, 0);
  EXPECT_EQ(data->m_nLevel, 0);
  for (BYTE f : data->m_multiSelectFlags) EXPECT_EQ(f, 0);
  EXPECT_EQ(data->m_multiSelectColor, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(data->m_nVirtualKeySingle, 0);
  EXPECT_EQ(data->m_nVirtualKeyComboCount, 0);
  EXPECT_EQ(data->m_hWndNotify, nullptr);
  EXPECT_TRUE(data->m_strFirmwarePath.empty());
  // Before the tables are filled every name is "-- --".
  EXPECT_EQ(data->GetKeyName(65, true), u"-- --");
  EXPECT_EQ(data->GetDeviceCodeName(43), u"-- --");
}

// The global is checked with no set-up of its own, so it must get the same press-count filler and
// -1 most-pressed key as a heap-built object.
TEST(AppData, TheGlobalStartsLikeALocal) {
  EXPECT_EQ(theAppData.m_nMostPressedKey, -1);
  EXPECT_EQ(theAppData.m_nPressCount[1], PRESS_COUNT_NO_DATA);
}

TEST(AppData, SlotsAndFamilies) {
  // A slot is key times two plus the layer: 108 * 2 + 1 = 217 and 1 * 2 + 0 = 2.
  EXPECT_EQ(KeySlot(108, LAYER_FN), 217);
  EXPECT_EQ(KeySlot(1, LAYER_BASE), 2);
  struct Case {
    int deviceType;
    int keys;
    int trackKey;
  };
  // Families follow the tens digit of the device type: 0–9 give 82 keys and track key 32, 10–19
  // give 108/30, 20–29 give 87/30, 30–39 give 68/18 and 40–49 give 99/39. Types of 50 or more give
  // 0/0, and the -5 row shows that negative types fall into the first family.
  const Case cases[] = {{-5, 82, 32}, {0, 82, 32},  {9, 82, 32},  {10, 108, 30}, {19, 108, 30},
                        {20, 87, 30}, {29, 87, 30}, {30, 68, 18}, {39, 68, 18},  {40, 99, 39},
                        {49, 99, 39}, {50, 0, 0},   {1000, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCountOfDeviceType(c.deviceType), c.keys) << c.deviceType;
    EXPECT_EQ(TrackKeyOfDeviceType(c.deviceType), c.trackKey) << c.deviceType;
  }
}

TEST(SkinItem, FreshRecord) {
  const SkinItem item;
  EXPECT_EQ(item.m_nId, -1);
  EXPECT_EQ(item.m_mapCaption.size(), 1u);
  EXPECT_EQ(item.m_mapCaption.at("en"), u"Unused");
  EXPECT_EQ(item.m_mapTip.at("en"), u"Unused");
  EXPECT_EQ(item.m_rect, (RECT{-1, -1, -1, -1}));
  EXPECT_EQ(item.m_crText, 0x00C8C8C8u);
  EXPECT_EQ(item.m_crTextSelected, 0x00C8C8C8u);
  EXPECT_EQ(item.m_nKeyIndex, -1);
  EXPECT_EQ(item.m_nValue, -1);
  EXPECT_EQ(item.m_bSelected, 0);
  EXPECT_EQ(item.m_bLabel, 0);
  EXPECT_EQ(item.m_bListRow, 0);
  EXPECT_EQ(item.m_bVisible, 1);
  EXPECT_EQ(item.m_bHover, 0);
  EXPECT_EQ(item.m_nFormat, 1);
  EXPECT_EQ(item.m_nFontSize, 13);
  // Only the "en" entry: every language of the program draws an empty text.
  for (const char* lang : {"KOREA", "zh-CN", "en-US"}) EXPECT_EQ(SkinText(item.m_mapCaption, lang), u"");
  EXPECT_EQ(item.m_mapCaption.size(), 1u);
  // SkinFontIndex clamps to 0..49, so -3 becomes 0 and 50 becomes 49, while 49 passes through
  // unchanged.
  EXPECT_EQ(SkinFontIndex(-3), 0);
  EXPECT_EQ(SkinFontIndex(49), 49);
  EXPECT_EQ(SkinFontIndex(50), 49);
}

}  // namespace
