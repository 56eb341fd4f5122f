// The language a start begins in: the desktop's, as gettext reads the
// environment, and the user's kept choice, which wins over it. Every case
// works in a scratch folder of its own: XDG_CONFIG_HOME and HOME point
// there, never at the user's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/language.h"
#include "app/core/language_choice.h"
#include "tests/platform/scoped_env.h"
#include "tests/platform/special_files.h"
#include "tests/platform/sync_log.h"
#include "tests/platform/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest()
      : dir_(scratch_.Path()),
        config_("XDG_CONFIG_HOME", (dir_ / "config").c_str()),
        home_("HOME", (dir_ / "home").c_str()) {}

  fs::path Kept() const { return dir_ / "config" / KEPT_LANGUAGE_FILE; }
  void Put(const std::string& bytes) const {
    fs::create_directories(Kept().parent_path());
    std::ofstream(Kept(), std::ios::binary) << bytes;
  }
  // Everything below the scratch folder, for "nothing written" checks.
  std::vector<fs::path> Written() const {
    std::vector<fs::path> all;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) all.push_back(entry.path());
    return all;
  }

  testscratch::ScratchFolder scratch_{"korvane-language"};
  fs::path dir_;

 private:
  testenv::ScopedEnv config_, home_;
};

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names
// the language; Korean and Chinese (any region) are taken, any other
// language is English, and none (unset, C, POSIX) is Korean.
TEST_F(LanguageTest, TheDesktopsLanguageAsGettextReadsIt) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
  };
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", LANG_ENGLISH},
      {nullptr, nullptr, "de_DE.UTF-8", LANG_ENGLISH},
      {nullptr, nullptr, "de_DE@euro", LANG_ENGLISH},
      {nullptr, nullptr, "kok_IN", LANG_ENGLISH},  // Konkani, not Korean
      {nullptr, nullptr, "ko_KR.UTF-8", LANG_KOREAN},
      {nullptr, nullptr, "ko", LANG_KOREAN},
      {nullptr, nullptr, "zh_CN.UTF-8", LANG_CHINESE},
      {nullptr, nullptr, "zh_TW.UTF-8", LANG_CHINESE},
      {nullptr, nullptr, "zh_HK", LANG_CHINESE},
      {nullptr, nullptr, nullptr, LANG_KOREAN},
      {nullptr, nullptr, "", LANG_KOREAN},
      {nullptr, nullptr, "C", LANG_KOREAN},
      {nullptr, nullptr, "C.UTF-8", LANG_KOREAN},
      {nullptr, nullptr, "POSIX", LANG_KOREAN},
      {"de_DE.UTF-8", "zh_CN.UTF-8", "ko_KR.UTF-8", LANG_ENGLISH},
      {"", "zh_TW.UTF-8", "en_US.UTF-8", LANG_CHINESE},
      {nullptr, "ko_KR.UTF-8", "zh_CN.UTF-8", LANG_KOREAN},
      {"", "", "zh_CN.UTF-8", LANG_CHINESE},
      {nullptr, "C", "en_US.UTF-8", LANG_KOREAN},  // set and not empty: it names none
      {"POSIX", nullptr, "zh_CN.UTF-8", LANG_KOREAN},
  };
  for (const Case& c : cases) {
    const auto show = [](const char* v) { return v ? "\"" + std::string(v) + "\"" : std::string("unset"); };
    SCOPED_TRACE("LC_ALL " + show(c.lcAll) + ", LC_MESSAGES " + show(c.lcMessages) + ", LANG " + show(c.lang));
    const testenv::ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
    EXPECT_EQ(StartLanguage(), c.language);
  }
  EXPECT_TRUE(Written().empty());
}

