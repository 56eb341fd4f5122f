// The skinned-window mechanics on a small test screen: pixel-exact at scale
// 1, by geometry at 1.5.
#include <gtest/gtest.h>

#include "platform/draw.h"
#include "platform/skin.h"
#include "platform/testing/harness.h"
#include "tests/platform/test_screen.h"

namespace t = platform::testing;
using testscreen::Item;
using testscreen::Screen;

namespace {

constexpr COLORREF kKey = RGB(0, 0, 255);
constexpr COLORREF kBody = RGB(40, 40, 40);
constexpr COLORREF kHover = RGB(200, 0, 0);
constexpr COLORREF kSelected = RGB(0, 200, 0);
constexpr int kW = 80, kH = 50;

// Body of one colour; the two left columns carry the key (see-through).
platform::Picture Plain(COLORREF body) {
  platform::Canvas c(kW, kH, body);
  platform::Painter p(c);
  p.FillRect({0, 0, 2, kH}, kKey);
  return c.Snapshot();
}

std::vector<Item> Items() {
  std::vector<Item> v(7);
  v[0].id = 1, v[0].rect = {10, 10, 21, 31};
  v[1].id = 2, v[1].rect = {21, 10, 32, 31};
  v[2].id = 3, v[2].rect = {40, 10, 78, 30}, v[2].label = true, v[2].caption = u"Hi";
  v[3].id = 4, v[3].rect = {10, 10, 21, 20}, v[3].label = true;  // over button 1
  v[4].id = 5, v[4].rect = {70, 35, 80, 45};                     // reaches the sizing bands
  v[5].id = 6, v[5].rect = {40, 35, 50, 45}, v[5].selected = true;
  v[6].rect = {0, 0, kW, kH};  // unused record: id -1
  return v;
}

class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override { t::EnsureApplication(); }
  std::unique_ptr<Screen> Open(double scale) {
    auto s = std::make_unique<Screen>(Plain(kBody), Plain(kHover), Plain(kSelected), Items(), kKey, scale);
    EXPECT_TRUE(t::Show(*s));
    t::TakeInvalidated(*s);
    return s;
  }
};

TEST(SkinGeometry, SizeAndCentreUseExactProducts) {
  struct Case {
    SIZE design;
    double scale;
    SIZE screen;
    RECT expected;
  };
  for (const Case& c : {
           Case{{80, 50}, 1.0, {800, 600}, {360, 275, 440, 325}},
           Case{{385, 220}, 1.5, {1920, 1080}, {671, 375, 671 + 577, 375 + 330}},
           Case{{1260, 710}, 2.0, {3840, 2160}, {660, 370, 660 + 2520, 370 + 1420}},
           Case{{1001, 501}, 1.5, {1000, 700}, {-250, -25, -250 + 1501, -25 + 751}},
       }) {
    EXPECT_EQ(platform::SkinnedWindowRect(c.design, c.scale, c.screen), c.expected) << c.design.cx;
  }
  // The rounding of the design area of a scaled rectangle.
  EXPECT_EQ(platform::ScaleRect({10, 10, 21, 31}, 1.5), (RECT{15, 15, 31, 46}));
  EXPECT_EQ(platform::DesignArea({15, 15, 31, 46}, 1.5), (RECT{10, 10, 20, 30}));
  EXPECT_EQ(platform::DesignArea({109, 0, 237, 10}, 1.5).left, 72);
}

