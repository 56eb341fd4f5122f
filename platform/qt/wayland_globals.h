// Inside the platform only, and only where the Wayland protocols are built
// (KORVANE_WAYLAND; elsewhere only RenewHiding is there, and does nothing):
// the compositor's globals the toolkit does not speak, bound on the
// toolkit's own connection, on an event queue of our own, so that neither
// the toolkit's queue nor its thread sees our objects' events and our round
// trips dispatch nothing of the toolkit's.
#pragma once

#include <string>
#include <vector>

struct wl_display;
struct wl_event_queue;
struct wl_interface;
struct wl_proxy;
struct wl_registry;
struct wl_seat;
struct wl_surface;
class QWindow;

namespace platform {

class WaylandGlobals {
 public:
  // Destroys a bound global, and first what the protocol made from it.
  using Release = void (*)(wl_proxy* global);

  // The ones of the running application's connection, made on first use;
  // null where the toolkit does not run on Wayland. Released as the
  // application ends, while its connection is still open.
  static WaylandGlobals* Get();

  ~WaylandGlobals();
  WaylandGlobals(const WaylandGlobals&) = delete;
  WaylandGlobals& operator=(const WaylandGlobals&) = delete;

  // The global of `interface`, bound at version 1 on first use and then
  // kept; null where the compositor offers none. `release` is called with
  // it as these globals go.
  wl_proxy* Bind(const wl_interface& interface, Release release);

  // Events already read for our objects that nobody listens to go here.
  void DropPendingEvents();
  // Our requests go out now, not with the toolkit's next ones.
  void Flush();
  // They go out, and the compositor has handled them (and its answers to
  // them are dispatched) once this returns.
  void RoundTrip();

  // The toolkit's connection, the seat it reads the keyboard from, and a
  // window's surface (null while it has none: not yet shown, or hidden).
  static wl_display* Display();
  static wl_seat* Seat();
  static wl_surface* Surface(QWindow* window);

  // Tests: releases the current ones; the next Get binds anew from a
  // registry in which the compositor's `hidden` globals are missing, as on
  // a compositor that offers no such protocol.
  static void RenewHiding(std::vector<std::string> hidden);

 private:
  explicit WaylandGlobals(wl_display* display);

  struct Offered {
    std::string interface;
    unsigned name;
  };
  struct Bound {
    const wl_interface* interface;
    wl_proxy* proxy;  // null: not offered
    Release release;
  };

  wl_display* display_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  std::vector<Offered> offered_;
  std::vector<Bound> bound_;
};

}  // namespace platform
