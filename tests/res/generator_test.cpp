// The rules every stand-in picture follows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/core/keyboard_search_layout.h"
#include "platform/skin.h"
#include "platform/testing/harness.h"
#include "app/keymap/virtual_keyboard_layout.h"
#include "res/catalogue.h"

#include "res/sheet.h"
#include "res/track_sheet.h"
#include "res/trigger_sheet.h"

namespace {

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

void CheckRules(const res::Sheet& sheet, const res::Pictures& pics, const std::string& name) {
  const QRgb key = Rgb(sheet.key) & 0xFFFFFFu;
  const int w = sheet.size.cx, h = sheet.size.cy;
  for (const QImage* img : {&pics.background, &pics.hover, &pics.selected}) {
    ASSERT_EQ(img->width(), w) << name;
    ASSERT_EQ(img->height(), h) << name;
    ASSERT_EQ(img->format(), QImage::Format_RGB32) << name;
  }
  std::vector<char> in_item(static_cast<size_t>(w) * h, 0);
  for (const res::Item& item : sheet.items) {
    for (int y = std::max(item.rect.top, 0); y < std::min(item.rect.bottom, h); ++y) {
      for (int x = std::max(item.rect.left, 0); x < std::min(item.rect.right, w); ++x) {
        in_item[static_cast<size_t>(y) * w + x] = 1;
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    auto* b = reinterpret_cast<const QRgb*>(pics.background.constScanLine(y));
    auto* hv = reinterpret_cast<const QRgb*>(pics.hover.constScanLine(y));
    auto* sl = reinterpret_cast<const QRgb*>(pics.selected.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      bool item = in_item[static_cast<size_t>(y) * w + x];
      if ((b[x] & 0xFFFFFFu) == key) {
        // See-through only in the rounded corners, never in an item.
        ASSERT_FALSE(item) << name << " " << x << "," << y;
        bool corner_x = x < sheet.corner || x >= w - sheet.corner;
        bool corner_y = y < sheet.corner || y >= h - sheet.corner;
        ASSERT_TRUE(corner_x && corner_y) << name << " " << x << "," << y;
      }
      if (item) {
        ASSERT_NE(hv[x] & 0xFFFFFFu, key) << name;
        ASSERT_NE(sl[x] & 0xFFFFFFu, key) << name;
      } else {
        ASSERT_EQ(hv[x], b[x]) << name << " " << x << "," << y;
        ASSERT_EQ(sl[x], b[x]) << name << " " << x << "," << y;
      }
    }
  }
  if (sheet.corner > 0) {
    EXPECT_EQ(pics.background.pixel(0, 0) & 0xFFFFFFu, key) << name;
    EXPECT_EQ(pics.background.pixel(w - 1, 0) & 0xFFFFFFu, key) << name;
  }
  // The window sizes from its bottom-right corner: none of it is see-through.
  for (int y = h - platform::kSizingBand; y < h; ++y) {
    for (int x = w - platform::kSizingBand; x < w; ++x) {
      ASSERT_NE(pics.background.pixel(x, y) & 0xFFFFFFu, key) << name << " " << x << "," << y;
    }
  }
  // Every label the program writes over the picture reads clearly.
  for (const std::string& problem : res::ContrastProblems(sheet, pics)) ADD_FAILURE() << name << ": " << problem;
}

class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::EnsureApplication(); }
};

// The bounds of each region of side-by-side pixels in exactly `colour`.
std::vector<QRect> RegionsOf(const QImage& image, QRgb colour) {
  std::vector<QRect> regions;
  std::vector<char> seen(static_cast<std::size_t>(image.width()) * image.height(), 0);
  auto at = [&](QPoint p) -> char& { return seen[static_cast<std::size_t>(p.y()) * image.width() + p.x()]; };
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (at({x, y}) || image.pixel(x, y) != colour) continue;
      QRect bounds(x, y, 1, 1);
      std::vector<QPoint> open{{x, y}};
      at({x, y}) = 1;
      while (!open.empty()) {
        const QPoint p = open.back();
        open.pop_back();
        bounds |= QRect(p, QSize(1, 1));
        for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
          if (image.rect().contains(next) && !at(next) && image.pixel(next) == colour) {
            at(next) = 1;
            open.push_back(next);
          }
        }
      }
      regions.push_back(bounds);
    }
  }
  return regions;
}

// At every size the desktop's theme gets, the icon is that size and its
// keys stay apart, in full colour and all alike: blocks of at least two
// pixels each way even at the smallest, not a blur.
TEST_F(GeneratorTest, TheIconsKeysStaySolidAtEverySize) {
  constexpr int kSmallestKey = 2;
  const QRgb key = qRgb(GetRValue(res::kIconKeyColour), GetGValue(res::kIconKeyColour), GetBValue(res::kIconKeyColour));
  for (int pixels : {KORVANE_ICON_SIZES}) {
    SCOPED_TRACE(pixels);
    const QImage icon = res::DrawIcon(pixels);
    ASSERT_EQ(icon.size(), QSize(pixels, pixels));
    const std::vector<QRect> keys = RegionsOf(icon, key);
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(res::kIconKeyColumns * res::kIconKeyRows));
    for (const QRect& k : keys) {
      EXPECT_EQ(k.width(), keys.front().width()) << k.x() << "," << k.y();
      EXPECT_EQ(k.height(), keys.front().height()) << k.x() << "," << k.y();
      EXPECT_GE(std::min(k.width(), k.height()), kSmallestKey) << k.x() << "," << k.y();
    }
  }
}

