#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <utility>
#include <unistd.h>

#include "platform/qt/launch_activation.h"

namespace platform {

namespace {

// The folder at `path` (not a link), open, when it is this user's and
// nobody else may enter or change it: mode 0700. With `narrow`, one of this
// user's that is open wider is narrowed to that first. -1 otherwise.
int OpenPrivateFolder(const char* path, bool narrow) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (ok && (st.st_mode & 0777) != 0700) ok = narrow && ::fchmod(fd, 0700) == 0;
  if (ok) return fd;
  ::close(fd);
  return -1;
}

bool IsPrivateFolder(const char* path, bool narrow) {
  const int fd = OpenPrivateFolder(path, narrow);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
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

// ---- The request a later start sends ------------------------------------------

namespace {

constexpr char kActivationTokenName[] = "XDG_ACTIVATION_TOKEN";
constexpr char kStartupIdName[] = "DESKTOP_STARTUP_ID";
constexpr char kFileName[] = "FILE";

std::string TokenOf(const char* value) { return value && IsLaunchToken(value) ? value : std::string(); }

// Read as the program is loaded, before `main` starts the toolkit: under
// X11 the toolkit takes the startup id out of the environment.
const LaunchTokens g_tokensAtStart{TokenOf(std::getenv(kActivationTokenName)), TokenOf(std::getenv(kStartupIdName))};

// A path travels as one line of printable ASCII: every other byte, and the
// escape's own '%', as %XX.
bool Unescaped(char c) { return c > ' ' && c <= '~' && c != '%'; }

std::string Escaped(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    if (Unescaped(c)) {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      out += {'%', kHex[b >> 4], kHex[b & 15]};
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only as Escaped writes it: anything else is no request of ours.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      if (!Unescaped(text[i])) return std::nullopt;
      out += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    const char c = static_cast<char>(high * 16 + low);
    if (Unescaped(c)) return std::nullopt;
    out += c;
    i += 2;
  }
  return out;
}

}  // namespace

bool IsLaunchToken(std::string_view token) {
  if (token.empty() || token.size() > LAUNCH_TOKEN_MAX) return false;
  for (const char c : token) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

bool IsHandedFile(std::string_view path) {
  if (path.size() < 2 || path.size() > HANDED_FILE_MAX || path.front() != '/' || path.back() == '/') return false;
  if (path.find('\0') != std::string_view::npos) return false;
  for (std::size_t from = 1; from <= path.size();) {
    std::size_t end = path.find('/', from);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(from, end - from);
    if (part.empty() || part == "." || part == "..") return false;
    from = end + 1;
  }
  return true;
}

namespace {

// `path` with every link resolved, as the kernel resolves it; empty (and
// `*error` set) when that fails.
std::string Resolved(const std::string& path, int* error) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) {
    *error = errno;
    return {};
  }
  std::string out = resolved;
  std::free(resolved);
  return out;
}

}  // namespace

std::string HandedFileOf(std::string_view path, int* error) {
  int ignored = 0;
  if (!error) error = &ignored;
  *error = ENOENT;
  if (path.empty() || path.find('\0') != std::string_view::npos) return {};
  // The file the kernel would open from this working folder: "link/../x"
  // is x beside the folder the link leads to, not beside the link.
  const std::string given(path);
  std::string handed = Resolved(given, error);
  if (handed.empty() && *error == ENOENT && given.back() != '/') {
    // Not there (yet): its folder resolved, its own name as it is, so that
    // the running program says it cannot be opened, or opens what is
    // there by then.
    const std::size_t slash = given.rfind('/');
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : given.substr(0, slash);
    if (name != "." && name != "..") {
      const std::string resolvedFolder = Resolved(folder, error);
      if (!resolvedFolder.empty()) handed = (resolvedFolder == "/" ? "" : resolvedFolder) + "/" + name;
    }
  }
  if (handed.empty()) return {};
  if (!IsHandedFile(handed)) {
    *error = handed.size() > HANDED_FILE_MAX ? ENAMETOOLONG : EISDIR;  // else only "/" is none
    return {};
  }
  return handed;
}

LaunchTokens LaunchTokensOfThisStart() { return g_tokensAtStart; }

std::string ShowRequest(const ShowRequestData& data) {
  std::string request;
  const LaunchTokens& tokens = data.tokens;
  if (IsLaunchToken(tokens.activationToken)) request += std::string(kActivationTokenName) + "=" + tokens.activationToken + "\n";
  if (IsLaunchToken(tokens.startupId)) request += std::string(kStartupIdName) + "=" + tokens.startupId + "\n";
  if (IsHandedFile(data.file)) request += std::string(kFileName) + "=" + Escaped(data.file) + "\n";
  return request;
}

std::optional<ShowRequestData> ReadShowRequest(std::string_view request) {
  if (request.size() > SHOW_REQUEST_MAX) return std::nullopt;
  ShowRequestData data;
  bool fileGiven = false;
  while (!request.empty()) {
    const std::size_t end = request.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = request.substr(0, end);
    request.remove_prefix(end + 1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (name == kFileName) {
      const std::optional<std::string> file = Unescape(value);
      if (fileGiven || !file || !IsHandedFile(*file)) return std::nullopt;
      fileGiven = true;
      data.file = *file;
      continue;
    }
    std::string* slot = name == kActivationTokenName ? &data.tokens.activationToken
                        : name == kStartupIdName     ? &data.tokens.startupId
                                                     : nullptr;
    if (!slot || !slot->empty() || !IsLaunchToken(value)) return std::nullopt;
    slot->assign(value);
  }
  return data;
}

// ---- The place --------------------------------------------------------------------

namespace {

// The socket's address within the folder open as `folderFd`, whose path
// was `folder`: through the descriptor, so that the address names that
// folder whatever its path now leads to (and stays short whatever that
// path's length); where /proc is not mounted (a chroot, some sandboxes),
// the folder's own path while it leads to that folder. Empty when neither
// fits in a socket address.
std::string SocketAddress(int folderFd, const std::string& folder, const std::string& socketName) {
  struct stat opened {};
  if (::fstat(folderFd, &opened) != 0) return {};
  const auto leadsToTheFolder = [&](const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == opened.st_dev && st.st_ino == opened.st_ino;
  };
  for (const std::string& through : {"/proc/self/fd/" + std::to_string(folderFd), folder}) {
    const std::string address = through + "/" + socketName;
    if (address.size() < sizeof(sockaddr_un::sun_path) && leadsToTheFolder(through)) return address;
  }
  return {};
}

sockaddr_un UnixAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  return address;
}

// A listening socket at `address`, `socketName` in the folder, open to this
// user alone (the folder is too); -1 when it cannot be had. Holding the
// lock, any socket file there is a dead program's: it goes.
int ListenIn(int folderFd, const std::string& address, const std::string& socketName) {
  if (address.empty()) return -1;
  ::unlinkat(folderFd, socketName.c_str(), 0);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const sockaddr_un unixAddress = UnixAddress(address);
  constexpr int kBacklog = 16;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&unixAddress), sizeof unixAddress) != 0 ||
      ::fchmodat(folderFd, socketName.c_str(), 0600, 0) != 0 || ::listen(fd, kBacklog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the program listening at `address` took the request. Connecting
// needs no answer from it: the connection and its few bytes wait in the
// socket until its event loop takes them.
bool Ask(const std::string& address, const std::string& request) {
  if (address.empty()) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const sockaddr_un unixAddress = UnixAddress(address);
  bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&unixAddress), sizeof unixAddress) == 0;
  // Far less than the socket's buffer: written whole at once.
  if (sent && !request.empty()) {
    sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  }
  ::close(fd);
  return sent;
}

