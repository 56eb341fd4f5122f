/*
 * Locates, reads and keeps the profile folder: the path comes from the environment through
 * platform::UserBaseDir, reads are capped by ReadKeptText, and keeping reads first so that an
 * unchanged folder is never rewritten.
 */
#include "app/core/profile_folder.h"

#include <cstdlib>

#include "app/core/kept_text.h"
#include "platform/core/file.h"

std::string KeptProfileFolderPath() {
  return KeptProfileFolderPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string KeptProfileFolderPath(const char* xdgStateHome, const char* home) {
  const std::string state = platform::UserBaseDir(xdgStateHome, home, ".local/state");
  // No state folder gives "", never a relative path.
  return state.empty() ? state : state + "/" + KEPT_PROFILE_FOLDER_FILE;
}

std::string ReadKeptProfileFolder(const std::string& path) {
  const std::optional<std::string> folder = ReadKeptText(path, KEPT_PROFILE_FOLDER_MAX_BYTES);
  // Only an absolute path holding no line end or NUL byte counts as kept; anything else reads as
  // "".
  if (!folder || !folder->starts_with('/') || folder->find_first_of(std::string("\n\0", 2)) != std::string::npos) {
    return {};
  }
  return *folder;
}

bool KeepProfileFolder(const std::string& path, const std::string& profilePath) {
  if (!profilePath.starts_with('/')) return false;
  const std::string folder = platform::FolderOf(profilePath);
  // One line: a folder whose name holds a line end is not kept.
  if (folder.find('\n') != std::string::npos) return false;
  if (ReadKeptProfileFolder(path) == folder) return true;
  return KeepText(path, folder);
}
