// What the program says for a keyboard it may not open: where it finds the
// rule, the texts in each language for a rule in place and one to copy, and
// which case each open and version read comes to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/keyboard_access.h"
#include "app/core/keyboard_check.h"
#include "platform/core/codepage.h"

namespace {

namespace fs = std::filesystem;

std::string Narrow(const std::u16string& text) { return platform::WideToUtf8(text); }

class RuleFolders : public ::testing::Test {
 protected:
  RuleFolders() {
    root_ = fs::temp_directory_path() / ("korvane-rules-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* name : {"etc", "usr", "lib"}) fs::create_directories(root_ / name);
  }
  ~RuleFolders() override { fs::remove_all(root_); }
  std::vector<std::string> Folders() const {
    return {(root_ / "etc").string(), (root_ / "usr").string(), (root_ / "lib").string()};
  }
  void PutRule(const char* folder) { std::ofstream(root_ / folder / KEYBOARD_RULE_NAME) << "# rule\n"; }

  fs::path root_;
};

TEST_F(RuleFolders, TheRuleCountsInstalledInAnyFolderUdevReads) {
  EXPECT_FALSE(FindKeyboardRule("/opt/korvane/bin/", Folders()).inUdevFolder);
  // A rule masked by a link to /dev/null, and a folder of its name, are none.
  fs::create_symlink("/dev/null", root_ / "etc" / KEYBOARD_RULE_NAME);
  fs::create_directory(root_ / "usr" / KEYBOARD_RULE_NAME);
  EXPECT_FALSE(FindKeyboardRule("/opt/korvane/bin/", Folders()).inUdevFolder);
  PutRule("lib");
  EXPECT_TRUE(FindKeyboardRule("/opt/korvane/bin/", Folders()).inUdevFolder);
  EXPECT_FALSE(FindKeyboardRule("/opt/korvane/bin/", {(root_ / "etc").string(), (root_ / "usr").string()}).inUdevFolder);
}

TEST(KeyboardRule, LiesBesideTheProgramsBinFolderAndUdevReadsItsFiveFolders) {
  EXPECT_EQ(InstalledKeyboardRule("/opt/korvane/bin/"), "/opt/korvane/lib/udev/rules.d/70-korvane.rules");
  EXPECT_EQ(InstalledKeyboardRule("/home/u/src/korvane/build/release/bin/"),
            "/home/u/src/korvane/build/release/lib/udev/rules.d/70-korvane.rules");
  EXPECT_EQ(FindKeyboardRule("/usr/bin/", {}).rule, "/usr/lib/udev/rules.d/70-korvane.rules");
  EXPECT_EQ(UdevRuleFolders(), (std::vector<std::string>{"/etc/udev/rules.d", "/run/udev/rules.d",
                                                         "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d",
                                                         "/lib/udev/rules.d"}));
}

// Each language: the node named, the rule missing or not applied, and the
// way out: plug the keyboard in again for a rule udev has, or the three
// commands, one a line, that copy the install's rule and apply it.
TEST(KeyboardDenied, SaysFoundNamesTheNodeAndGivesTheFixInEachLanguage) {
  const struct {
    const char* language;
    const char* found;
    const char* replug;
    const char* copy;
  } kLanguages[] = {
      {"en-US", "The keyboard was found", "Unplug the keyboard and plug it in again", "with these commands"},
      {"zh-CN", "已找到键盘", "请拔下键盘再重新插入", "请用以下命令安装规则"},
      {"KOREA", "키보드를 찾았지만", "키보드를 뽑았다가 다시 꽂은", "다음 명령으로 규칙을 설치한"},
      {"", "키보드를 찾았지만", "키보드를 뽑았다가 다시 꽂은", "다음 명령으로 규칙을 설치한"},
  };
  const std::string commands =
      "\nsudo cp ~/korvane/lib/udev/rules.d/70-korvane.rules /etc/udev/rules.d/\n"
      "sudo udevadm control --reload-rules\nsudo udevadm trigger";
  for (const auto& l : kLanguages) {
    SCOPED_TRACE(l.language);
    const std::string packaged =
        Narrow(KeyboardDeniedText(l.language, "/dev/hidraw7", {true, "/usr/lib/udev/rules.d/70-korvane.rules"}, "/home/u"));
    EXPECT_EQ(packaged.rfind(l.found, 0), 0u) << packaged;
    EXPECT_NE(packaged.find("/dev/hidraw7"), std::string::npos);
    EXPECT_NE(packaged.find(l.replug), std::string::npos);
    EXPECT_EQ(packaged.find("sudo"), std::string::npos);

    const std::string source =
        Narrow(KeyboardDeniedText(l.language, "/dev/hidraw7", {false, "/home/u/korvane/lib/udev/rules.d/70-korvane.rules"},
                                  "/home/u/"));
    EXPECT_EQ(source.rfind(l.found, 0), 0u) << source;
    EXPECT_NE(source.find("/dev/hidraw7"), std::string::npos);
    EXPECT_NE(source.find(l.copy), std::string::npos);
    EXPECT_EQ(source.find(l.replug), std::string::npos);
    ASSERT_GE(source.size(), commands.size());
    EXPECT_EQ(source.substr(source.size() - commands.size()), commands) << source;
  }
  // The words that say the rule is missing or not applied yet.
  EXPECT_NE(Narrow(KeyboardDeniedText("en-US", "n", {true, ""}, "")).find("missing or not applied yet"),
            std::string::npos);
  EXPECT_NE(Narrow(KeyboardDeniedText("zh-CN", "n", {true, ""}, "")).find("缺失或尚未生效"), std::string::npos);
  EXPECT_NE(Narrow(KeyboardDeniedText("KOREA", "n", {true, ""}, "")).find("없거나 아직 적용되지 않았습니다"),
            std::string::npos);
}

// The rule's path in the copy command: the home folder as "~" only at a
// folder's boundary, and quoted where the shell would split or expand it.
TEST(KeyboardDenied, TheCopyCommandTakesTheRulesPathAsOneWord) {
  const struct {
    const char* name;
    const char* rule;
    const char* home;
    const char* shown;
  } kCases[] = {
      {"outside home", "/opt/k/lib/udev/rules.d/70-korvane.rules", "/home/u", "/opt/k/lib/udev/rules.d/70-korvane.rules"},
      {"home is a prefix only", "/home/ulla/lib/r", "/home/u", "/home/ulla/lib/r"},
      {"no home", "/home/u/lib/r", "", "/home/u/lib/r"},
      {"root as home", "/lib/r", "/", "/lib/r"},
      {"space under home", "/home/u/my keys/lib/r", "/home/u", "~/'my keys/lib/r'"},
      {"quote", "/opt/it's/r", "/home/u", "'/opt/it'\\''s/r'"},
      {"dollar", "/opt/$x/r", "/home/u", "'/opt/$x/r'"},
  };
  for (const auto& c : kCases) {
    const std::string text = Narrow(KeyboardDeniedText("en-US", "/dev/hidraw7", {false, c.rule}, c.home));
    EXPECT_NE(text.find(std::string("\nsudo cp ") + c.shown + " /etc/udev/rules.d/\n"), std::string::npos)
        << c.name << ": " << text;
  }
}

// The commands of a denied text, its last lines, are what a message box
// shows whole; no other text has any.
TEST(KeyboardCommandLines, AreTheDeniedTextsCommands) {
  for (const char* language : {"en-US", "zh-CN", "KOREA"}) {
    EXPECT_EQ(KeyboardCommandLines(KeyboardDeniedText(language, "n", {false, "/opt/k/lib/udev/rules.d/70-korvane.rules"},
                                                      "/home/u")),
              3)
        << language;
    EXPECT_EQ(KeyboardCommandLines(KeyboardDeniedText(language, "n", {true, ""}, "/home/u")), 0) << language;
    EXPECT_EQ(KeyboardCommandLines(KeyboardInUseText(language)), 0) << language;
  }
  EXPECT_EQ(KeyboardCommandLines(u"sudo a"), 1);
  EXPECT_EQ(KeyboardCommandLines(u"sudo a\nthen"), 0);
  EXPECT_EQ(KeyboardCommandLines(u""), 0);
}

// Whose program holds it is not known (most often the user's own): the
// text says another Korvane program holds it and to close that first, and
// guesses no owner.
TEST(KeyboardInUse, SaysAnotherKorvaneProgramHoldsItInEachLanguage) {
  const struct {
    const char* language;
    const char* holder;
    const char* close;
    const char* guess;  // a guess at whose it is, as the text once made
  } cases[] = {
      {"en-US", "in use by another Korvane program", "Close that program first", "root"},
      {"zh-CN", "键盘正被另一个 Korvane 程序使用", "请先关闭那个程序", "用户"},
      {"KOREA", "키보드를 다른 Korvane 프로그램이 사용하고 있습니다", "그 프로그램을 먼저 닫은 뒤", "사용자"},
  };
  for (const auto& c : cases) {
    const std::string text = Narrow(KeyboardInUseText(c.language));
    EXPECT_NE(text.find(c.holder), std::string::npos) << c.language << ": " << text;
    EXPECT_NE(text.find(c.close), std::string::npos) << c.language << ": " << text;
    EXPECT_EQ(text.find(c.guess), std::string::npos) << c.language << ": " << text;
  }
}

// How a found keyboard's open and version read went, to its case and text:
// the one mapping of the main window and the command line. Only a refused
// keyboard has a text of its own; any other failed open reads as a keyboard
// that does not answer, as the device library, which tests no handle, has it.
TEST(KeyboardCheckOf, EveryOpenAndVersionReadToItsCaseAndText) {
  const char16_t ours[] = u"KVVF1-MT;V1.05.";
  const char16_t foreign[] = u"XYQM1;V1.05.";
  const struct {
    const char* name;
    KeyboardAccess access;
    const char16_t* version;
    KeyboardCheck check;
    std::u16string text;
  } cases[] = {
      {"opened, ours", KeyboardAccess::Opened, ours, KeyboardCheck::Ready, u""},
      {"opened, another maker's", KeyboardAccess::Opened, foreign, KeyboardCheck::NotOurs, MAIN_TEXT_NOT_CONNECTED},
      {"opened, no answer", KeyboardAccess::Opened, nullptr, KeyboardCheck::Occupied, MAIN_TEXT_OCCUPIED},
      {"denied", KeyboardAccess::Denied, nullptr, KeyboardCheck::Denied, KeyboardDeniedText("en-US", "/dev/hidraw7")},
      {"in use", KeyboardAccess::InUse, nullptr, KeyboardCheck::InUse, KeyboardInUseText("en-US")},
      {"gone since it was found", KeyboardAccess::NotFound, nullptr, KeyboardCheck::Occupied, MAIN_TEXT_OCCUPIED},
      {"failed otherwise", KeyboardAccess::Failed, nullptr, KeyboardCheck::Occupied, MAIN_TEXT_OCCUPIED},
  };
  for (const auto& c : cases) {
    const KeyboardCheck check = KeyboardCheckOf(c.access, c.version);
    EXPECT_EQ(check, c.check) << c.name;
    EXPECT_EQ(KeyboardCheckText(check, "en-US", "/dev/hidraw7"), c.text) << c.name;
  }
  EXPECT_NE(Narrow(KeyboardCheckText(KeyboardCheck::Denied, "en-US", "/dev/hidraw7")).find("(/dev/hidraw7)"),
            std::string::npos);
}

}  // namespace
