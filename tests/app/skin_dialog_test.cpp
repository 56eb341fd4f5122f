// The shared skinned-screen base: geometry, composition, hover bookkeeping,
// hit codes and clicks, and the differences screens choose through its style.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/skin_dialog.h"
#include "platform/core/resfile.h"
#include "platform/core/thread.h"
#include "platform/skin.h"
#include "platform/testing/harness.h"

namespace t = platform::testing;

namespace {

constexpr COLORREF kKey = RGB(0, 0, 255);
constexpr COLORREF kBody = RGB(40, 40, 40);
constexpr COLORREF kHover = RGB(200, 0, 0);
constexpr COLORREF kSelected = RGB(0, 200, 0);
constexpr int kW = 80, kH = 50;

platform::Picture Plain(COLORREF body) {
  platform::Canvas c(kW, kH, body);
  platform::Painter p(c);
  p.FillRect({0, 0, 2, kH}, kKey);
  return c.Snapshot();
}

struct Pictures {
  platform::Picture body = Plain(kBody), hover = Plain(kHover), selected = Plain(kSelected);
};

class Screen : public CSkinDialog {
 public:
  Screen(const Pictures& pics, const SkinStyle& style) : CSkinDialog(8, style) {
    SetSkinPictures(&pics.body, &pics.hover, &pics.selected);
  }
  std::vector<int> clicked;
  int hit = -1;

  int HitAt(POINT client) {
    POINT screen = client;
    ClientToScreen(&screen);
    return hit = OnNcHitTest(screen);
  }

 protected:
  void BuildLayout() override {
    auto& v = m_skinItems;
    v[0].m_nId = 1, v[0].m_rect = {10, 10, 21, 31};
    v[1].m_nId = 2, v[1].m_rect = {21, 10, 32, 31};
    v[2].m_nId = 3, v[2].m_rect = {40, 10, 78, 30}, v[2].m_bLabel = 1, v[2].m_nFontSize = 13;
    v[2].m_mapCaption["en-US"] = u"Hi";
    v[3].m_nId = 4, v[3].m_rect = {10, 10, 21, 20}, v[3].m_bLabel = 1, v[3].m_nFontSize = 17;  // over button 1
    v[3].m_mapCaption["en-US"] = u"1";
    v[4].m_nId = 5, v[4].m_rect = {70, 35, 80, 45};  // reaches the sizing bands
    v[5].m_nId = 6, v[5].m_rect = {40, 35, 50, 45}, v[5].m_bSelected = 1;
    v[6].m_nId = 0, v[6].m_rect = {0, 0, kW, kH};  // empty records over everything
    v[7].m_rect = {0, 0, kW, kH};
  }
  void OnItemClick(int id, int) override { clicked.push_back(id); }
};

enum class LabelPassCase { Over, Into };

class SkinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t::EnsureApplication();
    theAppData.m_strLanguage = "en-US";
  }
  void TearDown() override { theAppData.m_fScale = 0.0f; }

  std::unique_ptr<Screen> Open(double scale, CSkinDialog::SkinStyle style = {}) {
    theAppData.m_fScale = static_cast<float>(scale);
    style.colorKey = kKey;
    auto s = std::make_unique<Screen>(pics, style);
    EXPECT_TRUE(t::Show(*s));
    t::Pump();
    t::TakeInvalidated(*s);
    return s;
  }

  Pictures pics;
};

TEST(UiScale, FromTheScreenHeight) {
  EXPECT_EQ(UiScaleForScreenHeight(720), 1.0f);
  EXPECT_EQ(UiScaleForScreenHeight(1080), 1.0f);
  EXPECT_EQ(UiScaleForScreenHeight(1200), 1.5f);
  EXPECT_EQ(UiScaleForScreenHeight(2160), 2.0f);
  EXPECT_EQ(UiScaleForScreenHeight(2161), 2.5f);
  EXPECT_EQ(UiScaleForScreenHeight(5400), 5.0f);
  EXPECT_FLOAT_EQ(UiScaleForScreenHeight(6480), 6.0f);
}

