// The language a start begins in, and the user's own choice kept for the
// next start. The choice (the main window's language button) is one
// language code in a small text file of the user's configuration folder; it
// wins over the desktop's language. Start-up only reads it: the file is
// written when the user picks a language, never otherwise.
#pragma once

#include <optional>
#include <string>

// The file of the kept choice, below the user's configuration folder.
inline constexpr char KEPT_LANGUAGE_FILE[] = "korvane/language";

// Where the choice is kept: KEPT_LANGUAGE_FILE in $XDG_CONFIG_HOME when that
// is an absolute path, else in $HOME/.config; "" when neither names a folder.
std::string KeptLanguagePath();
std::string KeptLanguagePath(const char* xdgConfigHome, const char* home);

// The code kept at `path`: taken only from a regular file that holds one
// language code (IsLanguageCode), with or without a line end after it.
// Nothing for a file that is missing, unreadable, damaged or foreign, or
// for an empty path.
std::optional<std::string> ReadKeptLanguage(const std::string& path);

// Keeps `code` at `path` for the next start, its folders made (for this
// user alone) when missing, with the durable replace of saves: the old file
// stays whole until the new one is. False when it could not be written.
bool KeepLanguage(const std::string& path, const std::string& code);

// The language a start begins in: the kept choice (at KeptLanguagePath),
// else the desktop's (LanguageOfLocale of MessagesLocale), Korean where the
// desktop names no language.
std::string StartLanguage();
