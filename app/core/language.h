// Interface language codes. Captions are keyed by the code; message texts are
// chosen by comparing it: "zh-CN" Chinese, "en-US" English, anything else Korean.
#pragma once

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