TEST_F(SkinDialogTest, ScaleOneKeepsEverything) {
  auto s = Open(1.0);
  EXPECT_EQ(s->GetClientRect(), (RECT{0, 0, kW, kH}));
  EXPECT_EQ(s->m_skinItems[0].m_rect, (RECT{10, 10, 21, 31}));
  EXPECT_EQ(s->m_skinItems[2].m_nFontSize, 14);  // trunc(13 * 1 + 1)
  platform::Picture shot = t::Grab(*s);
  EXPECT_EQ(shot.Pixel(45, 40), kSelected);
  EXPECT_EQ(shot.Pixel(15, 25), kBody);
  EXPECT_EQ(shot.Alpha(0, 20), 0);
}

TEST_F(SkinDialogTest, ScaleOneAndAHalf) {
  auto s = Open(1.5);
  EXPECT_EQ(s->GetWindowRect(), platform::SkinnedWindowRect({kW, kH}, 1.5, platform::GetScreenSize()));
  EXPECT_EQ(s->m_skinItems[0].m_rect, (RECT{15, 15, 31, 46}));
  EXPECT_EQ(s->m_skinItems[2].m_nFontSize, 20);  // trunc(13 * 1.5 + 1)
  EXPECT_EQ(s->HitAt({20, 30}), HTCLIENT);
  // The item's rectangle and the pixels the stretch blends with it.
  EXPECT_EQ(t::TakeInvalidated(*s), (std::vector<RECT>{{12, 12, 33, 48}}));
  t::Pump();
  platform::Picture shot = t::Grab(*s);
  EXPECT_EQ(shot.Pixel(20, 30), kHover);  // the hover copy, design (10, 10) 10 x 20, stretched
  EXPECT_EQ(shot.Pixel(8, 8), kBody);
}

TEST_F(SkinDialogTest, LargeLabelsStayInsideTheFonts) {
  auto s = Open(3.0);
  EXPECT_EQ(s->m_skinItems[3].m_nFontSize, 49);  // 17 * 3 + 1 = 52
}

TEST_F(SkinDialogTest, HoverBookkeepingInvalidatesOnlyChanges) {
  auto s = Open(1.0);
  s->HitAt({15, 25});
  EXPECT_EQ(t::TakeInvalidated(*s), (std::vector<RECT>{{10, 10, 21, 31}}));
  s->HitAt({16, 26});
  EXPECT_TRUE(t::TakeInvalidated(*s).empty());
  s->HitAt({25, 25});
  EXPECT_EQ(t::TakeInvalidated(*s), (std::vector<RECT>{{10, 10, 21, 31}, {21, 10, 32, 31}}));
  EXPECT_EQ(s->m_ptMouse, (POINT{25, 25}));
  t::Pump();
  platform::Picture shot = t::Grab(*s);
  EXPECT_EQ(shot.Pixel(25, 25), kHover);
  EXPECT_EQ(shot.Pixel(15, 25), kBody);
  // A selected item never shows the hover picture.
  s->HitAt({45, 40});
  t::Pump();
  EXPECT_EQ(t::Grab(*s).Pixel(45, 40), kSelected);
}

TEST_F(SkinDialogTest, HitCodes) {
  auto s = Open(1.0);
  struct Case {
    POINT p;
    int code;
  };
  for (Case c : {Case{{kW - 3, kH - 3}, HTBOTTOMRIGHT}, Case{{kW - 5, 10}, HTRIGHT}, Case{{kW - 6, 10}, HTCAPTION},
                 Case{{30, kH - 5}, HTBOTTOM}, Case{{kW - 3, 40}, HTCLIENT}, Case{{15, 12}, HTCLIENT},
                 Case{{50, 20}, HTCAPTION}}) {
    EXPECT_EQ(s->HitAt(c.p), c.code) << c.p.x << "," << c.p.y;
  }
  // The label over button 1 is never hovered; the button is.
  s->HitAt({15, 12});
  EXPECT_EQ(s->m_skinItems[3].m_bHover, 0);
  EXPECT_EQ(s->m_skinItems[0].m_bHover, 1);
}

