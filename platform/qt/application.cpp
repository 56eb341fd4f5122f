#include "platform/application.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <fontconfig/fontconfig.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <unordered_map>

#include "platform/core/post.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/key_filter.h"
#include "platform/qt/registry.h"
#include "platform/window.h"

namespace platform {

// ---- Handles -----------------------------------------------------------------

namespace {
std::mutex g_registry_mutex;
std::unordered_map<std::uintptr_t, Window*> g_windows;
std::uintptr_t g_next_handle = 0x10000;

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }
}  // namespace

HWND WindowRegistry::Add(Window* window) {
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  std::uintptr_t id = g_next_handle++;
  g_windows.emplace(id, window);
  return reinterpret_cast<HWND>(id);
}

void WindowRegistry::Remove(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  g_windows.erase(Key(hwnd));
}

Window* WindowRegistry::Find(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  auto it = g_windows.find(Key(hwnd));
  return it == g_windows.end() ? nullptr : it->second;
}

bool WindowRegistry::IsLive(HWND hwnd) { return Find(hwnd) != nullptr; }

// ---- Posted messages -----------------------------------------------------------

namespace {

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 101);

class PostedMessage : public QEvent {
 public:
  PostedMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
      : QEvent(kPostedMessage), hwnd(hwnd), msg(msg), wParam(wParam), lParam(lParam) {}
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Lives on the UI thread; every post is queued to it, so posts keep their
// order and run inside whatever loop (modal or nested) is running.
class Dispatcher : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != kPostedMessage) return QObject::event(e);
    auto* m = static_cast<PostedMessage*>(e);
    // The window may have gone since the post: then the message is dropped.
    if (Window* w = WindowRegistry::Find(m->hwnd)) WindowAccess::Message(w, m->msg, m->wParam, m->lParam);
    return true;
  }
};

class QtMessageSink : public MessageSink {
 public:
  bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (!WindowRegistry::IsLive(hwnd)) return false;
    QObject* target = dispatcher.load();
    if (!target) return false;
    QCoreApplication::postEvent(target, new PostedMessage(hwnd, msg, wParam, lParam));
    return true;
  }
  std::atomic<QObject*> dispatcher{nullptr};
};

QtMessageSink g_sink;
Dispatcher* g_dispatcher = nullptr;

}  // namespace

void InstallQtMessageSink() {
  if (!g_dispatcher) g_dispatcher = new Dispatcher;
  g_sink.dispatcher.store(g_dispatcher);
  SetMessageSink(&g_sink);
}

void RemoveQtMessageSink() {
  if (GetMessageSink() == &g_sink) SetMessageSink(nullptr);
  g_sink.dispatcher.store(nullptr);
  delete g_dispatcher;
  g_dispatcher = nullptr;
}

// ---- Application -----------------------------------------------------------------

struct Application::Impl {
  std::unique_ptr<QApplication> app;
};

namespace {
std::atomic<bool> g_app_exists{false};
}

Application::Application(int& argc, char** argv) : d_(std::make_unique<Impl>()) {
  // No scaling of the toolkit's own from the desktop's DPI settings: the
  // program sizes its windows from the screen's height. A scale factor the
  // user sets, or a pixel ratio the platform imposes, still applies; the
  // windows then work in logical pixels and draw at device pixels.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
  QApplication::setDesktopSettingsAware(false);
  {
    // Fontconfig reads its configuration, the bulk of the toolkit's first
    // look at the fonts, while the toolkit starts: the first text waits for
    // less. Done when the toolkit is.
    const std::jthread fontConfig([] { FcInit(); });
    d_->app = std::make_unique<QApplication>(argc, argv);
  }
  // The desktop matches the windows to the program's desktop entry by this
  // name: the class in X11's WM_CLASS, the app id under Wayland. The demo is
  // the same program to it.
  QGuiApplication::setApplicationName(QStringLiteral(KORVANE_DESKTOP_ID));
  QGuiApplication::setDesktopFileName(QStringLiteral(KORVANE_DESKTOP_ID));
  QApplication::setFont(FontAt(13));
  QApplication::setDoubleClickInterval(500);
  InstallQtMessageSink();
  InstallKeyFilter();
  g_app_exists = true;
}

Application::~Application() {
  RemoveKeyFilter();
  RemoveQtMessageSink();
  g_app_exists = false;
  d_->app.reset();
}

bool Application::Exists() { return g_app_exists.load(); }

}  // namespace platform
