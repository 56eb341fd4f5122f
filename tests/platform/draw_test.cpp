#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/core/pixels.h"
#include "platform/draw.h"
#include "platform/fonts.h"
#include "platform/skin.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

constexpr COLORREF kBg = RGB(10, 10, 10);

// A canvas's size in its own (at a ratio, device) pixels.
SIZE DeviceSize(const platform::Canvas& c) {
  return {static_cast<int>(std::lround(c.Width() * c.Ratio())), static_cast<int>(std::lround(c.Height() * c.Ratio()))};
}

// Bounding box of the pixels that differ from the background; empty if none.
RECT Ink(const platform::Canvas& c) {
  const SIZE size = DeviceSize(c);
  RECT r{size.cx, size.cy, 0, 0};
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      if (c.Pixel(x, y) != kBg) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
    }
  }
  return r;
}

RECT DrawInk(const std::u16string& text, RECT rect, int font, UINT format, int w = 200, int h = 80) {
  platform::Canvas c(w, h, kBg);
  platform::Painter p(c);
  p.DrawText(text, rect, font, RGB(255, 255, 255), format);
  return Ink(c);
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { t::EnsureApplication(); }
};

TEST(Fonts, IndexIsPixelHeightClampedToTheTable) {
  EXPECT_EQ(platform::ClampFontIndex(-3), 0);
  EXPECT_EQ(platform::ClampFontIndex(13), 13);
  EXPECT_EQ(platform::ClampFontIndex(49), 49);
  EXPECT_EQ(platform::ClampFontIndex(52), 49);
  EXPECT_EQ(platform::FontPixelHeight(13), 13);
  EXPECT_EQ(platform::FontPixelHeight(0), platform::kDefaultFontPixels);
  EXPECT_EQ(platform::FontPixelHeight(60), 49);
}

TEST_F(DrawTest, FillRectCoversExactlyLeftTopInclusive) {
  platform::Canvas c(20, 20, kBg);
  platform::Painter p(c);
  p.FillRect({3, 4, 7, 9}, RGB(1, 2, 3));
  RECT ink = Ink(c);
  EXPECT_EQ(ink, (RECT{3, 4, 7, 9}));
  EXPECT_EQ(c.Pixel(6, 8), RGB(1, 2, 3));
  p.Rectangle({10, 10, 15, 14}, RGB(9, 9, 9), RGB(50, 60, 70));
  EXPECT_EQ(c.Pixel(10, 10), RGB(9, 9, 9));
  EXPECT_EQ(c.Pixel(14, 13), RGB(9, 9, 9));
  EXPECT_EQ(c.Pixel(12, 12), RGB(50, 60, 70));
  EXPECT_EQ(c.Pixel(15, 12), kBg);
}

TEST_F(DrawTest, CopyAreaTakesTheSameCoordinatesAndStopsAtTheSource) {
  platform::Canvas src(30, 30, RGB(200, 0, 0));
  platform::Picture pic = src.Snapshot();
  platform::Canvas c(40, 40, kBg);
  platform::Painter p(c);
  p.CopyArea(pic, {20, 25, 38, 38});  // beyond the 30 x 30 source
  EXPECT_EQ(Ink(c), (RECT{20, 25, 30, 30}));
  p.Blit(pic, {0, 0, 2, 2}, {36, 0});
  EXPECT_EQ(c.Pixel(37, 1), RGB(200, 0, 0));
  p.DrawPicture(platform::Picture(), 0, 0);  // a null picture draws nothing
  EXPECT_EQ(c.Pixel(0, 0), kBg);
}

TEST_F(DrawTest, StretchIsExactAtScaleOneAndSmoothAbove) {
  platform::Canvas src(4, 1, kBg);
  {
    platform::Painter p(src);
    p.FillRect({2, 0, 4, 1}, RGB(200, 200, 200));
  }
  platform::Canvas same(4, 1, RGB(1, 1, 1));
  {
    platform::Painter p(same);
    p.Stretch(src, {0, 0, 4, 1}, {0, 0, 4, 1});
  }
  for (int x = 0; x < 4; ++x) EXPECT_EQ(same.Pixel(x, 0), src.Pixel(x, 0));
  platform::Canvas big(8, 2, RGB(1, 1, 1));
  {
    platform::Painter p(big);
    p.Stretch(src, {0, 0, 4, 1}, {0, 0, 8, 2});
  }
  EXPECT_EQ(big.Pixel(0, 0), kBg);
  EXPECT_EQ(big.Pixel(7, 1), RGB(200, 200, 200));
  int r = GetRValue(big.Pixel(3, 0));  // the edge is blended, not stepped
  EXPECT_GT(r, 10);
  EXPECT_LT(r, 200);
}

