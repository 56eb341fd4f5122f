// Korvane's manual: an HTML file that the help button shows in the desktop's
// own viewer. Installed under <prefix>/share/doc/korvane/manual/, and copied
// to the same place beside a build folder's bin/, so that the program finds
// it from its own folder in both. Qt-free: the --help texts name it too.
#pragma once

#include <string>
#include <string_view>

// The manual's page from the program's folder (ending in '/'):
// <prefix>/bin/ → <prefix>/share/doc/korvane/manual/index.html.
std::string ManualPath(const std::string& programDir);
// The same for the running program.
std::string ManualPath();

// What the help button says when the manual is not there, naming its path.
std::u16string ManualMissingText(std::string_view language, const std::string& path);
// The same when it is there but no viewer started for it.
std::u16string ManualNotShownText(std::string_view language, const std::string& path);
