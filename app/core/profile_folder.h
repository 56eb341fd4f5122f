// The folder of the last profile the user opened or saved, kept for the
// next start, so that the profile dialogs start where the user was. One
// absolute path in a small text file of the user's state folder; written
// when a profile was opened or saved in another folder, never otherwise.
#pragma once

#include <string>

// The file of the kept folder, below the user's state folder.
inline constexpr char KEPT_PROFILE_FOLDER_FILE[] = "korvane/profile-folder";
// Longer than any path the system takes: such a file is no folder of ours.
inline constexpr long long KEPT_PROFILE_FOLDER_MAX_BYTES = 4096;

// Where the folder is kept: KEPT_PROFILE_FOLDER_FILE in $XDG_STATE_HOME when
// that is an absolute path, else in $HOME/.local/state; "" when neither
// names a folder.
std::string KeptProfileFolderPath();
std::string KeptProfileFolderPath(const char* xdgStateHome, const char* home);

// The folder kept at `path`: an absolute path on one line; "" for a file
// that is missing, unreadable, damaged or too long, or for an empty path.
// Whether the folder is still there is the dialog's to see.
std::string ReadKeptProfileFolder(const std::string& path);

// Keeps the folder of the profile at `profilePath` (absolute) at `path`,
// its folders made when missing, with the durable replace of saves; nothing
// when that folder is kept already. False when it could not be kept.
bool KeepProfileFolder(const std::string& path, const std::string& profilePath);
