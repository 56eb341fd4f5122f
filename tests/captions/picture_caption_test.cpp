// The texts our stand-in pictures carry themselves: every keycap's and
// button's caption lies on its face at a legible size, a button's face
// holds the label the program writes over it, and the value editor's step
// signs read as plainly as its texts.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/core/skin_item.h"
#include "app/trigger/trigger_tables.h"
#include "platform/core/codepage.h"
#include "platform/fonts.h"
#include "platform/testing/harness.h"
#include "res/catalogue.h"
#include "res/sheet.h"
#include "res/trigger_sheet.h"
#include "tests/captions/rects.h"

namespace {

using captiontest::Describe;
using captiontest::Inside;

COLORREF At(const QImage& img, int x, int y) {
  const QRgb c = img.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

class PictureCaptions : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::EnsureApplication(); }
};

TEST_F(PictureCaptions, EveryCaptionLiesWholeOnItsFace) {
  int checked = 0;
  for (const res::PictureSet& set : res::Catalogue()) {
    for (const res::CaptionInk& c : res::CaptionInks(set.sheet())) {
      EXPECT_FALSE(c.ink.IsEmpty()) << set.name << " \"" << platform::WideToUtf8(c.caption) << "\" inks nothing";
      EXPECT_TRUE(Inside(c.ink, c.place)) << set.name << " \"" << platform::WideToUtf8(c.caption) << "\": ink "
                                          << Describe(c.ink) << " outside " << Describe(c.place);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// A caption reads at least as plainly as the smallest label the program
// draws (wrapped, or cut short with an ellipsis, rather than smaller), and
// the captions of one kind on a page share one size wherever they show whole.
TEST_F(PictureCaptions, CaptionsKeepALegibleSizeSharedAcrossTheirPage) {
  int checked = 0;
  for (const res::PictureSet& set : res::Catalogue()) {
    std::map<res::Kind, int> shared;
    for (const res::CaptionInk& c : res::CaptionInks(set.sheet())) {
      const std::string what = set.name + " \"" + platform::WideToUtf8(c.caption) + "\"";
      EXPECT_GE(c.px, platform::kMinFittingFontPixels) << what;
      if (c.whole) {
        const auto [it, added] = shared.try_emplace(c.kind, c.px);
        EXPECT_EQ(c.px, it->second) << what << " against the others of its kind";
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// A label over a button lies on the button's face, also where it runs past
// the button (a toggle's caption beside its switch): the face's colour
// reaches both ends of the label.
TEST_F(PictureCaptions, AButtonsFaceHoldsTheLabelOverIt) {
  int checked = 0;
  for (const res::PictureSet& set : res::Catalogue()) {
    const res::Sheet sheet = set.sheet();
    const res::Pictures pictures = res::DrawSheet(sheet);
    for (const res::TextLabel& label : sheet.labels) {
      const auto button = std::find_if(sheet.items.begin(), sheet.items.end(), [&](const res::Item& item) {
        return item.kind == res::Kind::Button && LiesOver(label.rect, item.rect);
      });
      if (button == sheet.items.end() || label.rect.Width() < 8) continue;
      const RECT& r = label.rect;
      const int y = (r.top + r.bottom) / 2;
      const COLORREF face = At(pictures.background, (r.left + r.right) / 2, y);
      for (int x : {r.left + 1, r.right - 2}) {
        EXPECT_EQ(At(pictures.background, x, y), face)
            << set.name << ": label " << Describe(r) << " leaves the face of button " << Describe(button->rect)
            << " at x " << x;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// The step buttons' "-" and "+": at least as long (and the "+" as tall) as
// the editor's texts are high, with 3:1 contrast against the button in all
// three pictures.
TEST_F(PictureCaptions, TheEditorsStepSignsAreAsLargeAsItsTexts) {
  int textHeight = 0;
  for (const FixedItem& item : TriggerSetItems(true)) {
    if (item.label && item.id != TRIGGER_SET_LABEL_TITLE) textHeight = std::max(textHeight, item.fontSize);
  }
  const struct {
    int id;
    bool plus;
  } kSteps[] = {
      {TRIGGER_SET_UPPER_DOWN, false}, {TRIGGER_SET_UPPER_UP, true},     {TRIGGER_SET_LOWER_DOWN, false},
      {TRIGGER_SET_LOWER_UP, true},    {TRIGGER_SET_THRESHOLD_DOWN, false}, {TRIGGER_SET_THRESHOLD_UP, true},
  };
  const res::Pictures pictures = res::DrawSheet(res::TriggerSetSheet());
  const std::vector<FixedItem> items = TriggerSetItems(true);
  for (const auto& step : kSteps) {
    const auto item =
        std::find_if(items.begin(), items.end(), [&](const FixedItem& i) { return i.id == step.id; });
    ASSERT_NE(item, items.end()) << step.id;
    const RECT& r = item->rect;
    for (const QImage* img : {&pictures.background, &pictures.hover, &pictures.selected}) {
      // The face: the commonest colour of the button.
      std::map<COLORREF, int> count;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) ++count[At(*img, x, y)];
      }
      const COLORREF face =
          std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
      // The sign: what stands out 3:1 from the face.
      RECT sign{r.right, r.bottom, r.left, r.top};
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          if (res::ContrastRatio(At(*img, x, y), face) < res::kMinLabelContrast) continue;
          sign = {std::min<int>(sign.left, x), std::min<int>(sign.top, y), std::max<int>(sign.right, x + 1),
                  std::max<int>(sign.bottom, y + 1)};
        }
      }
      EXPECT_GE(sign.Width(), textHeight) << "step " << step.id << ": sign " << Describe(sign);
      if (step.plus) {
        EXPECT_GE(sign.Height(), textHeight) << "step " << step.id << ": sign " << Describe(sign);
      }
    }
  }
}

}  // namespace