// On a scaled desktop a window pixel is drawn on the device pixels whose
// centres it holds; a pointer on a device pixel reaches the window pixel
// it was drawn for, and a window point reaches itself.
TEST(SkinGeometry, DevicePixelsAndPointerPositionsAgree) {
  for (const double ratio : {1.0, 1.25, 1.5, 2.0, 1.75}) {
    for (int device = 0; device < 300; ++device) {
      const int k = platform::WindowPixelOfDevice(device, ratio);
      EXPECT_LE(platform::DeviceEdge(k, ratio), device) << ratio << " " << device;
      EXPECT_LT(device, platform::DeviceEdge(k + 1, ratio)) << ratio << " " << device;
      EXPECT_EQ(platform::WindowPixelAt(device / ratio, ratio), k) << ratio << " " << device;
    }
    for (int x = 0; x < 200; ++x) EXPECT_EQ(platform::WindowPixelAt(x, ratio), x) << ratio;
  }
  // What a stretch at a ratio writes for a changed source pixel lies inside
  // the window pixels it names.
  const RECT from{0, 0, 80, 50}, to{0, 0, 120, 75};
  const RECT source{30, 20, 31, 21};
  const RECT reach = platform::StretchTargetArea(source, from, to, 1.5);
  const RECT device = platform::StretchTargetArea(source, from, platform::DeviceArea(to, 1.5));
  const RECT covered = platform::DeviceArea(reach, 1.5);
  EXPECT_TRUE(covered.left <= device.left && covered.top <= device.top && covered.right >= device.right &&
              covered.bottom >= device.bottom);
}

TEST_F(SkinTest, ScaleOneIsPixelExact) {
  auto s = Open(1.0);
  SIZE screen = platform::GetScreenSize();
  EXPECT_EQ(s->GetWindowRect(), platform::SkinnedWindowRect({kW, kH}, 1.0, screen));
  EXPECT_EQ(s->GetClientRect(), (RECT{0, 0, kW, kH}));

  t::MouseMove(*s, {15, 25});
  t::Pump();
  platform::Picture shot = t::Grab(*s);
  ASSERT_EQ(shot.Size(), (SIZE{kW, kH}));
  RECT label = s->items[2].rect;
  bool text_seen = false;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (x < 2) {
        EXPECT_EQ(shot.Alpha(x, y), 0) << x << "," << y;
        continue;
      }
      ASSERT_EQ(shot.Alpha(x, y), 255);
      COLORREF want = kBody;
      if (PtInRect({10, 10, 21, 31}, {x, y})) want = kHover;
      if (PtInRect({40, 35, 50, 45}, {x, y})) want = kSelected;
      if (PtInRect(label, {x, y})) {
        if (shot.Pixel(x, y) != kBody) text_seen = true;
        continue;
      }
      ASSERT_EQ(shot.Pixel(x, y), want) << x << "," << y;
    }
  }
  EXPECT_TRUE(text_seen);
}

TEST_F(SkinTest, HoverInvalidatesOnlyChangedItems) {
  auto s = Open(1.0);
  t::MouseMove(*s, {15, 25});
  EXPECT_EQ(t::TakeInvalidated(*s), (std::vector<RECT>{{10, 10, 21, 31}}));
  t::MouseMove(*s, {16, 26});
  EXPECT_TRUE(t::TakeInvalidated(*s).empty());
  t::MouseMove(*s, {25, 25});  // to the adjacent item: both, once
  EXPECT_EQ(t::TakeInvalidated(*s), (std::vector<RECT>{{10, 10, 21, 31}, {21, 10, 32, 31}}));
  t::MouseMove(*s, {60, 5});
  EXPECT_EQ(t::TakeInvalidated(*s), (std::vector<RECT>{{21, 10, 32, 31}}));
  t::Pump();
  platform::Picture shot = t::Grab(*s);
  EXPECT_EQ(shot.Pixel(25, 25), kBody);
}

TEST_F(SkinTest, HitCodesAtTheEdges) {
  auto s = Open(1.0);
  struct Case {
    POINT p;
    int code;
  };
  for (Case c : {Case{{77, 47}, HTBOTTOMRIGHT}, Case{{75, 10}, HTRIGHT}, Case{{74, 10}, HTCAPTION},
                 Case{{30, 45}, HTBOTTOM}, Case{{30, 44}, HTCAPTION}, Case{{77, 40}, HTCLIENT},
                 Case{{15, 12}, HTCLIENT}, Case{{50, 20}, HTCAPTION}}) {
    t::MouseMove(*s, c.p);
    ASSERT_FALSE(s->hit_codes.empty());
    EXPECT_EQ(s->hit_codes.back(), c.code) << c.p.x << "," << c.p.y;
  }
}

