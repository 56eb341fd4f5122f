// What the program keeps for the user's next start (a language, a folder):
// one line of text in a small file of the user's own. Read only from a
// regular file of bounded size; written with the durable replace of saves.
#pragma once

#include <optional>
#include <string>

// The text kept at `path`, without the line end after it; nothing for a
// file that is missing, unreadable, no regular file or longer than
// `maxBytes`, or for an empty path.
std::optional<std::string> ReadKeptText(const std::string& path, long long maxBytes);

// Keeps `text` and a line end at `path`, its folders made (for this user
// alone) when missing: the old file stays whole until the new one is.
// False when it could not be written.
bool KeepText(const std::string& path, const std::string& text);