TEST_F(GeneratorTest, ProgressPicturesFollowTheRulesAndShowTheirItems) {
  res::Sheet sheet = res::ProgressSheet();
  res::Pictures pics = res::DrawSheet(sheet);
  CheckRules(sheet, pics, "progress");
  // The close box and the Cancel button light up; the bar is full only in the bar picture.
  EXPECT_NE(pics.hover.pixel(369, 15), pics.background.pixel(369, 15));
  EXPECT_NE(pics.hover.pixel(190, 195), pics.background.pixel(190, 195));
  EXPECT_NE(pics.selected.pixel(200, 157), pics.background.pixel(200, 157));
  EXPECT_EQ(pics.hover.pixel(200, 157), pics.background.pixel(200, 157));
  // Deterministic.
  res::Pictures again = res::DrawSheet(sheet);
  EXPECT_EQ(again.background, pics.background);
  EXPECT_EQ(again.hover, pics.hover);
  EXPECT_EQ(again.selected, pics.selected);
}

TEST_F(GeneratorTest, EveryPictureSetFollowsTheRules) {
  std::set<int> ids;
  std::set<std::string> checked;  // plain pictures of one size and key look alike: check each once
  for (const res::PictureSet& set : res::Catalogue()) {
    for (int id : {set.ids.background, set.ids.hover, set.ids.selected}) {
      if (id >= 0) {
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
      }
    }
    res::Sheet sheet = set.sheet();
    std::string look = std::to_string(sheet.size.cx) + "x" + std::to_string(sheet.size.cy) + "/" +
                       std::to_string(sheet.key) + "/" + std::to_string(sheet.items.size()) + "/" +
                       std::to_string(sheet.title.size()) + "/" + std::to_string(sheet.corner);
    if (sheet.items.empty() && !checked.insert(look).second) continue;
    CheckRules(sheet, res::DrawSheet(sheet), set.name);
  }
  // 24 main sets, 7 pages, firmware, 18 light sets, scroll bar, progress,
  // keyboard search (background and hover), virtual keyboard, 10 family
  // sets, trigger editor.
  EXPECT_EQ(ids.size(), 24u * 3 + 21 + 3 + 18 * 3 + 1 + 3 + 2 + 3 + 10 * 3 + 3);
}

// The keyboard search window: its button and close box light up under the
// pointer, where its records put them.
TEST_F(GeneratorTest, KeyboardSearchShowsItsButtonAndCloseBox) {
  res::Sheet sheet = res::KeyboardSearchSheet();
  res::Pictures pics = res::DrawSheet(sheet);
  CheckRules(sheet, pics, "keyboard search");
  EXPECT_EQ(pics.background.size(), QSize(KEYBOARD_SEARCH_PICTURE_SIZE.cx, KEYBOARD_SEARCH_PICTURE_SIZE.cy));
  std::vector<SkinItem> items(KEYBOARD_SEARCH_ITEM_COUNT);
  FillKeyboardSearchItems(items.data(), KEYBOARD_SEARCH_ITEM_COUNT);
  for (int id : {KEYBOARD_SEARCH_ITEM_STOP, KEYBOARD_SEARCH_ITEM_CLOSE}) {
    const RECT& r = items[id == KEYBOARD_SEARCH_ITEM_CLOSE ? 0 : 1].m_rect;
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_NE(pics.hover.pixel(centre), pics.background.pixel(centre)) << id;
  }
}

TEST_F(GeneratorTest, VirtualKeyboardShowsItsKeysButtonsAndStatusGround) {
  res::Sheet sheet = res::VirtualSheet();
  res::Pictures pics = res::DrawSheet(sheet);
  CheckRules(sheet, pics, "virtual keyboard");
  // A keycap (KP+, the tall one), OK and the close box light up.
  for (QPoint p : {QPoint(1174, 250), QPoint(509, 463), QPoint(1220, 28)}) {
    EXPECT_NE(pics.hover.pixel(p), pics.background.pixel(p)) << p.x();
    EXPECT_NE(pics.selected.pixel(p), pics.background.pixel(p)) << p.x();
  }
  // The status line's edit lies over its own ground colour.
  EXPECT_EQ(pics.background.pixel(200, 460) & 0xFFFFFFu, Rgb(VIRTUAL_STATUS_GROUND) & 0xFFFFFFu);
}

