// Opening a file for reading, and checking a file before a save replaces it.
// A path the user picks, or one that changed since it was picked, may name a
// FIFO, a device or a folder: a plain open of a FIFO waits for a writer, a
// device reads without end, and a terminal may become the program's
// controlling one. Every file the program reads goes through here, so none
// of that can hold it up; and a save replaces none of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The folder holding the running program, with a trailing '/'.
std::string ProgramDir();

// One of the user's base folders by the XDG base directory rules:
// `xdgValue` (the variable's value, null when unset) when it is an absolute
// path, else `belowHome` (".config", ".local/share") in `home` when that is
// absolute; "" when neither is (a relative value counts as unset).
std::string UserBaseDir(const char* xdgValue, const char* home, const char* belowHome);

// The user's documents folder as xdg-user-dir finds it: XDG_DOCUMENTS_DIR
// in user-dirs.dirs of the configuration folder (UserBaseDir of
// `xdgConfigHome`), a "$HOME/..." or an absolute path in double quotes;
// "" where that file or line is missing or unreadable, or names no
// absolute path.
std::string UserDocumentsDir(const char* xdgConfigHome, const char* home);

// Whether `path` is a folder this user may list and enter.
bool IsUsableFolder(const std::string& path);

// Makes each missing folder of the absolute path `folder` in turn, for the
// user alone (0700), as the base directory rules ask of the folders they
// name. True when every one is a folder afterwards; else false with errno
// set (ENOTDIR where something else stands in the way) and the first
// part that is none in *failed when given.
bool MakeFolders(const std::string& folder, std::string* failed = nullptr);

// Opens `path` for reading and takes it only when it is a regular file; the
// open itself never waits. Returns a close-on-exec descriptor whose reads
// block as usual, and the file's size then in *size; or -1 with errno set:
// the open's own error, EISDIR for a folder, EINVAL for anything else that
// is not a regular file (a FIFO, a device, a socket).
int OpenRegularFile(const std::string& path, long long* size);

// The file a save at `path` writes: symbolic links followed to their end,
// as a save through a link replaces what it names and keeps the link, and as
// the system follows them: in a sticky folder that anyone may write, only a
// link of the saver's own or of the folder's owner (else EACCES). Only the
// last name may be missing, in a folder that is there: the save makes that
// file, also at the end of a link to no file yet. False with errno set for
// every other path that cannot be followed to its end (a missing or
// unsearchable folder, a file taken for a folder, a name too long, ELOOP for
// a chain of links past the system's limit); the save then fails and leaves
// the path as it was.
bool FindSaveTarget(const std::string& path, std::string* target);

// Whether a save may put a new file in the place of `path`, after following
// symbolic links: when nothing is there, or a regular file is. Otherwise
// false with errno set: as OpenRegularFile sets it (EISDIR for a folder,
// EINVAL for anything else that is no regular file, a FIFO, a device, a
// socket), or the error that kept it from being looked at (ENOENT, nothing
// there, is the one that passes). It follows links as stat does: callers
// give it the target FindSaveTarget found, whose links are already walked.
bool MaySaveOver(const std::string& path);

// Owns a descriptor and closes it on every path out of its scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd();
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The folder part of a path: "." for a bare name, "/" for one in the root.
std::string FolderOf(const std::string& path);

// Reads until `count` bytes have arrived or the file ends; the number read,
// or -1 with errno set. Interrupted reads are taken up again.
long long ReadUpTo(int fd, void* out, std::size_t count);

// A new file that takes the place of another whole or not at all, so that a
// crash or a power loss right after a save leaves the old file or the whole
// new one, never an empty or a partial one: it is written beside its target
// under a name of its own, its bytes synced, renamed over the target, and
// the folder synced after the rename. Each step fails with errno set.
//
//   platform::ReplacementFile file;
//   if (!file.Create(target + ".new", target, 0600) || !file.Write(bytes) || !file.Sync() ||
//       !file.PutInPlace()) fail(errno);      // the new file is gone again
class ReplacementFile {
 public:
  ReplacementFile() = default;
  // A file not put in place is removed, its descriptor closed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Makes the new file at `temp`, in the folder of `target`, with `mode`
  // less the umask. Only a new name: nothing there is followed or replaced.
  bool Create(const std::string& temp, const std::string& target, unsigned mode);
  // The new file's descriptor (close-on-exec), -1 once closed.
  int Descriptor() const { return fd_; }
  // Writes all of `bytes`; interrupted writes are taken up again.
  bool Write(std::string_view bytes);
  // Puts what was written on the disk: before the rename, so that a power
  // loss soon after a save cannot leave the target empty.
  bool Sync();
  // Closes the descriptor, its error reported (after Sync: some file
  // systems report a failed write only here).
  bool Close();
  // Renames the synced file over the target, then syncs the folder; a
  // folder that cannot be synced (some file systems refuse) fails nothing,
  // as the new file is in place already. `mayReplace`, when given, is asked
  // right before the rename (what is at the target may have changed while
  // the file was written). Without a Sync before, or on failure, the new
  // file is removed at once and the target stays as it was.
  bool PutInPlace(bool (*mayReplace)(const std::string& target) = nullptr);
  // The descriptor, the caller's from now on: a file kept open past its
  // rename (as a lock on it).
  int Release();

 private:
  std::string temp_, target_;
  int fd_ = -1;
  bool synced_ = false;
  bool placed_ = false;
};

}  // namespace platform
