#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/vkeys.h"
#include "platform/edit.h"
#include "platform/testing/harness.h"
#include "platform/window.h"
#include "tests/platform/whole_words.h"

namespace t = platform::testing;

namespace {

class Host : public platform::Window {
 protected:
  bool OnInitDialog() override {
    MoveWindow(10, 10, 300, 200);
    return true;
  }
};

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t::EnsureApplication();
    platform::ResetQuit();
  }
};

TEST_F(EditTest, DigitsOnlyFieldTakesDigitsAndNotifies) {
  Host host;
  ASSERT_TRUE(t::Show(host));
  platform::Edit edit;
  ASSERT_TRUE(edit.Create(host, platform::ES_NUMBER | platform::ES_CENTER | platform::ES_AUTOHSCROLL, {5, 5, 80, 25}));
  int changes = 0;
  edit.OnChange([&] { ++changes; });
  int focus = 0;
  edit.OnSetFocus([&] { ++focus; });
  edit.SetFont(13);
  edit.SetColors(RGB(255, 111, 0), RGB(28, 28, 28));
  edit.SetFocus();
  t::PumpUntil([&] { return edit.HasFocus(); }, 1000);
  EXPECT_TRUE(edit.HasFocus());
  EXPECT_EQ(focus, 1);
  t::TypeText(host, u"12a3");
  EXPECT_EQ(edit.GetText(), u"123");
  EXPECT_EQ(changes, 3);
  edit.SetText(u"500");  // a single-line control notifies for SetText too
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(edit.GetRect(), (RECT{5, 5, 80, 25}));
  edit.MoveWindow({6, 7, 50, 30});
  EXPECT_EQ(edit.GetRect(), (RECT{6, 7, 50, 30}));
}

TEST_F(EditTest, ReadOnlyMultiLinePanel) {
  Host host;
  ASSERT_TRUE(t::Show(host));
  platform::Edit panel;
  ASSERT_TRUE(panel.Create(host, platform::ES_MULTILINE | platform::ES_READONLY | platform::ES_AUTOVSCROLL,
                           {10, 40, 200, 120}));
  int changes = 0;
  panel.OnChange([&] { ++changes; });
  panel.HideCaret(true);
  panel.SetText(u"Upper Limit:\r\nLower Limit:\r\nThrehold:");
  EXPECT_EQ(panel.GetText(), u"Upper Limit:\r\nLower Limit:\r\nThrehold:");
  EXPECT_EQ(changes, 0);  // a multi-line control does not notify for SetText
  panel.SetFocus();
  t::PumpUntil([&] { return panel.HasFocus(); }, 1000);
  t::TypeText(host, u"x");
  EXPECT_EQ(panel.GetText(), u"Upper Limit:\r\nLower Limit:\r\nThrehold:");
  panel.SetReadOnly(false);
  panel.SetSel(0, 0);
  t::TypeText(host, u"x");
  EXPECT_EQ(panel.GetText().substr(0, 2), u"xU");
  EXPECT_EQ(changes, 1);
}