// The wide-vector blends give the portable loops' results bit for bit: the
// vertical one for every pair of bytes at every weight, the horizontal one
// on random pixels with key hits, down to the tails that no vector covers.
TEST_F(DrawTest, WideBlendsEqualThePortableOnes) {
  if (!platform::blend::Wide()) GTEST_SKIP() << "no wide vectors on this processor";
  constexpr int kPairs = 65536 + 5;
  std::vector<std::uint8_t> a(kPairs), b(kPairs), wide(kPairs), portable(kPairs);
  for (int i = 0; i < kPairs; ++i) {
    a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i >> 8);
  }
  for (int w = 0; w < 256; ++w) {
    platform::blend::Rows(a.data(), b.data(), w, wide.data(), kPairs, true);
    platform::blend::Rows(a.data(), b.data(), w, portable.data(), kPairs, false);
    ASSERT_EQ(wide, portable) << "row weight " << w;
  }

  constexpr std::uint32_t kKey = 0x0000FFu;
  std::mt19937 random(7);
  std::vector<std::uint32_t> src(301);
  for (std::uint32_t& px : src) px = random() % 5 == 0 ? (random() & 0xFF000000u) | kKey : random();
  for (int count : {0, 7, 8, 1003}) {
    const auto n = static_cast<std::size_t>(count);
    std::vector<std::int32_t> first(n), second(n);
    std::vector<std::uint32_t> weight(n), outWide(n), outPortable(n);
    std::vector<std::uint8_t> keyedWide(n), keyedPortable(n);
    for (std::size_t i = 0; i < n; ++i) {
      first[i] = static_cast<std::int32_t>(random() % 300);
      second[i] = first[i] + static_cast<std::int32_t>(random() % 2);
      weight[i] = random() % 256;
    }
    platform::blend::Columns(src.data(), first.data(), second.data(), weight.data(), outWide.data(),
                             keyedWide.data(), kKey, count, true);
    platform::blend::Columns(src.data(), first.data(), second.data(), weight.data(), outPortable.data(),
                             keyedPortable.data(), kKey, count, false);
    EXPECT_EQ(outWide, outPortable) << count << " columns";
    EXPECT_EQ(keyedWide, keyedPortable) << count << " columns";
  }
}

// A stretch drawn in clipped strips gives exactly the pixels of one drawn
// whole, keyed or not; keyed, no pixel is a blend with the key colour.
TEST_F(DrawTest, StretchInPartsEqualsTheWhole) {
  constexpr COLORREF kKeyColour = RGB(0, 0, 255);
  constexpr int kSw = 37, kSh = 23;
  platform::Canvas src(kSw, kSh);
  {
    platform::Painter p(src);
    for (int y = 0; y < kSh; ++y) {
      for (int x = 0; x < kSw; ++x) p.FillRect({x, y, x + 1, y + 1}, RGB(x * 7, y * 11, (x * y) % 200));
    }
    p.FillRect({0, 0, 5, kSh}, kKeyColour);
    p.FillRect({20, 8, 26, 14}, kKeyColour);
  }
  struct Case {
    const char* name;
    int w, h;
    bool keyed;
  };
  for (const Case c : {Case{"x1", kSw, kSh, true}, Case{"x1.5", 55, 34, false}, Case{"x1.5 keyed", 55, 34, true},
                       Case{"x2 keyed", 74, 46, true}, Case{"x2.5 keyed", 92, 57, true},
                       Case{"shrink", 20, 11, false}}) {
    const RECT from{0, 0, kSw, kSh}, to{0, 0, c.w, c.h};
    const auto draw = [&](platform::Painter& p) {
      if (c.keyed) {
        p.StretchKeyed(src, from, to, kKeyColour);
      } else {
        p.Stretch(src, from, to);
      }
    };
    platform::Canvas whole(c.w, c.h, kBg), parts(c.w, c.h, kBg);
    {
      platform::Painter p(whole);
      draw(p);
    }
    for (int x = 0; x < c.w; x += 7) {
      for (int y = 0; y < c.h; y += 5) {
        platform::Painter p(parts);
        p.SetClip({x, y, x + 7, y + 5});
        draw(p);
      }
    }
    int differ = 0, tinted = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        differ += whole.Pixel(x, y) != parts.Pixel(x, y);
        const COLORREF px = whole.Pixel(x, y);
        // A blend with pure blue shows as blue far above red and green.
        tinted += c.keyed && px != kKeyColour && GetBValue(px) > 200 && GetRValue(px) < 100;
      }
    }
    EXPECT_EQ(differ, 0) << c.name;
    EXPECT_EQ(tinted, 0) << c.name;
  }
}