// A choice made with the language button wins at the next start, whatever
// the desktop says; written once, it is read as often as the program starts.
TEST_F(LanguageTest, TheKeptChoiceWinsOverTheDesktop) {
  const testenv::ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "zh_CN.UTF-8");
  EXPECT_EQ(StartLanguage(), LANG_CHINESE);
  for (const char* code : {LANG_ENGLISH, LANG_KOREAN, LANG_CHINESE}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(KeepLanguage(KeptLanguagePath(), code));
    EXPECT_EQ(StartLanguage(), code);
    EXPECT_EQ(synclog::Contents(Kept()), std::string(code) + "\n");
  }
  // The folder is made for this user alone.
  struct stat folder {};
  ASSERT_EQ(::stat(Kept().parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// A file that is no choice of ours is passed over: the start goes on from
// the desktop's language, and the file stays as it was.
TEST_F(LanguageTest, ADamagedOrForeignFileIsIgnored) {
  const testenv::ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "en_US.UTF-8");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"a language of nobody's", "fr-FR\n"},
      {"a locale name", "ko_KR.UTF-8\n"},
      {"another case", "korea\n"},
      {"two codes", "zh-CN\nKOREA\n"},
      {"a code and more", "zh-CN junk"},
      {"a space before", " zh-CN\n"},
      {"two line ends", "zh-CN\n\n"},
      {"a DOS line end", "zh-CN\r\n"},
      {"a NUL inside", std::string("zh-CN\0\n", 7)},
      {"cut short", "zh-C"},
      {"long", std::string(1 << 16, 'z')},
      {"binary", std::string("\xff\xfe\x00\x01", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.bytes);
    EXPECT_EQ(ReadKeptLanguage(Kept().string()), std::nullopt);
    EXPECT_EQ(StartLanguage(), LANG_ENGLISH);
    EXPECT_EQ(synclog::Contents(Kept()), c.bytes);
  }
}

// What is no regular file is not read, nor waited on: a FIFO no one writes
// to, a device, a folder.
TEST_F(LanguageTest, WhatIsNoFileIsNeitherReadNorWaitedOn) {
  const testenv::ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "zh_TW.UTF-8");
  fs::create_directories(Kept().parent_path());
  const std::string notMade = filetest::WithEachSpecialFile(Kept().string(), [&](const filetest::SpecialFile& special) {
    SCOPED_TRACE(special.name);
    const filetest::FifoWatchdog watchdog(Kept().string());
    EXPECT_EQ(StartLanguage(), LANG_CHINESE);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_TRUE(special.isStill(Kept().string()));
  });
  if (!notMade.empty()) GTEST_SKIP() << "not made here:" << notMade;
}

// The base directory rules: a relative or empty XDG_CONFIG_HOME counts as
// unset, and without a home either the choice is neither read nor kept.
TEST_F(LanguageTest, WhereTheChoiceIsKept) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    std::string path;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME", "/x/config", "/home/u", "/x/config/korvane/language"},
      {"XDG_CONFIG_HOME, no HOME", "/x/config", nullptr, "/x/config/korvane/language"},
      {"unset", nullptr, "/home/u", "/home/u/.config/korvane/language"},
      {"empty", "", "/home/u", "/home/u/.config/korvane/language"},
      {"relative", "config", "/home/u", "/home/u/.config/korvane/language"},
      {"neither", "config", nullptr, ""},
      {"relative HOME", nullptr, "home", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptLanguagePath(c.xdg, c.home), c.path) << c.name;
  EXPECT_EQ(ReadKeptLanguage(""), std::nullopt);
  EXPECT_FALSE(KeepLanguage("", LANG_ENGLISH));
  // Only a language code is kept.
  EXPECT_FALSE(KeepLanguage(KeptLanguagePath(), "fr-FR"));
  EXPECT_TRUE(Written().empty());
}

// The choice is written as saves are: the new file on the disk before it
// replaces the old, then the folder, so a power loss leaves one or the other
// whole.
TEST_F(LanguageTest, TheChoiceIsKeptDurably) {
  Put("KOREA\n");
  std::vector<synclog::Sync> syncs;
  {
    const synclog::Recording recording(syncs, Kept());
    ASSERT_TRUE(KeepLanguage(KeptLanguagePath(), LANG_CHINESE));
  }
  ASSERT_EQ(syncs.size(), 2u);
  EXPECT_EQ(fs::path(syncs[0].path).parent_path(), fs::canonical(Kept().parent_path()));
  EXPECT_EQ(syncs[0].target, "KOREA\n");
  EXPECT_EQ(fs::path(syncs[1].path), fs::canonical(Kept().parent_path()));
  EXPECT_EQ(syncs[1].target, "zh-CN\n");
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(Kept().parent_path()), fs::directory_iterator()), 1);
}

}  // namespace