TEST_F(SkinDialogTest, ClicksOnRelease) {
  auto s = Open(1.0);
  t::LeftDown(*s, {15, 15});
  EXPECT_TRUE(s->clicked.empty());
  t::LeftUp(*s, {25, 15});
  EXPECT_EQ(s->clicked, (std::vector<int>{2}));
  t::LeftClick(*s, {15, 12});  // the label over button 1: the button takes it
  EXPECT_EQ(s->clicked, (std::vector<int>{2, 1}));
  EXPECT_EQ(s->ItemAt({50, 20}), -1);  // a label alone: nothing; empty records never
  EXPECT_EQ(s->ItemAt({5, 5}), -1);
  EXPECT_EQ(s->FindItem(4), &s->m_skinItems[3]);
  EXPECT_EQ(s->FindItem(0), nullptr);
}

TEST_F(SkinDialogTest, StyleVariants) {
  CSkinDialog::SkinStyle style;
  style.labelScale = CSkinDialog::LabelScale::Truncate;
  style.growItems = true;
  style.labelsClickable = true;
  auto s = Open(1.5, style);
  EXPECT_EQ(s->m_skinItems[2].m_nFontSize, 19);  // trunc(13 * 1.5)
  EXPECT_EQ(s->m_skinItems[0].m_rect, (RECT{15, 15, 32, 47}));
  EXPECT_EQ(s->m_skinItems[2].m_rect, (RECT{60, 15, 117, 45}));  // labels do not grow
  EXPECT_EQ(s->ItemAt({75, 30}), 2);

  CSkinDialog::SkinStyle kept;
  kept.labelScale = CSkinDialog::LabelScale::Keep;
  kept.labelPass = CSkinDialog::LabelPass::IntoPicture;
  auto k = Open(1.5, kept);
  EXPECT_EQ(k->m_skinItems[2].m_rect, (RECT{40, 10, 78, 30}));
  EXPECT_EQ(k->m_skinItems[2].m_nFontSize, 13);
  // The label lies in the picture and is stretched with it: some text pixel
  // inside its scaled area differs from the body.
  platform::Picture shot = t::Grab(*k);
  bool text = false;
  for (int y = 15; y < 45 && !text; ++y) {
    for (int x = 60; x < 117 && !text; ++x) text = shot.Pixel(x, y) != kBody;
  }
  EXPECT_TRUE(text);
}

TEST_F(SkinDialogTest, HoverOnlyBelowAnId) {
  CSkinDialog::SkinStyle style;
  style.hoverIdLimit = 2;
  auto s = Open(1.0, style);
  s->HitAt({15, 25});  // id 1
  t::Pump();
  EXPECT_EQ(t::Grab(*s).Pixel(15, 25), kHover);
  s->HitAt({25, 25});  // id 2: hovered and clicked, never drawn so
  t::Pump();
  EXPECT_EQ(s->m_skinItems[1].m_bHover, 1);
  EXPECT_EQ(t::Grab(*s).Pixel(25, 25), kBody);
}

// A hover change repaints only the changed items' area, and what the window
// then shows is exactly what a full repaint shows, blended edges included.
TEST_F(SkinDialogTest, HoverRepaintEqualsAFullRepaint) {
  struct Case {
    const char* name;
    double scale;
    LabelPassCase pass;
  };
  for (const Case c : {Case{"scale 1", 1.0, LabelPassCase::Over}, Case{"scale 1.5", 1.5, LabelPassCase::Over},
                       Case{"scale 2", 2.0, LabelPassCase::Over}, Case{"scale 1.5, labels in picture", 1.5,
                                                                       LabelPassCase::Into}}) {
    CSkinDialog::SkinStyle style;
    if (c.pass == LabelPassCase::Into) style.labelPass = CSkinDialog::LabelPass::IntoPicture;
    auto s = Open(c.scale, style);
    t::Grab(*s);
    // Onto button 1, across to button 2 (both change), then off every item.
    for (POINT design : {POINT{15, 25}, POINT{25, 25}, POINT{60, 40}}) {
      s->HitAt({static_cast<int>(design.x * c.scale), static_cast<int>(design.y * c.scale)});
      const std::vector<RECT> repainted = t::TakeInvalidated(*s);
      for (const RECT& r : repainted) EXPECT_LT(r.Width(), s->GetClientRect().Width() / 2) << c.name;
      // What the repaint of the invalid area alone leaves in the window.
      s->UpdateWindow();
      t::Pump();
      const platform::Picture partial = t::Peek(*s);
      s->Invalidate();
      const platform::Picture full = t::Grab(*s);
      t::TakeInvalidated(*s);
      EXPECT_EQ(t::Differences(partial, full), "") << c.name << " after a hover at design (" << design.x << ", "
                                                << design.y << ")";
    }
  }
}

