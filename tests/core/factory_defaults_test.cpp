/*
 * Checks the factory key tables and the ResetToDefaults and GetDefaultKeyCode calls that read
 * them. kExpected samples codes and modes that a reset must write into the slots and that the
 * lookup must report. Other tests check that each table covers its family's keys and shares its
 * base layer within the family. They also cover the rule that turns a code into a mode, the bounds
 * of the lookup, the fields a reset leaves alone, and types that have no table.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/core/app_data.h"
#include "app/core/factory_defaults.h"

namespace {

// One expected outcome: after a reset for deviceType, the slot of key and layer holds code and
// mode.
struct Expect {
  int deviceType;
  int key;
  int layer;
  int code;
  int mode;
};

// Figures of the factory tables, a few per family, both layers.
const Expect kExpected[] = {
    // 82 keys
    {1, 14, 0, 84, KEYMODE_SINGLE},    {1, 59, 1, 198, KEYMODE_MOUSE},   {1, 2, 1, 112, KEYMODE_MEDIA},
    {1, 78, 0, 156, KEYMODE_FUNCTION}, {1, 78, 1, 156, KEYMODE_FUNCTION}, {1, 82, 0, 90, KEYMODE_SINGLE},
    {1, 82, 1, 142, KEYMODE_FUNCTION}, {2, 82, 1, 0, KEYMODE_NONE},      {5, 9, 1, 0, KEYMODE_NONE},
    {3, 9, 1, 149, KEYMODE_FUNCTION},  {1, 70, 1, 207, KEYMODE_FUNCTION}, {4, 35, 1, 0, KEYMODE_NONE},
    {1, 29, 1, 78, KEYMODE_SINGLE},    {1, 30, 1, 173, KEYMODE_MOUSE},   {1, 79, 0, 74, KEYMODE_SINGLE},
    // 108 keys
    {11, 72, 0, 156, KEYMODE_FUNCTION}, {11, 72, 1, 156, KEYMODE_FUNCTION}, {11, 1, 0, 1, KEYMODE_SINGLE},
    {11, 1, 1, 150, KEYMODE_FUNCTION},  {11, 33, 1, 176, KEYMODE_FUNCTION}, {12, 33, 1, 178, KEYMODE_FUNCTION},
    {14, 33, 1, 178, KEYMODE_FUNCTION}, {15, 33, 1, 178, KEYMODE_FUNCTION}, {13, 33, 1, 0, KEYMODE_NONE},
    {13, 1, 1, 0, KEYMODE_NONE},        {11, 88, 0, 112, KEYMODE_MEDIA},    {11, 108, 0, 107, KEYMODE_SINGLE},
    {11, 91, 0, 159, KEYMODE_FUNCTION}, {15, 90, 1, 108, KEYMODE_MEDIA},    {11, 95, 0, 105, KEYMODE_SINGLE},
    // 87 keys
    {25, 2, 1, 118, KEYMODE_MEDIA},  {25, 3, 1, 120, KEYMODE_MEDIA},  {25, 4, 1, 116, KEYMODE_MEDIA},
    {25, 5, 1, 115, KEYMODE_MEDIA},  {25, 6, 1, 109, KEYMODE_MEDIA},  {25, 7, 1, 108, KEYMODE_MEDIA},
    {25, 8, 1, 111, KEYMODE_MEDIA},  {25, 9, 1, 110, KEYMODE_MEDIA},  {25, 10, 1, 113, KEYMODE_MEDIA},
    {25, 11, 1, 114, KEYMODE_MEDIA}, {25, 12, 1, 112, KEYMODE_MEDIA}, {25, 13, 1, 117, KEYMODE_MEDIA},
    {21, 2, 1, 0, KEYMODE_NONE},     {26, 29, 1, 158, KEYMODE_MOUSE}, {21, 77, 1, 159, KEYMODE_FUNCTION},
    {23, 87, 0, 90, KEYMODE_SINGLE}, {24, 87, 1, 147, KEYMODE_FUNCTION}, {22, 87, 1, 0, KEYMODE_NONE},
    // 68 keys
    {31, 1, 0, 1, KEYMODE_SINGLE},   {31, 1, 1, 14, KEYMODE_SINGLE},  {31, 53, 1, 78, KEYMODE_SINGLE},
    {31, 54, 1, 79, KEYMODE_SINGLE}, {31, 55, 1, 80, KEYMODE_SINGLE}, {33, 21, 1, 0, KEYMODE_NONE},
    {32, 21, 1, 178, KEYMODE_FUNCTION}, {34, 68, 1, 142, KEYMODE_FUNCTION}, {31, 64, 0, 156, KEYMODE_FUNCTION},
    {34, 30, 0, 84, KEYMODE_SINGLE},  {31, 45, 1, 198, KEYMODE_MOUSE}, {31, 68, 0, 90, KEYMODE_SINGLE},
    // 99 keys
    {44, 92, 1, 156, KEYMODE_FUNCTION}, {41, 99, 0, 107, KEYMODE_SINGLE}, {41, 36, 0, 105, KEYMODE_SINGLE},
    {41, 1, 1, 150, KEYMODE_FUNCTION},  {43, 24, 1, 0, KEYMODE_NONE},     {44, 24, 1, 135, KEYMODE_FUNCTION},
    {42, 43, 1, 176, KEYMODE_FUNCTION}, {41, 83, 0, 87, KEYMODE_SINGLE},  {41, 82, 1, 207, KEYMODE_FUNCTION},
};

// One object is reset once per row, so each checked slot has to come from the current type's table
// and not from whatever the previous row's reset left behind.
TEST(FactoryDefaults, CodesAndModesAfterReset) {
  auto data = std::make_unique<CAppData>();
  for (const Expect& e : kExpected) {
    data->m_nDeviceType = e.deviceType;
    data->ResetToDefaults();
    const int s = KeySlot(e.key, e.layer);
    EXPECT_EQ(data->m_nHWCode[s], e.code) << "type " << e.deviceType << " key " << e.key << " layer " << e.layer;
    EXPECT_EQ(data->m_nMode[s], e.mode) << "type " << e.deviceType << " key " << e.key << " layer " << e.layer;
    // The lookup uses the object's current m_nDeviceType, which is set just above.
    EXPECT_EQ(data->GetDefaultKeyCode(e.key, e.layer), e.code);
  }
}

TEST(FactoryDefaults, EveryTableIsWholeAndItsBaseLayerSharedByTheFamily) {
  // The 24 types with a table are 1–5, 11–15, 21–26, 31–34 and 41–44.
  const int types[] = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26, 31, 32, 33, 34, 41, 42, 43, 44};
  for (int type : types) {
    ASSERT_TRUE(HasFactoryTable(type)) << type;
    const int n = KeyCountOfDeviceType(type);
    // This is the first type of the family, for example 24 - 24 % 10 + 1 = 21, so every type's
    // base layer must match its family's first table.
    const int first = type - type % 10 + 1;
    // Key 0 holds 0 on both layers, and key n + 1 yields -1, which marks the end of the table; for
    // type 11, n is 108, so key 109 gives -1.
    EXPECT_EQ(FactoryKeyCode(type, 0, 0), 0);
    EXPECT_EQ(FactoryKeyCode(type, 0, 1), 0);
    for (int k = 1; k <= n; ++k) {
      EXPECT_GT(FactoryKeyCode(type, k, 0), 0) << type << " key " << k;
      EXPECT_EQ(FactoryKeyCode(type, k, 0), FactoryKeyCode(first, k, 0));
    }
    EXPECT_EQ(FactoryKeyCode(type, n + 1, 0), -1);
  }
  // Type 0, multiples of ten, types past the last table in a family, negative types and types of
  // 50 or more have no table.
  for (int type : {-1, 0, 6, 9, 10, 16, 20, 27, 30, 35, 40, 45, 50, 99}) EXPECT_FALSE(HasFactoryTable(type)) << type;
}

TEST(FactoryDefaults, ModeRule) {
  struct Case {
    int code;
    int mode;
  };
  // Only the sampled codes are checked. They show that 0 alone maps to 0 and that neighbouring
  // codes can differ: 74 maps to 1, 75 and 77 to 8, and 78 back to 1. A negative code such as -4
  // maps to 1.
  const Case cases[] = {
      {0, 0},   {1, 1},   {74, 1},  {75, 8},  {77, 8},  {78, 1},  {107, 1}, {108, 5}, {125, 5}, {126, 6},
      {134, 6}, {135, 7}, {156, 7}, {157, 6}, {158, 6}, {173, 6}, {197, 7}, {198, 6}, {199, 1}, {203, 1},
      {204, 1}, {205, 7}, {209, 7}, {210, 1}, {221, 1}, {222, 7}, {255, 7}, {-4, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FactoryModeOf(c.code), c.mode) << c.code;
}

TEST(FactoryDefaults, GetDefaultKeyCodeBounds) {
  CAppData data;
  struct Case {
    int type;
    int key;
    int level;
    int code;
  };
  // The lookup gives -1 for a type without a table, for key 0 (whose table entry is 0), for a key
  // past the count, for a negative key, and for a layer outside 0..1. A real 0 is still returned
  // for key 108 on layer 1 of type 11.
  const Case cases[] = {
      {44, 92, 1, 156}, {0, 1, 0, -1},  {6, 1, 0, -1},  {50, 1, 0, -1}, {1, 0, 0, -1},  {1, 82, 0, 90},
      {1, 83, 0, -1},   {1, -1, 0, -1}, {1, 1, 2, -1},  {1, 1, -1, -1}, {11, 108, 1, 0}, {11, 109, 0, -1},
  };
  for (const Case& c : cases) {
    data.m_nDeviceType = c.type;
    EXPECT_EQ(data.GetDefaultKeyCode(c.key, c.level), c.code) << c.type << " " << c.key << " " << c.level;
  }
}

// Everything set before the reset except the lists, light areas, key triggers and slot assignments
// must survive it.
TEST(FactoryDefaults, ResetTouchesOnlyTheConfiguration) {
  auto data = std::make_unique<CAppData>();
  data->InitKeyTables();
  data->m_strLanguage = "en-US";
  data->m_nDeviceType = 11;
  data->m_fScale = 1.5f;
  data->m_nPressCount[4] = 12;
  data->m_nMostPressedKey = 4;
  data->m_nLeastPressedKey = 7;
  data->m_bNotWritten = TRUE;
  data->m_nLevel = 1;
  data->m_triggerEdit = {1, 2, 3};
  data->m_listPredefinedMacro.SetItemText(200000, u"Macro 1");
  data->m_lightArea[0] = {1, 2, 3};
  data->m_lightArea[108] = {255, 255, 255};
  data->m_keyTrigger[0] = {1, 1, 1};
  data->m_listComboKey[KeySlot(108, 1)].SetItemText(200000, u"A");
  data->m_listComboKey[KeySlot(108, 1)].m_nSizeOfView = 9;
  data->m_listComboKey[KeySlot(108, 1)].m_nDelay = 70;

  data->ResetToDefaults();

  EXPECT_EQ(data->m_strLanguage, "en-US");
  EXPECT_EQ(data->m_nDeviceType, 11);
  EXPECT_EQ(data->m_fScale, 1.5f);
  EXPECT_EQ(data->m_nPressCount[4], 12);
  EXPECT_EQ(data->m_nPressCount[5], PRESS_COUNT_NO_DATA);
  EXPECT_EQ(data->m_nMostPressedKey, 4);
  EXPECT_EQ(data->m_nLeastPressedKey, 7);
  EXPECT_EQ(data->m_bNotWritten, TRUE);
  EXPECT_EQ(data->m_nLevel, 1);
  EXPECT_EQ(data->m_triggerEdit, (KeyTrigger{1, 2, 3}));
  // The track key becomes the 108-key family's value of 30.
  EXPECT_EQ(data->m_nTrackKey, 30);

  // The predefined lists lose their items and get view sizes 9, 6 and 9 whatever they held before.
  EXPECT_EQ(data->m_listPredefinedMacro.GetCount(), 0);
  EXPECT_EQ(data->m_listPredefinedMacro.m_nSizeOfView, 9);
  EXPECT_EQ(data->m_listPredefinedCombo.m_nSizeOfView, 6);
  EXPECT_EQ(data->m_listPredefinedEmu.m_nSizeOfView, 9);
  // Every light area goes back to zero, and every key trigger becomes {10, 25, 0}.
  for (const auto& rgb : data->m_lightArea) EXPECT_EQ(rgb, (std::array<int, 3>{0, 0, 0}));
  for (const KeyTrigger& t : data->m_keyTrigger) EXPECT_EQ(t, (KeyTrigger{10, 25, 0}));

  const CItemList& last = data->m_listComboKey[KeySlot(108, 1)];
  EXPECT_EQ(last.GetCount(), 0);
  EXPECT_EQ(last.m_nSizeOfView, 9);  // the view size stays
  // The combo list loses its items and its delay returns to 30.
  EXPECT_EQ(last.m_nDelay, 30);
  // Key 0 gets code 0, and both of its layers get no mode.
  EXPECT_EQ(data->m_nHWCode[0], 0);
  EXPECT_EQ(data->m_nMode[0], KEYMODE_NONE);
  EXPECT_EQ(data->m_nMode[1], KEYMODE_NONE);
}

// Type 31 has 68 keys, so the slot of key 69 lies outside the family that the reset walks and
// keeps its list, mode and code.
TEST(FactoryDefaults, ResetLeavesHigherKeysOfASmallerFamilyAlone) {
  auto data = std::make_unique<CAppData>();
  data->m_nDeviceType = 31;  // 68 keys
  const int beyond = KeySlot(69, 0);
  data->m_listComboKey[beyond].SetItemText(200000, u"A");
  data->m_nMode[beyond] = KEYMODE_COMBO;
  data->m_nHWCode[beyond] = 5;
  data->ResetToDefaults();
  EXPECT_EQ(data->m_listComboKey[beyond].GetCount(), 1);
  EXPECT_EQ(data->m_nMode[beyond], KEYMODE_COMBO);
  EXPECT_EQ(data->m_nTrackKey, 18);
}

// Without a table, the kept codes stay and the modes are derived from them: 112 gives
// KEYMODE_MEDIA, as it does in the type 1 table, while code 0 gives no mode and clears the combo
// list. The track key still becomes the family's 32.
TEST(FactoryDefaults, DeviceTypeWithoutTableDerivesModesFromKeptCodes) {
  auto data = std::make_unique<CAppData>();
  data->m_nDeviceType = 7;  // the 82-key family, but no table
  data->m_nTrackKey = 5;
  data->m_nHWCode[KeySlot(3, 1)] = 112;
  data->m_nHWCode[KeySlot(4, 0)] = 0;
  data->m_nMode[KeySlot(4, 0)] = KEYMODE_MACRO;
  data->m_listComboKey[KeySlot(4, 0)].SetItemText(200000, u"A Down");
  data->ResetToDefaults();
  EXPECT_EQ(data->m_nHWCode[KeySlot(3, 1)], 112);
  EXPECT_EQ(data->m_nMode[KeySlot(3, 1)], KEYMODE_MEDIA);
  EXPECT_EQ(data->m_nMode[KeySlot(4, 0)], KEYMODE_NONE);
  EXPECT_EQ(data->m_listComboKey[KeySlot(4, 0)].GetCount(), 0);
  EXPECT_EQ(data->m_nTrackKey, 32);

  // A type of 50 or more has no family: only key index 0 is reset and the
  // travel-monitor key stays.
  data->m_nDeviceType = 50;
  data->m_nTrackKey = 5;
  data->m_nMode[KeySlot(1, 0)] = KEYMODE_MACRO;
  data->ResetToDefaults();
  EXPECT_EQ(data->m_nTrackKey, 5);
  EXPECT_EQ(data->m_nMode[KeySlot(1, 0)], KEYMODE_MACRO);
  // Even with no family, every key trigger is reset to {10, 25, 0}.
  for (const KeyTrigger& t : data->m_keyTrigger) EXPECT_EQ(t, (KeyTrigger{10, 25, 0}));
}

}  // namespace
