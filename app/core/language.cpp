/*
 * Finds the messages locale in the environment and maps a locale name to one of the three language
 * codes.
 */
#include "app/core/language.h"

#include <cstdlib>

const char* MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return nullptr;
}

std::string LanguageOfLocale(const char* locale, const char* neutral) {
  // language[_territory][.codeset][@modifier]: "kok" (Konkani) is no Korean.
  const std::string_view name = locale ? locale : "";
  // npos, when no separator is there, keeps the whole name: "ko_KR.UTF-8" gives "ko", "C.UTF-8"
  // gives "C".
  const std::string_view language = name.substr(0, name.find_first_of("_.@"));
  if (language.empty() || language == "C" || language == "POSIX") return neutral;
  if (language == "ko") return LANG_KOREAN;
  if (language == "zh") return LANG_CHINESE;
  return LANG_ENGLISH;
}