// The window's title comes from the style: a fixed text, or the caption of a
// title label in the current language, which follows a language switch at
// the repaint the switch brings.
TEST_F(SkinDialogTest, TitleFromTheStyle) {
  CSkinDialog::SkinStyle none;
  EXPECT_EQ(Open(1.0, none)->GetWindowText(), u"");

  CSkinDialog::SkinStyle fixed;
  fixed.fixedTitle = u"Fixed";
  fixed.titleLabelId = 3;  // the fixed text wins
  auto f = Open(1.0, fixed);
  EXPECT_EQ(f->GetWindowText(), u"Fixed");
  theAppData.m_strLanguage = "KOREA";
  f->Invalidate();
  t::Grab(*f);
  EXPECT_EQ(f->GetWindowText(), u"Fixed");

  theAppData.m_strLanguage = "en-US";
  CSkinDialog::SkinStyle labelled;
  labelled.titleLabelId = 3;
  auto l = Open(1.0, labelled);
  EXPECT_EQ(l->GetWindowText(), u"Hi");
  EXPECT_EQ(l->WindowTitle(), u"Hi");
  l->m_skinItems[2].m_mapCaption["KOREA"] = u"안녕";
  theAppData.m_strLanguage = "KOREA";
  l->Invalidate();
  t::Grab(*l);
  EXPECT_EQ(l->GetWindowText(), u"안녕");
  // Nothing drawn carries the title: the label keeps its own place.
  EXPECT_EQ(l->m_skinItems[2].m_rect, (RECT{40, 10, 78, 30}));
}

// Deferred pictures, as the resource library hands them out.
platform::Picture DeferredCopy(const platform::Picture& picture) {
  const std::string path = t::TempPathOfThisProcess("deferred.png");
  EXPECT_TRUE(picture.SavePng(path));
  std::ifstream in(path, std::ios::binary);
  auto bytes =
      std::make_shared<std::vector<char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return platform::Picture::Deferred(bytes, bytes->data(), bytes->size());
}

// Records, at the end of its first frame, which pictures that frame decoded.
class FirstFrameScreen : public Screen {
 public:
  using Screen::Screen;
  bool painted = false;
  bool hoverDecodedByFirstFrame = true;
  bool backgroundDecodedByFirstFrame = false;
  const Pictures* pics = nullptr;

 protected:
  void OnPaint(platform::Painter& painter) override {
    CSkinDialog::OnPaint(painter);
    if (painted) return;
    painted = true;
    hoverDecodedByFirstFrame = pics->hover.IsDecoded();
    backgroundDecodedByFirstFrame = pics->body.IsDecoded();
  }
};

// The first frame decodes only what it shows; the pictures it left (the
// hover picture here) are decoded right after it, without a hover asking,
// so the first hover costs what any later one does.
TEST_F(SkinDialogTest, PicturesTheFirstFrameLeftAreDecodedRightAfterIt) {
  Pictures deferred{DeferredCopy(pics.body), DeferredCopy(pics.hover), DeferredCopy(pics.selected)};
  ASSERT_FALSE(deferred.hover.IsDecoded());
  theAppData.m_fScale = 1.0f;
  CSkinDialog::SkinStyle style;
  style.colorKey = kKey;
  FirstFrameScreen s(deferred, style);
  s.pics = &deferred;
  ASSERT_TRUE(t::Show(s));
  t::Grab(s);
  ASSERT_TRUE(s.painted);
  EXPECT_TRUE(s.backgroundDecodedByFirstFrame);
  EXPECT_FALSE(s.hoverDecodedByFirstFrame);
  EXPECT_TRUE(t::PumpUntil([&] { return deferred.hover.IsDecoded(); }, 5000));
  for (const SkinItem& item : s.m_skinItems) EXPECT_EQ(item.m_bHover, 0) << item.m_nId;
  EXPECT_EQ(t::Grab(s).Pixel(15, 25), kBody);
}

