/*
 * Tests the key tables that CAppData fills in InitKeyTables, and the lookups built on them. Each
 * test gets a fresh CAppData whose tables are filled in SetUp, so no test sees another's changes.
 * The checks cover the two-way maps between key codes and HWCodes, names looked up from either
 * code, list item text read back into codes, mode names by language, and the summary text of a
 * slot's assignment in each mode, including where macro summaries are cut.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "app/core/app_data.h"

namespace {

class KeyTables : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = std::make_unique<CAppData>();
    // Every lookup below reads these tables, so they are filled before any test body runs.
    data_->InitKeyTables();
  }
  CAppData& d() { return *data_; }
  std::unique_ptr<CAppData> data_;
};

TEST_F(KeyTables, TablesHoldEveryNameAndCode) {
  EXPECT_EQ(d().m_mapKeyNames.size(), 262u);
  int withCode = 0;
  // A zero entry means the key code has no HWCode, so this counts the key codes that do have one.
  for (int code : d().m_codeToDevice) withCode += code != 0;
  EXPECT_EQ(withCode, 201);
  EXPECT_EQ(d().m_strLanguage, "KOREA");
  // Every HWCode of the table maps back to its own key code.
  for (const KeyCodeWithDevice& key : DeviceKeyTable()) {
    EXPECT_EQ(d().m_codeToDevice[key.keyCode], key.hwCode);
    EXPECT_EQ(d().m_deviceToCode[key.hwCode], key.keyCode);
  }
  EXPECT_EQ(d().m_deviceToCode[0], 1023);  // the last key code without an HWCode
  EXPECT_EQ(d().m_deviceToCode[190], 0);
}

TEST_F(KeyTables, KeyNames) {
  struct Case {
    int keyCode;
    bool suffix;
    const char16_t* name;
  };
  // Adding KEY_UP_FLAG marks a release: with the suffix the name ends in " UP", and without it in
  // " Down". Without the suffix, press and release both give the bare name. Distinct codes may
  // share a name, as 332 and 95 both do with "Sleep".
  const Case cases[] = {
      {65, true, u"A Down"},
      {65 + KEY_UP_FLAG, true, u"A UP"},
      {65, false, u"A"},
      {65 + KEY_UP_FLAG, false, u"A"},
      {0, true, u"-- --"},
      {0, false, u"-- --"},
      {269, false, u"(Enter)"},
      {13, false, u"ENTER"},
      {21, false, u"IME Hangul mode"},
      {25, false, u"IME Kanji mode"},
      {192, false, u"`"},
      {226, true, u"`(> Europe2) Down"},
      {220, false, u"\\"},
      {12, false, u"CLEAR"},
      {254, false, u"Clear"},
      {223, false, u"Used for miscellaneous characters; it can vary by keyboard."},
      {332, false, u"Sleep"},
      {95, false, u"Sleep"},
      {389, true, u"Wheel Up Down"},
      {-1, true, u"-- --"},              // masks to 511, which has no name
      {65 - 512, true, u"A UP"},         // negative codes read as releases
      {1023, false, u"-- --"},
      {0x7FFFFFFF, true, u"-- --"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d().GetKeyName(c.keyCode, c.suffix), c.name) << c.keyCode;
  }
  // A long description is returned whole, with no length limit.
  EXPECT_EQ(d().GetKeyName(231, false),
            u"Used to pass Unicode characters as if they were keystrokes. The VK_PACKET key is the low word of a "
            u"32-bit Virtual Key value used for non-keyboard input methods. For more information, see Remark in "
            u"KEYBDINPUT, SendInput, WM_KEYDOWN, and WM_KEYUP");
}

TEST_F(KeyTables, DeviceCodeNames) {
  struct Case {
    int hwCode;
    const char16_t* name;
  };
  const Case cases[] = {
      {77, u"Power"},       {14, u"`"},          {204, u"`(> Europe2)"}, {1, u"ESC"},
      {107, u"(Enter)"},    {199, u"Double click left key"},           {221, u"F24"},
      {0, u"-- --"},        {190, u"-- --"},     {-1, u"-- --"},         {222, u"-- --"},
      {1023, u"-- --"},     {1024, u"-- --"},    {INT_MAX, u"-- --"},   {INT_MIN, u"-- --"},
  };
  for (const Case& c : cases) EXPECT_EQ(d().GetDeviceCodeName(c.hwCode), c.name) << c.hwCode;
}

TEST_F(KeyTables, TranslationsBothWays) {
  // The two directions report "none" differently: DeviceCodeOfKey gives 0 for a key with no HWCode
  // (95) or one out of range, while KeyCodeOfDevice gives -1 for an HWCode out of range.
  EXPECT_EQ(d().DeviceCodeOfKey(65), 43);
  EXPECT_EQ(d().DeviceCodeOfKey(269), 107);
  EXPECT_EQ(d().DeviceCodeOfKey(95), 0);
  EXPECT_EQ(d().DeviceCodeOfKey(-5), 0);
  EXPECT_EQ(d().DeviceCodeOfKey(5000), 0);
  EXPECT_EQ(d().KeyCodeOfDevice(43), 65);
  EXPECT_EQ(d().KeyCodeOfDevice(76), 332);
  EXPECT_EQ(d().KeyCodeOfDevice(-1), -1);
  EXPECT_EQ(d().KeyCodeOfDevice(1024), -1);
}

TEST_F(KeyTables, ItemTextToCode) {
  struct Case {
    const char16_t* text;
    int code;
  };
  // One trailing " Down" or " UP" is dropped before the name is looked up, and lookup is
  // case-sensitive ("a" gives 0). "<n ms>" gives n clamped to the int range, so "<99999999999 ms>"
  // gives INT_MAX. A double space before the suffix leaves a name that matches nothing.
  const Case cases[] = {
      {u"A Down", 43},      {u"A UP", 43},         {u"A", 43},         {u"a", 0},
      {u"<1500 ms>", 1500}, {u"<50 ms>", 50},      {u"<0 ms>", 0},     {u"Wheel Up", 133},
      {u"Wheel Up Down", 133},
      {u"Sleep", 0},  // the lowest key code of a shared name wins: 95 has no HWCode
      {u"Power", 77},       {u"`", 14},            {u"(Enter) UP", 107}, {u"ENTER", 54},
      {u"Reserved", 0},     {u"", 0},              {u"A  Down", 0},    {u"ms>", 0},
      {u"< -7 ms>", -7},    {u"<abc ms>", 0},      {u"<99999999999 ms>", INT_MAX},
      {u"<-99999999999 ms>", INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d().ItemTextToCode(c.text), c.code) << std::string(c.text, c.text + std::u16string(c.text).size());
  }
}

TEST_F(KeyTables, ModeNamesAreBoundsChecked) {
  EXPECT_EQ(d().m_strCategoryKorean[4], u"애뮬레이터");
  EXPECT_EQ(d().m_strCategoryChinese[7], u"操控键");
  EXPECT_EQ(d().m_strCategoryEnglish[0], u"Not set");
  EXPECT_EQ(d().m_strColourEnglish[3], u"Red + Green");
  EXPECT_EQ(d().m_strColourKorean[3], u"Red+Green");
  // With no language, or an unknown one such as "xx", the Korean name is returned. Modes outside 0
  // to 8 give an empty string.
  EXPECT_EQ(d().GetModeName(1), u"단일 매크로");
  EXPECT_EQ(d().GetModeName(5, "zh-CN"), u"多媒体键");
  EXPECT_EQ(d().GetModeName(8, "en-US"), u"Power");
  EXPECT_EQ(d().GetModeName(2, "xx"), u"키 조합");
  EXPECT_EQ(d().GetModeName(9), u"");
  EXPECT_EQ(d().GetModeName(-1), u"");
}

// Assignment summaries by mode.
class AssignmentText : public KeyTables {
 protected:
  void Assign(int key, int layer, int mode, int code, std::initializer_list<const char16_t*> items) {
    // KeySlot turns a key and layer into one index into the per-slot arrays. The list is cleared
    // first, so items from the previous case do not carry over.
    const int s = KeySlot(key, layer);
    d().m_nMode[s] = mode;
    d().m_nHWCode[s] = code;
    d().m_listComboKey[s].Clear();
    for (const char16_t* item : items) d().m_listComboKey[s].SetItemText(200000, item);
  }
};

TEST_F(AssignmentText, EachMode) {
  struct Case {
    int mode;
    int code;
    std::initializer_list<const char16_t*> items;
    const char16_t* text;
  };
  // Combination items are joined with " | ". A macro summary joins its items with ",", shows a
  // delay as its bare number and drops one " Down" or " UP" suffix, so "Volume Down Down" becomes
  // "Volume Down". Text in angle brackets that is no delay passes through, except "<abc>", which
  // becomes empty. Modes outside the known set give an empty string.
  const Case cases[] = {
      {KEYMODE_NONE, 43, {u"A"}, u""},
      {KEYMODE_SINGLE, 43, {}, u"A"},
      {KEYMODE_SINGLE, 0, {}, u"-- --"},
      {KEYMODE_MEDIA, 112, {}, u"Mute"},
      {KEYMODE_MOUSE, 199, {}, u"Double click left key"},
      {KEYMODE_FUNCTION, 156, {}, u"Fn Key"},
      {KEYMODE_POWER, 77, {}, u"Power"},
      {KEYMODE_COMBO, 0, {u"LCTRL", u"LALT", u"DEL"}, u"LCTRL | LALT | DEL"},
      {KEYMODE_EMULATE, 0, {u"A"}, u"A"},
      {KEYMODE_MACRO, 0, {u"A Down", u"<50 ms>", u"A UP"}, u"A,50,A"},
      {KEYMODE_MACRO, 0, {u"Volume Down Down"}, u"Volume Down"},
      {KEYMODE_MACRO, 0, {u"<>", u"<5>", u"<a>b>", u" UP", u" Down", u"x Down", u"<abc>"},
       u"<>,<5>,<a>b>, UP, Down,x,"},
      {KEYMODE_MACRO, 0, {}, u""},
      {9, 43, {u"A"}, u""},
      {-3, 43, {u"A"}, u""},
  };
  for (const Case& c : cases) {
    Assign(5, 1, c.mode, c.code, c.items);
    EXPECT_EQ(d().GetAssignmentText(5, 1), c.text) << "mode " << c.mode;
  }
}

TEST_F(AssignmentText, MacroSummaryStopsAfterTheItemThatPasses120) {
  // i items of "AB" give 3i - 1 characters: the 41st passes 120.
  const int s = KeySlot(3, 0);
  d().m_nMode[s] = KEYMODE_MACRO;
  CItemList& list = d().m_listComboKey[s];
  for (int i = 0; i < 50; ++i) list.SetItemText(200000, u"AB Down");
  std::u16string expected = u"AB";
  while (expected.size() <= 120) expected += u",AB";
  expected += u" ... ...";
  EXPECT_EQ(d().GetAssignmentText(3, 0), expected);
  EXPECT_EQ(expected.size(), 122u + 8u);

  // Exactly 120 characters is not cut; the cut applies after the last item too.
  list.Clear();
  list.SetItemText(200000, std::u16string(120, u'x'));
  EXPECT_EQ(d().GetAssignmentText(3, 0), std::u16string(120, u'x'));
  // The item is replaced in place, so the list still holds one item, now 121 characters long.
  list.m_items[0] = std::u16string(121, u'x');
  EXPECT_EQ(d().GetAssignmentText(3, 0), std::u16string(121, u'x') + u" ... ...");
}

TEST_F(AssignmentText, CombinationIsNeverCut) {
  const int s = KeySlot(3, 1);
  d().m_nMode[s] = KEYMODE_COMBO;
  for (int i = 0; i < 60; ++i) d().m_listComboKey[s].SetItemText(200000, u"SPACEBAR");
  // Sixty 8-character items and fifty-nine 3-character separators make 657 characters, far past
  // 120, yet nothing is cut.
  EXPECT_EQ(d().GetAssignmentText(3, 1).size(), 60u * 8 + 59u * 3);
}

TEST_F(AssignmentText, SlotsOutsideTheTablesAreEmpty) {
  // Slot 217 is key 108 on layer 1, so it is the highest slot. Key 109 and negative or huge keys
  // or layers fall outside the tables.
  d().m_nMode[217] = KEYMODE_SINGLE;
  d().m_nHWCode[217] = 1;
  EXPECT_EQ(d().GetAssignmentText(108, 1), u"ESC");  // the last slot
  EXPECT_EQ(d().GetAssignmentText(109, 0), u"");
  EXPECT_EQ(d().GetAssignmentText(-1, 0), u"");
  EXPECT_EQ(d().GetAssignmentText(0, -1), u"");
  EXPECT_EQ(d().GetAssignmentText(INT_MAX, 1), u"");
}

}  // namespace