// A skin picture of 48 x 32: its see-through colour around a body with
// rounded corners and a hole, a border of one colour next to the key, a
// gradient inside it.
constexpr int kSkinW = 48, kSkinH = 32;
void DrawKeyedSkin(platform::Canvas& src, COLORREF key) {
  constexpr int kSw = kSkinW, kSh = kSkinH, kRadius = 8;
  constexpr COLORREF kBorder = RGB(70, 80, 90);
  platform::Painter p(src);
  p.FillRect({0, 0, kSw, kSh}, key);
  const auto inBody = [&](int x, int y) {
    const int cx = std::clamp(x, kRadius, kSw - 1 - kRadius), cy = std::clamp(y, kRadius, kSh - 1 - kRadius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius;
  };
  for (int y = 0; y < kSh; ++y) {
    for (int x = 0; x < kSw; ++x) {
      if (inBody(x, y)) p.FillRect({x, y, x + 1, y + 1}, RGB(90 + x * 3, 60 + y * 5, 40 + x + y));
    }
  }
  for (int y = 0; y < kSh; ++y) {
    for (int x = 0; x < kSw; ++x) {
      const bool edge = inBody(x, y) && (!inBody(x - 1, y) || !inBody(x + 1, y) || !inBody(x, y - 1) ||
                                         !inBody(x, y + 1));
      if (edge) p.FillRect({x, y, x + 1, y + 1}, kBorder);
    }
  }
  p.Rectangle({20, 12, 28, 18}, kBorder, key);  // a see-through hole with a border
}

// Blue far above red and green: the key colour or a blend with it.
bool KeyHued(COLORREF c) {
  const int b = GetBValue(c);
  return b - GetRValue(c) > 60 && b - GetGValue(c) > 60;
}

// A keyed stretch, at every scale and ratio and on every target: the key
// colour's pixels are exactly the plain stretch's (the outline, from which a
// window's shape is cut, stays where it was) and no other pixel is tinted by
// it; at equal sizes it is an exact copy. A target the stretch cannot write
// directly gets the same pixels.
TEST_F(DrawTest, StretchKeyedKeepsThePlainOutlineAndTintsNothing) {
  struct Case {
    const char* name;
    double scale, ratio;
  };
  const Case cases[] = {{"x1", 1.0, 1.0},          {"x1.5", 1.5, 1.0},           {"x2", 2.0, 1.0},
                        {"x2.5", 2.5, 1.0},        {"ratio 1.25", 1.0, 1.25},    {"ratio 1.5", 1.0, 1.5},
                        {"ratio 2", 1.0, 2.0},     {"x1.5 at ratio 1.5", 1.5, 1.5}, {"shrink", 0.6, 1.0}};
  for (const COLORREF key : {RGB(0, 0, 255), RGB(1, 3, 255)}) {
    platform::Canvas src(kSkinW, kSkinH);
    DrawKeyedSkin(src, key);
    const RECT from{0, 0, src.Width(), src.Height()};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (key == RGB(0, 0, 255) ? ", pure blue" : ", RGB(1, 3, 255)"));
      const RECT to{0, 0, static_cast<int>(from.right * c.scale), static_cast<int>(from.bottom * c.scale)};
      platform::Canvas plain(to.right, to.bottom, kBg, c.ratio), keyed(to.right, to.bottom, kBg, c.ratio);
      {
        platform::Painter p(plain);
        p.Stretch(src, from, to);
      }
      {
        platform::Painter p(keyed);
        p.StretchKeyed(src, from, to, key);
      }
      const platform::Picture foreign = t::PaintOnToolkitSurface(
          {to.right, to.bottom}, c.ratio, kBg, [&](platform::Painter& p) { p.StretchKeyed(src, from, to, key); });
      const RECT device = platform::DeviceArea(to, c.ratio);
      ASSERT_EQ(foreign.Size(), (SIZE{device.right, device.bottom}));
      int outlineMoved = 0, tinted = 0, keyPixels = 0, notTheSource = 0, notTheDirect = 0;
      for (int y = 0; y < device.bottom; ++y) {
        for (int x = 0; x < device.right; ++x) {
          const COLORREF px = keyed.Pixel(x, y);
          keyPixels += px == key;
          outlineMoved += (px == key) != (plain.Pixel(x, y) == key);
          tinted += px != key && KeyHued(px);
          notTheSource += device == from && px != src.Pixel(x, y);
          notTheDirect += foreign.Pixel(x, y) != px;
        }
      }
      EXPECT_GT(keyPixels, 0);
      EXPECT_EQ(outlineMoved, 0);
      EXPECT_EQ(tinted, 0);
      EXPECT_EQ(notTheSource, 0);
      EXPECT_EQ(notTheDirect, 0);
    }
  }
}