// Deferred stored pixels, as the resource library hands out the program's
// own pictures.
platform::Picture StoredCopy(const platform::Picture& picture) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const COLORREF c = picture.Pixel(x, y);
      pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)));
    }
  }
  const platform::StoredPicture stored{picture.Width(), picture.Height(), platform::PixelKind::Opaque};
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(platform::PackPixels(stored, pixels));
  return platform::Picture::Deferred(bytes, bytes->data(), bytes->size());
}

Pictures StoredCopies(const Pictures& pics) {
  return {StoredCopy(pics.body), StoredCopy(pics.hover), StoredCopy(pics.selected)};
}

CSkinDialog::SkinStyle KeyedStyle(bool prepareAhead) {
  CSkinDialog::SkinStyle style;
  style.colorKey = kKey;
  style.prepareAhead = prepareAhead;
  return style;
}

// The first frame a screen that does not prepare ahead shows of stored
// copies of `pics`.
platform::Picture UnpreparedFirstFrame(const Pictures& pics) {
  const Pictures stored = StoredCopies(pics);
  Screen plain(stored, KeyedStyle(false));
  EXPECT_TRUE(t::Show(plain));
  return t::Grab(plain);
}

void ExpectSamePixels(const platform::Picture& shot, const platform::Picture& expected) {
  ASSERT_EQ(shot.Size(), expected.Size());
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      ASSERT_EQ(shot.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
      ASSERT_EQ(shot.Alpha(x, y), expected.Alpha(x, y)) << x << "," << y;
    }
  }
}

// A screen that prepares ahead has the pictures its first frame shows
// decoded by a worker from its construction on, before anything asks for a
// paint, and leaves the hover picture for after that frame, which is the
// frame a screen without it shows.
TEST_F(SkinDialogTest, APreparedScreenDecodesItsFirstFramesPicturesBeforeThatFrame) {
  theAppData.m_fScale = 1.0f;
  const platform::Picture expected = UnpreparedFirstFrame(pics);
  const Pictures deferred = StoredCopies(pics);
  Screen prepared(deferred, KeyedStyle(true));
  EXPECT_TRUE(t::WaitWithoutEvents([&] { return deferred.body.IsDecoded() && deferred.selected.IsDecoded(); }));
  EXPECT_FALSE(deferred.hover.IsDecoded());
  ASSERT_TRUE(t::Show(prepared));
  ExpectSamePixels(t::Grab(prepared), expected);
}

// Where the system makes no thread (a process or thread limit), a screen
// that prepares ahead is made all the same: nothing is decoded before its
// first paint, which decodes what it shows and shows the frame a screen
// without it shows.
TEST_F(SkinDialogTest, APreparedScreenWhoseWorkerCannotStartDecodesAtItsFirstPaint) {
  theAppData.m_fScale = 1.0f;
  const platform::Picture expected = UnpreparedFirstFrame(pics);
  const Pictures deferred = StoredCopies(pics);
  std::unique_ptr<Screen> prepared;
  {
    const platform::ScopedFailedThreadStarts noThreads;
    EXPECT_NO_THROW(prepared = std::make_unique<Screen>(deferred, KeyedStyle(true)));
  }
  ASSERT_TRUE(prepared);
  EXPECT_FALSE(deferred.body.IsDecoded());
  EXPECT_FALSE(deferred.selected.IsDecoded());
  ASSERT_TRUE(t::Show(*prepared));
  ExpectSamePixels(t::Grab(*prepared), expected);
}

