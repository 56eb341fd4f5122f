// The texts our stand-in pictures carry themselves: every keycap's and
// button's caption lies on its face at a legible size, a button's face
// holds the label the program writes over it, and the value editor's step
// signs read as plainly as its texts.
#include <gtest/gtest.h>

#include <QChar>
#include <QImage>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/core/skin_item.h"
#include "app/trigger/trigger_tables.h"
#include "platform/core/codepage.h"
#include "platform/core/types.h"
#include "platform/fonts.h"
#include "platform/testing/harness.h"
#include "res/catalogue.h"
#include "res/sheet.h"
#include "res/trigger_sheet.h"
#include "tests/captions/rects.h"
#include "tests/platform/whole_words.h"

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

std::string Named(const res::PictureSet& set, const res::CaptionInk& c) {
  return set.name + " \"" + platform::WideToUtf8(c.caption) + "\"";
}

bool HasLetterOrDigit(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t ch) { return QChar(ch).isLetterOrNumber(); });
}

// Each line of a caption reads at least as plainly as the smallest label
// the program draws: its ink is as tall as that of the same text drawn in
// the program's smallest label font. Lines of signs alone ("_") are left
// out: a stroke's height follows its pixel grid, not the font size.
TEST_F(PictureCaptions, EveryLineInksAsTallAsTheSmallestLabel) {
  int checked = 0;
  for (const res::PictureSet& set : res::Catalogue()) {
    for (const res::CaptionInk& c : res::CaptionInks(set.sheet())) {
      for (const res::CaptionLine& line : c.lines) {
        if (!HasLetterOrDigit(line.text)) continue;
        const RECT label = platform::testing::TextInk(line.text, {0, 0, 200, 40}, platform::kMinFittingFontPixels,
                                                      DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EXPECT_GE(line.ink.Height(), label.Height())
            << Named(set, c) << ": line \"" << platform::WideToUtf8(line.text) << "\" at " << c.px << " px";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// What is wrong with where a caption's lines break, or "": read back in
// order, the lines must give the caption, no break cutting a word, and a
// caption cut short must end its last line with the ellipsis.
std::string BreakProblem(const res::CaptionInk& c, int& breaks) {
  const std::u16string& text = c.caption;
  if (c.lines.empty()) return "has no lines";
  std::size_t at = 0;
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    while (at < text.size() && text[at] == u' ') ++at;
    std::u16string line = c.lines[i].text;
    const bool last = i + 1 == c.lines.size();
    if (last && !c.whole) {
      if (!line.ends_with(u"\u2026")) return "is cut short without an ellipsis";
      line.pop_back();
    }
    const std::string shown = "\"" + platform::WideToUtf8(line) + "\"";
    if (text.compare(at, line.size(), line) != 0) return "has a line not its own: " + shown;
    at += line.size();
    if (last) break;
    if (wordtest::CutsAWord(text, at)) return "cuts a word after " + shown;
    ++breaks;
  }
  if (c.whole && text.find_first_not_of(u' ', at) != std::u16string::npos) return "is not whole";
  return "";
}

// No caption of any picture breaks a line inside a word.
TEST_F(PictureCaptions, NoLineBreaksInsideAWord) {
  int breaks = 0;
  for (const res::PictureSet& set : res::Catalogue()) {
    for (const res::CaptionInk& c : res::CaptionInks(set.sheet())) {
      const std::string problem = BreakProblem(c, breaks);
      EXPECT_EQ(problem, "") << Named(set, c);
    }
  }
  EXPECT_GT(breaks, 0);
}

// The captions of one kind on a page share one size: each one that shows
// whole at it is drawn at it, and only one that does not is drawn smaller.
// A caption that fits only smaller does not pull the page down: most of
// them would not show whole a pixel larger.
TEST_F(PictureCaptions, CaptionsKeepALegibleSizeSharedAcrossTheirPage) {
  int checked = 0;
  for (const res::PictureSet& set : res::Catalogue()) {
    std::map<res::Kind, std::vector<res::CaptionInk>> whole;
    for (res::CaptionInk& c : res::CaptionInks(set.sheet())) {
      if (c.whole) whole[c.kind].push_back(std::move(c));
    }
    for (const auto& [kind, captions] : whole) {
      // The shared size: the one most of them are drawn at (the larger of
      // two as common).
      std::map<int, int> count;
      for (const res::CaptionInk& c : captions) ++count[c.px];
      const int shared = std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
                           return std::pair(a.second, a.first) < std::pair(b.second, b.first);
                         })->first;
      int largerFits = 0;
      for (const res::CaptionInk& c : captions) {
        EXPECT_LE(c.px, shared) << Named(set, c) << " above its page's " << shared << " px";
        if (c.px < shared) {
          EXPECT_TRUE(res::WholeCaptionLines(c.place, c.caption, shared).empty())
              << Named(set, c) << " drawn at " << c.px << " px though whole at its page's " << shared << " px";
        }
        if (!res::WholeCaptionLines(c.place, c.caption, shared + 1).empty()) ++largerFits;
        ++checked;
      }
      EXPECT_LT(2 * largerFits, static_cast<int>(captions.size()))
          << set.name << ": " << largerFits << " of " << captions.size() << " captions of kind "
          << static_cast<int>(kind) << " show whole above the shared " << shared << " px";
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
