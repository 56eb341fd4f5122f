// The two screens' layouts: which records they fill, with what, what they
// leave alone, and where the scaled records and their pictures land.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/layout/key_layouts.h"
#include "platform/skin.h"
#include "tests/backlight/bk_light_fixture.h"

namespace bltest {
namespace {

// Opens the hit test for the tests.
template <typename Screen>
class Probe : public Screen {
 public:
  // OnNcHitTest works in screen coordinates, so the probe turns a client point into them first;
  // the result is the hit code the window reports there.
  int HitAt(POINT client) {
    POINT screen = client;
    this->ClientToScreen(&screen);
    return this->OnNcHitTest(screen);
  }
};

using Captions = std::map<std::string, std::u16string>;
// The caption map a fresh SkinItem starts with; expected captions are built on top of it because
// the builders add languages while that entry stays.
const Captions kNoCaption = SkinItem{}.m_mapCaption;

// One expected non-key record: its index in m_skinItems, the id it must carry, its design
// rectangle, whether it is a label, and the captions the builder adds.
struct Fixed {
  int record;
  int id;
  RECT rect;
  bool label;
  Captions captions;
};

// recordCount is the full size of m_skinItems and firstKeyRecord the index of key 1's record;
// records past the keys must stay default.
struct LayoutCase {
  const char* name;
  std::function<std::unique_ptr<CSkinDialog>()> build;  // built, not shown
  int recordCount;
  int firstKeyRecord;
  std::vector<Fixed> fixed;  // every fixed record
};

// Builds the 82-key layout without showing the screen, so only BuildLayout82 has touched the
// records.
template <typename Screen>
std::unique_ptr<CSkinDialog> Built() {
  auto screen = std::make_unique<Screen>();
  screen->BuildLayout82();
  return screen;
}

// A button and its label share an id, button first: records 1 and 9 both carry 89, and Item finds
// the button; each backlight label starts 5 pixels right of and 8 below its button's corner and
// reaches 2 pixels past its right edge, 475 against 473 for Read.
const LayoutCase kLayouts[] = {
    {"backlight",
     Built<CVellDialogBkLightSettings>,
     126,
     16,
     {
         {0, 88, {818, 12, 838, 32}, false, kNoCaption},
         {1, 89, {388, 420, 473, 454}, false, kNoCaption},
         {2, 90, {73, 420, 158, 454}, false, kNoCaption},
         {3, 91, {493, 420, 578, 454}, false, kNoCaption},
         {4, 92, {703, 420, 788, 454}, false, kNoCaption},
         {5, 94, {598, 420, 683, 454}, false, kNoCaption},
         {6, 95, {178, 420, 263, 454}, false, kNoCaption},
         {7, 97, {283, 420, 368, 454}, false, kNoCaption},
         {8, 88, {350, 13, 502, 45}, true,
          {{"KOREA", u"배경색 설정"}, {"zh-CN", u"背光设置面板"}, {"en-US", u"BackLight Settings"}}},
         {9, 89, {393, 428, 475, 454}, true, {{"KOREA", u"불러오기"}, {"zh-CN", u"读取背光"}, {"en-US", u"Read"}}},
         {10, 90, {78, 428, 160, 454}, true, {{"KOREA", u"초기화"}, {"zh-CN", u"恢复默认"}, {"en-US", u"Default"}}},
         {11, 91, {498, 428, 580, 454}, true, {{"KOREA", u"배색적용"}, {"zh-CN", u"写入背光"}, {"en-US", u"Write"}}},
         {12, 92, {708, 428, 790, 454}, true, {{"KOREA", u"취소"}, {"zh-CN", u"取消"}, {"en-US", u"Cancel"}}},
         {13, 94, {603, 428, 685, 454}, true, {{"KOREA", u"확인"}, {"zh-CN", u"确定"}, {"en-US", u"OK"}}},
         {14, 95, {183, 428, 265, 454}, true,
          {{"KOREA", u"전체키 설정"}, {"zh-CN", u"全域设置"}, {"en-US", u"Set All"}}},
         {15, 97, {288, 428, 370, 454}, true,
          {{"KOREA", u"멀티키 설정"}, {"zh-CN", u"多键设置"}, {"en-US", u"Multi Key"}}},
     }},
    {"key selection",
     Built<CVellDialogBkLightMultiSelect>,
     114,
     4,
     {
         {0, 88, {815, 9, 848, 45}, false, kNoCaption},
         {1, 97, {350, 46, 502, 80}, false, kNoCaption},
         {2, 88, {350, 13, 502, 45}, true,
          {{"KOREA", u"멀티키 설정 패널"}, {"zh-CN", u"多键设置面板"}, {"en-US", u"Set Multi Key"}}},
         {3, 97, {355, 55, 502, 80}, true, {{"KOREA", u"색상선택"}, {"zh-CN", u"设置"}, {"en-US", u"Set Color"}}},
     }},
};

// A record no builder touched.
bool Untouched(const SkinItem& item) {
  // Compares against a default-built record; the two flags are compared with 0 directly.
  const SkinItem fresh;
  return item.m_nId == fresh.m_nId && item.m_rect == fresh.m_rect && item.m_nKeyIndex == fresh.m_nKeyIndex &&
         item.m_mapCaption == fresh.m_mapCaption && item.m_mapTip == fresh.m_mapTip && item.m_bLabel == 0 &&
         item.m_bSelected == 0 && item.m_nFontSize == fresh.m_nFontSize && item.m_nFormat == fresh.m_nFormat &&
         item.m_crText == fresh.m_crText && item.m_crTextSelected == fresh.m_crTextSelected;
}

TEST_F(BkLightTest, LayoutsFillTheirRecordsAndNothingElse) {
  // Keys82 gives the key count: 16 + 82 = 98 used records on the backlight screen and 4 + 82 = 86
  // on the key selection.
  const KeyLayout& keys = *KeyLayoutOfFamily(LayoutFamily::Keys82);
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    const auto screen = c.build();
    const auto& items = screen->m_skinItems;
    ASSERT_EQ(static_cast<int>(items.size()), c.recordCount);
    const int used = c.firstKeyRecord + keys.keyCount;
    int withId = 0;
    for (const SkinItem& item : items) withId += item.m_nId > 0 ? 1 : 0;
    EXPECT_EQ(withId, used);  // 98 and 86
    // Records past the used ones keep every default field.
    for (int r = used; r < c.recordCount; ++r) EXPECT_TRUE(Untouched(items[static_cast<std::size_t>(r)])) << r;

    for (const Fixed& f : c.fixed) {
      const SkinItem& item = items[static_cast<std::size_t>(f.record)];
      SCOPED_TRACE(f.record);
      EXPECT_EQ(item.m_nId, f.id);
      EXPECT_EQ(item.m_rect, f.rect);
      EXPECT_EQ(item.m_bLabel, f.label ? 1 : 0);
      Captions captions = kNoCaption;  // the constructor's entry stays
      captions.insert(f.captions.begin(), f.captions.end());
      EXPECT_EQ(item.m_mapCaption, captions);
      // Fixed records belong to no key, so their key index stays -1, and each uses size 13 centred
      // text.
      EXPECT_EQ(item.m_nKeyIndex, -1);
      EXPECT_EQ(item.m_nFontSize, 13);
      EXPECT_EQ(item.m_nFormat, static_cast<int>(DT_CENTER));
    }
    // Keys: id 99 + k and key index k at first + k - 1, with no caption or tip.
    for (const KeyLayoutKey& key : keys.keys) {
      // Key 82 lands at record 16 + 81 = 97 on the backlight screen and 4 + 81 = 85 on the key
      // selection.
      const SkinItem& item = items[static_cast<std::size_t>(c.firstKeyRecord + key.keyIndex - 1)];
      SCOPED_TRACE(key.keyIndex);
      EXPECT_EQ(item.m_nId, ITEM_KEY_BASE + key.keyIndex);
      EXPECT_EQ(item.m_nKeyIndex, key.keyIndex);
      // Both screens take key rectangles from the same table, indexed by key - 1.
      EXPECT_EQ(item.m_rect, BkLightKeyRects()[static_cast<std::size_t>(key.keyIndex - 1)]);
      EXPECT_EQ(item.m_bLabel, 0);
      EXPECT_EQ(item.m_mapCaption, kNoCaption);
      EXPECT_EQ(item.m_mapTip, SkinItem{}.m_mapTip);
    }
  }
}

// Spot checks of the key table against the keyboard rows, named by the key list.
TEST(BkLightKeyRects, RowsAndColumns) {
  struct Case {
    int key;
    const char16_t* name;
    RECT rect;
  };
  const Case cases[] = {
      {1, u"Esc", {82, 111, 125, 156}},         {14, u"Del", {735, 111, 776, 156}},
      {28, u"BackSpace", {650, 168, 733, 209}}, {43, u"\\", {674, 213, 733, 253}},
      {57, u"Enter", {645, 257, 733, 297}},     {70, u"Shift", {623, 301, 689, 342}},
      {76, u"Space", {254, 346, 516, 389}},     {82, u"Right", {737, 346, 777, 389}},
  };
  const KeyLayout& keys = *KeyLayoutOfFamily(LayoutFamily::Keys82);
  ASSERT_EQ(BkLightKeyRects().size(), 82u);
  for (const Case& c : cases) {
    // The name check ties each table index to the key list, so a row shifted by one key fails
    // here.
    EXPECT_EQ(keys.Find(c.key)->name, c.name) << c.key;
    EXPECT_EQ(BkLightKeyRects()[static_cast<std::size_t>(c.key - 1)], c.rect) << c.key;
  }
  // Every key lies inside both pictures, clear of the buttons below.
  for (const RECT& r : BkLightKeyRects()) {
    // A 2-pixel margin is as wide as the ring KeyFrameRing draws outside a key, keeping it inside
    // the picture and above the buttons, whose tops are at 420.
    EXPECT_TRUE(r.left >= 2 && r.top >= 2 && r.bottom + 2 < 420 && r.right + 2 < BKLIGHT_PICTURE_SIZE.cx);
  }
}

TEST(BkLightKeyFrame, RingJustOutsideTheKey) {
  // The side strips run the key's height plus 2 above and below, while the top and bottom strips
  // span only the key's width, so the four never overlap at the corners.
  const auto ring = KeyFrameRing({82, 111, 125, 156});
  EXPECT_EQ(ring[0], (RECT{80, 109, 82, 158}));
  EXPECT_EQ(ring[1], (RECT{125, 109, 127, 158}));
  EXPECT_EQ(ring[2], (RECT{82, 109, 125, 111}));
  EXPECT_EQ(ring[3], (RECT{82, 156, 125, 158}));
  // Each channel keeps its low 8 bits: 0x1FF gives 0xFF, 0x280 gives 0x80 and -1 gives 0xFF.
  EXPECT_EQ(KeyLightColour({0x1FF, 0x280, -1}), RGB(0xFF, 0x80, 0xFF));
}

// At scale 1.5 every coordinate is truncated once; the pictures are copied
// from the design area back; labels of size 13 take font 19.
TEST_F(BkLightTest, ScaleOneAndAHalf) {
  theAppData.m_fScale = 1.5f;
  Probe<CVellDialogBkLightSettings> light;
  ASSERT_TRUE(t::Show(light));
  // Item finds record 2, the Default button, and its design {73, 420, 158, 454} times 1.5
  // truncates 109.5 to 109, giving {109, 630, 237, 681}.
  const SkinItem& def = Item(light, BKLIGHT_ITEM_DEFAULT);
  EXPECT_EQ(def.m_rect, (RECT{109, 630, 237, 681}));
  const RECT area = platform::DesignArea(def.m_rect, 1.5);
  // Mapping 109 back lands on 72, one left of the design 73, because 109 / 1.5 loses its fraction;
  // the width 85 matches 158 - 73.
  EXPECT_EQ(area.left, 72);
  EXPECT_EQ(area.right - area.left, 85);
  // Record 8, the title label: 13 x 1.5 = 19.5, kept as 19.
  EXPECT_EQ(light.m_skinItems[8].m_nFontSize, 19);
  EXPECT_EQ(light.GetWindowRect().Width(), 1290);

  Probe<CVellDialogBkLightMultiSelect> multi;
  ASSERT_TRUE(t::Show(multi));
  // The design {815, 9, 848, 45} scales to 1222.5, 13.5, 1272 and 67.5, truncated; mapped back,
  // each edge ends one below the design.
  EXPECT_EQ(multi.m_skinItems[0].m_rect, (RECT{1222, 13, 1272, 67}));
  EXPECT_EQ(platform::DesignArea(multi.m_skinItems[0].m_rect, 1.5), (RECT{814, 8, 847, 44}));
  EXPECT_EQ(platform::DesignArea(Item(multi, ITEM_KEY_BASE + 1).m_rect, 1.5), (RECT{82, 110, 124, 155}));
  EXPECT_EQ(multi.m_skinItems[2].m_nFontSize, 19);
  EXPECT_EQ(multi.m_skinItems[3].m_nFontSize, 19);
}

TEST_F(BkLightTest, LabelFontsStayInsideTheFontTable) {
  // At scale 4 a size 13 label would ask for 52.
  theAppData.m_fScale = 4.0f;
  CVellDialogBkLightSettings light;
  ASSERT_TRUE(t::Show(light));
  EXPECT_EQ(light.m_skinItems[8].m_nFontSize, 49);  // 13 x 4 = 52
}

// Labels drag the window; where a label lies on its button the button is
// hovered and clicked, on all of the face drawn to hold the label.
TEST_F(BkLightTest, LabelsAreNoTargets) {
  Probe<CVellDialogBkLightSettings> light;
  ASSERT_TRUE(t::Show(light));
  // Record 8 is the title label.
  EXPECT_EQ(light.HitAt(Centre(light.m_skinItems[8].m_rect)), HTCAPTION);  // title
  // 474 lies inside the Read label, which ends at 475, but past its button's right edge 473; the
  // hit still goes to record 1.
  EXPECT_EQ(light.HitAt({474, 440}), HTCLIENT);  // Read label, right of its button: on its face
  EXPECT_EQ(light.ItemAt({474, 440}), 1);
  EXPECT_EQ(light.HitAt({476, 440}), HTCAPTION);  // past the face
  // 400 is inside both the button and its label; ItemAt returns the button's record, which comes
  // before the label.
  EXPECT_EQ(light.HitAt({400, 440}), HTCLIENT);
  EXPECT_EQ(light.ItemAt({400, 440}), 1);  // the Read button, not its label
  EXPECT_EQ(light.HitAt(Centre(BkLightKeyRects()[0])), HTCLIENT);

  Probe<CVellDialogBkLightMultiSelect> multi;
  ASSERT_TRUE(t::Show(multi));
  EXPECT_EQ(multi.HitAt(Centre(multi.m_skinItems[2].m_rect)), HTCAPTION);
  EXPECT_EQ(multi.HitAt(Centre(multi.m_skinItems[3].m_rect)), HTCLIENT);
  // The Set Color label, record 3, lies on the button at record 1; the button, earlier in the
  // list, takes the point.
  EXPECT_EQ(multi.ItemAt(Centre(multi.m_skinItems[3].m_rect)), 1);  // Set Color button first
}

}  // namespace
}  // namespace bltest
