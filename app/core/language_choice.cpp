/*
 * Locates, reads and writes the file of the kept language choice, and picks a start's language
 * from it or from the locale.
 */
#include "app/core/language_choice.h"

#include <cstdlib>

#include "app/core/kept_text.h"
#include "app/core/language.h"
#include "platform/core/file.h"

namespace {

// Longer than any code and its line end: such a file is no choice of ours.
constexpr long long kKeptFileMaxBytes = 16;

}  // namespace

std::string KeptLanguagePath() { return KeptLanguagePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

std::string KeptLanguagePath(const char* xdgConfigHome, const char* home) {
  const std::string config = platform::UserBaseDir(xdgConfigHome, home, ".config");
  // An empty folder stays an empty path, which reads as no choice.
  return config.empty() ? config : config + "/" + KEPT_LANGUAGE_FILE;
}

std::optional<std::string> ReadKeptLanguage(const std::string& path) {
  std::optional<std::string> text = ReadKeptText(path, kKeptFileMaxBytes);
  // Any text that is not exactly one of the three codes, such as "ko", counts as no choice.
  if (!text || !IsLanguageCode(*text)) return std::nullopt;
  return text;
}

bool KeepLanguage(const std::string& path, const std::string& code) {
  // The check comes first, so a foreign code is never written and gives false.
  return IsLanguageCode(code) && KeepText(path, code);
}

std::string StartLanguage() {
  if (const std::optional<std::string> kept = ReadKeptLanguage(KeptLanguagePath())) return *kept;
  return LanguageOfLocale(MessagesLocale(), LANG_KOREAN);
}
