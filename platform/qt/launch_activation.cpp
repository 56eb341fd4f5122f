#include "platform/qt/launch_activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/environment.h"

// After the toolkit: the X headers define names (None, KeyPress) it uses.
#include <X11/Xlib.h>

namespace platform {

namespace {

LaunchActivation g_held;

constexpr char kActivationVariable[] = "XDG_ACTIVATION_TOKEN";

// The time a startup id ends with ("..._TIME<ms>"); 0 (the current time to
// the window manager) when it has none.
unsigned long StartupTime(const std::string& id) {
  const std::size_t at = id.rfind("_TIME");
  unsigned long time = 0;
  if (at == std::string::npos) return 0;
  const char* first = id.data() + at + 5;
  const char* last = id.data() + id.size();
  const auto [end, error] = std::from_chars(first, last, time);
  return error == std::errc() && end == last ? time : 0;
}

// The startup notification's end (StartupRemoveMessage), as the launcher
// waits for it: in 20-byte pieces to the root window, the first of type
// _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, ending in a 0 byte.
void EndStartupFeedback(Display* display, const std::string& id) {
  const std::string message = StartupRemoveMessage(id);
  const ::Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const ::Window sender = XCreateWindow(display, root, -100, -100, 1, 1, 0, CopyFromParent, InputOnly,
                                      CopyFromParent, CWOverrideRedirect, &attributes);
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  constexpr std::size_t kPiece = 20;
  for (std::size_t at = 0; at <= message.size(); at += kPiece) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = sender;
    event.xclient.message_type = at == 0 ? begin : more;
    event.xclient.format = 8;
    const std::size_t n = std::min(kPiece, message.size() + 1 - at);  // the ending 0 byte too
    std::memcpy(event.xclient.data.b, message.c_str() + at, n);
    XSendEvent(display, root, False, PropertyChangeMask, &event);
  }
  XDestroyWindow(display, sender);
}

// _NET_ACTIVE_WINDOW from an application (source 1) with the launcher's time.
void RequestActiveWithTime(Display* display, ::Window window, unsigned long time) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;
  event.xclient.data.l[1] = static_cast<long>(time);
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void ActivateOnX11(QWidget& window, const std::string& startupId) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return;
  RequestActiveWithTime(display, static_cast<::Window>(window.winId()), StartupTime(startupId));
  EndStartupFeedback(display, startupId);
  XFlush(display);
}

}  // namespace

std::string StartupRemoveMessage(std::string_view id) {
  std::string message = "remove: ID=";
  if (id.find_first_of(" \"\\") == std::string_view::npos) return message.append(id);
  message += '"';
  for (const char c : id) {
    if (c == '"' || c == '\\') message += '\\';
    message += c;
  }
  return message += '"';
}

void HoldLaunchActivation(LaunchActivation activation) { g_held = std::move(activation); }

void ActivateWindow(QWidget& window) {
  const LaunchActivation launch = std::exchange(g_held, {});
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland")) && !launch.activationToken.empty()) {
    // Under the environment's lock: an opener's worker may be starting a
    // program, and takes its copy of the environment under it.
    std::lock_guard<std::mutex> held(EnvironmentLock());
    qputenv(kActivationVariable, QByteArray::fromStdString(launch.activationToken));
    window.activateWindow();
    qunsetenv(kActivationVariable);
    return;
  }
  window.activateWindow();
  if (platform == QLatin1String("xcb") && !launch.startupId.empty()) ActivateOnX11(window, launch.startupId);
}

}  // namespace platform