TEST_F(GeneratorTest, TriggerPicturesShowTheirItems) {
  const res::Sheet screen = res::TriggerSheet(LayoutFamily::Keys82);
  const res::Pictures pics = res::DrawSheet(screen);
  CheckRules(screen, pics, "trigger 82");
  // The info panel's dark ground, left of key 15; keys and buttons light up.
  EXPECT_EQ(pics.background.pixel(65, 190) & 0xFFFFFFu, Rgb(RGB(28, 28, 28)) & 0xFFFFFFu);
  EXPECT_NE(pics.hover.pixel(300, 265), pics.background.pixel(300, 265));  // key 49
  EXPECT_NE(pics.hover.pixel(60, 100), pics.background.pixel(60, 100));    // Track

  const res::Sheet editor = res::TriggerSetSheet();
  const res::Pictures set = res::DrawSheet(editor);
  CheckRules(editor, set, "trigger value editor");
  // The edits' grounds; the bar column full in the selected picture only.
  EXPECT_EQ(set.background.pixel(320, 95) & 0xFFFFFFu, Rgb(RGB(30, 30, 30)) & 0xFFFFFFu);
  EXPECT_NE(set.selected.pixel(190, 140), set.background.pixel(190, 140));
  EXPECT_EQ(set.hover.pixel(190, 140), set.background.pixel(190, 140));
  EXPECT_NE(set.hover.pixel(300, 80), set.background.pixel(300, 80));  // a step button
}

TEST_F(GeneratorTest, TravelMonitorPicturesShowKeysCloseBoxAndBar) {
  struct Case {
    LayoutFamily family;
    SIZE size;
    POINT bar, wKey, closeBox;
  } cases[] = {
      {LayoutFamily::Keys82, {850, 470}, {183, 129}, {200, 268}, {828, 22}},
      {LayoutFamily::Keys108, {1250, 470}, {184, 100}, {205, 245}, {1228, 30}},
      {LayoutFamily::Keys99, {1250, 470}, {184, 100}, {290, 245}, {1228, 30}},
  };
  for (const Case& c : cases) {
    const res::Sheet sheet = res::TrackSheet(c.family);
    const res::Pictures pics = res::DrawSheet(sheet);
    const std::string name = "travel monitor " + std::to_string(static_cast<int>(c.family));
    CheckRules(sheet, pics, name);
    EXPECT_EQ(pics.background.width(), c.size.cx) << name;
    // The bar's track, down to its last row, is full only in the selected picture.
    EXPECT_NE(pics.selected.pixel(c.bar.x, c.bar.y), pics.background.pixel(c.bar.x, c.bar.y)) << name;
    EXPECT_EQ(pics.hover.pixel(c.bar.x, c.bar.y), pics.background.pixel(c.bar.x, c.bar.y)) << name;
    EXPECT_EQ(pics.selected.pixel(c.bar.x, c.bar.y + 1), pics.background.pixel(c.bar.x, c.bar.y + 1)) << name;
    for (POINT p : {c.wKey, c.closeBox}) {
      EXPECT_NE(pics.hover.pixel(p.x, p.y), pics.background.pixel(p.x, p.y)) << name << " " << p.x;
      EXPECT_NE(pics.selected.pixel(p.x, p.y), pics.background.pixel(p.x, p.y)) << name << " " << p.x;
    }
  }
}

TEST_F(GeneratorTest, KeysAreKeycapsWithTheirNames) {
  res::Sheet sheet;
  sheet.size = {120, 60};
  sheet.key = res::kKeyNearBlue;
  sheet.items = {{{10, 10, 50, 50}, res::Kind::Key, u"Esc"}, {{60, 10, 100, 50}, res::Kind::Key, u""}};
  res::Pictures pics = res::DrawSheet(sheet);
  CheckRules(sheet, pics, "keys");
  // The named cap carries its name on its face: it differs from the bare cap.
  int differing = 0;
  for (int y = 10; y < 50; ++y) {
    for (int x = 0; x < 40; ++x) differing += pics.background.pixel(10 + x, y) != pics.background.pixel(60 + x, y);
  }
  EXPECT_GT(differing, 20);
  // A key on a colour-keyed picture never shows the key colour, even when drawn in it.
  sheet.key = RGB(64, 69, 81);  // the cap's own face colour
  CheckRules(sheet, res::DrawSheet(sheet), "key colour on the cap");
}

// The check itself: a caption on a face too close to its colour is reported,
// in the picture where that face shows.
TEST_F(GeneratorTest, TheContrastCheckFindsAnUnreadableLabel) {
  EXPECT_NEAR(res::ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
  EXPECT_LT(res::ContrastRatio(RGB(0, 255, 0), RGB(0, 150, 215)), res::kMinLabelContrast);
  res::Sheet sheet;
  sheet.size = {120, 60};
  sheet.key = res::kKeyBlue;
  sheet.fills = {{{10, 10, 110, 50}, RGB(0, 150, 215)}};
  sheet.labels = {{{20, 20, 100, 40}, {RGB(200, 200, 200)}}};
  const auto problems = res::ContrastProblems(sheet, res::DrawSheet(sheet));
  ASSERT_EQ(problems.size(), 3u);  // the same face in all three pictures
  EXPECT_NE(problems[0].find("#C8C8C8 on background face #0096D7"), std::string::npos) << problems[0];

  sheet.fills[0].colour = RGB(28, 31, 38);
  EXPECT_TRUE(res::ContrastProblems(sheet, res::DrawSheet(sheet)).empty());
}

}  // namespace
