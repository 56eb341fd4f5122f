// Korvane's manual: HTML pages that the help button shows in the desktop's
// own viewer, one edition for each of the program's languages. Installed
// under <prefix>/share/doc/korvane/manual/, and copied to the same place
// beside a build folder's bin/, so that the program finds it from its own
// folder in both. Qt-free: the --help texts name it too.
#pragma once

#include <string>
#include <string_view>

#include "app/core/language.h"

// One language's manual: its page under the manual's folder, and the
// language its pages say they are in (<html lang>). English is the first
// written and the one every other falls back to; it keeps the folder's top,
// where links to it and its pictures have always pointed.
struct ManualEdition {
  TextLanguage language;
  const char* code;  // the program's language code (language.h)
  const char* page;  // relative to the manual's folder
  const char* htmlLang;
};
inline constexpr ManualEdition kManualEditions[] = {
    {TextLanguage::English, LANG_ENGLISH, "index.html", "en"},
    {TextLanguage::Korean, LANG_KOREAN, "ko/index.html", "ko"},
    {TextLanguage::Chinese, LANG_CHINESE, "zh-CN/index.html", "zh-CN"},
};

// The edition of a program language code (Korean for any but the other two).
const ManualEdition& ManualEditionOf(std::string_view language);

// The manual's folder from the program's folder (ending in '/'):
// <prefix>/bin/ → <prefix>/share/doc/korvane/manual/.
std::string ManualFolder(const std::string& programDir);
// The same for the running program.
std::string ManualFolder();

// The page the help button shows for the program's language: that
// language's, or the English one where that is missing (also when both are:
// then the box names the language's own).
std::string ManualPath(const std::string& programDir, std::string_view language);
// The same for the running program.
std::string ManualPath(std::string_view language);

// What the help button says when the manual is not there, naming its path.
std::u16string ManualMissingText(std::string_view language, const std::string& path);
// The same when it is there but no viewer started for it.
std::u16string ManualNotShownText(std::string_view language, const std::string& path);