// A read-only panel given one text after another holds each whole, however
// the new one differs from the one it replaces (it takes only the part that
// differs and repaints only the lines it changed, when it can): read back,
// row by row as shown, and on the screen as a repaint of the whole window
// shows it.
TEST_F(EditTest, AReadOnlyPanelHoldsAndShowsEachTextItIsGiven) {
  const std::u16string kTexts[] = {
      u"Version 1.1\r\n\r\nCount: 12\r\n\r\nTop: Normal A\r\n",
      u"Version 1.1\r\n\r\nCount: 7\r\n\r\nTop: Normal F1\r\n",   // lines alike before and after
      u"Version 1.1\r\n\r\nCount: 7\r\n",                            // lines gone
      u"Version 1.1\r\n\r\nCount: 7\r\n\r\nTop: Macro\r\n\r\nFn: Normal\r\n",  // lines come
      u"Version 1.1\r\n\r\nCount: 12\r\n\r\nTop: Normal\r\n\r\nFn: Macro\r\n",  // lines apart, as many
      u"Version 1.1\r\n\r\nCount: 12\r\n\r\nTop: Normal\r\n\r\nFn: Macro PreviousTrack KPEnter\r\n",  // one wraps
      u"Version 1.1\r\n\r\nCount: 12\r\n\r\nTop: Normal\r\n\r\nFn: Macro\r\n",  // and no longer
      u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\nTop: Macro",  // more than it shows
      u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\nTop: Macro PreviousTrack KPEnter",
      u"Key \U0001F600 set",                                           // a pair of surrogates
      u"Key \U0001F601 set",                                           // the same high half
      u"Key \U0001F601 set",                                           // no change
      u"PreviousTrack KPEnter Programmable",                            // wrapped by pieces
      u"PreviousTrack KPEnter Programmables",
      u"",
      u"\uD0A4 \uC124\uC815\r\n\u952E\u76D8",
  };
  // At 20 pixels a line of the panel's font is 24 high and one holding a
  // bracket the font lacks, drawn from a taller fallback, 28: seven rows of
  // one word against six of the other are as high, but a row fewer. The
  // panel follows its end, so that line stands cut at the view's top, where
  // a row more or less moves what is shown.
  const std::u16string kTallerFallback[] = {
      u"0\r\nMacro Macro Macro Macro Macro Macro Macro\r\n1\r\n2",
      u"0\r\n\u301AF1\u301B \u301AF2\u301B \u301AF3\u301B \u301AF4\u301B \u301AF5\u301B \u301AF6\u301B\r\n1\r\n2",
      u"\u301AF1\u301B \u301AF2\u301B \u301AF3\u301B \u301AF4\u301B \u301AF5\u301B \u301AF6\u301B\r\n1\r\n2",  // a line gone above
      u"0\r\nMacro Macro Macro Macro Macro Macro Macro\r\n1\r\n2",
  };
  const auto check = [](int font, std::span<const std::u16string> texts) {
    const auto open = [font](Host& host, platform::Edit& panel) {
      ASSERT_TRUE(t::Show(host));
      ASSERT_TRUE(panel.Create(host, platform::ES_MULTILINE | platform::ES_READONLY | platform::ES_AUTOVSCROLL,
                               {0, 0, 90, 190}));
      panel.SetFont(font);
    };
    Host host;
    platform::Edit panel;
    open(host, panel);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::u16string& text = texts[i];
      panel.SetText(text);
      t::Pump();
      EXPECT_EQ(panel.GetText(), text) << "font " << font << ", text " << i;
      std::u16string rows;
      for (int row = 0; row < panel.GetLineCount(); ++row) rows += panel.GetLine(row);
      std::u16string unbroken = text;
      std::erase(unbroken, u'\r');
      std::erase(unbroken, u'\n');
      EXPECT_EQ(rows, unbroken) << "font " << font << ", text " << i << " as shown";
      Host freshHost;
      platform::Edit fresh;
      open(freshHost, fresh);
      fresh.SetText(text);
      EXPECT_EQ(t::Differences(t::Shown(host), t::Shown(freshHost)), "")
          << "font " << font << ", text " << i << " on the screen";
    }
  };
  check(12, kTexts);
  check(20, kTallerFallback);
}

