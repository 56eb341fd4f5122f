/*
 * Pins the main window's tables. These are the key rectangles MainKeyRects returns for each layout
 * family, and the plan MainWindowPlanOf builds for each device type: its variant, its button and
 * label ids in order, its record count, and its label texts, fonts, colours and rectangles. It
 * also pins the picture ids SkinPictureIds gives each device type. Key numbers in these tests
 * start at 1, while the returned rectangle arrays start at 0, and KeyRect bridges the two.
 * Rectangles are compared as half-open spans, so two rectangles that only share an edge do not
 * overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "app/core/skin_ids.h"
#include "app/main/main_window_tables.h"

namespace {

// Lets the tests loop over families as plain numbers 1 to KEY_FAMILY_COUNT.
LayoutFamily F(int n) { return static_cast<LayoutFamily>(n); }

// The key number starts at 1, so key 1 reads element 0.
RECT KeyRect(int family, int key) { return MainKeyRects(F(family))[static_cast<std::size_t>(key - 1)]; }

TEST(MainKeyRects, TellingRectanglesAreExact) {
  struct Case {
    int family, key;
    RECT r;
  } cases[] = {
      {1, 1, {229, 172, 274, 219}},   {1, 14, {881, 172, 926, 219}},
      {1, 28, {795, 229, 883, 276}},  {1, 29, {883, 229, 927, 276}},
      {1, 30, {229, 276, 297, 320}},  {1, 44, {883, 276, 927, 320}},
      {1, 45, {229, 320, 313, 364}},  {1, 57, {790, 320, 882, 364}},
      {1, 59, {229, 364, 333, 408}},  {1, 70, {768, 364, 839, 408}},
      {1, 71, {839, 364, 883, 408}},  {1, 76, {399, 408, 665, 452}},
      {1, 82, {882, 408, 925, 452}},  {2, 1, {95, 179, 142, 227}},
      {2, 75, {816, 179, 863, 227}},  {2, 88, {969, 179, 1017, 227}},
      {2, 91, {1113, 179, 1161, 227}}, {2, 27, {709, 237, 803, 285}},
      {2, 92, {969, 237, 1017, 285}}, {2, 99, {1113, 285, 1161, 381}},
      {2, 54, {697, 333, 803, 380}},  {2, 84, {863, 380, 910, 427}},
      {2, 108, {1113, 381, 1161, 475}}, {2, 70, {272, 427, 567, 474}},
      {2, 106, {969, 428, 1065, 475}}, {3, 1, {196, 179, 243, 227}},
      {3, 70, {373, 428, 668, 475}},  {4, 1, {251, 209, 298, 257}},
      {4, 14, {864, 209, 956, 257}},  {4, 15, {956, 209, 1003, 257}},
      {4, 30, {955, 257, 1002, 304}}, {4, 44, {956, 304, 1003, 351}},
      {4, 57, {909, 351, 956, 398}},  {4, 58, {956, 351, 1003, 398}},
      {4, 62, {428, 398, 724, 446}},  {5, 1, {177, 178, 224, 224}},
      {5, 14, {830, 178, 877, 224}},  {5, 18, {1029, 178, 1076, 224}},
      {5, 32, {790, 238, 886, 284}},  {5, 36, {1029, 238, 1076, 284}},
      {5, 54, {1029, 284, 1076, 380}}, {5, 67, {779, 332, 886, 379}},
      {5, 83, {838, 381, 886, 428}},  {5, 99, {1029, 378, 1076, 474}},
      {5, 90, {354, 426, 648, 474}},  {5, 97, {935, 426, 982, 474}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "family " << c.family << " key " << c.key);
    EXPECT_EQ(KeyRect(c.family, c.key), c.r);
  }
  // Function keys 1, 5 and 9 start where the skin has them.
  EXPECT_EQ(KeyRect(1, 2).left, 292);
  EXPECT_EQ(KeyRect(1, 6).left, 488);
  EXPECT_EQ(KeyRect(1, 10).left, 684);
  EXPECT_EQ(KeyRect(2, 2).left, 189);
  EXPECT_EQ(KeyRect(2, 6).left, 402);
  EXPECT_EQ(KeyRect(2, 10).left, 614);
  // The arrows of family 5 span 791..933 on 428-476.
  EXPECT_EQ(KeyRect(5, 94).left, 791);
  EXPECT_EQ(KeyRect(5, 96).right, 933);
  // All three arrow keys share one row, 428 to 476.
  for (int k = 94; k <= 96; ++k) {
    EXPECT_EQ(KeyRect(5, k).top, 428);
    EXPECT_EQ(KeyRect(5, k).bottom, 476);
  }
}

TEST(MainKeyRects, Family3IsFamily2MovedRightAndBelowTheFunctionRowDown) {
  for (int k = 1; k <= 87; ++k) {
    SCOPED_TRACE(k);
    const RECT a = KeyRect(2, k);
    const RECT b = KeyRect(3, k);
    // The row whose top is 179 keeps its height; every other row moves down one pixel. For
    // example, family 2 key 27 at {709, 237, 803, 285} becomes {810, 238, 904, 286} in family 3.
    // Keys above 87 are not compared.
    const int dy = (a.top == 179) ? 0 : 1;
    EXPECT_EQ(b, (RECT{a.left + 101, a.top + dy, a.right + 101, a.bottom + dy}));
  }
}

TEST(MainKeyRects, KeysAreKeySizedAndOverlapOnlyWhereTheSkinDoes) {
  // Pairs of keys (lower index first) whose rectangles share pixels.
  const std::set<std::pair<int, int>> known5 = {{54, 86}, {54, 99}, {86, 99}};
  for (int f = 1; f <= KEY_FAMILY_COUNT; ++f) {
    const auto rects = MainKeyRects(F(f));
    ASSERT_EQ(rects.size(), static_cast<std::size_t>(KeyLayoutOfFamily(F(f))->keyCount));
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "family " << f << " key " << i + 1);
      const RECT& r = rects[i];
      // The widest keys are the space bars, such as family 2 key 70 at 295 pixels. The tallest are
      // the two-row keypad keys, such as family 2 key 99 at 96 pixels.
      EXPECT_GE(r.Width(), 43);
      EXPECT_LE(r.Width(), 300);
      EXPECT_GE(r.Height(), 44);
      EXPECT_LE(r.Height(), 96);
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        // Each unordered pair is checked once, with the lower key first, which is the order the
        // known5 pairs use.
        const bool expected = f == 5 && known5.count({static_cast<int>(i + 1), static_cast<int>(j + 1)});
        EXPECT_EQ(Overlaps(r, rects[j]), expected) << "with key " << j + 1;
      }
    }
  }
}

// Every fixed item and key lies inside the picture, and no button covers a key.
TEST(MainWindowPlan, ItemsLieInsideThePictureAndButtonsMissKeys) {
  for (int type : KnownDeviceTypes()) {
    SCOPED_TRACE(type);
    const auto plan = MainWindowPlanOf(type);
    ASSERT_TRUE(plan);
    // An item is inside if its half-open rectangle fits the picture and is not empty.
    auto inside = [](const RECT& r) {
      return r.left >= 0 && r.top >= 0 && r.right <= MAIN_PICTURE_WIDTH &&
             r.bottom <= MAIN_PICTURE_HEIGHT && !r.IsEmpty();
    };
    for (const RECT& k : plan->keyRects) EXPECT_TRUE(inside(k));
    for (const FixedItem& b : plan->buttons) {
      EXPECT_TRUE(inside(b.rect));
      // Buttons must miss both the keys and the info panel. Labels only need to lie inside the
      // picture, since they may sit over their buttons.
      for (const RECT& k : plan->keyRects) EXPECT_FALSE(Overlaps(b.rect, k)) << b.id;
      EXPECT_FALSE(Overlaps(b.rect, MAIN_INFO_PANEL)) << b.id;
    }
    for (const FixedItem& l : plan->labels) EXPECT_TRUE(inside(l.rect));
    for (const RECT& k : plan->keyRects) EXPECT_FALSE(Overlaps(k, MAIN_INFO_PANEL));
  }
}

// Ids keeps the order, so comparing lists also checks the order of the items.
std::vector<int> Ids(std::span<const FixedItem> items) {
  std::vector<int> ids;
  for (const FixedItem& i : items) ids.push_back(i.id);
  return ids;
}

TEST(MainWindowPlan, VariantsFollowTheDeviceType) {
  const std::vector<int> legend = {55, 56, 57, 58, 59, 60, 61};
  // Appends the seven legend ids after each label list.
  auto withLegend = [&](std::vector<int> v) {
    v.insert(v.end(), legend.begin(), legend.end());
    return v;
  };
  struct Case {
    int type;
    MainVariant variant;
    std::vector<int> buttons, labels;
    // The records column matches the lists. For example, type 3 has one button and one label fewer
    // than type 1, and its count is 113 against 115.
    int records;
  } cases[] = {
      {1, MainVariant::Family1, {87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 86, 83, 85, 97},
       withLegend({70, 71, 72, 73, 74, 75, 76, 67, 66, 65, 77, 78}), 115},
      {0, MainVariant::Family1, {87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 86, 83, 85, 97},
       withLegend({70, 71, 72, 73, 74, 75, 76, 67, 66, 65, 77, 78}), 115},
      {3, MainVariant::Family1NoLight, {87, 88, 89, 90, 91, 92, 93, 95, 96, 86, 83, 85, 97},
       withLegend({70, 71, 72, 73, 75, 76, 67, 66, 65, 77, 78}), 113},
      {14, MainVariant::Wide, {88, 87, 89, 90, 91, 92, 93, 95, 96, 86, 83, 85, 97, 98},
       withLegend({70, 71, 72, 73, 75, 76, 67, 82, 65, 77, 78}), 141},
      {26, MainVariant::Wide, {88, 87, 89, 90, 91, 92, 93, 95, 96, 86, 83, 85, 97, 98},
       withLegend({70, 71, 72, 73, 75, 76, 67, 82, 65, 77, 78}), 119},
      {31, MainVariant::Wide, {88, 87, 89, 90, 91, 92, 93, 95, 96, 86, 83, 85, 97, 98},
       withLegend({70, 71, 72, 73, 75, 76, 67, 82, 65, 77, 78}), 100},
      {44, MainVariant::Wide, {88, 87, 89, 90, 91, 92, 93, 95, 96, 86, 83, 85, 97, 98},
       withLegend({70, 71, 72, 73, 75, 76, 67, 82, 65, 77, 78}), 131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto plan = MainWindowPlanOf(c.type);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->variant, c.variant);
    EXPECT_EQ(Ids(plan->buttons), c.buttons);
    EXPECT_EQ(Ids(plan->labels), c.labels);
    EXPECT_EQ(plan->RecordCount(), c.records);
    EXPECT_LE(plan->RecordCount(), MAIN_ITEM_COUNT);
    for (const FixedItem& b : plan->buttons) EXPECT_FALSE(b.label);
    for (const FixedItem& l : plan->labels) EXPECT_TRUE(l.label);
  }
  // Types 2 and 5 share type 3's variant. Type 50 has no plan at all.
  for (int type : {2, 5}) EXPECT_EQ(MainWindowPlanOf(type)->variant, MainVariant::Family1NoLight);
  EXPECT_FALSE(MainWindowPlanOf(50));
}

const FixedItem* Find(std::span<const FixedItem> items, int id) {
  for (const FixedItem& i : items)
    if (i.id == id) return &i;
  return nullptr;
}

TEST(MainWindowPlan, ButtonsMoveOneSlotWithoutTheBacklightButton) {
  const auto full = MainWindowPlanOf(1);
  const auto reduced = MainWindowPlanOf(2);
  // Without the backlight button, Save moves 97 pixels right, from 40 to 137, and keeps its width
  // of 90 and its rows 92 to 128.
  EXPECT_EQ(Find(full->buttons, ITEM_SAVE)->rect, (RECT{40, 92, 130, 128}));
  EXPECT_EQ(Find(reduced->buttons, ITEM_SAVE)->rect, (RECT{137, 92, 227, 128}));
  EXPECT_EQ(Find(reduced->buttons, ITEM_WRITE_KEYS)->rect, (RECT{428, 92, 518, 128}));
  EXPECT_EQ(Find(reduced->labels, ITEM_LABEL_SAVE)->rect, (RECT{137, 101, 227, 130}));
  EXPECT_EQ(Find(reduced->labels, ITEM_LABEL_WRITE_KEYS)->rect, (RECT{428, 101, 518, 130}));
  // Nothing is left in the first slot.
  for (const auto& items : {reduced->buttons, reduced->labels})
    for (const FixedItem& i : items) EXPECT_FALSE(PtInRect(i.rect, {80, 110})) << i.id;
  // The rest stays where device types 1 and 4 have it.
  for (int id : {ITEM_HELP, ITEM_TO_TRAY, ITEM_EXIT, ITEM_LOAD, ITEM_LANGUAGE, ITEM_LAYER_TOP})
    EXPECT_EQ(Find(reduced->buttons, id)->rect, Find(full->buttons, id)->rect) << id;
}

TEST(MainWindowPlan, LabelsCarryTheirTextsFontsAndColours) {
  const auto f1 = MainWindowPlanOf(4);
  const auto f4 = MainWindowPlanOf(33);
  const auto f5 = MainWindowPlanOf(41);
  // Each language's caption names a different language: the Korean text reads English, the English
  // text reads Chinese, and the Chinese text reads Korean.
  const FixedItem* lang = Find(f5->labels, ITEM_LABEL_LANGUAGE);
  EXPECT_EQ(lang->korean, u"English");
  EXPECT_EQ(lang->chinese, u"한글");
  EXPECT_EQ(lang->english, u"简体中文");
  EXPECT_EQ(Find(f1->labels, ITEM_LABEL_LAYER_FN)->korean, u"FN조합키 설정");
  EXPECT_EQ(Find(f5->labels, ITEM_LABEL_LAYER_FN)->korean, u"FN조합키");
  EXPECT_EQ(Find(f1->labels, ITEM_LABEL_DRT)->chinese, u"动态点设置");
  // Type 4 has the DRT label and no trigger label; type 41 has the reverse.
  EXPECT_EQ(Find(f1->labels, ITEM_LABEL_TRIGGER), nullptr);
  EXPECT_EQ(Find(f5->labels, ITEM_LABEL_DRT), nullptr);
  EXPECT_EQ(Find(f5->labels, ITEM_LABEL_TRIGGER)->korean, u"래피드 트리거");
  EXPECT_EQ(Find(f1->labels, ITEM_LABEL_WRITE_LIGHT)->english, u"LightSet");
  // The open and counter labels shift by one or two pixels between types 33 and 41.
  EXPECT_EQ(Find(f4->labels, ITEM_LABEL_OPEN)->rect, (RECT{316, 125, 396, 148}));
  EXPECT_EQ(Find(f5->labels, ITEM_LABEL_OPEN)->rect, (RECT{315, 125, 395, 148}));
  EXPECT_EQ(Find(f4->labels, ITEM_LABEL_COUNTER)->rect, (RECT{858, 125, 938, 148}));
  EXPECT_EQ(Find(f5->labels, ITEM_LABEL_COUNTER)->rect, (RECT{860, 125, 940, 148}));
  // Layer labels turn green when selected; left-aligned 22 pixels into
  // their buttons on the wide layout, centred on family 1.
  for (int id : {ITEM_LABEL_LAYER_TOP, ITEM_LABEL_LAYER_FN}) {
    EXPECT_EQ(Find(f5->labels, id)->textSelected, RGB(0, 255, 0));
    EXPECT_EQ(Find(f5->labels, id)->format, DT_LEFT);
    EXPECT_EQ(Find(f1->labels, id)->format, DT_CENTER);
  }
  // On the wide layout the label starts 22 pixels inside its layer button.
  EXPECT_EQ(Find(f5->labels, ITEM_LABEL_LAYER_TOP)->rect.left,
            Find(f5->buttons, ITEM_LAYER_TOP)->rect.left + 22);
  EXPECT_EQ(Find(f5->labels, ITEM_LABEL_SAVE)->textSelected, RGB(200, 200, 200));
  for (const auto& plan : {f1, f4, f5})
    for (const FixedItem& l : plan->labels) {
      EXPECT_EQ(l.fontSize, 13);
      EXPECT_EQ(l.text, RGB(200, 200, 200));
    }
  // Legend: modes 2..8 from the top, family 1 on a 25-pixel pitch, the others on 22.
  for (int i = 0; i < 7; ++i) {
    // Legend i of family 1 spans 520 + 25i to 540 + 25i. The last one, i = 6, gives 670 to 690,
    // the power legend's rectangle. Type 33 on a 22-pixel pitch ends at 645 to 665.
    EXPECT_EQ(Find(f1->labels, 55 + i)->rect, (RECT{1130, 520 + 25 * i, 1200, 540 + 25 * i}));
    EXPECT_EQ(Find(f4->labels, 55 + i)->rect, (RECT{1125, 513 + 22 * i, 1200, 533 + 22 * i}));
    EXPECT_EQ(Find(f4->labels, 55 + i)->format, DT_LEFT);
  }
  EXPECT_EQ(Find(f1->labels, ITEM_LEGEND_EMULATE)->korean, u"애뮬레이터");
  EXPECT_EQ(Find(f1->labels, ITEM_LEGEND_POWER)->chinese, u"电源键");
}

TEST(MainPictures, IdsPerDeviceType) {
  const auto main = [](int type) { return SkinPictureIds::ForDeviceType(type).main; };
  EXPECT_EQ(main(1)[0], 101);
  EXPECT_EQ(main(2)[2], 145);
  EXPECT_EQ(main(44), (std::array<int, 3>{253, 257, 249}));
  // Types without pictures get three zero ids, and these are excluded from the uniqueness check
  // below.
  for (int type : {0, 6, 16, 27, 35, 45, 50}) EXPECT_EQ(main(type), (std::array<int, 3>{})) << type;
  std::set<int> seen;
  for (int type : KnownDeviceTypes()) {
    for (int id : main(type)) {
      EXPECT_GT(id, 0) << type;
      // No picture id may be shared by two device types, or by two pictures of one type.
      EXPECT_TRUE(seen.insert(id).second) << type;
    }
  }
}

}  // namespace
