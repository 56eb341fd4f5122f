// Whether the toolkit will find a display, asked before it starts: where it
// finds none it ends the process with an abort and advice that does not
// apply. Asked as its X11 and Wayland platforms would connect, without them.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/application.h"

namespace platform {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Empty when the X server of $DISPLAY takes a connection, else why not.
std::string X11Problem() {
  const std::string display = Variable("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool refused = xcb_connection_has_error(connection) != 0;
  xcb_disconnect(connection);
  return refused ? "DISPLAY=" + display + " refused the connection" : "";
}

// Empty when the compositor of $WAYLAND_DISPLAY takes a connection, else
// why not. With `byDefault`, an unset one is "wayland-0", as the Wayland
// library reads it; the toolkit left to choose tries none then.
std::string WaylandProblem(bool byDefault) {
  if (!Variable("WAYLAND_SOCKET").empty()) return {};  // a connection handed down, open already
  std::string display = Variable("WAYLAND_DISPLAY");
  if (display.empty() && !byDefault) return "WAYLAND_DISPLAY is not set";
  const std::string name = display.empty() ? "wayland-0" : display;
  std::string path = name;
  if (name.front() != '/') {
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) return "WAYLAND_DISPLAY=" + name + " cannot be reached: XDG_RUNTIME_DIR is not set";
    path = runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  bool taken = path.size() < sizeof address.sun_path;
  const int fd = taken ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
  if (fd >= 0) {
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
  }
  return fd >= 0 && taken ? "" : "WAYLAND_DISPLAY=" + name + " refused the connection";
}

}  // namespace

std::string NoDisplayReason() {
  const std::string named = Variable("QT_QPA_PLATFORM");
  if (!named.empty()) {
    // The platforms named, tried in their order as the toolkit tries them;
    // one of another kind than X11 and Wayland (offscreen, say) is its own.
    std::string problems;
    for (std::size_t from = 0; from <= named.size();) {
      std::size_t end = named.find(';', from);
      if (end == std::string::npos) end = named.size();
      const std::string_view entry = std::string_view(named).substr(from, end - from);
      const std::string_view platform = entry.substr(0, entry.find(':'));
      from = end + 1;
      std::string problem;
      if (platform == "xcb") {
        problem = X11Problem();
      } else if (platform.starts_with("wayland")) {
        problem = WaylandProblem(true);
      } else if (platform.empty()) {
        continue;
      }
      if (problem.empty()) return {};
      problems += (problems.empty() ? "" : ", ") + problem;
    }
    return problems.empty() ? std::string() : "QT_QPA_PLATFORM=" + named + ": " + problems;
  }
  const std::string x11 = X11Problem();
  if (x11.empty()) return {};
  const std::string wayland = WaylandProblem(false);
  return wayland.empty() ? wayland : x11 + ", " + wayland;
}

}  // namespace platform
