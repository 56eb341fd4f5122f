#include "app/core/language_choice.h"

#include <cstdlib>

#include "app/core/language.h"
#include "app/xml/xml_document.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"

namespace {

// Longer than any code and its line end: such a file is no choice of ours.
constexpr long long kKeptFileMaxBytes = 16;

}  // namespace

std::string KeptLanguagePath() { return KeptLanguagePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

std::string KeptLanguagePath(const char* xdgConfigHome, const char* home) {
  const std::string config = platform::UserBaseDir(xdgConfigHome, home, ".config");
  return config.empty() ? config : config + "/" + KEPT_LANGUAGE_FILE;
}

std::optional<std::string> ReadKeptLanguage(const std::string& path) {
  if (path.empty()) return std::nullopt;
  long long size = 0;
  const platform::ScopedFd file(platform::OpenRegularFile(path, &size));
  if (file.Get() < 0 || size > kKeptFileMaxBytes) return std::nullopt;
  std::string text(static_cast<std::size_t>(kKeptFileMaxBytes) + 1, '\0');
  const long long got = platform::ReadUpTo(file.Get(), text.data(), text.size());
  if (got < 0 || got > kKeptFileMaxBytes) return std::nullopt;
  text.resize(static_cast<std::size_t>(got));
  if (text.ends_with('\n')) text.pop_back();
  if (!IsLanguageCode(text)) return std::nullopt;
  return text;
}

bool KeepLanguage(const std::string& path, const std::string& code) {
  const std::size_t slash = path.rfind('/');
  if (path.empty() || slash == std::string::npos || !IsLanguageCode(code)) return false;
  if (slash > 0 && !platform::MakeFolders(path.substr(0, slash))) return false;
  // The one durable replace the program saves with.
  return CXmlDocument::SaveFile(platform::Utf8ToWide(path), platform::Utf8ToWide(code + "\n"), nullptr, nullptr);
}

std::string StartLanguage() {
  if (const std::optional<std::string> kept = ReadKeptLanguage(KeptLanguagePath())) return *kept;
  return LanguageOfLocale(MessagesLocale(), LANG_KOREAN);
}
