// The manual: where the program looks for each language's page, and, as the
// build folder holds it, that everything each page names is there (pictures
// at the size it gives them, pages, sections), every picture it ships is
// shown, and each language's page says its language, has every section of
// the English one, names the buttons as the program shows them in that
// language and shows its own pictures. And the keyboards a software centre
// offers the program for: the udev rule's and the metainfo's product ids are
// the device library's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/backlight/bk_light_tables.h"
#include "app/core/manual.h"
#include "app/main/main_window_tables.h"
#include "app/trigger/trigger_tables.h"
#include "hwi/DeviceIds.h"
#include "platform/core/codepage.h"
#include "platform/draw.h"
#include "tests/platform/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every first group of `pattern` in `text`, in order.
std::vector<std::string> AllMatches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1].str());
  }
  return found;
}

TEST(ManualFolder, FollowsTheProgramsFolder) {
  struct Case {
    const char* programDir;
    const char* manual;
  };
  const Case cases[] = {
      {"/usr/bin/", "/usr/share/doc/korvane/manual/"},
      {"/home/u/.local/bin/", "/home/u/.local/share/doc/korvane/manual/"},
      {"/home/u/src/korvane/build/release/bin/", "/home/u/src/korvane/build/release/share/doc/korvane/manual/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ManualFolder(c.programDir), c.manual) << c.programDir;
}

// The page of the program's language, the English one where that is
// missing, and the language's own where both are (the box names it).
TEST(ManualPath, IsTheLanguagesPageOrElseTheEnglishOne) {
  struct Case {
    const char* name;
    std::vector<const char*> pages;  // those the folder holds
    const char* language;
    const char* shown;
  };
  const Case cases[] = {
      {"all, Korean", {"index.html", "ko/index.html", "zh-CN/index.html"}, "KOREA", "ko/index.html"},
      {"all, Chinese", {"index.html", "ko/index.html", "zh-CN/index.html"}, "zh-CN", "zh-CN/index.html"},
      {"all, English", {"index.html", "ko/index.html", "zh-CN/index.html"}, "en-US", "index.html"},
      {"no Chinese", {"index.html", "ko/index.html"}, "zh-CN", "index.html"},
      {"no Korean", {"index.html", "zh-CN/index.html"}, "KOREA", "index.html"},
      {"Korean alone", {"ko/index.html"}, "KOREA", "ko/index.html"},
      {"none", {}, "zh-CN", "zh-CN/index.html"},
      {"none, English", {}, "en-US", "index.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testscratch::ScratchFolder root;
    ASSERT_FALSE(root.Path().empty());
    const std::string bin = root.Path() + "/bin/";
    const std::string folder = ManualFolder(bin);
    for (const char* page : c.pages) {
      fs::create_directories(fs::path(folder + page).parent_path());
      std::ofstream(folder + page) << "<html></html>";
    }
    // A folder where a page should be is no page.
    if (c.pages.empty()) fs::create_directories(folder + "index.html");
    EXPECT_EQ(ManualPath(bin, c.language), folder + c.shown);
  }
}

TEST(ManualTexts, NameThePathInEachLanguage) {
  const std::string path = "/opt/키보드/share/doc/korvane/manual/index.html";
  const std::u16string wide = u"\n/opt/키보드/share/doc/korvane/manual/index.html";
  std::set<std::u16string> texts;
  for (const char* language : {"KOREA", "zh-CN", "en-US"}) {
    for (const std::u16string& text : {ManualMissingText(language, path), ManualNotShownText(language, path)}) {
      EXPECT_TRUE(text.ends_with(wide)) << language;
      texts.insert(text);
    }
  }
  EXPECT_EQ(texts.size(), 6u) << "each language and case says its own";
}

// One language's page as the build folder holds it.
struct BuiltPage {
  const ManualEdition* edition;
  fs::path path;
  std::string text;  // without its comments, which name nothing
};

class BuiltManual : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = ManualFolder();  // this test program lies in the build folder's bin/
    for (const ManualEdition& edition : kManualEditions) {
      const fs::path path = folder_ / edition.page;
      ASSERT_TRUE(fs::is_regular_file(path)) << path;
      pages_.push_back({&edition, path,
                        std::regex_replace(ReadAll(path), std::regex(R"re(<!--[\s\S]*?-->)re"), "")});
    }
  }
  fs::path folder_;
  std::vector<BuiltPage> pages_;  // English first
};

// The width and height stored in a PNG's header; {0, 0} when it is no PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& path) {
  const std::string bytes = ReadAll(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  const auto at = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[i + k]);
    return v;
  };
  return {at(16), at(20)};
}