constexpr int kRetryPauseMs = 50;

// The lock file in the folder, made when missing. One this user may not open
// was left by another user's program in this user's folder (root's, started
// with the user's environment by a korvane that still took any
// $XDG_RUNTIME_DIR): it would keep every start of the user's unguarded until
// the next boot, so it goes, as anything may go from a folder of the user's
// own.
int OpenLockFile(int folderFd, const std::string& lockName) {
  const auto open = [&] {
    return ::openat(folderFd, lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  };
  const int fd = open();
  if (fd >= 0 || errno != EACCES) return fd;
  struct stat st {};
  if (::fstatat(folderFd, lockName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid == ::geteuid() ||
      ::unlinkat(folderFd, lockName.c_str(), 0) != 0) {
    return -1;
  }
  return open();
}

}  // namespace

// One later start's request, read as it comes, for at most
// SINGLE_INSTANCE_ASK_MS and SHOW_REQUEST_MAX bytes.
class ShowRequestReader : public QObject {
 public:
  // Goes with `server` at the latest.
  ShowRequestReader(QLocalServer* server, QLocalSocket* socket, std::function<void(const ShowRequestData&)> take)
      : QObject(server), socket_(socket), take_(std::move(take)) {
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, [this] { ReadSome(); });
    connect(socket_, &QLocalSocket::disconnected, this, [this] { ReadSome(); });
    QTimer::singleShot(SINGLE_INSTANCE_ASK_MS, this, [this] { Finish(false); });
    // What came before the connection was taken is there already.
    ReadSome();
  }

 private:
  void ReadSome() {
    if (done_) return;
    constexpr qsizetype kMax = static_cast<qsizetype>(SHOW_REQUEST_MAX);
    request_ += socket_->read(kMax + 1 - request_.size());
    if (request_.size() > kMax) return Finish(false);
    if (socket_->state() == QLocalSocket::UnconnectedState && socket_->bytesAvailable() == 0) Finish(true);
  }
  void Finish(bool whole) {
    if (done_) return;
    done_ = true;
    socket_->abort();
    const auto data = whole ? ReadShowRequest(request_.toStdString()) : std::nullopt;
    if (data) take_(*data);
    deleteLater();
  }

  QLocalSocket* socket_;
  std::function<void(const ShowRequestData&)> take_;
  QByteArray request_;
  bool done_ = false;
};

