#include "app/core/keyboard_access.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/core/language.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"

namespace {

// How each command the user is to type begins.
constexpr std::u16string_view kCommandStart = u"sudo ";

// A path that a shell takes as one word; a leading "~/" stays outside the
// quotes so that the shell still expands it.
std::string ShellWord(const std::string& path) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+@%:,=").find(c) != std::string_view::npos;
  };
  const bool tilde = path.starts_with("~/");
  const std::string rest = tilde ? path.substr(2) : path;
  bool quote = rest.empty();
  for (char c : rest) quote = quote || !plain(c);
  if (!quote) return path;
  std::string out = tilde ? "~/'" : "'";
  for (char c : rest) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `path` with the home folder written as "~", as the shell reads it back.
std::string WithHomeAsTilde(const std::string& path, const std::string& home) {
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (h.empty() || h == "/" || !path.starts_with(h + "/")) return path;
  return "~" + path.substr(h.size());
}

}  // namespace

std::vector<std::string> UdevRuleFolders() {
  return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d", "/usr/lib/udev/rules.d",
          "/lib/udev/rules.d"};
}

std::string InstalledKeyboardRule(const std::string& programDir) {
  // The program's folder is the resolved one (/proc/self/exe), so ".." may
  // be taken away by spelling.
  return std::filesystem::path(programDir + "../lib/udev/rules.d/" + KEYBOARD_RULE_NAME).lexically_normal().string();
}

KeyboardRuleState FindKeyboardRule(const std::string& programDir, const std::vector<std::string>& udevFolders) {
  KeyboardRuleState state;
  state.rule = InstalledKeyboardRule(programDir);
  for (const std::string& folder : udevFolders) {
    std::error_code error;
    // A file, through links: a link to /dev/null masks the rule.
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / KEYBOARD_RULE_NAME, error)) {
      state.inUdevFolder = true;
      break;
    }
  }
  return state;
}

std::u16string KeyboardDeniedText(std::string_view language, const std::string& node, const KeyboardRuleState& state,
                                  const std::string& home) {
  const std::u16string wideNode = platform::Utf8ToWide(node);
  std::u16string text;
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese:
      text = u"已找到键盘，但当前用户无权打开它（" + wideNode + u"）：它的访问规则缺失或尚未生效。\n";
      text += state.inUdevFolder ? u"请拔下键盘再重新插入，然后重新启动 Korvane。"
                                 : u"请用以下命令安装规则，然后重新启动 Korvane：";
      break;
    case TextLanguage::English:
      text = u"The keyboard was found, but this user may not open it (" + wideNode +
             u"): its access rule is missing or not applied yet.\n";
      text += state.inUdevFolder ? u"Unplug the keyboard and plug it in again, then start Korvane again."
                                 : u"Install the rule with these commands, then start Korvane again:";
      break;
    case TextLanguage::Korean:
      text = u"키보드를 찾았지만 이 사용자는 키보드를 열 수 없습니다 (" + wideNode +
             u"). 접근 규칙이 없거나 아직 적용되지 않았습니다.\n";
      text += state.inUdevFolder ? u"키보드를 뽑았다가 다시 꽂은 뒤 Korvane을 다시 시작하세요."
                                 : u"다음 명령으로 규칙을 설치한 뒤 Korvane을 다시 시작하세요:";
      break;
  }
  if (!state.inUdevFolder) {
    text += u"\n" + std::u16string(kCommandStart) + u"cp " +
            platform::Utf8ToWide(ShellWord(WithHomeAsTilde(state.rule, home))) + u" /etc/udev/rules.d/\n" +
            std::u16string(kCommandStart) + u"udevadm control --reload-rules\n" + std::u16string(kCommandStart) +
            u"udevadm trigger";
  }
  return text;
}

std::u16string KeyboardDeniedText(std::string_view language, const std::string& node) {
  const char* home = std::getenv("HOME");
  return KeyboardDeniedText(language, node, FindKeyboardRule(platform::ProgramDir(), UdevRuleFolders()),
                            home ? home : "");
}

int KeyboardCommandLines(std::u16string_view text) {
  int count = 0;
  while (!text.empty()) {
    const std::size_t newline = text.rfind(u'\n');
    const std::u16string_view line = newline == std::u16string_view::npos ? text : text.substr(newline + 1);
    if (!line.starts_with(kCommandStart)) break;
    ++count;
    if (newline == std::u16string_view::npos) break;
    text = text.substr(0, newline);
  }
  return count;
}

std::u16string KeyboardInUseText(std::string_view language) {
  // Most often the user's own: korvane-cli while the program runs, or the
  // other way round. Whose it is cannot be known, so the text does not say.
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese:
      return u"键盘正被另一个 Korvane 程序使用。请先关闭那个程序，然后重试。";
    case TextLanguage::English:
      return u"The keyboard is in use by another Korvane program. Close that program first, then try again.";
    case TextLanguage::Korean:
      break;
  }
  return u"키보드를 다른 Korvane 프로그램이 사용하고 있습니다. 그 프로그램을 먼저 닫은 뒤 다시 시도하세요.";
}

void WriteToStandardError(std::u16string_view text) {
  const std::string line = platform::WideToUtf8(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
