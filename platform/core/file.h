// Opening a file for reading, and checking a file before a save replaces it.
// A path the user picks, or one that changed since it was picked, may name a
// FIFO, a device or a folder: a plain open of a FIFO waits for a writer, a
// device reads without end, and a terminal may become the program's
// controlling one. Every file the program reads goes through here, so none
// of that can hold it up; and a save replaces none of them.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The folder holding the running program, with a trailing '/'.
std::string ProgramDir();

// One of the user's base folders by the XDG base directory rules:
// `xdgValue` (the variable's value, null when unset) when it is an absolute
// path, else `belowHome` (".config", ".local/share") in `home` when that is
// absolute; "" when neither is (a relative value counts as unset).
std::string UserBaseDir(const char* xdgValue, const char* home, const char* belowHome);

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

// Reads until `count` bytes have arrived or the file ends; the number read,
// or -1 with errno set. Interrupted reads are taken up again.
long long ReadUpTo(int fd, void* out, std::size_t count);

}  // namespace platform