struct SingleInstance::Impl {
  int folderFd = -1;
  int lockFd = -1;
  std::unique_ptr<QLocalServer> server;
  std::function<void(const std::string&)> show;
  int unanswered = 0;  // requests that came before `show` was set
  LaunchTokens unansweredTokens;  // the last of them
  std::string unansweredFile;  // the last file among them

  ~Impl() {
    // The socket goes before the lock: whoever takes the place next finds
    // no listener of ours.
    server.reset();
    if (lockFd >= 0) ::close(lockFd);
    if (folderFd >= 0) ::close(folderFd);
  }

  void Listen(const std::string& address, const std::string& socketName) {
    const int fd = ListenIn(folderFd, address, socketName);
    if (fd < 0) return;  // runs on, but a later start cannot reach it
    server = std::make_unique<QLocalServer>();
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { TakeRequests(); });
    if (!server->listen(fd)) {
      ::close(fd);
      server.reset();
    }
  }

  void TakeRequests() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      new ShowRequestReader(server.get(), socket, [this](const ShowRequestData& data) { Answer(data); });
    }
  }

  void Answer(const ShowRequestData& data) {
    if (!show) {
      ++unanswered;
      unansweredTokens = data.tokens;
      if (!data.file.empty()) unansweredFile = data.file;
      return;
    }
    HoldLaunchActivation({data.tokens.activationToken, data.tokens.startupId});
    show(data.file);
  }
};

SingleInstance::SingleInstance(const std::string& folder, const std::string& name, const std::string& file)
    : d_(std::make_unique<Impl>()) {
  if (folder.empty()) return;
  // Checked again as it is opened: the lock and the socket are then found
  // through this descriptor, never by the path.
  d_->folderFd = OpenPrivateFolder(folder.c_str(), false);
  if (d_->folderFd < 0) return;
  const std::string socketName = name + ".socket";
  d_->lockFd = OpenLockFile(d_->folderFd, name + ".lock");
  if (d_->lockFd < 0) return;
  const std::string address = SocketAddress(d_->folderFd, folder, socketName);
  const std::string request = ShowRequest({LaunchTokensOfThisStart(), file});
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(SINGLE_INSTANCE_ASK_MS);
  // The holder may be between its lock and its listening, or ending: the
  // place is tried again until one of the two succeeds or the time is up.
  for (;;) {
    if (::flock(d_->lockFd, LOCK_EX | LOCK_NB) == 0) {
      role_ = Role::First;
      d_->Listen(address, socketName);
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      ::close(d_->lockFd);
      d_->lockFd = -1;
      return;
    }
    if (address.empty()) break;  // the holder cannot be reached: no use waiting
    if (Ask(address, request)) {
      asked_ = true;
      break;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryPauseMs));
  }
  role_ = Role::Another;
  ::close(d_->lockFd);
  d_->lockFd = -1;
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Listening() const { return d_->server != nullptr; }

void SingleInstance::OnShowRequest(std::function<void(const std::string& file)> show) {
  d_->show = std::move(show);
  if (!d_->show || d_->unanswered == 0 || !d_->server) return;
  // Those that came earlier are answered from the event loop too; their
  // last file opens once.
  QTimer::singleShot(0, d_->server.get(), [impl = d_.get()] {
    for (; impl->unanswered > 0 && impl->show; --impl->unanswered) {
      impl->Answer({impl->unansweredTokens, std::exchange(impl->unansweredFile, {})});
    }
  });
}

}  // namespace platform
