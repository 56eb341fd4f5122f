#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace platform {

int OpenRegularFile(const std::string& path, long long* size) {
  // Without O_NONBLOCK, opening a FIFO waits until something opens it for
  // writing; without O_NOCTTY, a terminal opened by a session leader that
  // has none becomes its controlling terminal, refused or not. The type is
  // checked on the opened file, so nothing can be put in its place between
  // the check and the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    errno = error;
    return -1;
  }
  if (size) *size = static_cast<long long>(info.st_size);
  return fd;
}

namespace {

// Links followed one by one at the most, as the system itself follows them.
constexpr int kMaxLinkHops = 40;

// The names of `path` between its slashes, in order, onto the front of
// `pending` (taken from its back). A name followed by a slash must be a
// folder: a path that ends in one keeps a "." after its last name.
void PushNames(std::string_view path, std::vector<std::string>& pending) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    if (slash > from) names.emplace_back(path.substr(from, slash - from));
    from = slash + 1;
  }
  if (path.ends_with('/') && !names.empty()) names.emplace_back(".");
  pending.insert(pending.end(), names.rbegin(), names.rend());
}

// The rule by which the system follows a link (fs.protected_symlinks): in a
// folder that is sticky and that anyone may write, such as /tmp, only a link
// of the follower's own or of the folder's owner. Another user's link there
// would otherwise send the save wherever that user chose, with the saver's
// rights. False with errno set as the system sets it.
bool MayFollowLink(const std::string& folder, const struct stat& link) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  if (!shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid) return true;
  errno = EACCES;
  return false;
}

}  // namespace

bool FindSaveTarget(const std::string& path, std::string* target) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // Walked name by name as the system walks a path, since realpath cannot
  // take a link that names no file yet and applies no rule to the links it
  // follows. `found` is always a folder with no link in it.
  std::string found = "/";
  if (!path.starts_with('/')) {
    char* here = ::getcwd(nullptr, 0);
    if (!here) return false;
    found = here;
    std::free(here);
  }
  std::vector<std::string> pending;  // the names still to walk, the next last
  PushNames(path, pending);
  int hops = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      found.resize(std::max<std::size_t>(found.rfind('/'), 1));
      continue;
    }
    const std::string next = found + (found.ends_with('/') ? "" : "/") + name;
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0) {
      // Only the last name may be missing: the save makes that file, in a
      // folder that is there.
      if (errno != ENOENT || !pending.empty()) return false;
      *target = next;
      return true;
    }
    if (S_ISLNK(info.st_mode)) {
      if (++hops > kMaxLinkHops) {
        errno = ELOOP;
        return false;
      }
      if (!MayFollowLink(found, info)) return false;
      char link[PATH_MAX];
      const ssize_t n = ::readlink(next.c_str(), link, sizeof link);
      if (n < 0) return false;
      if (n == 0 || static_cast<std::size_t>(n) == sizeof link) {
        errno = n == 0 ? ENOENT : ENAMETOOLONG;
        return false;
      }
      const std::string_view to(link, static_cast<std::size_t>(n));
      if (to.starts_with('/')) found = "/";
      PushNames(to, pending);
      continue;
    }
    if (!S_ISDIR(info.st_mode) && !pending.empty()) {
      errno = ENOTDIR;
      return false;
    }
    found = next;
  }
  *target = found;
  return true;
}

bool MaySaveOver(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISREG(info.st_mode)) return true;
  errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  return false;
}

ScopedFd::~ScopedFd() {
  if (fd_ >= 0) ::close(fd_);
}

long long ReadUpTo(int fd, void* out, std::size_t count) {
  auto* bytes = static_cast<char*>(out);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, bytes + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(got);
}

std::string UserBaseDir(const char* xdgValue, const char* home, const char* belowHome) {
  if (xdgValue && xdgValue[0] == '/') return xdgValue;
  if (home && home[0] == '/') return std::string(home) + "/" + belowHome;
  return {};
}

bool MakeFolders(const std::string& folder, std::string* failed) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0) {
      // Made by someone else meanwhile, or there already: a folder is fine,
      // whatever mkdir said (a read-only file system says EROFS even then).
      const int why = errno;
      struct stat info {};
      if (::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        if (failed) *failed = part;
        errno = why == EEXIST ? ENOTDIR : why;
        return false;
      }
    }
    if (end == std::string::npos) return true;
  }
}

std::string UserDocumentsDir(const char* xdgConfigHome, const char* home) {
  const std::string config = UserBaseDir(xdgConfigHome, home, ".config");
  if (config.empty()) return {};
  // Far more than the few lines the desktop writes there.
  constexpr long long kMaxBytes = 64 * 1024;
  long long size = 0;
  const ScopedFd file(OpenRegularFile(config + "/user-dirs.dirs", &size));
  if (file.Get() < 0 || size > kMaxBytes) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  const long long got = ReadUpTo(file.Get(), text.data(), text.size());
  if (got < 0) return {};
  text.resize(static_cast<std::size_t>(got));
  constexpr std::string_view kLine = "XDG_DOCUMENTS_DIR=\"";
  std::string found;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(from, end - from);
    from = end + 1;
    if (!line.starts_with(kLine)) continue;
    const std::size_t close = line.find('"', kLine.size());
    if (close == std::string_view::npos) continue;
    std::string value;
    // The shell's escapes inside double quotes, as the file is sourced.
    for (std::size_t i = kLine.size(); i < close; ++i) {
      if (line[i] == '\\' && i + 1 < close) ++i;
      value += line[i];
    }
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      if (!home || home[0] != '/') continue;
      value = home + value.substr(5);
    }
    // The last line wins, as in the shell.
    if (value.starts_with('/')) found = value;
  }
  return found;
}

bool IsUsableFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(path.c_str(), R_OK | X_OK) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

bool SyncDescriptor(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty() && !placed_) ::unlink(temp_.c_str());
}

bool ReplacementFile::Create(const std::string& temp, const std::string& target, unsigned mode) {
  if (!temp_.empty()) {
    errno = EBUSY;
    return false;
  }
  // Readable too: a file kept past its rename may be read back through it.
  fd_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
  if (fd_ < 0) return false;
  temp_ = temp;
  target_ = target;
  return true;
}

bool ReplacementFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // a write that takes nothing would never end
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ReplacementFile::Sync() {
  synced_ = fd_ >= 0 && SyncDescriptor(fd_);
  if (fd_ < 0) errno = EBADF;
  return synced_;
}

bool ReplacementFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  return fd < 0 || ::close(fd) == 0;
}

bool ReplacementFile::PutInPlace(bool (*mayReplace)(const std::string& target)) {
  if (temp_.empty() || placed_) {
    errno = EINVAL;
    return false;
  }
  if (!synced_) {
    errno = EINVAL;
  } else if ((!mayReplace || mayReplace(target_)) && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    placed_ = true;
  }
  if (!placed_) {
    const int error = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    errno = error;
    return false;
  }
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    SyncDescriptor(folder);
    ::close(folder);
  }
  return true;
}

int ReplacementFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::string ProgramDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace platform
