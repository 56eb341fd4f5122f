#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "app/layout/screen_records.h"

namespace {

// Other keyboard screens place their keys with their own rectangles and
// keep the 108-key family's empty record.
TEST(KeyRecords, AnyScreenKeepsTheGapAndStaysInsideItsArray) {
  const KeyLayout& f2 = *KeyLayoutOfFamily(LayoutFamily::Keys108);
  std::vector<RECT> rects(108);
  for (int k = 0; k < 108; ++k) rects[static_cast<std::size_t>(k)] = {k, 0, k + 1, 1};
  std::vector<SkinItem> items(120);
  EXPECT_EQ(WriteKeyRecords(f2, rects, items, 5), 5 + 109);
  EXPECT_EQ(items[5].m_nKeyIndex, 1);
  EXPECT_EQ(items[5 + 88].m_nId, 188);
  EXPECT_EQ(items[5 + 89].m_nId, -1);
  EXPECT_EQ(items[5 + 90].m_nId, 189);
  EXPECT_EQ(items[5 + 90].m_rect, (RECT{89, 0, 90, 1}));
  EXPECT_EQ(items[5 + 108].m_nKeyIndex, 108);
  // Too few records or rectangles: what does not fit is left out.
  std::vector<SkinItem> few(50);
  EXPECT_EQ(WriteKeyRecords(f2, std::span<const RECT>(rects).first(10), few, 0), 109);
  EXPECT_EQ(few[9].m_nKeyIndex, 10);
  EXPECT_EQ(few[10].m_nId, -1);
}

}  // namespace
