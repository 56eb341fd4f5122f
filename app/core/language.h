// Interface language codes. Captions are keyed by the code; message texts are
// chosen by comparing it: "zh-CN" Chinese, "en-US" English, anything else Korean.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* LANG_KOREAN = "KOREA";
inline constexpr const char* LANG_CHINESE = "zh-CN";
inline constexpr const char* LANG_ENGLISH = "en-US";

enum class TextLanguage { Korean, Chinese, English };

constexpr TextLanguage TextLanguageOf(std::string_view code) {
  if (code == LANG_CHINESE) return TextLanguage::Chinese;
  if (code == LANG_ENGLISH) return TextLanguage::English;
  return TextLanguage::Korean;
}

// The locale the toolkit's own translations are named by for a language
// code (platform/toolkit_language.h): "zh_CN" Chinese, "ko" Korean, empty
// for English, which the toolkit speaks untranslated.
constexpr const char* ToolkitLocaleOf(std::string_view code) {
  switch (TextLanguageOf(code)) {
    case TextLanguage::Chinese: return "zh_CN";
    case TextLanguage::English: return "";
    case TextLanguage::Korean: break;
  }
  return "ko";
}

// Whether `code` is one of the three language codes exactly.
constexpr bool IsLanguageCode(std::string_view code) {
  return code == LANG_KOREAN || code == LANG_CHINESE || code == LANG_ENGLISH;
}

// The locale that names the language of messages, as gettext reads the
// environment: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty; null when none is.
const char* MessagesLocale();

// The language code of a locale name ("ko_KR.UTF-8", "zh_TW", "de_DE@euro"),
// by its language part alone: "ko" Korean, "zh" Chinese (any region), any
// other English. No locale, an empty one, "C" or "POSIX" (with or without a
// codeset) name no language: they give `neutral`.
std::string LanguageOfLocale(const char* locale, const char* neutral);

// A text of our own in the three languages.
struct LanguageTexts {
  const char16_t* korean;
  const char16_t* chinese;
  const char16_t* english;
  // The text for a language code (Korean for any code but the other two).
  constexpr const char16_t* In(std::string_view code) const {
    switch (TextLanguageOf(code)) {
      case TextLanguage::Chinese: return chinese;
      case TextLanguage::English: return english;
      case TextLanguage::Korean: break;
    }
    return korean;
  }
};
