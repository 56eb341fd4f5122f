/*
 * Checks the three main-window pictures (background, hover, selected) that res::DrawSheet draws
 * from res::MainSheet against the records BuildMainLayout writes for the same device type. The
 * first test marks the pixels of every record a click can reach, then requires the colour key only
 * in the four picture corners outside those items, and requires hover and selected to match the
 * background outside them. The second test matches the sheet's item list to MainWindowPlanOf:
 * buttons first, then keys in key-index order. The third test checks that each known type's three
 * picture ids name exactly one catalogue set.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <vector>

#include "app/core/skin_ids.h"
#include "app/main/main_window_layout.h"
#include "platform/testing/harness.h"
#include "res/catalogue.h"
#include "res/main_sheet.h"

namespace {

class MainPictures : public testing::Test {
 protected:
  // Runs once before the suite's first test, so each test can draw pictures without creating the
  // application object itself.
  static void SetUpTestSuite() { platform::testing::EnsureApplication(); }
};

// Alpha is dropped so the result compares directly with MAIN_COLOR_KEY and the RGB(...) constants.
COLORREF At(const QImage& img, int x, int y) {
  const QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The rectangle is half-open on its right and bottom edges. It must have positive area, because
// the sum is divided by that area.
int Luma(const QImage& img, const RECT& r) {
  long sum = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) sum += qGray(img.pixel(x, y));
  return static_cast<int>(sum / (r.Width() * r.Height()));
}

// Every rule the window relies on, for every device type that has pictures.
TEST_F(MainPictures, FollowTheWindowsItemsForEveryDeviceType) {
  for (int type : KnownDeviceTypes()) {
    SCOPED_TRACE(type);
    const res::Pictures pics = res::DrawSheet(res::MainSheet(type));
    for (const QImage* img : {&pics.background, &pics.hover, &pics.selected}) {
      ASSERT_EQ(img->width(), MAIN_PICTURE_WIDTH);
      ASSERT_EQ(img->height(), MAIN_PICTURE_HEIGHT);
    }
    std::array<SkinItem, MAIN_ITEM_COUNT> records;
    ASSERT_TRUE(BuildMainLayout(records, type));
    // Where the window copies from the hover and selected pictures.
    std::vector<char> inItem(static_cast<std::size_t>(MAIN_PICTURE_WIDTH * MAIN_PICTURE_HEIGHT), 0);
    for (const SkinItem& r : records) {
      if (r.m_nId <= 0 || r.m_bLabel) continue;
      for (int y = r.m_rect.top; y < r.m_rect.bottom; ++y)
        for (int x = r.m_rect.left; x < r.m_rect.right; ++x)
          inItem[static_cast<std::size_t>(y * MAIN_PICTURE_WIDTH + x)] = 1;
    }
    const QRgb key = qRgb(GetRValue(MAIN_COLOR_KEY), GetGValue(MAIN_COLOR_KEY), GetBValue(MAIN_COLOR_KEY));
    int keyed = 0, strayKey = 0, strayDiff = 0;
    for (int y = 0; y < MAIN_PICTURE_HEIGHT; ++y) {
      // The corners are 12 by 12 squares at each end of the first and last 12 rows.
      const bool cornerRow = y < 12 || y >= MAIN_PICTURE_HEIGHT - 12;
      const auto* bg = reinterpret_cast<const QRgb*>(pics.background.constScanLine(y));
      const auto* hv = reinterpret_cast<const QRgb*>(pics.hover.constScanLine(y));
      const auto* sl = reinterpret_cast<const QRgb*>(pics.selected.constScanLine(y));
      for (int x = 0; x < MAIN_PICTURE_WIDTH; ++x) {
        const bool corner = cornerRow && (x < 12 || x >= MAIN_PICTURE_WIDTH - 12);
        const bool item = inItem[static_cast<std::size_t>(y * MAIN_PICTURE_WIDTH + x)];
        for (QRgb px : {bg[x], hv[x], sl[x]}) {
          // The pixel is forced opaque before the compare, so a different alpha byte cannot hide a
          // keyed pixel.
          if ((px | 0xFF000000u) != key) continue;
          ++keyed;
          // A keyed pixel counts as stray if it lies outside the corners or inside any item. The
          // count is kept per picture, so one pixel keyed in all three pictures adds three.
          if (!corner || item) ++strayKey;
        }
        if (!item && (hv[x] != bg[x] || sl[x] != bg[x])) ++strayDiff;
      }
    }
    EXPECT_GT(keyed, 0);           // the outline's corners are see-through
    EXPECT_EQ(strayKey, 0);        // and nothing else is
    EXPECT_EQ(strayDiff, 0);       // hover and selected change items only
    EXPECT_EQ(At(pics.background, 0, 0), MAIN_COLOR_KEY);
    EXPECT_EQ(At(pics.selected, 0, MAIN_PICTURE_HEIGHT - 1), MAIN_COLOR_KEY);
    EXPECT_NE(At(pics.selected, MAIN_PICTURE_WIDTH - 1, MAIN_PICTURE_HEIGHT - 1), MAIN_COLOR_KEY);  // sizing corner

    // Hover is lighter and selected differs on every key and button.
    for (const SkinItem& r : records) {
      if (r.m_nId <= 0 || r.m_bLabel) continue;
      SCOPED_TRACE(r.m_nId);
      EXPECT_GT(Luma(pics.hover, r.m_rect), Luma(pics.background, r.m_rect));
      EXPECT_NE(Luma(pics.selected, r.m_rect), Luma(pics.background, r.m_rect));
    }
    // Black under the info panel; the legend shows the marker colours.
    const RECT& panel = MAIN_INFO_PANEL;
    for (POINT p : {POINT{panel.left + 2, panel.top + 2}, POINT{(panel.left + panel.right) / 2, 600},
                    POINT{panel.right - 3, panel.bottom - 3}})
      EXPECT_EQ(At(pics.background, p.x, p.y), RGB(0, 0, 0));
    for (const SkinItem& r : records) {
      if (r.m_nId < ITEM_LEGEND_COMBO || r.m_nId > ITEM_LEGEND_POWER) continue;
      // The marker colour is indexed by the id's offset from ITEM_LEGEND_COMBO plus KEYMODE_COMBO.
      // It is sampled 14 pixels left of the label, at the label's vertical middle.
      const COLORREF want = MAIN_MARKER_COLOURS[r.m_nId - ITEM_LEGEND_COMBO + KEYMODE_COMBO];
      EXPECT_EQ(At(pics.background, r.m_rect.left - 14, (r.m_rect.top + r.m_rect.bottom) / 2), want)
          << r.m_nId;
    }
  }
}

// The sheet holds the window's buttons and keys, at their rectangles: keys
// named in English, symbols only where the program writes no caption.
TEST_F(MainPictures, SheetsCarryTheWindowsButtonsAndKeys) {
  for (int type : {1, 3, 12, 22, 32, 42}) {
    SCOPED_TRACE(type);
    const res::Sheet sheet = res::MainSheet(type);
    const auto plan = MainWindowPlanOf(type);
    EXPECT_EQ(sheet.size, (SIZE{MAIN_PICTURE_WIDTH, MAIN_PICTURE_HEIGHT}));
    EXPECT_EQ(sheet.key, MAIN_COLOR_KEY);
    // The count leaves no room for labels: sheet items are the plan's buttons, followed by its
    // keys.
    ASSERT_EQ(sheet.items.size(), plan->buttons.size() + plan->keys->keys.size());
    for (std::size_t i = 0; i < plan->buttons.size(); ++i) {
      const res::Item& item = sheet.items[i];
      const int id = plan->buttons[i].id;
      EXPECT_EQ(item.rect, plan->buttons[i].rect);
      EXPECT_EQ(item.kind, id == ITEM_EXIT ? res::Kind::CloseBox : res::Kind::Button);
      std::u16string want;
      // The caption stays empty for every other button.
      if (id == ITEM_HELP) want = u"?";
      if (id == ITEM_TO_TRAY) want = u"_";
      if (id == ITEM_LAYER_TOP && plan->family == LayoutFamily::Keys82) want = u"\u2195";
      EXPECT_EQ(item.caption, want) << id;
    }
    for (const KeyLayoutKey& key : plan->keys->keys) {
      // Key indices start at 1, so key 1 sits right after the last button.
      const res::Item& item = sheet.items[plan->buttons.size() + static_cast<std::size_t>(key.keyIndex - 1)];
      EXPECT_EQ(item.kind, res::Kind::Key);
      EXPECT_EQ(item.caption, key.name);
      EXPECT_EQ(item.rect, plan->keyRects[static_cast<std::size_t>(key.keyIndex - 1)]);
    }
  }
  // Device type 50 has no layout family, so its sheet has no items.
  EXPECT_TRUE(res::MainSheet(50).items.empty());
}

TEST_F(MainPictures, EveryDeviceTypeHasItsThreeIdsInTheCatalogue) {
  const auto catalogue = res::Catalogue();
  for (int type : KnownDeviceTypes()) {
    // The three ids are background, hover and selected, in that order.
    const auto ids = SkinPictureIds::ForDeviceType(type).main;
    ASSERT_GT(ids[0], 0);
    int found = 0;
    for (const res::PictureSet& set : catalogue)
      if (set.ids.background == ids[0] && set.ids.hover == ids[1] && set.ids.selected == ids[2])
        ++found;
    // The count must be exactly one: zero means the set is missing, and two means it is listed
    // twice.
    EXPECT_EQ(found, 1) << type;
  }
}

}  // namespace
