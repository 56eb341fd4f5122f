#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Whether `path` is a folder (not a link) of this user's that nobody else
// may enter or change: mode 0700. With `narrow`, one of this user's that is
// open wider is narrowed to that first.
bool IsPrivateFolder(const char* path, bool narrow) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (ok && (st.st_mode & 0777) != 0700) ok = narrow && ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::string UserRuntimeDir(const char* xdgRuntimeDir, const std::string& fallbackParent, const std::string& name) {
  // A root started with the user's environment (su, sudo -E) must leave the
  // user's folder alone: a root-owned lock there would shut the user's own
  // later starts out of the place.
  if (xdgRuntimeDir && xdgRuntimeDir[0] == '/' && IsPrivateFolder(xdgRuntimeDir, false)) return xdgRuntimeDir;
  const std::string fallback = fallbackParent + "/" + name + "-" + std::to_string(::geteuid());
  if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(fallback.c_str(), true) ? fallback : std::string();
}

std::string UserRuntimeDir(const std::string& name) {
  return UserRuntimeDir(std::getenv("XDG_RUNTIME_DIR"), "/tmp", name);
}

struct SingleInstance::Impl {
  int lockFd = -1;
  std::unique_ptr<QLocalServer> server;
  std::function<void()> show;
  int unanswered = 0;  // requests that came before `show` was set

  ~Impl() {
    // The socket goes before the lock: whoever takes the place next finds
    // no listener of ours.
    server.reset();
    if (lockFd >= 0) ::close(lockFd);
  }

  void Listen(const QString& path) {
    // Holding the lock, any socket file there is a dead program's: it goes
    // (the toolkit would also rename its private socket over it).
    QLocalServer::removeServer(path);
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { TakeRequests(); });
    if (!server->listen(path)) server.reset();  // runs on, but a later start cannot reach it
  }

  // Each connection is one request; nothing is read from it.
  void TakeRequests() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      socket->abort();
      socket->deleteLater();
      if (show) {
        show();
      } else {
        ++unanswered;
      }
    }
  }
};

namespace {

// True when the program listening at `path` took the connection. Connecting
// needs no answer from it: the connection waits in the socket's queue until
// its event loop takes it.
bool Ask(const QString& path, int waitMs) {
  QLocalSocket socket;
  socket.connectToServer(path, QIODevice::WriteOnly);
  if (!socket.waitForConnected(waitMs)) return false;
  socket.disconnectFromServer();
  return true;
}

constexpr int kRetryPauseMs = 50;

// The lock file, made when missing. One this user may not open was left by
// another user's program in this user's folder (root's, started with the
// user's environment by a korvane that still took any $XDG_RUNTIME_DIR): it
// would keep every start of the user's unguarded until the next boot, so it
// goes, as anything may go from a folder of the user's own.
int OpenLockFile(const std::string& path) {
  const auto open = [&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600); };
  const int fd = open();
  if (fd >= 0 || errno != EACCES) return fd;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid() || ::unlink(path.c_str()) != 0) return -1;
  return open();
}

}  // namespace

SingleInstance::SingleInstance(const std::string& folder, const std::string& name)
    : d_(std::make_unique<Impl>()) {
  if (folder.empty()) return;
  const std::string lockPath = folder + "/" + name + ".lock";
  const QString socketPath = QString::fromStdString(folder + "/" + name + ".socket");
  d_->lockFd = OpenLockFile(lockPath);
  if (d_->lockFd < 0) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(SINGLE_INSTANCE_ASK_MS);
  // The holder may be between its lock and its listening, or ending: the
  // place is tried again until one of the two succeeds or the time is up.
  for (;;) {
    if (::flock(d_->lockFd, LOCK_EX | LOCK_NB) == 0) {
      role_ = Role::First;
      d_->Listen(socketPath);
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(d_->lockFd);
      d_->lockFd = -1;
      return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || Ask(socketPath, static_cast<int>(left))) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs));
  }
  role_ = Role::Another;
  ::close(d_->lockFd);
  d_->lockFd = -1;
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::OnShowRequest(std::function<void()> show) {
  d_->show = std::move(show);
  if (!d_->show || d_->unanswered == 0 || !d_->server) return;
  // Those that came earlier are answered from the event loop too.
  QTimer::singleShot(0, d_->server.get(), [impl = d_.get()] {
    for (; impl->unanswered > 0 && impl->show; --impl->unanswered) impl->show();
  });
}

}  // namespace platform
