#include "platform/qt/modal_dialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef KORVANE_WAYLAND
#include <wayland-client.h>

#include "gtk_shell-client-protocol.h"
#include "platform/qt/wayland_globals.h"
#endif

namespace platform {

#ifdef KORVANE_WAYLAND
namespace {

// A modal dialog's mark on `surface`, where the compositor offers GNOME's
// gtk_shell1.
void MarkModal(wl_surface* surface) {
  WaylandGlobals* globals = WaylandGlobals::Get();
  if (!globals || !surface) return;
  auto* shell = reinterpret_cast<gtk_shell1*>(globals->Bind(
      gtk_shell1_interface, [](wl_proxy* bound) { gtk_shell1_destroy(reinterpret_cast<gtk_shell1*>(bound)); }));
  if (!shell) return;
  // Events already read for our objects (the shell's capabilities, a
  // surface's states) carry nothing we use.
  globals->DropPendingEvents();
  gtk_surface1* gtk_surface = gtk_shell1_get_gtk_surface(shell, surface);
  if (!gtk_surface) return;
  gtk_surface1_set_modal(gtk_surface);
  globals->Flush();
  // Ours alone: the compositor keeps the mark for as long as the surface
  // lives (version 1 has no request to end the object), and the client
  // library drops events for it from here on.
  gtk_surface1_destroy(gtk_surface);
}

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
        MarkModal(WaylandGlobals::Surface(window));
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