// On a canvas drawn at a pixel ratio, as a window on a scaled desktop is, the
// stretch goes from the source straight to the device pixels: the same
// pixels a plain canvas of the device size gets, whole or in parts.
TEST_F(DrawTest, StretchAtARatioGoesStraightToDevicePixels) {
  constexpr int kSw = 37, kSh = 23, kW = 55, kH = 34;
  platform::Canvas src(kSw, kSh);
  {
    platform::Painter p(src);
    for (int y = 0; y < kSh; ++y) {
      for (int x = 0; x < kSw; ++x) p.FillRect({x, y, x + 1, y + 1}, RGB(x * 7, y * 11, (x * y) % 200));
    }
  }
  const RECT from{0, 0, kSw, kSh}, to{0, 0, kW, kH};
  for (const double ratio : {1.25, 1.5, 2.0}) {
    const RECT device = platform::DeviceArea(to, ratio);
    platform::Canvas plain(device.right, device.bottom, kBg), whole(kW, kH, kBg, ratio), parts(kW, kH, kBg, ratio);
    {
      platform::Painter p(plain);
      p.Stretch(src, from, device);
    }
    {
      platform::Painter p(whole);
      EXPECT_EQ(p.PixelRatio(), ratio);
      p.Stretch(src, from, to);
    }
    for (int x = 0; x < kW; x += 7) {
      for (int y = 0; y < kH; y += 5) {
        platform::Painter p(parts);
        p.SetClip({x, y, x + 7, y + 5});
        p.Stretch(src, from, to);
      }
    }
    int fromPlain = 0, fromParts = 0;
    for (int y = 0; y < device.bottom; ++y) {
      for (int x = 0; x < device.right; ++x) {
        fromPlain += whole.Pixel(x, y) != plain.Pixel(x, y);
        fromParts += whole.Pixel(x, y) != parts.Pixel(x, y);
      }
    }
    EXPECT_EQ(fromPlain, 0) << ratio;
    EXPECT_EQ(fromParts, 0) << ratio;
  }
}

// Neighbouring pixels (across and down) whose grey levels differ by more
// than half the contrast between `ink` and kBg: a smooth doubling of
// anti-aliased text spreads every edge over two steps of at most half.
int SteepEdges(const platform::Canvas& c, COLORREF ink) {
  const auto grey = [](COLORREF p) { return GetRValue(p) + GetGValue(p) + GetBValue(p); };
  const int half = (grey(ink) - grey(kBg)) / 2;
  const SIZE size = DeviceSize(c);
  int steep = 0;
  for (int y = 0; y + 1 < size.cy; ++y) {
    for (int x = 0; x + 1 < size.cx; ++x) {
      const int here = grey(c.Pixel(x, y));
      steep += std::abs(here - grey(c.Pixel(x + 1, y))) > half;
      steep += std::abs(here - grey(c.Pixel(x, y + 1))) > half;
    }
  }
  return steep;
}