// A read-only panel wraps Latin text only between pieces (a piece wider
// than the panel stands whole on its row), Korean only at spaces and
// Chinese between characters: at every width, the rows read back give the
// text, no row cutting a word; at the narrowest, each piece stands on a row
// of its own.
TEST_F(EditTest, AReadOnlyPanelWrapsLatinByPiecesKoreanAtSpacesChineseBetweenCharacters) {
  const auto atSpace = [](std::u16string_view text, std::size_t i) { return text[i - 1] == u' ' || text[i] == u' '; };
  const auto anywhere = [](std::u16string_view, std::size_t) { return true; };
  const auto betweenWords = [](std::u16string_view text, std::size_t i) { return !wordtest::CutsAWord(text, i); };
  const struct {
    const char* name;
    std::u16string_view text;
    std::function<bool(std::u16string_view, std::size_t)> mayEndBefore;
    int pieces;
  } kCases[] = {
      {"Latin", u"PreviousTrack KPEnter Programmable Win/Mac", betweenWords, 7},
      {"Korean", u"\uD0A4 \uC124\uC815\uC744 \uBCC0\uACBD\uD569\uB2C8\uB2E4", atSpace, 3},
      {"Chinese", u"\u952E\u76D8\u8BBE\u7F6E\u5DF2\u7ECF\u66F4\u6539", anywhere, 8},
  };
  Host host;
  ASSERT_TRUE(t::Show(host));
  for (const auto& c : kCases) {
    platform::Edit panel;
    ASSERT_TRUE(panel.Create(host, platform::ES_MULTILINE | platform::ES_READONLY, {0, 0, 200, 190}));
    panel.SetFont(12);
    panel.SetText(std::u16string(c.text));
    int mostRows = 0;
    for (int width = 12; width <= 200; width += 4) {
      panel.MoveWindow({0, 0, width, 190});
      t::Pump();
      const int rows = panel.GetLineCount();
      mostRows = std::max(mostRows, rows);
      std::size_t at = 0;
      for (int row = 0; row < rows; ++row) {
        const std::u16string line = panel.GetLine(row);
        ASSERT_EQ(c.text.substr(at, line.size()), line) << c.name << " at width " << width << ", row " << row;
        at += line.size();
        if (row + 1 < rows) {
          EXPECT_TRUE(c.mayEndBefore(c.text, at))
              << c.name << " at width " << width << ": row " << row << " ends inside a word";
        }
      }
      EXPECT_EQ(at, c.text.size()) << c.name << " at width " << width;
    }
    EXPECT_EQ(mostRows, c.pieces) << c.name;
    EXPECT_EQ(panel.GetText(), c.text) << c.name;  // the break marks stay inside the control
  }
}

// What is copied from a read-only panel is its text alone, without the
// breaks it wraps at.
TEST_F(EditTest, TextCopiedFromAReadOnlyPanelIsItsOwn) {
  Host host;
  ASSERT_TRUE(t::Show(host));
  platform::Edit panel, pasted;
  ASSERT_TRUE(panel.Create(host, platform::ES_MULTILINE | platform::ES_READONLY, {0, 0, 60, 100}));
  ASSERT_TRUE(pasted.Create(host, platform::ES_MULTILINE | platform::ES_WANTRETURN, {100, 0, 300, 100}));
  panel.SetText(u"PreviousTrack KPEnter\r\nWin/Mac");
  panel.SetFocus();
  ASSERT_TRUE(t::PumpUntil([&] { return panel.HasFocus(); }, 1000));
  panel.SetSel(0, -1);
  t::NativeKeyDown(host, 'C', 0, t::kModCtrl);
  pasted.SetFocus();
  ASSERT_TRUE(t::PumpUntil([&] { return pasted.HasFocus(); }, 1000));
  t::NativeKeyDown(host, 'V', 0, t::kModCtrl);
  EXPECT_EQ(pasted.GetText(), u"PreviousTrack KPEnter\r\nWin/Mac");
}

TEST_F(EditTest, DialogKeysStillWorkFromInsideAnEdit) {
  class Screen : public platform::Window {
   public:
    platform::Edit edit;
   protected:
    bool OnInitDialog() override {
      MoveWindow(10, 10, 200, 100);
      edit.Create(*this, platform::ES_AUTOHSCROLL, {5, 5, 100, 25});
      edit.SetFocus();
      t::RunSoon([this] {
        t::TypeText(*this, u"ab");
        t::Key(*this, VK_RETURN);
      });
      return true;
    }
  };
  Screen s;
  EXPECT_EQ(s.DoModal(), IDOK);
  EXPECT_EQ(s.edit.GetText(), u"");  // the control went with its window
  EXPECT_FALSE(s.edit.IsCreated());
}

}  // namespace

namespace {

// A window with a colour key whose picture is all key colour but where its
// edit lies: the edit still shows and takes clicks.
class KeyedHost : public platform::Window {
 public:
  platform::Edit edit;

