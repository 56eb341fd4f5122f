// The manual: where the program looks for it, and, as the build folder
// holds it, that everything it names is there (pictures at the size it
// gives them, pages, sections) and every picture it ships is shown. And the
// keyboards a software centre offers the program for: the udev rule's and
// the metainfo's product ids are the device library's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/manual.h"
#include "hwi/DeviceIds.h"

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

TEST(ManualPath, FollowsTheProgramsFolder) {
  struct Case {
    const char* programDir;
    const char* manual;
  };
  const Case cases[] = {
      {"/usr/bin/", "/usr/share/doc/korvane/manual/index.html"},
      {"/home/u/.local/bin/", "/home/u/.local/share/doc/korvane/manual/index.html"},
      {"/home/u/src/korvane/build/release/bin/", "/home/u/src/korvane/build/release/share/doc/korvane/manual/index.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(ManualPath(c.programDir), c.manual) << c.programDir;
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

class BuiltManual : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = ManualPath();  // this test program lies in the build folder's bin/
    ASSERT_TRUE(fs::is_regular_file(page_)) << page_;
    text_ = ReadAll(page_);
    // Comments name nothing.
    text_ = std::regex_replace(text_, std::regex(R"re(<!--[\s\S]*?-->)re"), "");
  }
  fs::path page_;
  std::string text_;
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
  const std::vector<std::string> ids = AllMatches(text_, R"re(\bid="([^"]+)")re");
  const std::set<std::string> idSet(ids.begin(), ids.end());
  EXPECT_EQ(idSet.size(), ids.size()) << "an id given twice";
  std::vector<std::string> targets = AllMatches(text_, R"re(\bhref="([^"]*)")re");
  const std::vector<std::string> sources = AllMatches(text_, R"re(\bsrc="([^"]*)")re");
  targets.insert(targets.end(), sources.begin(), sources.end());
  ASSERT_FALSE(sources.empty());
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    // Read where there may be no network: nothing from elsewhere.
    EXPECT_EQ(target.find("://"), std::string::npos);
    const std::size_t hash = target.find('#');
    const std::string file = target.substr(0, hash);
    if (!file.empty()) {
      EXPECT_TRUE(fs::is_regular_file(page_.parent_path() / file));
    }
    if (hash != std::string::npos && (file.empty() || file == "index.html")) {
      EXPECT_TRUE(idSet.contains(target.substr(hash + 1)));
    }
  }
}

TEST_F(BuiltManual, ShowsEachPictureItShipsAtItsSize) {
  const std::regex img(R"re(<img\s[^>]*>)re");
  std::set<std::string> shown;
  for (auto it = std::sregex_iterator(text_.begin(), text_.end(), img); it != std::sregex_iterator(); ++it) {
    const std::string tag = it->str();
    std::smatch src, width, height, alt;
    ASSERT_TRUE(std::regex_search(tag, src, std::regex(R"re(\bsrc="([^"]+)")re"))) << tag;
    SCOPED_TRACE(src[1].str());
    ASSERT_TRUE(std::regex_search(tag, width, std::regex(R"re(\bwidth="([0-9]+)")re")));
    ASSERT_TRUE(std::regex_search(tag, height, std::regex(R"re(\bheight="([0-9]+)")re")));
    EXPECT_TRUE(std::regex_search(tag, alt, std::regex(R"re(\balt="([^"]+)")re"))) << "a picture without words";
    const auto size = PngSize(page_.parent_path() / src[1].str());
    EXPECT_EQ(size, std::make_pair(static_cast<std::uint32_t>(std::stoul(width[1])),
                                   static_cast<std::uint32_t>(std::stoul(height[1]))));
    shown.insert(fs::path(src[1].str()).lexically_normal().string());
  }
  for (const auto& entry : fs::recursive_directory_iterator(page_.parent_path())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    const std::string relative = entry.path().lexically_relative(page_.parent_path()).string();
    EXPECT_TRUE(shown.contains(relative)) << relative << " is shipped but not shown";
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