TEST_F(SkinTest, ActionsHappenOnReleaseOverAnItem) {
  auto s = Open(1.0);
  t::LeftDown(*s, {15, 15});
  EXPECT_TRUE(s->clicked.empty());  // pressing alone does nothing
  t::LeftUp(*s, {25, 15});          // released over the neighbour: it acts
  EXPECT_EQ(s->clicked, (std::vector<int>{2}));
  t::LeftClick(*s, {15, 12});  // a label over a button: the button takes it
  EXPECT_EQ(s->clicked, (std::vector<int>{2, 1}));
  RECT before = s->GetWindowRect();
  t::LeftDown(*s, {50, 20});  // on a label alone: a drag, no click
  t::MouseMove(*s, {53, 22}, true);
  t::LeftUp(*s, {50, 20});
  EXPECT_EQ(s->clicked.size(), 2u);
  EXPECT_EQ(s->GetWindowRect().left, before.left + 3);
  EXPECT_EQ(s->GetWindowRect().top, before.top + 2);
}

TEST_F(SkinTest, KeyColourIsSeeThroughAndClickThrough) {
  auto s = Open(1.0);
  t::Grab(*s);
  EXPECT_FALSE(t::ShapeContains(*s, {0, 20}));
  EXPECT_FALSE(t::ShapeContains(*s, {1, 49}));
  EXPECT_TRUE(t::ShapeContains(*s, {2, 20}));
  size_t hits = s->hit_codes.size();
  t::LeftClick(*s, {1, 20});
  t::DoubleClick(*s, {0, 30});
  EXPECT_EQ(s->hit_codes.size(), hits);
  EXPECT_TRUE(s->clicked.empty());
}

TEST_F(SkinTest, ScaleOneAndAHalfByGeometry) {
  auto s = Open(1.5);
  SIZE screen = platform::GetScreenSize();
  EXPECT_EQ(s->GetWindowRect(), platform::SkinnedWindowRect({kW, kH}, 1.5, screen));
  EXPECT_EQ(s->GetClientRect(), (RECT{0, 0, 120, 75}));
  EXPECT_EQ(s->items[0].rect, (RECT{15, 15, 31, 46}));
  EXPECT_EQ(s->items[2].font, 20);
  t::MouseMove(*s, {20, 30});
  EXPECT_EQ(s->hit_codes.back(), HTCLIENT);
  EXPECT_EQ(t::TakeInvalidated(*s), (std::vector<RECT>{{15, 15, 31, 46}}));
  t::Pump();
  platform::Picture shot = t::Grab(*s);
  EXPECT_EQ(shot.Pixel(20, 30), kHover);       // inside the stretched hover copy
  EXPECT_EQ(shot.Pixel(8, 8), kBody);          // untouched body
  EXPECT_EQ(shot.Pixel(66, 60), kSelected);    // design (44, 40)
  EXPECT_EQ(shot.Alpha(1, 30), 0);             // design column 0 stays see-through
  // No tinted fringe between the see-through part and the body.
  for (int y = 0; y < 75; ++y) {
    for (int x = 0; x < 12; ++x) {
      if (shot.Alpha(x, y) != 0) {
        EXPECT_EQ(shot.Pixel(x, y), kBody) << x << "," << y;
      }
    }
  }
  t::MouseMove(*s, {117, 72});
  EXPECT_EQ(s->hit_codes.back(), HTBOTTOMRIGHT);
  t::LeftClick(*s, {35, 20});  // design (23, 13): item 2
  EXPECT_EQ(s->clicked, (std::vector<int>{2}));
}

}  // namespace
