/*
 * Checks the static key layout tables. Device types map to one of five layout families by ranges
 * of ten, and every family numbers its keys 1..keyCount, with item ids starting at 100. Key names
 * and tooltips are pinned where key groups begin and end, and family 3 repeats the first 87 keys
 * of family 2. Family 2 also has the only empty record in the records a screen writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/layout/key_layouts.h"

namespace {

// Plain cast; 0 is LayoutFamily::None, which has no layout.
LayoutFamily F(int n) { return static_cast<LayoutFamily>(n); }

// Precondition: the family has a layout and the key is in 1..keyCount, since the Find result is
// used without a check.
std::u16string Name(int family, int key) {
  return std::u16string(KeyLayoutOfFamily(F(family))->Find(key)->name);
}
std::u16string Tip(int family, int key) {
  return std::u16string(KeyLayoutOfFamily(F(family))->Find(key)->tip);
}

// Every type below 10, negatives included, gives family 1 with 82 keys. Then 10–19 give 2/108,
// 20–29 give 3/87, 30–39 give 4/68 and 40–49 give 5/99. Types of 50 and up give no family, 0 keys
// and a null layout.
TEST(KeyLayouts, FamilyIsChosenBySignedThresholds) {
  struct Case {
    int type, family, keys;
  } cases[] = {{-7, 1, 82},  {0, 1, 82},   {1, 1, 82},   {6, 1, 82},   {9, 1, 82},
               {10, 2, 108}, {16, 2, 108}, {19, 2, 108}, {20, 3, 87},  {29, 3, 87},
               {30, 4, 68},  {39, 4, 68},  {40, 5, 99},  {49, 5, 99},  {50, 0, 0},
               {1000, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(FamilyOfDeviceType(c.type), F(c.family));
    EXPECT_EQ(KeyCountOfDeviceType(c.type), c.keys);
    if (c.family == 0) {
      EXPECT_EQ(KeyLayoutOf(c.type), nullptr);
    } else {
      ASSERT_NE(KeyLayoutOf(c.type), nullptr);
      EXPECT_EQ(KeyLayoutOf(c.type)->family, F(c.family));
      EXPECT_EQ(KeyLayoutOf(c.type)->keyCount, c.keys);
    }
  }
  EXPECT_EQ(KeyLayoutOfFamily(LayoutFamily::None), nullptr);
  // The list holds 24 device types.
  EXPECT_EQ(KnownDeviceTypes().size(), 24u);
}

TEST(KeyLayouts, IndexesAndIdsAreContiguous) {
  for (int f = 1; f <= KEY_FAMILY_COUNT; ++f) {
    const KeyLayout* l = KeyLayoutOfFamily(F(f));
    ASSERT_EQ(l->keys.size(), static_cast<std::size_t>(l->keyCount));
    for (int k = 1; k <= l->keyCount; ++k) {
      EXPECT_EQ(l->Find(k)->keyIndex, k);
      // Item ids are 99 plus the key index, so key 1 is item 100 and key 108 of family 2 is item
      // 207.
      EXPECT_EQ(l->Find(k)->ItemId(), 99 + k);
      EXPECT_FALSE(l->Find(k)->name.empty());
    }
    // Find returns nullptr for indexes outside 1..keyCount, including 0.
    EXPECT_EQ(l->Find(0), nullptr);
    EXPECT_EQ(l->Find(l->keyCount + 1), nullptr);
  }
}

// Names at the first and last key of each row or block; a shifted table shows up as a wrong name
// at one of these edges.
TEST(KeyLayouts, SequencesSitWhereTheListsSayAndEndRight) {
  struct Case {
    int family, key;
    const char16_t* name;
  } cases[] = {
      {1, 1, u"Esc"},        {1, 14, u"Del"},       {1, 15, u"~"},          {1, 28, u"BackSpace"},
      {1, 29, u"Home"},      {1, 43, u"\\"},        {1, 44, u"PgUp"},       {1, 45, u"Caps Lock"},
      {1, 58, u"PgDown"},    {1, 70, u"Shift"},     {1, 71, u"Up"},         {1, 72, u"End"},
      {1, 76, u"Space"},     {1, 82, u"Right"},     {2, 66, u"Shift"},      {2, 73, u"LMenu"},
      {2, 75, u"PrtScreen"}, {2, 81, u"Delete"},    {2, 87, u"Right"},      {2, 88, u"PlayPause"},
      {2, 89, u"PreviousTrack"}, {2, 90, u"NextTrack"}, {2, 92, u"NumLock"}, {2, 99, u"KP+"},
      {2, 108, u"KPEnter"},  {3, 87, u"Right"},     {4, 1, u"Esc"},         {4, 2, u"1"},
      {4, 14, u"BackSpace"}, {4, 15, u"~"},         {4, 16, u"Tab"},        {4, 30, u"PgUp"},
      {4, 62, u"Space"},     {4, 68, u"Right"},     {5, 14, u"Program"},    {5, 18, u"Delete"},
      {5, 19, u"~"},         {5, 36, u"KP-"},       {5, 54, u"KP+"},        {5, 67, u"Enter"},
      {5, 83, u"Up"},        {5, 86, u"KP3"},       {5, 91, u"Alt"},        {5, 92, u"Fn"},
      {5, 97, u"KP0"},       {5, 99, u"KPEnter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " key " << c.key);
    EXPECT_EQ(Name(c.family, c.key), c.name);
  }
}

// Key by key, names and tooltips match those of family 2 up to 87, and none of these keys is a
// keypad key or PlayPause.
TEST(KeyLayouts, Family3IsTheFirst87KeysOf108) {
  const KeyLayout* f2 = KeyLayoutOfFamily(F(2));
  const KeyLayout* f3 = KeyLayoutOfFamily(F(3));
  for (int k = 1; k <= 87; ++k) {
    EXPECT_EQ(f3->Find(k)->name, f2->Find(k)->name);
    EXPECT_EQ(f3->Find(k)->tip, f2->Find(k)->tip);
  }
  for (int k = 1; k <= 87; ++k) {
    EXPECT_EQ(f3->Find(k)->name.find(u"KP"), std::u16string_view::npos);
    EXPECT_NE(f3->Find(k)->name, u"PlayPause");
  }
}

TEST(KeyLayouts, TooltipsTellModifiersApart) {
  struct Case {
    int family, key;
    const char16_t* tip;
  } cases[] = {
      {1, 73, u"Ctrl"}, {1, 74, u"LWin"}, {1, 75, u"LAlt"}, {1, 77, u"RAlt"}, {1, 78, u"Fn"},
      {1, 79, u"RCtrl"}, {2, 67, u"Ctrl"}, {2, 68, u"LWin"}, {2, 69, u"LAlt"}, {2, 71, u"RAlt"},
      {2, 72, u"RWin"}, {2, 73, u"RightApp"}, {2, 74, u"RCtrl"}, {2, 75, u"PrintScreen"},
      {3, 72, u"RWin"}, {3, 75, u"PrintScreen"}, {4, 60, u"LWin"}, {4, 61, u"LAlt"},
      {4, 63, u"RAlt"}, {4, 64, u"Fn"}, {4, 65, u"RCtrl"}, {5, 15, u"PrtScreen"},
      {5, 88, u"LWin"}, {5, 89, u"LAlt"}, {5, 91, u"RAlt"}, {5, 92, u"RWin"}, {5, 93, u"RCtrl"},
      {1, 59, u"Shift"}, {1, 70, u"Shift"}, {5, 1, u"Esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " key " << c.key);
    EXPECT_EQ(Tip(c.family, c.key), c.tip);
  }
  // The two Alt keys share a name and differ in index and tooltip.
  EXPECT_EQ(Name(5, 89), Name(5, 91));
  EXPECT_NE(Tip(5, 89), Tip(5, 91));
}

// Only family 2 skips a record after key 89. RecordOffset(89) is 88 and key 90 lands at 90,
// leaving record 89 empty, so the span is 108 keys plus the one gap, 109.
TEST(KeyLayouts, Only108KeyFamilyLeavesARecordGap) {
  for (int f = 1; f <= KEY_FAMILY_COUNT; ++f) {
    const KeyLayout* l = KeyLayoutOfFamily(F(f));
    EXPECT_EQ(l->recordGapAfterKey, f == 2 ? 89 : 0);
  }
  const KeyLayout* f2 = KeyLayoutOfFamily(F(2));
  EXPECT_EQ(f2->RecordOffset(89), 88);
  EXPECT_EQ(f2->RecordOffset(90), 90);
  EXPECT_EQ(f2->RecordSpan(), 109);
}

}  // namespace
