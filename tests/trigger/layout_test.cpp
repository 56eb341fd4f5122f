// The trigger screen's records of the five families: which item a point at
// design size reaches (gaps, shared edges, texts over their buttons, the
// Track overlap), the 108-key family's empty record, the info panel over
// keys 15 to 17, the rectangles at UI scale 1.5 and the moved 82-key table.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/skin.h"

#include "tests/trigger/trigger_fixture.h"

namespace triggertest {
namespace {

// Returned by IdAt when ItemAt finds no item at the point (a negative index).
constexpr int kNone = -1;
// Turns a 1-based key index into its item id, which `RecordsOfEachFamily` checks as `ITEM_KEY_BASE
// + m_nKeyIndex`; for example, Key(45) is `ITEM_KEY_BASE + 45`.
constexpr int Key(int k) { return ITEM_KEY_BASE + k; }

// A screen whose records are written by one family's builder, unscaled.
class Built : public VellDialogTrigger {
 public:
  // Runs the builder of the one matching family and applies no scale, so the rectangles stay at
  // design size. With a family that is not in the table, no builder runs.
  explicit Built(LayoutFamily family) {
    // Each family is paired with its `VellDialogTrigger` builder through a pointer to member
    // function. Each family appears once, so at most one builder runs.
    static constexpr std::pair<LayoutFamily, void (VellDialogTrigger::*)()> kBuilders[] = {
        {LayoutFamily::Keys82, &VellDialogTrigger::BuildLayout82},
        {LayoutFamily::Keys108, &VellDialogTrigger::BuildLayout108},
        {LayoutFamily::Keys87, &VellDialogTrigger::BuildLayout87},
        {LayoutFamily::Keys68, &VellDialogTrigger::BuildLayout68},
        {LayoutFamily::Keys99, &VellDialogTrigger::BuildLayout99},
    };
    // The whole table is scanned; the call `(this->*build)()` runs that builder on this object.
    for (const auto& [f, build] : kBuilders) {
      if (f == family) (this->*build)();
    }
  }
  // ItemAt gives a record index, and the record at that index supplies the id, so tests compare
  // ids rather than positions in `m_skinItems`.
  int IdAt(POINT p) const {
    const int i = ItemAt(p);
    return i < 0 ? kNone : m_skinItems[static_cast<std::size_t>(i)].m_nId;
  }
};

// Each case names the family whose builder lays out the screen, a point in design coordinates, and
// the id expected there (kNone for no item).
struct HitCase {
  const char* name;
  LayoutFamily family;
  POINT point;
  int id;
};

// The edge pairs show that a rectangle's right and bottom edges are not part of it. Key 45 reaches
// x 163 and y 299, but not x 164 or y 300. Where Track overlaps keys 1 and 3, Track wins: (100,
// 115) reaches Track, while (100, 129), below it, reaches key 1.
constexpr HitCase kHits[] = {
    // Fixed items, every family alike: a button's text acts as the button,
    // the title is a label that does nothing.
    {"Select All text", LayoutFamily::Keys108, {150, 430}, TRIGGER_ITEM_SELECT_ALL},
    {"Update text", LayoutFamily::Keys108, {700, 440}, TRIGGER_ITEM_WRITE},
    {"Track text", LayoutFamily::Keys108, {60, 120}, TRIGGER_ITEM_TRACK},
    {"title", LayoutFamily::Keys108, {600, 20}, TRIGGER_LABEL_TITLE},
    {"value ranges", LayoutFamily::Keys87, {300, 80}, TRIGGER_LABEL_RANGES},
    {"close box", LayoutFamily::Keys68, {1218, 12}, TRIGGER_ITEM_CLOSE},
    {"right of the close box", LayoutFamily::Keys68, {1238, 12}, kNone},
    // 82 keys.
    {"82: between keys 46 and 47", LayoutFamily::Keys82, {207, 280}, kNone},
    {"82: key 45's right edge", LayoutFamily::Keys82, {164, 280}, kNone},
    {"82: key 45's last column", LayoutFamily::Keys82, {163, 280}, Key(45)},
    {"82: key 45's bottom edge", LayoutFamily::Keys82, {100, 300}, kNone},
    {"82: key 45's last row", LayoutFamily::Keys82, {100, 299}, Key(45)},
    {"82: wide gap after key 5", LayoutFamily::Keys82, {330, 130}, kNone},
    {"82: wide gap after key 13", LayoutFamily::Keys82, {720, 115}, kNone},
    {"82: gap after key 1, below Track", LayoutFamily::Keys82, {130, 140}, kNone},
    {"82: gap after key 1, in Track", LayoutFamily::Keys82, {130, 120}, TRIGGER_ITEM_TRACK},
    {"82: key 1 under Track", LayoutFamily::Keys82, {100, 115}, TRIGGER_ITEM_TRACK},
    {"82: key 3 under Track's text", LayoutFamily::Keys82, {200, 128}, TRIGGER_ITEM_TRACK},
    {"82: key 1 below Track", LayoutFamily::Keys82, {100, 129}, Key(1)},
    {"82: key 3 right of Track", LayoutFamily::Keys82, {230, 115}, Key(3)},
    {"82: between the first rows", LayoutFamily::Keys82, {300, 160}, kNone},
    {"82: between rows 2 and 3", LayoutFamily::Keys82, {240, 213}, kNone},
    {"82: column before key 72, a pixel right", LayoutFamily::Keys82, {734, 320}, kNone},
    {"82: key 72", LayoutFamily::Keys82, {735, 320}, Key(72)},
    {"82: space bar", LayoutFamily::Keys82, {400, 360}, Key(76)},
    // 108 keys.
    {"108: between keys 1 and 2", LayoutFamily::Keys108, {330, 130}, kNone},
    {"108: between the first rows", LayoutFamily::Keys108, {300, 155}, kNone},
    {"108: between middle and right block", LayoutFamily::Keys108, {1015, 180}, kNone},
    {"108: key 27 ends where 78 begins", LayoutFamily::Keys108, {889, 180}, Key(78)},
    {"108: key 27's last column", LayoutFamily::Keys108, {888, 180}, Key(27)},
    {"108: middle block's empty row", LayoutFamily::Keys108, {950, 260}, kNone},
    {"108: beside key 84", LayoutFamily::Keys108, {900, 300}, kNone},
    {"108: key 99 upper half", LayoutFamily::Keys108, {1150, 205}, Key(99)},
    {"108: key 99 lower half", LayoutFamily::Keys108, {1150, 270}, Key(99)},
    {"108: key 108", LayoutFamily::Keys108, {1150, 360}, Key(108)},
    {"108: key 106 spans two columns", LayoutFamily::Keys108, {1090, 340}, Key(106)},
    {"108: y 321 in the main block", LayoutFamily::Keys108, {400, 321}, Key(69)},
    {"108: y 321 on key 84", LayoutFamily::Keys108, {950, 321}, Key(84)},
    {"108: y 321 on key 104", LayoutFamily::Keys108, {1080, 321}, Key(104)},
    {"108: y 322 on key 86", LayoutFamily::Keys108, {950, 322}, Key(86)},
    // 87 keys.
    {"87: x 481 on the top row", LayoutFamily::Keys87, {481, 120}, Key(3)},
    {"87: x 974 on the second row", LayoutFamily::Keys87, {974, 180}, Key(78)},
    {"87: y 201 under key 14", LayoutFamily::Keys87, {400, 201}, Key(28)},
    {"87: between keys 1 and 2", LayoutFamily::Keys87, {420, 120}, kNone},
    {"87: between keys 13 and 75", LayoutFamily::Keys87, {970, 120}, kNone},
    {"87: between keys 41 and 81", LayoutFamily::Keys87, {968, 220}, kNone},
    {"87: right of key 54", LayoutFamily::Keys87, {980, 260}, kNone},
    {"87: left of key 84", LayoutFamily::Keys87, {1016, 300}, kNone},
    {"87: key 84's first column", LayoutFamily::Keys87, {1017, 300}, Key(84)},
    {"87: key 84 over key 87", LayoutFamily::Keys87, {1057, 300}, Key(84)},
    {"87: y 322 on key 86", LayoutFamily::Keys87, {1015, 322}, Key(86)},
    {"87: y 362 on the main block", LayoutFamily::Keys87, {900, 362}, Key(73)},
    {"87: y 362 under key 86", LayoutFamily::Keys87, {1030, 362}, kNone},
    // 68 keys.
    {"68: x 446 on the top row", LayoutFamily::Keys68, {446, 150}, Key(2)},
    {"68: y 175 under key 1", LayoutFamily::Keys68, {420, 175}, Key(16)},
    {"68: x 1009 on the second row", LayoutFamily::Keys68, {1009, 200}, Key(30)},
    {"68: x 1049 on the fifth row", LayoutFamily::Keys68, {1049, 300}, kNone},
    {"68: key 68's last column", LayoutFamily::Keys68, {1048, 335}, Key(68)},
    {"68: below the block", LayoutFamily::Keys68, {500, 336}, kNone},
    // 99 keys.
    {"99: x 1071 on key 54", LayoutFamily::Keys99, {1071, 220}, Key(54)},
    {"99: y 200 on key 54", LayoutFamily::Keys99, {1080, 200}, Key(54)},
    {"99: y 280 on key 99", LayoutFamily::Keys99, {1080, 280}, Key(99)},
    {"99: x 909 on key 83", LayoutFamily::Keys99, {909, 300}, Key(83)},
    {"99: y 322 on key 95", LayoutFamily::Keys99, {920, 322}, Key(95)},
    {"99: between keys 86 and 99", LayoutFamily::Keys99, {1070, 300}, kNone},
    {"99: x 950 on the third row", LayoutFamily::Keys99, {950, 220}, kNone},
    {"99: above key 83", LayoutFamily::Keys99, {920, 281}, kNone},
    {"99: between keys 93 and 94", LayoutFamily::Keys99, {868, 330}, kNone},
    {"99: between keys 96 and 97", LayoutFamily::Keys99, {990, 340}, kNone},
    {"99: below the main block's last row", LayoutFamily::Keys99, {500, 360}, kNone},
    {"99: first row, x 1110", LayoutFamily::Keys99, {1110, 120}, kNone},
    {"99: first row gap", LayoutFamily::Keys99, {387, 120}, kNone},
};

// A fresh screen is built for every case, and the case name is streamed so that a failing point
// identifies itself while the loop goes on.
TEST(TriggerLayout, PointsReachTheirItems) {
  for (const HitCase& c : kHits) {
    const Built screen(c.family);
    EXPECT_EQ(screen.IdAt(c.point), c.id) << c.name;
  }
}

// Whatever its key count, every family fills the same record layout: fixed items and labels at
// indexes 0 to 16, then key slots from index 17 onward.
TEST(TriggerLayout, RecordsOfEachFamily) {
  struct Case {
    LayoutFamily family;
    int keys;
  } cases[] = {{LayoutFamily::Keys82, 82},
               {LayoutFamily::Keys108, 108},
               {LayoutFamily::Keys87, 87},
               {LayoutFamily::Keys68, 68},
               {LayoutFamily::Keys99, 99}};
  for (const Case& c : cases) {
    const Built screen(c.family);
    const auto& items = screen.m_skinItems;
    // Every family has 126 records, even with 68 keys, so the key count is read from the ids
    // rather than from the size.
    ASSERT_EQ(items.size(), 126u);
    int keys = 0, labels = 0;
    for (const SkinItem& item : items) {
      // Key ids lie above `ITEM_KEY_BASE`; an empty record's id of -1 is not counted.
      if (item.m_nId > ITEM_KEY_BASE) {
        ++keys;
        EXPECT_EQ(item.m_nId, ITEM_KEY_BASE + item.m_nKeyIndex);
        EXPECT_FALSE(item.m_bLabel);
      }
      // The bool adds one for each label record.
      labels += item.m_bLabel;
    }
    EXPECT_EQ(keys, c.keys) << c.keys;
    EXPECT_EQ(labels, 9) << c.keys;
    // The close box is record 0, the ranges label is the last fixed record (16), and key 1 always
    // starts at record 17.
    EXPECT_EQ(items[0].m_nId, TRIGGER_ITEM_CLOSE);
    EXPECT_EQ(items[16].m_nId, TRIGGER_LABEL_RANGES);
    EXPECT_EQ(items[17].m_nKeyIndex, 1) << c.keys;
  }
  // The 108-key family keeps an empty record after key 89, as every screen does.
  const Built wide(LayoutFamily::Keys108);
  // Key k is at record 16 + k up to key 89, then one record later. For example, key 90 is at 17 +
  // 90 = 107, and key 108 is at 125, the last record.
  EXPECT_EQ(wide.m_skinItems[17 + 88].m_nKeyIndex, 89);
  EXPECT_EQ(wide.m_skinItems[17 + 89].m_nId, -1);
  EXPECT_EQ(wide.m_skinItems[17 + 90].m_nKeyIndex, 90);
  EXPECT_EQ(wide.m_skinItems[125].m_nKeyIndex, 108);
  // Labels keep their captions and fonts at design size.
  const SkinItem& title = wide.m_skinItems[8];
  EXPECT_EQ(SkinText(title.m_mapCaption, "en-US"), u"Dynamic Rapid Trigger Setting");
  EXPECT_EQ(title.m_nFontSize, 17);
  EXPECT_EQ(SkinText(wide.m_skinItems[12].m_mapCaption, "zh-CN"), u"写入到键盘");
}

// The info panel, a child window, lies over keys 15 to 17 of the 82-key
// family at every scale, and over the tops of keys 1 to 3.
TEST(TriggerLayout, InfoPanelCoversKeys15To17) {
  // The rectangles are indexed from 0 for key 1, hence `k - 1` below.
  const auto keys = TriggerKeyRects(LayoutFamily::Keys82);
  for (double s : {1.0, 1.5, 2.0}) {
    const RECT panel = TriggerInfoPanelRect(s);
    for (int k : {15, 16, 17}) {
      // Each key is scaled by the same factor as the panel, and the containment test counts shared
      // edges as inside.
      const RECT key = platform::ScaleRect(keys[static_cast<std::size_t>(k - 1)], s);
      EXPECT_TRUE(panel.left <= key.left && panel.top <= key.top && key.right <= panel.right &&
                  key.bottom <= panel.bottom)
          << "key " << k << " at " << s;
    }
  }
  // At 1.5 the values are the design values times 1.5, dropped to whole pixels: left 59 → 88, top
  // 153 → 229, width 170 → 255, height 65 → 97.
  EXPECT_EQ(TriggerInfoPanelRect(1.0), (RECT{59, 153, 229, 218}));
  EXPECT_EQ(TriggerInfoPanelRect(1.5), (RECT{88, 229, 88 + 255, 229 + 97}));
  EXPECT_EQ(TriggerInfoPanelRect(2.0), (RECT{118, 305, 118 + 340, 305 + 129}));
}

// The travel monitor draws the 82-key keyboard 50 pixels lower.
TEST(TriggerLayout, MovedTableKeepsEveryKey) {
  const auto keys = TriggerKeyRects(LayoutFamily::Keys82);
  // Adds 50 to every top and bottom and leaves x alone, one rectangle per key in the same order.
  const std::vector<RECT> moved = MovedRects(keys, {0, 50});
  ASSERT_EQ(moved.size(), 82u);
  // Key 1's design rectangle is therefore {82, 111, 125, 156}, which matches the hit cases where
  // (100, 129) reaches key 1.
  EXPECT_EQ(moved[0], (RECT{82, 161, 125, 206}));
  EXPECT_EQ(moved[81], (RECT{734, 397, 777, 440}));
  // No family means no key rectangles at all.
  EXPECT_TRUE(TriggerKeyRects(LayoutFamily::None).empty());
}

}  // namespace
}  // namespace triggertest
