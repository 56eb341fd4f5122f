#include "platform/qt/modal_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef KORVANE_GTK_SHELL
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "korvane-gtk-shell-client-protocol.h"
#endif

namespace platform {

#ifdef KORVANE_GTK_SHELL
namespace {

// GNOME's gtk_shell1 global, bound once per connection on a queue of our
// own, so that neither the toolkit's queue nor its thread sees our objects'
// events and our round trip dispatches nothing of the toolkit's.
class GtkShell {
 public:
  // The one of the running application's connection, released as the
  // application ends, while its connection is still open.
  static GtkShell& Get() {
    std::unique_ptr<GtkShell>& current = Current();
    if (!current) {
      current.reset(new GtkShell);
      qAddPostRoutine([] { Current().reset(); });
    }
    return *current;
  }

  ~GtkShell() {
    if (shell_) gtk_shell1_destroy(shell_);
    // Events still queued for our objects go with the queue.
    if (queue_) wl_event_queue_destroy(queue_);
  }

  // A modal dialog's mark on `surface`.
  void MarkModal(wl_surface* surface) {
    if (!shell_ || !surface) return;
    // Events already read for our objects (the shell's capabilities, a
    // surface's states) carry nothing we use: dropped here.
    wl_display_dispatch_queue_pending(display_, queue_);
    gtk_surface1* gtk_surface = gtk_shell1_get_gtk_surface(shell_, surface);
    if (!gtk_surface) return;
    gtk_surface1_set_modal(gtk_surface);
    wl_display_flush(display_);
    // Ours alone: the compositor keeps the mark for as long as the surface
    // lives (version 1 has no request to end the object), and the client
    // library drops events for it from here on.
    gtk_surface1_destroy(gtk_surface);
  }

 private:
  GtkShell() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native) return;
    display_ = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    if (!display_) return;
    queue_ = wl_display_create_queue(display_);
    if (!queue_) return;
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!wrapper) return;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    if (!registry) return;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
          if (std::strcmp(interface, gtk_shell1_interface.name) == 0) *static_cast<std::uint32_t*>(data) = name;
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    std::uint32_t name = 0;
    wl_registry_add_listener(registry, &listener, &name);
    if (wl_display_roundtrip_queue(display_, queue_) >= 0 && name != 0) {
      shell_ = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
    }
    // The registry is not needed again; its later announcements are dropped.
    wl_registry_destroy(registry);
  }

  static std::unique_ptr<GtkShell>& Current() {
    static std::unique_ptr<GtkShell> current;
    return current;
  }

  wl_display* display_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  gtk_shell1* shell_ = nullptr;
};

// Sends the mark as the window is first exposed: by then the toolkit has
// made the toplevel and had the compositor's first configure, and the first
// picture is drawn by this very event.
class MarkOnExpose : public QObject {
 public:
  explicit MarkOnExpose(QWindow* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* window = static_cast<QWindow*>(watched);
      if (window->isExposed()) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        GtkShell::Get().MarkModal(
            static_cast<wl_surface*>(native ? native->nativeResourceForWindow("surface", window) : nullptr));
        window->removeEventFilter(this);
        deleteLater();
      }
    }
    return false;
  }
};

}  // namespace

void MarkModalDialog(QWidget& dialog) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  dialog.winId();
  if (QWindow* window = dialog.windowHandle()) new MarkOnExpose(window);
}

#else

void MarkModalDialog(QWidget&) {}

#endif

}  // namespace platform