 protected:
  bool OnInitDialog() override {
    SetColorKey(RGB(0, 0, 255));
    MoveWindow(10, 10, 300, 200);
    edit.Create(*this, platform::ES_MULTILINE | platform::ES_READONLY, {20, 100, 280, 180});
    return true;
  }
  void OnPaint(platform::Painter& p) override { p.FillRect({0, 0, 300, 200}, RGB(0, 0, 255)); }
};

// Tab goes round the edits with a tab stop and passes the one without.
TEST_F(EditTest, TabCyclesTheEditsThatHaveATabStop) {
  Host host;
  ASSERT_TRUE(t::Show(host));
  platform::Edit panel, first, second;
  ASSERT_TRUE(panel.Create(host, platform::ES_MULTILINE | platform::ES_READONLY | platform::ES_NOTABSTOP,
                           {5, 5, 80, 60}));
  ASSERT_TRUE(first.Create(host, platform::ES_READONLY | platform::ES_CENTER, {100, 5, 150, 25}));
  ASSERT_TRUE(second.Create(host, platform::ES_READONLY | platform::ES_CENTER, {100, 35, 150, 55}));
  first.SetFocus();
  ASSERT_TRUE(t::PumpUntil([&] { return first.HasFocus(); }, 1000));
  const platform::Edit* order[] = {&second, &first, &second};
  for (const platform::Edit* next : order) {
    t::Key(host, VK_TAB);
    EXPECT_TRUE(t::PumpUntil([&] { return next->HasFocus(); }, 1000));
    EXPECT_FALSE(panel.HasFocus());
  }
}

TEST(EditShape, EditsBelongToAKeyedWindowsShape) {
  t::EnsureApplication();
  KeyedHost host;
  ASSERT_TRUE(t::Show(host));
  t::Grab(host);
  EXPECT_TRUE(t::ShapeContains(host, {25, 105}));
  EXPECT_FALSE(t::ShapeContains(host, {25, 50}));
  host.edit.MoveWindow({20, 20, 280, 60});
  EXPECT_TRUE(t::ShapeContains(host, {25, 30}));
  EXPECT_FALSE(t::ShapeContains(host, {25, 105}));
  host.edit.Show(false);
  EXPECT_FALSE(t::ShapeContains(host, {25, 30}));
}

}  // namespace

// What an edit shows whole is measured as the control lays its text out:
// a line wider than the control and lines past its height do not show
// whole, nor does a one-line field lower than the font's line, whatever the
// text inks there; the fitting font is the largest that does.
TEST_F(EditTest, ShowsWholeAndTheFittingFontFollowTheLayout) {
  Host host;
  ASSERT_TRUE(t::Show(host));
  platform::Edit panel;
  ASSERT_TRUE(panel.Create(host, platform::ES_MULTILINE | platform::ES_AUTOHSCROLL | platform::ES_READONLY,
                           {10, 10, 170, 75}));
  platform::Edit low;
  ASSERT_TRUE(low.Create(host, platform::ES_READONLY, {10, 100, 210, 112}));
  platform::Edit tall;
  ASSERT_TRUE(tall.Create(host, platform::ES_READONLY, {10, 120, 210, 150}));
  const std::u16string wide = u"A line of text that is wider than the panel";
  const std::u16string lines = u"one\r\ntwo\r\nthree\r\nfour\r\nfive";
  const struct {
    const char* name;
    const platform::Edit& edit;
    std::u16string text;
    bool wholeAt15;
  } kCases[] = {
      {"short line", panel, u"Upper: 1.0mm", true},
      {"wide line", panel, wide, false},
      {"five lines in a panel of three", panel, lines, false},
      {"capitals in a field below the line's height", low, u"DOWN ARROW", false},
      {"descenders in a field below the line's height", low, u"gjpq", false},
      {"capitals in a field of the line's height", tall, u"DOWN ARROW", true},
      {"descenders in a field of the line's height", tall, u"gjpq", true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.edit.ShowsWhole(c.text, 15), c.wholeAt15) << c.name;
    const int fitting = c.edit.FittingFont({&c.text, 1}, 15);
    EXPECT_TRUE(c.edit.ShowsWhole(c.text, fitting)) << c.name << " at " << fitting;
    if (fitting < 15) {
      EXPECT_FALSE(c.edit.ShowsWhole(c.text, fitting + 1)) << c.name << " at " << fitting + 1;
    }
  }
  // Ink has no say: capitals and descenders take one font in one field.
  const std::u16string capitals = u"DOWN ARROW", descenders = u"gjpq";
  EXPECT_EQ(low.FittingFont({&capitals, 1}, 15), low.FittingFont({&descenders, 1}, 15));
}
