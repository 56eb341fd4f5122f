/*
 * Keeps one set of the compositor's globals per application, bound on the toolkit's Wayland
 * connection but on an event queue of its own. Get builds it on first call from the toolkit's
 * display, and a post routine releases it as the application ends. The constructor lists what the
 * registry offers in one round trip, skipping the interface names set by RenewHiding. Bind then
 * binds each interface at most once, and the destructor releases the bound globals in reverse
 * order before it destroys the registry and the queue.
 */
#include "platform/qt/wayland_globals.h"

#ifdef KORVANE_WAYLAND
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#endif

namespace platform {

#ifdef KORVANE_WAYLAND
namespace {

// The single instance: Get fills it, and RenewHiding and the post routine empty it.
std::unique_ptr<WaylandGlobals>& Current() {
  static std::unique_ptr<WaylandGlobals> current;
  return current;
}

// Read only by the registry listener, so a change reaches only the next instance built.
std::vector<std::string>& Hidden() {
  static std::vector<std::string> hidden;
  return hidden;
}

QPlatformNativeInterface* Native() {
  // Off Wayland every static accessor below yields null.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
  return QGuiApplication::platformNativeInterface();
}

}  // namespace

WaylandGlobals* WaylandGlobals::Get() {
  std::unique_ptr<WaylandGlobals>& current = Current();
  if (current) return current.get();
  wl_display* display = Display();
  if (!display) return nullptr;
  // Each new instance adds a routine; one that finds the pointer already empty does nothing.
  qAddPostRoutine([] { Current().reset(); });
  current.reset(new WaylandGlobals(display));
  return current.get();
}

void WaylandGlobals::RenewHiding(std::vector<std::string> hidden) {
  Current().reset();
  Hidden() = std::move(hidden);
}

WaylandGlobals::WaylandGlobals(wl_display* display) : display_(display) {
  queue_ = wl_display_create_queue(display_);
  if (!queue_) return;
  // Made through a wrapper, the registry is on our queue from its creation, so no registry event
  // can reach the toolkit's queue first.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  if (!wrapper) return;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
  registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  if (!registry_) return;
  // What the compositor offers at start; a global added later is not
  // looked for.
  static const wl_registry_listener listener = {
      [](void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
        const std::vector<std::string>& hidden = Hidden();
        if (std::find(hidden.begin(), hidden.end(), interface) != hidden.end()) return;
        static_cast<WaylandGlobals*>(data)->offered_.push_back({interface, name});
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry_add_listener(registry_, &listener, this);
  // One round trip delivers the globals offered at start; if it fails nothing counts as offered,
  // and every Bind gives null.
  if (wl_display_roundtrip_queue(display_, queue_) < 0) offered_.clear();
}

WaylandGlobals::~WaylandGlobals() {
  // Newest first: a later protocol may use an earlier one's objects.
  for (auto it = bound_.rbegin(); it != bound_.rend(); ++it) {
    if (it->proxy) it->release(it->proxy);
  }
  if (registry_) wl_registry_destroy(registry_);
  if (display_) wl_display_flush(display_);
  // Events still queued for our objects go with the queue.
  if (queue_) wl_event_queue_destroy(queue_);
}

wl_proxy* WaylandGlobals::Bind(const wl_interface& interface, Release release) {
  // A null entry is returned too: an interface that is not offered is looked up only once.
  for (const Bound& b : bound_) {
    if (b.interface == &interface) return b.proxy;
  }
  wl_proxy* proxy = nullptr;
  for (const Offered& o : offered_) {
    if (o.interface == interface.name) {
      proxy = static_cast<wl_proxy*>(wl_registry_bind(registry_, o.name, &interface, 1));
      break;
    }
  }
  // Kept even when null, so the destructor releases in binding order reversed.
  bound_.push_back({&interface, proxy, release});
  return proxy;
}

// Dispatches only events already read onto our queue; it neither reads nor blocks.
void WaylandGlobals::DropPendingEvents() { wl_display_dispatch_queue_pending(display_, queue_); }

void WaylandGlobals::Flush() { wl_display_flush(display_); }

void WaylandGlobals::RoundTrip() { wl_display_roundtrip_queue(display_, queue_); }

wl_display* WaylandGlobals::Display() {
  QPlatformNativeInterface* native = Native();
  return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
}

wl_seat* WaylandGlobals::Seat() {
  QPlatformNativeInterface* native = Native();
  return native ? static_cast<wl_seat*>(native->nativeResourceForIntegration("wl_seat")) : nullptr;
}

wl_surface* WaylandGlobals::Surface(QWindow* window) {
  QPlatformNativeInterface* native = Native();
  if (!native || !window || !window->handle()) return nullptr;
  return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window));
}

#else

void WaylandGlobals::RenewHiding(std::vector<std::string>) {}

#endif

}  // namespace platform