TEST_F(BuiltManual, EveryLinkAndPictureItNamesIsThere) {
  for (const BuiltPage& page : pages_) {
    SCOPED_TRACE(page.edition->page);
    const std::vector<std::string> ids = AllMatches(page.text, R"re(\bid="([^"]+)")re");
    const std::set<std::string> idSet(ids.begin(), ids.end());
    EXPECT_EQ(idSet.size(), ids.size()) << "an id given twice";
    std::vector<std::string> targets = AllMatches(page.text, R"re(\bhref="([^"]*)")re");
    const std::vector<std::string> sources = AllMatches(page.text, R"re(\bsrc="([^"]*)")re");
    targets.insert(targets.end(), sources.begin(), sources.end());
    ASSERT_FALSE(sources.empty());
    for (const std::string& target : targets) {
      SCOPED_TRACE(target);
      // Read where there may be no network: nothing from elsewhere.
      EXPECT_EQ(target.find("://"), std::string::npos);
      const std::size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      if (!file.empty()) {
        EXPECT_TRUE(fs::is_regular_file(page.path.parent_path() / file));
      }
      if (hash != std::string::npos && (file.empty() || file == "index.html")) {
        EXPECT_TRUE(idSet.contains(target.substr(hash + 1)));
      }
    }
  }
}

// Each picture's path as its page names it, relative to the page's folder.
std::vector<std::string> PicturesOf(const BuiltPage& page) {
  std::vector<std::string> pictures;
  const std::regex img(R"re(<img\s[^>]*>)re");
  for (auto it = std::sregex_iterator(page.text.begin(), page.text.end(), img); it != std::sregex_iterator(); ++it) {
    const std::string tag = it->str();
    std::smatch src;
    if (std::regex_search(tag, src, std::regex(R"re(\bsrc="([^"]+)")re"))) pictures.push_back(src[1].str());
  }
  return pictures;
}

TEST_F(BuiltManual, ShowsEachPictureItShipsAtItsSize) {
  std::set<fs::path> shown;
  for (const BuiltPage& page : pages_) {
    SCOPED_TRACE(page.edition->page);
    const std::regex img(R"re(<img\s[^>]*>)re");
    for (auto it = std::sregex_iterator(page.text.begin(), page.text.end(), img); it != std::sregex_iterator();
         ++it) {
      const std::string tag = it->str();
      std::smatch src, width, height, alt;
      ASSERT_TRUE(std::regex_search(tag, src, std::regex(R"re(\bsrc="([^"]+)")re"))) << tag;
      SCOPED_TRACE(src[1].str());
      ASSERT_TRUE(std::regex_search(tag, width, std::regex(R"re(\bwidth="([0-9]+)")re")));
      ASSERT_TRUE(std::regex_search(tag, height, std::regex(R"re(\bheight="([0-9]+)")re")));
      EXPECT_TRUE(std::regex_search(tag, alt, std::regex(R"re(\balt="([^"]+)")re"))) << "a picture without words";
      const fs::path picture = (page.path.parent_path() / src[1].str()).lexically_normal();
      EXPECT_EQ(PngSize(picture), std::make_pair(static_cast<std::uint32_t>(std::stoul(width[1])),
                                                 static_cast<std::uint32_t>(std::stoul(height[1]))));
      shown.insert(picture);
    }
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    EXPECT_TRUE(shown.contains(entry.path().lexically_normal())) << entry.path() << " is shipped but not shown";
  }
}

// Browsers pick their fonts and screen readers their voice by it.
TEST_F(BuiltManual, EachPageSaysItsLanguage) {
  for (const BuiltPage& page : pages_) {
    const std::vector<std::string> said = AllMatches(page.text, R"re(<html\b[^>]*\blang="([^"]*)")re");
    EXPECT_EQ(said, std::vector<std::string>{page.edition->htmlLang}) << page.edition->page;
  }
}

// Section for section: every anchor of the English page, in its order, and
// the links to them; no section of its own.
TEST_F(BuiltManual, EveryLanguageHasEachEnglishSectionByItsAnchor) {
  const auto sections = [](const BuiltPage& page) {
    return AllMatches(page.text, R"re(<h[1-3]\b[^>]*\bid="([^"]+)")re");
  };
  const auto anchors = [](const BuiltPage& page) {
    const std::vector<std::string> ids = AllMatches(page.text, R"re(\bid="([^"]+)")re");
    return std::set<std::string>(ids.begin(), ids.end());
  };
  const auto links = [](const BuiltPage& page) {
    const std::vector<std::string> to = AllMatches(page.text, R"re(\bhref="#([^"]+)")re");
    return std::set<std::string>(to.begin(), to.end());
  };
  const BuiltPage& english = pages_.front();
  ASSERT_GE(sections(english).size(), 10u);
  for (const BuiltPage& page : pages_) {
    SCOPED_TRACE(page.edition->page);
    EXPECT_EQ(sections(page), sections(english));
    EXPECT_EQ(anchors(page), anchors(english));
    EXPECT_EQ(links(page), links(english));
    EXPECT_EQ(PicturesOf(page), PicturesOf(english)) << "the same pictures, in the same places";
  }
}

// The characters of a script in a page's text (its tags left out): a page
// in the language's own words, not a copy of the English with a few added.
std::size_t CountIn(const std::string& page, char16_t first, char16_t last) {
  const std::u16string text = platform::Utf8ToWide(std::regex_replace(page, std::regex("<[^>]*>"), " "));
  const auto inScript = [&](char16_t c) { return c >= first && c <= last; };
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), inScript));
}

TEST_F(BuiltManual, KoreanAndChinesePagesAreWrittenInTheirLanguage) {
  constexpr std::size_t kAtLeast = 2000;
  constexpr char16_t kHangulFirst = 0xAC00, kHangulLast = 0xD7A3;  // the syllables
  constexpr char16_t kHanFirst = 0x4E00, kHanLast = 0x9FFF;        // the unified ideographs
  for (const BuiltPage& page : pages_) {
    SCOPED_TRACE(page.edition->page);
    const std::size_t hangul = CountIn(page.text, kHangulFirst, kHangulLast);
    const std::size_t han = CountIn(page.text, kHanFirst, kHanLast);
    switch (page.edition->language) {
      case TextLanguage::Korean: EXPECT_GE(hangul, kAtLeast); break;
      case TextLanguage::Chinese: EXPECT_GE(han, kAtLeast); break;
      case TextLanguage::English: EXPECT_LT(hangul + han, 100u) << "an English page"; break;
    }
  }
}

// The captions of the main window (of the keyboard the pictures show), the
// key colour screens and the trigger screen as the tables give them in a
// language; the trigger screen's ranges the manual gives in its own words.
std::vector<std::u16string> CaptionsIn(std::string_view language) {
  constexpr int kPicturesDeviceType = 1;
  const std::optional<MainWindowPlan> main = MainWindowPlanOf(kPicturesDeviceType);
  std::vector<FixedItem> items(main->labels.begin(), main->labels.end());
  for (std::span<const FixedItem> table : {BkLightFixedItems(), MultiSelectFixedItems(), TriggerFixedItems()}) {
    items.insert(items.end(), table.begin(), table.end());
  }
  std::vector<std::u16string> captions;
  for (const FixedItem& item : items) {
    const std::u16string_view caption = TextLanguageOf(language) == TextLanguage::Chinese   ? item.chinese
                                        : TextLanguageOf(language) == TextLanguage::English ? item.english
                                                                                              : item.korean;
    if (!item.label || item.id == TRIGGER_LABEL_RANGES || caption.find_first_not_of(u' ') == caption.npos) continue;
    captions.emplace_back(caption);
  }
  return captions;
}

TEST_F(BuiltManual, NamesTheButtonsAsTheProgramShowsThemInItsLanguage) {
  for (const BuiltPage& page : pages_) {
    SCOPED_TRACE(page.edition->page);
    const std::vector<std::u16string> captions = CaptionsIn(page.edition->code);
    ASSERT_GE(captions.size(), 20u);
    const std::u16string text = platform::Utf8ToWide(page.text);
    for (const std::u16string& caption : captions) {
      EXPECT_NE(text.find(caption), std::u16string::npos) << platform::WideToUtf8(caption);
    }
  }
}

bool SamePixels(const platform::Picture& a, const platform::Picture& b) {
  if (a.Size().cx != b.Size().cx || a.Size().cy != b.Size().cy) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

// Each page shows the program in its own language: every picture it shows
// differs from the one in the same place of each other language's page (the
// screens' captions do), so none is another language's copy.
TEST_F(BuiltManual, EachLanguageShowsItsOwnPictures) {
  std::vector<std::vector<platform::Picture>> shown;  // by page, in the order named
  for (const BuiltPage& page : pages_) {
    shown.emplace_back();
    for (const std::string& name : PicturesOf(page)) {
      const std::string bytes = ReadAll(page.path.parent_path() / name);
      shown.back().push_back(platform::Picture::FromEncoded(bytes.data(), bytes.size()));
      EXPECT_FALSE(shown.back().back().IsNull()) << page.edition->page << ": " << name;
    }
    ASSERT_EQ(shown.back().size(), shown.front().size()) << page.edition->page;
  }
  ASSERT_FALSE(shown.front().empty());
  for (std::size_t i = 0; i < shown.front().size(); ++i) {
    for (std::size_t a = 0; a < pages_.size(); ++a) {
      for (std::size_t b = a + 1; b < pages_.size(); ++b) {
        EXPECT_FALSE(SamePixels(shown[a][i], shown[b][i]))
            << PicturesOf(pages_[a])[i] << " of " << pages_[a].edition->page << " and of " << pages_[b].edition->page;
      }
    }
  }
}

// The product ids of the device library's table, lower-case hex.
std::multiset<std::string> LibraryProducts() {
  std::multiset<std::string> ids;
  for (const korvane::ProductEntry& e : korvane::kProducts) {
    char text[5];
    std::snprintf(text, sizeof text, "%04x", e.productIdValue);
    ids.insert(text);
  }
  return ids;
}

std::multiset<std::string> Lowered(const std::vector<std::string>& ids) {
  std::multiset<std::string> out;
  for (std::string id : ids) {
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    out.insert(id);
  }
  return out;
}

TEST(SupportedKeyboards, TheUdevRuleAndTheMetainfoListTheLibrarysProducts) {
  const std::string rule = ReadAll(KORVANE_RULE_FILE);
  EXPECT_EQ(Lowered(AllMatches(rule, R"re(ATTRS\{idVendor\}=="0483", ATTRS\{idProduct\}=="([0-9a-f]{4})")re")),
            LibraryProducts());
  EXPECT_EQ(AllMatches(rule, R"re(ATTRS\{idVendor\}=="([^"]*)")re").size(), std::size(korvane::kProducts))
      << "a rule for another vendor";
  const std::string metainfo = ReadAll(KORVANE_METAINFO_FILE);
  EXPECT_EQ(Lowered(AllMatches(metainfo, R"re(<modalias>usb:v0483p([0-9A-F]{4})d\*</modalias>)re")),
            LibraryProducts());
  EXPECT_EQ(AllMatches(metainfo, R"re(<modalias>([^<]*)</modalias>)re").size(), std::size(korvane::kProducts));
}

}  // namespace