// Records whether its background was decoded once the screen was placed.
class PlacedScreen : public Screen {
 public:
  using Screen::Screen;
  const Pictures* pics = nullptr;
  bool backgroundDecodedWhenPlaced = true;

 protected:
  void OnSkinInit() override { backgroundDecodedWhenPlaced = pics->body.IsDecoded(); }
};

// Placing a screen reads only its picture's size: the picture is decoded
// when the first frame draws it.
TEST_F(SkinDialogTest, PlacingAScreenDecodesNothing) {
  theAppData.m_fScale = 1.0f;
  CSkinDialog::SkinStyle style;
  style.colorKey = kKey;
  const Pictures deferred = StoredCopies(pics);
  PlacedScreen s(deferred, style);
  s.pics = &deferred;
  ASSERT_TRUE(t::Show(s));
  EXPECT_FALSE(s.backgroundDecodedWhenPlaced);
  EXPECT_EQ(s.GetWindowRect(), platform::SkinnedWindowRect({kW, kH}, 1.0, platform::GetScreenSize()));
  EXPECT_EQ(t::Grab(s).Pixel(15, 25), kBody);
}

// A screen gone before the program was idle decodes nothing more.
TEST_F(SkinDialogTest, AScreenGoneBeforeIdleLeavesItsPictures) {
  Pictures deferred{DeferredCopy(pics.body), DeferredCopy(pics.hover), DeferredCopy(pics.selected)};
  theAppData.m_fScale = 1.0f;
  CSkinDialog::SkinStyle style;
  style.colorKey = kKey;
  {
    FirstFrameScreen s(deferred, style);
    s.pics = &deferred;
    ASSERT_TRUE(s.Create());
    t::Grab(s);
    ASSERT_TRUE(s.painted);
  }
  t::Pump(20);
  EXPECT_FALSE(deferred.hover.IsDecoded());
}

}  // namespace

namespace {

// A button with a caption over it that starts at the button's left edge.
class CaptionedButton : public CSkinDialog {
 public:
  CaptionedButton(const Pictures& pics, const SkinStyle& style) : CSkinDialog(2, style) {
    SetSkinPictures(&pics.body, &pics.hover, &pics.selected);
  }

 protected:
  void BuildLayout() override {
    auto& v = m_skinItems;
    v[0].m_nId = 1, v[0].m_rect = kButton;
    v[1].m_nId = 2, v[1].m_rect = {kButton.left, kButton.top + 4, kButton.right, kButton.bottom};
    v[1].m_bLabel = 1, v[1].m_nFontSize = 17, v[1].m_mapCaption["en-US"] = u"Hi";
    v[1].m_nFormat = DT_LEFT;
  }

 public:
  static constexpr RECT kButton{6, 8, 74, 40};
};

}  // namespace

// A caption over a button keeps CAPTION_INSET pixels off the button's
// edges, at the largest font that fits there, in both label passes.
TEST_F(SkinDialogTest, ACaptionOverAButtonKeepsOffItsEdges) {
  for (auto pass : {CSkinDialog::LabelPass::OverStretch, CSkinDialog::LabelPass::IntoPicture}) {
    theAppData.m_fScale = 1.0f;
    CSkinDialog::SkinStyle style;
    style.colorKey = kKey;
    style.labelPass = pass;
    CaptionedButton screen(pics, style);
    ASSERT_TRUE(t::Show(screen));
    t::Pump();
    const platform::Picture shot = t::Grab(screen);
    RECT ink{kW, kH, 0, 0};
    for (int y = 0; y < kH; ++y) {
      for (int x = 2; x < kW; ++x) {
        if (shot.Pixel(x, y) == kBody) continue;
        ink = {std::min<int>(ink.left, x), std::min<int>(ink.top, y), std::max<int>(ink.right, x + 1),
               std::max<int>(ink.bottom, y + 1)};
      }
    }
    const RECT& b = CaptionedButton::kButton;
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.left, b.left + CAPTION_INSET);
    EXPECT_LE(ink.right, b.right - CAPTION_INSET);
    EXPECT_LE(ink.bottom, b.bottom - CAPTION_INSET);
  }
}