// Text at ratio 2 is drawn at device pixels: twice as large, with detail
// that scale-1 text doubled pixel for pixel lacks (a 2 x 2 block of
// differing pixels), and sharper than scale-1 text smoothly stretched to
// twice its size.
TEST_F(DrawTest, TextAtARatioIsDrawnAtDevicePixels) {
  const RECT rect{4, 4, 196, 40};
  const COLORREF ink = RGB(255, 255, 255);
  platform::Canvas plain(200, 44, kBg), doubled(200, 44, kBg, 2.0);
  for (platform::Canvas* c : {&plain, &doubled}) {
    platform::Painter p(*c);
    p.DrawText(u"Korvane 123", rect, 14, ink, DT_LEFT);
  }
  platform::Canvas stretched(400, 88, kBg);
  {
    platform::Painter p(stretched);
    p.Stretch(plain, {0, 0, 200, 44}, {0, 0, 400, 88});
  }
  const RECT one = Ink(plain);
  const RECT two = Ink(doubled);
  EXPECT_NEAR(two.Width(), 2 * one.Width(), 4);
  EXPECT_NEAR(two.Height(), 2 * one.Height(), 4);
  int finer = 0;
  for (int y = 0; y < 88; y += 2) {
    for (int x = 0; x < 400; x += 2) {
      const COLORREF c = doubled.Pixel(x, y);
      finer += c != doubled.Pixel(x + 1, y) || c != doubled.Pixel(x, y + 1) || c != doubled.Pixel(x + 1, y + 1);
    }
  }
  EXPECT_GT(finer, 0);
  const int sharp = SteepEdges(doubled, ink);
  const int smooth = SteepEdges(stretched, ink);
  EXPECT_GT(sharp, 2 * smooth + 20) << "steep edges at device pixels " << sharp << ", stretched " << smooth;
}

TEST_F(DrawTest, TextFollowsTheFormatFlagsAndClips) {
  const RECT box{20, 10, 180, 60};
  RECT left = DrawInk(u"Korvane", box, 13, DT_LEFT);
  RECT centre = DrawInk(u"Korvane", box, 13, DT_CENTER);
  RECT right = DrawInk(u"Korvane", box, 13, DT_RIGHT);
  ASSERT_FALSE(left.IsEmpty());
  EXPECT_LE(left.left - box.left, 2);
  EXPECT_LE(box.right - right.right, 2);
  EXPECT_NEAR((centre.left - box.left) - (box.right - centre.right), 0, 2);
  EXPECT_LE(left.top - box.top, 5);  // top-aligned
  EXPECT_EQ(left.Width(), right.Width());
  // A second line with "\r\n"; one line with DT_SINGLELINE.
  RECT two = DrawInk(u"Ko\r\nKo", box, 13, DT_LEFT);
  RECT one = DrawInk(u"Ko\r\nKo", box, 13, DT_LEFT | DT_SINGLELINE);
  EXPECT_GT(two.Height(), one.Height() + 8);
  // Clipped to the rectangle on every side, unless told not to.
  RECT clipped = DrawInk(u"A long caption that does not fit", {60, 20, 100, 26}, 20, DT_CENTER);
  EXPECT_GE(clipped.left, 60);
  EXPECT_LE(clipped.right, 100);
  EXPECT_GE(clipped.top, 20);
  EXPECT_LE(clipped.bottom, 26);
  RECT unclipped = DrawInk(u"A long caption that does not fit", {60, 20, 100, 26}, 20, DT_CENTER | DT_NOCLIP);
  EXPECT_LT(unclipped.left, 60);
  // Korean and Chinese render.
  EXPECT_FALSE(DrawInk(u"설정기록중", box, 17, DT_CENTER).IsEmpty());
  EXPECT_FALSE(DrawInk(u"读写进度", box, 17, DT_CENTER).IsEmpty());
}

TEST_F(DrawTest, FontHeightGrowsWithTheIndexAndClampsAt49) {
  RECT f13 = DrawInk(u"H", {0, 0, 200, 80}, 13, DT_LEFT);
  RECT f26 = DrawInk(u"H", {0, 0, 200, 80}, 26, DT_LEFT);
  EXPECT_NEAR(f26.Height(), 2 * f13.Height(), 2);
  EXPECT_LE(f13.Height(), 13);
  EXPECT_GE(f13.Height(), 8);
  EXPECT_EQ(DrawInk(u"H", {0, 0, 200, 80}, 49, DT_LEFT), DrawInk(u"H", {0, 0, 200, 80}, 70, DT_LEFT));
  EXPECT_FALSE(DrawInk(u"H", {0, 0, 200, 80}, 0, DT_LEFT).IsEmpty());
}

}  // namespace
