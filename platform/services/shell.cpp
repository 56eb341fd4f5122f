/*
 * Finds the running program's path, folder and display name, and opens a file with the desktop's
 * handler without blocking a window. The path comes from the /proc/self/exe link, decoded from
 * UTF-8 into UTF-16. ShellOpening keeps at most one Opening, which a worker thread runs through
 * Wait. The window thread ends a wait by writing a byte to a pipe that ShellOpen watches, then
 * joins the worker. Wait posts the result to the window only when that stop byte never came.
 */
#include "platform/services/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/core/post.h"
#include "platform/core/thread.h"
#include "platform/services/services.h"

namespace platform {
namespace {

// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string FromUtf8(const std::string& s) {
  // Each pass decodes one sequence at i and advances by len. A bad or cut-off sequence yields
  // U+FFFD and skips one byte, so decoding resumes at the next byte. Example: E2 82 AC starts with
  // cp = 0x02, then 0x82, then 0x20AC.
  std::u16string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > s.size()) {
        len = 1;
      } else {
        cp = c & (0xFF >> (len + 1));
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
          unsigned char d = static_cast<unsigned char>(s[i + k]);
          if ((d & 0xC0) != 0x80) ok = false;
          cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
          cp = 0xFFFD;
          len = 1;
        }
      }
    }
    // Code points above the BMP become a surrogate pair. Example: U+1F600 less 0x10000 is 0xF600,
    // giving D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::u16string ProgramPath() {
  char buffer[PATH_MAX + 1];
  // readlink writes no terminator, so the length comes from n. An error or empty result gives an
  // empty path.
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return {};
  return FromUtf8(std::string(buffer, static_cast<std::size_t>(n)));
}

std::u16string ProgramFolder() {
  std::u16string path = ProgramPath();
  // Example: "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a path with no slash gives
  // ".".
  std::size_t slash = path.find_last_of(u'/');
  if (slash == std::u16string::npos) return u".";
  if (slash == 0) return u"/";
  return path.substr(0, slash);
}

namespace {

// Function-local: the application object may name itself during static
// initialisation, before this file's globals would exist.
std::u16string& GivenAppName() {
  static std::u16string name;
  return name;
}

}  // namespace

void SetAppName(std::u16string_view name) { GivenAppName() = std::u16string(name); }

std::u16string AppName() {
  if (!GivenAppName().empty()) return GivenAppName();
  std::u16string path = ProgramPath();
  std::size_t slash = path.find_last_of(u'/');
  // Example: "/opt/x/tool.bin" becomes "tool". The dot > 0 test keeps a name such as ".hidden"
  // whole. An empty result falls back to a fixed name.
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) name.resize(dot);
  return name.empty() ? std::u16string(u"Korvane") : name;
}

bool ShellOpen(std::u16string_view path, int stop) {
  if (path.empty()) return false;
  return GetServices().ShellOpen(std::u16string(path), stop);
}

struct ShellOpening::Opening {
  HWND window;
  UINT msg;
  std::u16string path;
  int stop[2] = {-1, -1};  // a pipe: written to stop the wait
  std::atomic<bool> ended{false};
  Thread worker;

  ~Opening() {
    // A negative write end means no pipe was made, so there is nothing to signal or close.
    if (stop[1] < 0) return;
    const char byte = 0;
    // Retried on EINTR so that the stop byte surely reaches ShellOpen's descriptor. The worker is
    // joined before the pipe is closed, so it never polls a closed descriptor.
    while (::write(stop[1], &byte, 1) < 0 && errno == EINTR) {
    }
    worker.Join();
    ::close(stop[0]);
    ::close(stop[1]);
  }
};

ShellOpening::ShellOpening() = default;

ShellOpening::~ShellOpening() { Stop(); }

unsigned ShellOpening::Wait(void* param) {
  Opening& o = *static_cast<Opening*>(param);
  const bool opened = ShellOpen(o.path, o.stop[0]);
  // A stopped wait tells nothing: its window is going, or opens anew.
  pollfd stopped{o.stop[0], POLLIN, 0};
  // A zero-timeout poll finds the stop byte only while the destructor is ending this wait. In that
  // case nothing is posted.
  if (::poll(&stopped, 1, 0) != 1) PostMessage(o.window, o.msg, opened ? 1 : 0, 0);
  // Atomic because Running reads it from the window thread.
  o.ended = true;
  return 0;
}

void ShellOpening::Open(HWND window, UINT msg, std::u16string path) {
  // One opener at a time: the one still running is let go (what it started
  // goes on), and says nothing.
  Stop();
  // On any failure below, the new Opening is dropped at return and the window is told 0. opening_
  // is set only once the worker runs.
  auto opening = std::make_unique<Opening>();
  opening->window = window;
  opening->msg = msg;
  opening->path = std::move(path);
  if (::pipe2(opening->stop, O_CLOEXEC) != 0) {
    opening->stop[0] = opening->stop[1] = -1;
    PostMessage(window, msg, 0, 0);
    return;
  }
  if (!opening->worker.Start(&ShellOpening::Wait, opening.get())) {
    PostMessage(window, msg, 0, 0);
    return;
  }
  opening_ = std::move(opening);
}

void ShellOpening::Stop() { opening_.reset(); }

// 1 from Open until the worker's Wait finishes, then 0, even before Stop frees the Opening.
int ShellOpening::Running() const { return opening_ && !opening_->ended ? 1 : 0; }

}  // namespace platform
