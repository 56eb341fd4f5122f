// The monitor's records of the five families: which item a point at design
// size reaches (gaps, shared edges, ragged row ends, the arrow keys set
// lower, the 54/70 overlap of the 99-key family), what each builder writes,
// and that no two keys meet at any scale but that one pair.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/layout/key_layouts.h"
#include "platform/skin.h"
#include "tests/track/track_fixture.h"

namespace tracktest {
namespace {

// IdAt is expected to return this id for a point that reaches no item, such as a gap, a row end,
// or the bar.
constexpr int kNone = -1;
// Turns a one-based key index into its item id; the records test checks that every key record's id
// is ITEM_KEY_BASE plus its m_nKeyIndex, so the two stay in step.
constexpr int Key(int k) { return ITEM_KEY_BASE + k; }

// Each of the records, overlap and bar tests walks the families in this order.
constexpr LayoutFamily kFamilies[] = {LayoutFamily::Keys82, LayoutFamily::Keys108, LayoutFamily::Keys87,
                                      LayoutFamily::Keys68, LayoutFamily::Keys99};

// A monitor whose records are written by one family's builder, unscaled.
class Built : public TestTrack {
 public:
  // Only the builder paired with the given family runs. A family missing from the table would run
  // no builder, leaving the records as TestTrack made them.
  explicit Built(LayoutFamily family) {
    // Pairs each family with a pointer to its builder member function, so one constructor can
    // build any family without a switch.
    static constexpr std::pair<LayoutFamily, void (VellDialogTrack::*)()> kBuilders[] = {
        {LayoutFamily::Keys82, &VellDialogTrack::BuildLayout82},
        {LayoutFamily::Keys108, &VellDialogTrack::BuildLayout108},
        {LayoutFamily::Keys87, &VellDialogTrack::BuildLayout87},
        {LayoutFamily::Keys68, &VellDialogTrack::BuildLayout68},
        {LayoutFamily::Keys99, &VellDialogTrack::BuildLayout99},
    };
    for (const auto& [f, build] : kBuilders) {
      // The pointer-to-member call runs the builder on this object, writing its m_skinItems at
      // design size with no scaling.
      if (f == family) (this->*build)();
    }
  }
};

// One hit check, with the name streamed into the failure message, the family to build, a point in
// unscaled design pixels, and the expected item id or kNone.
struct HitCase {
  const char* name;
  LayoutFamily family;
  POINT point;
  int id;
};

// Short aliases so each row of the hit table fits on one line.
constexpr LayoutFamily k82 = LayoutFamily::Keys82, k108 = LayoutFamily::Keys108, k87 = LayoutFamily::Keys87,
                       k68 = LayoutFamily::Keys68, k99 = LayoutFamily::Keys99;

// Pairs named "X" and "X, last" mark the first and last empty pixel of a gap. For example, in the
// 108 family key 1 ends at x 124, x 125 to 172 are empty, and key 2 starts at 173, so that gap is
// 48 columns wide. In the 99 family, x 1043 at y 287 to 335 is inside both key 54 and key 70; the
// table expects key 54 there, and key 70 one column left.
constexpr HitCase kHits[] = {
    // Fixed items: the close box's place depends on the family; the title
    // and the hint take the click search but act on nothing.
    {"82: close box", k82, {818, 12}, TRACK_ITEM_CLOSE},
    {"82: right of the close box", k82, {838, 20}, kNone},
    {"82: below the close box", k82, {820, 32}, kNone},
    {"108: close box", k108, {1237, 36}, TRACK_ITEM_CLOSE},
    {"108: where the narrow close box ends", k108, {830, 20}, kNone},
    {"title", k87, {600, 20}, TRACK_LABEL_TITLE},
    {"hint", k68, {310, 70}, TRACK_LABEL_HINT},
    {"82: the bar is no item", k82, {180, 100}, kNone},
    {"99: the bar is no item", k99, {180, 90}, kNone},
    // 82 keys: the trigger screen's, 50 pixels lower, with nothing over them.
    {"82: key 1's corner", k82, {82, 161}, Key(1)},
    {"82: above key 1", k82, {82, 160}, kNone},
    {"82: key 15, under the trigger screen's panel there", k82, {100, 230}, Key(15)},
    {"82: W", k82, {193, 264}, Key(32)},
    {"82: between keys 46 and 47", k82, {207, 330}, kNone},
    {"82: between the first rows", k82, {300, 210}, kNone},
    {"82: key 72", k82, {735, 370}, Key(72)},
    {"82: space bar's last pixel", k82, {515, 439}, Key(76)},
    {"82: below the space bar", k82, {515, 440}, kNone},
    // 108 keys.
    {"108: key 1's last column", k108, {124, 150}, Key(1)},
    {"108: between keys 1 and 2", k108, {125, 150}, kNone},
    {"108: between keys 1 and 2, last", k108, {172, 150}, kNone},
    {"108: key 2", k108, {173, 150}, Key(2)},
    {"108: between keys 5 and 6", k108, {369, 150}, kNone},
    {"108: between keys 5 and 6, last", k108, {393, 150}, kNone},
    {"108: between keys 9 and 10", k108, {590, 150}, kNone},
    {"108: between keys 9 and 10, last", k108, {613, 150}, kNone},
    {"108: between the first rows", k108, {100, 178}, kNone},
    {"108: between the first rows, last", k108, {100, 189}, kNone},
    {"108: main and middle block", k108, {810, 200}, kNone},
    {"108: main and middle block, last", k108, {822, 200}, kNone},
    {"108: key 74 ends a pixel further", k108, {810, 400}, Key(74)},
    {"108: right of key 74", k108, {811, 400}, kNone},
    {"108: middle and right block", k108, {970, 200}, kNone},
    {"108: middle and right block, last", k108, {982, 200}, kNone},
    {"108: middle block's empty row", k108, {900, 300}, kNone},
    {"108: left of key 84", k108, {850, 350}, kNone},
    {"108: key 84", k108, {872, 350}, Key(84)},
    {"108: right of key 84", k108, {930, 350}, kNone},
    {"108: x 222 on the first row", k108, {222, 150}, Key(3)},
    {"108: y 239 at x 100", k108, {100, 239}, Key(28)},
    {"108: y 337 at x 1150", k108, {1150, 337}, Key(108)},
    {"108: key 99's top", k108, {1150, 239}, Key(99)},
    {"108: key 99's bottom", k108, {1150, 336}, Key(99)},
    {"108: key 106's left column", k108, {983, 400}, Key(106)},
    {"108: key 106's right column", k108, {1080, 400}, Key(106)},
    {"108: key 70's ends", k108, {564, 434}, Key(70)},
    {"108: W", k108, {198, 239}, Key(30)},
    // 87 keys.
    {"87: between keys 1 and 2", k87, {229, 150}, kNone},
    {"87: between keys 1 and 2, last", k87, {276, 150}, kNone},
    {"87: first function group gap", k87, {473, 150}, kNone},
    {"87: first function group gap, last", k87, {497, 150}, kNone},
    {"87: second function group gap", k87, {694, 150}, kNone},
    {"87: second function group gap, last", k87, {717, 150}, kNone},
    {"87: between the first rows", k87, {200, 178}, kNone},
    {"87: between the first rows, last", k87, {200, 190}, kNone},
    {"87: second row", k87, {200, 191}, Key(14)},
    {"87: between the blocks", k87, {914, 200}, kNone},
    {"87: between the blocks, last", k87, {926, 200}, kNone},
    {"87: x 914 in the first row", k87, {914, 150}, kNone},
    {"87: x 914 in the third row", k87, {914, 260}, kNone},
    {"87: x 914 on key 54", k87, {914, 300}, Key(54)},
    {"87: x 914 in the fifth row", k87, {914, 360}, kNone},
    {"87: x 914 on key 74", k87, {914, 400}, Key(74)},
    {"87: right of key 74", k87, {915, 400}, kNone},
    {"87: right of key 54", k87, {1000, 300}, kNone},
    {"87: left of key 84", k87, {975, 350}, kNone},
    {"87: key 84", k87, {976, 350}, Key(84)},
    {"87: right of key 84", k87, {1025, 350}, kNone},
    {"87: right of key 84, last", k87, {1073, 350}, kNone},
    {"87: x 326 on the first row", k87, {326, 150}, Key(3)},
    {"87: y 240 at x 200", k87, {200, 240}, Key(28)},
    {"87: W", k87, {302, 240}, Key(30)},
    // 68 keys.
    {"68: left of the block", k68, {236, 200}, kNone},
    {"68: above the block", k68, {300, 159}, kNone},
    {"68: below the block", k68, {300, 404}, kNone},
    {"68: x 286 on the first row", k68, {286, 170}, Key(2)},
    {"68: y 209 at x 240", k68, {240, 209}, Key(16)},
    {"68: x 1016 on the first row", k68, {1016, 170}, kNone},
    {"68: x 1016 on the second row", k68, {1016, 220}, Key(30)},
    {"68: x 1016 on the third row", k68, {1016, 270}, Key(44)},
    {"68: x 1016 on the fourth row", k68, {1016, 320}, Key(58)},
    {"68: x 1016 on the fifth row", k68, {1016, 370}, kNone},
    {"68: x 1017 on the second row", k68, {1017, 220}, kNone},
    {"68: x 1017 on the third row", k68, {1017, 270}, kNone},
    {"68: x 1017 on the fourth row", k68, {1017, 320}, Key(58)},
    {"68: key 62's left end", k68, {421, 380}, Key(62)},
    {"68: key 62's right end", k68, {727, 380}, Key(62)},
    {"68: after key 62", k68, {728, 380}, Key(63)},
    {"68: W", k68, {359, 209}, Key(18)},
    // 99 keys.
    {"99: first row gap after key 1", k99, {209, 150}, kNone},
    {"99: first row gap after key 1, last", k99, {216, 150}, kNone},
    {"99: first row gap after key 5", k99, {413, 150}, kNone},
    {"99: first row gap after key 5, last", k99, {422, 150}, kNone},
    {"99: first row gap after key 9", k99, {619, 150}, kNone},
    {"99: first row gap after key 9, last", k99, {630, 150}, kNone},
    {"99: first row gap after key 13", k99, {827, 150}, kNone},
    {"99: first row gap after key 13, last", k99, {836, 150}, kNone},
    {"99: first row gap after key 14", k99, {886, 150}, kNone},
    {"99: first row gap after key 14, last", k99, {895, 150}, kNone},
    {"99: between the first rows", k99, {200, 176}, kNone},
    {"99: between the first rows, last", k99, {200, 188}, kNone},
    {"99: x 895 on the second row", k99, {895, 200}, kNone},
    {"99: x 896 on the second row", k99, {896, 200}, kNone},
    {"99: x 894 on the third row", k99, {894, 250}, kNone},
    {"99: x 895 on the third row", k99, {895, 250}, kNone},
    {"99: x 895 on the fourth row", k99, {895, 300}, kNone},
    {"99: x 896 on the fourth row", k99, {896, 300}, kNone},
    {"99: x 896 on the fifth row", k99, {896, 360}, kNone},
    {"99: x 1092 on the first row", k99, {1092, 150}, kNone},
    {"99: x 1092 on the third row", k99, {1092, 250}, kNone},
    {"99: x 1092 on the fourth row", k99, {1092, 300}, kNone},
    {"99: between keys 67 and 83", k99, {850, 336}, kNone},
    {"99: between keys 67 and 83, last", k99, {895, 337}, kNone},
    {"99: key 83", k99, {850, 338}, Key(83)},
    {"99: y 385 left of the arrows", k99, {797, 385}, kNone},
    {"99: y 386 above key 94", k99, {846, 386}, kNone},
    {"99: y 385 above key 96", k99, {896, 385}, kNone},
    {"99: y 386 above key 96, last", k99, {945, 386}, kNone},
    {"99: y 387 beside key 83", k99, {797, 387}, kNone},
    {"99: y 387 below key 83", k99, {850, 387}, kNone},
    {"99: y 387, last", k99, {945, 387}, kNone},
    {"99: x 797 on the bottom row", k99, {797, 400}, kNone},
    {"99: x 945 on the bottom row", k99, {945, 400}, kNone},
    {"99: y 434 on key 95", k99, {850, 434}, Key(95)},
    {"99: y 436 on key 95", k99, {850, 436}, Key(95)},
    {"99: y 434 on the main block", k99, {500, 434}, kNone},
    {"99: y 434 below key 99", k99, {1050, 434}, kNone},
    {"99: x 266 on the first row", k99, {266, 150}, Key(3)},
    {"99: y 238 at x 200", k99, {200, 238}, Key(37)},
    {"99: y 336 at x 1044", k99, {1044, 336}, Key(99)},
    {"99: y 336 at x 1091", k99, {1091, 336}, Key(99)},
    {"99: key 54's top", k99, {1050, 238}, Key(54)},
    {"99: key 54's bottom", k99, {1050, 335}, Key(54)},
    {"99: key 99's bottom", k99, {1050, 433}, Key(99)},
    {"99: keys 54 and 70 overlap, top", k99, {1043, 287}, Key(54)},
    {"99: keys 54 and 70 overlap, bottom", k99, {1043, 335}, Key(54)},
    {"99: key 54 above the overlap", k99, {1043, 286}, Key(54)},
    {"99: key 70 left of the overlap", k99, {1042, 300}, Key(70)},
    {"99: W", k99, {283, 238}, Key(39)},
};

// A fresh monitor is built for every case, so no hover or selection state carries from one point
// to the next.
TEST(TrackLayout, PointsReachTheirItems) {
  for (const HitCase& c : kHits) {
    const Built screen(c.family);
    EXPECT_EQ(screen.IdAt(c.point), c.id) << c.name;
  }
}

// Checks the layout of the records, not their rectangles: fixed items first, then one record per
// key, and a fixed total.
TEST(TrackLayout, RecordsOfEachFamily) {
  for (LayoutFamily family : kFamilies) {
    const Built screen(family);
    const auto& items = screen.m_skinItems;
    const int keyCount = KeyCountOfFamily(family);
    // Every family writes 112 records whatever its key count. For 108 keys that is 3 fixed
    // records, 108 keys and one empty record: 3 + 108 + 1 = 112.
    ASSERT_EQ(items.size(), 112u);
    // Counts are indexed by the one-based key index, so the vector has keyCount + 1 slots and slot
    // 0 stays unused.
    std::vector<int> records(static_cast<std::size_t>(keyCount) + 1, 0);
    int labels = 0;
    for (const SkinItem& item : items) {
      // The bool adds 0 or 1, so this counts label records across all 112.
      labels += item.m_bLabel;
      // Records whose id is not above ITEM_KEY_BASE are not treated as keys, and their index is
      // not checked.
      if (item.m_nId <= ITEM_KEY_BASE) continue;
      EXPECT_EQ(item.m_nId, ITEM_KEY_BASE + item.m_nKeyIndex);
      EXPECT_FALSE(item.m_bLabel);
      // These are ASSERTs, not EXPECTs, because an index outside 1..keyCount would write past the
      // records vector on the next line.
      ASSERT_GE(item.m_nKeyIndex, 1);
      ASSERT_LE(item.m_nKeyIndex, keyCount);
      ++records[static_cast<std::size_t>(item.m_nKeyIndex)];
    }
    // Every key index exactly once, so exactly one record can carry the mark.
    for (int k = 1; k <= keyCount; ++k) EXPECT_EQ(records[static_cast<std::size_t>(k)], 1) << keyCount << " " << k;
    // Only the title and the hint are labels.
    EXPECT_EQ(labels, 2) << keyCount;
    // The close box comes first, and key 1 sits at record 3, after the three fixed records.
    EXPECT_EQ(items[0].m_nId, TRACK_ITEM_CLOSE);
    EXPECT_EQ(items[3].m_nKeyIndex, 1) << keyCount;
  }
  // The 108-key family keeps the empty record after key 89 that every screen keeps.
  const Built wide(LayoutFamily::Keys108);
  // Record 3 + 88 holds key 89. The record after it has id -1, so key 90 lands one record later,
  // and key 108 closes the list at record 111.
  EXPECT_EQ(wide.m_skinItems[3 + 88].m_nKeyIndex, 89);
  EXPECT_EQ(wide.m_skinItems[3 + 89].m_nId, -1);
  EXPECT_EQ(wide.m_skinItems[111].m_nKeyIndex, 108);

  // Title and hint at design size, with their captions, fonts and formats.
  const SkinItem& title = wide.m_skinItems[1];
  // Title and hint sit at records 1 and 2, between the close box and the keys.
  const SkinItem& hint = wide.m_skinItems[2];
  // SkinText reads the caption for one language key. The three languages are checked separately,
  // so a missing translation fails on its own.
  EXPECT_EQ(SkinText(title.m_mapCaption, "KOREA"), u"실시간 스트로크");
  EXPECT_EQ(SkinText(title.m_mapCaption, "zh-CN"), u"实时跟踪按键行程");
  EXPECT_EQ(SkinText(title.m_mapCaption, "en-US"), u"Real-time to track travel of key");
  EXPECT_EQ(title.m_nFontSize, 15);
  // Formats are compared as ints, so the cast puts the DT_ flag in the same type as m_nFormat.
  EXPECT_EQ(title.m_nFormat, static_cast<int>(DT_CENTER));
  EXPECT_EQ(SkinText(hint.m_mapCaption, "KOREA"), u"실시간으로 확인 할 키를 선택하십시오");
  EXPECT_EQ(SkinText(hint.m_mapCaption, "zh-CN"), u"请选定需要跟踪观察的按键");
  EXPECT_EQ(SkinText(hint.m_mapCaption, "en-US"), u"Please selected the key that needs to be tracked and observed");
  EXPECT_EQ(hint.m_nFontSize, 13);
  EXPECT_EQ(hint.m_nFormat, static_cast<int>(DT_LEFT));
  // The close box has no English caption.
  EXPECT_TRUE(SkinText(wide.m_skinItems[0].m_mapCaption, "en-US").empty());
}

// No two keys share a pixel at UI scales 1, 1.5 and 2, but keys 54 and 70 of
// the 99-key family; no key touches a fixed record or the bar.
TEST(TrackLayout, KeysMeetOnlyWhereThePicturesOverlap) {
  // Rectangles are half-open, so ones that only share an edge do not count. For {0,0,10,10} and
  // {10,0,20,10}, the test 10 < 10 fails, so there is no overlap.
  auto overlap = [](const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (LayoutFamily family : kFamilies) {
    const auto keys = TrackKeyRects(family);
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(KeyCountOfFamily(family)));
    // Every check repeats at each scale, because ScaleRect could make neighbours meet that are
    // apart at design size.
    for (double s : {1.0, 1.5, 2.0}) {
      std::vector<RECT> others;
      for (const FixedItem& fixed : TrackFixedItems(family)) others.push_back(platform::ScaleRect(fixed.rect, s));
      // The bar is taken at its full height, the largest area it can cover.
      others.push_back(platform::ScaleRect(TrackBarRect(family, TrackBarOf(family).fullHeight), s));
      for (std::size_t i = 0; i < keys.size(); ++i) {
        const RECT a = platform::ScaleRect(keys[i], s);
        for (const RECT& other : others) EXPECT_FALSE(overlap(a, other)) << "key " << i + 1 << " at " << s;
        // Starting j at i + 1 checks each unordered pair once.
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
          // Indices are zero-based, so i = 53 and j = 69 are keys 54 and 70. Since i < j, this is
          // the only pair that may overlap, and it must overlap at every scale.
          const bool expected = family == LayoutFamily::Keys99 && i + 1 == 54 && j + 1 == 70;
          EXPECT_EQ(overlap(a, platform::ScaleRect(keys[j], s)), expected)
              << KeyCountOfFamily(family) << ": keys " << i + 1 << " and " << j + 1 << " at " << s;
        }
      }
    }
  }
}

// The bar and the picture sizes of both kinds of family.
TEST(TrackLayout, BarAndPictures) {
  // The bar's top stays fixed and its bottom is top plus the height given. For 82 keys at 60 that
  // is 70 + 60 = 130, at 0 it is an empty rectangle with bottom equal to top, and the 99 family's
  // 45 gives 56 + 45 = 101.
  EXPECT_EQ(TrackBarRect(LayoutFamily::Keys82, 60), (RECT{177, 70, 189, 130}));
  EXPECT_EQ(TrackBarRect(LayoutFamily::Keys82, 0), (RECT{177, 70, 189, 70}));
  EXPECT_EQ(TrackBarRect(LayoutFamily::Keys99, 45), (RECT{178, 56, 191, 101}));
  EXPECT_EQ(TrackBarRect(LayoutFamily::Keys108, 13), (RECT{178, 56, 191, 69}));
  for (LayoutFamily family : kFamilies) {
    const SIZE size = TrackPictureSize(family);
    // Every key must lie inside the family's picture on both axes, since the key's image comes
    // from that picture.
    for (const RECT& key : TrackKeyRects(family)) {
      EXPECT_TRUE(key.right <= size.cx && key.bottom <= size.cy) << KeyCountOfFamily(family);
    }
    for (const FixedItem& fixed : TrackFixedItems(family)) {
      // Fixed items are checked on their right edge only.
      EXPECT_TRUE(fixed.rect.right <= size.cx) << KeyCountOfFamily(family) << " item " << fixed.id;
    }
  }
}

}  // namespace
}  // namespace tracktest
