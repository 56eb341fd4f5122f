/*
 * Picks the manual's edition for a language code, derives the manual's folder from the program's
 * folder, chooses the page to show with an English fallback, and builds the texts for a page that
 * is missing or could not be shown.
 */
#include "app/core/manual.h"

#include <filesystem>

#include "platform/core/codepage.h"
#include "platform/core/file.h"

const ManualEdition& ManualEditionOf(std::string_view language) {
  for (const ManualEdition& edition : kManualEditions) {
    if (edition.language == TextLanguageOf(language)) return edition;
  }
  return kManualEditions[0];
}

// lexically_normal keeps the trailing '/', so a page name can be appended directly.
std::string ManualFolder(const std::string& programDir) {
  // The program's folder is the resolved one (/proc/self/exe), so ".." may
  // be taken away by spelling.
  return std::filesystem::path(programDir + KORVANE_MANUAL_FROM_BINDIR "/").lexically_normal().string();
}

std::string ManualFolder() { return ManualFolder(platform::ProgramDir()); }

std::string ManualPath(const std::string& programDir, std::string_view language) {
  const std::string folder = ManualFolder(programDir);
  const std::string own = folder + ManualEditionOf(language).page;
  const std::string english = folder + kManualEditions[0].page;
  // One error_code serves both checks, so a failing check gives false instead of throwing.
  std::error_code error;
  // For English both paths are the same page, so the result is that page whether or not it exists.
  const bool fallBack =
      !std::filesystem::is_regular_file(own, error) && std::filesystem::is_regular_file(english, error);
  return fallBack ? english : own;
}

std::string ManualPath(std::string_view language) { return ManualPath(platform::ProgramDir(), language); }

std::u16string ManualMissingText(std::string_view language, const std::string& path) {
  // The path, converted from UTF-8, goes on its own line after the sentence in each language.
  const std::u16string where = u"\n" + platform::Utf8ToWide(path);
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese: return u"找不到 Korvane 的使用手册：" + where;
    case TextLanguage::English: return u"Korvane's manual was not found:" + where;
    case TextLanguage::Korean: break;
  }
  return u"Korvane 설명서를 찾을 수 없습니다:" + where;
}

std::u16string ManualNotShownText(std::string_view language, const std::string& path) {
  const std::u16string where = u"\n" + platform::Utf8ToWide(path);
  switch (TextLanguageOf(language)) {
    case TextLanguage::Chinese:
      return u"无法打开使用手册：没有能显示它的程序启动。请用网页浏览器打开这个文件：" + where;
    case TextLanguage::English:
      return u"The manual could not be shown: no program to show it started. Open this file in a web browser:" +
             where;
    case TextLanguage::Korean: break;
  }
  return u"설명서를 열 수 없습니다. 설명서를 보여 줄 프로그램이 시작되지 않았습니다. 이 파일을 웹 브라우저로 "
         u"여세요:" +
         where;
}
