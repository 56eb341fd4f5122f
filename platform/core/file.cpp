#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Links followed one by one at the most, as the system itself follows them.
constexpr int kMaxLinkHops = 40;

}  // namespace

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

bool FindSaveTarget(const std::string& path, std::string* target) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    *target = real;
    std::free(real);
    return true;
  }
  *target = path;
  if (errno != ENOENT) return true;
  // realpath fails on a link that names no file yet: such links are followed
  // here one by one, to the name at the end of the chain.
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(target->c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    if (hops == kMaxLinkHops) break;
    char next[PATH_MAX];
    const ssize_t n = ::readlink(target->c_str(), next, sizeof next);
    if (n < 0) return false;
    if (static_cast<size_t>(n) == sizeof next) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string_view link(next, static_cast<size_t>(n));
    const size_t slash = target->rfind('/');
    if (link.starts_with('/') || slash == std::string::npos)
      target->assign(link);
    else
      target->replace(slash + 1, std::string::npos, link);
  }
  errno = ELOOP;
  return false;
}

bool MaySaveOver(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno != ELOOP;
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

}  // namespace platform
