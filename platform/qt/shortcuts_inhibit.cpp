#include "platform/qt/shortcuts_inhibit.h"

#ifdef KORVANE_WAYLAND
#include <wayland-client.h>

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "platform/qt/wayland_globals.h"
#endif

namespace platform {

#ifdef KORVANE_WAYLAND
namespace {

// The one ask held, and the surface it is for. The compositor refuses a
// second ask for the same surface by ending the connection, so there is
// never more than one.
zwp_keyboard_shortcuts_inhibitor_v1* g_inhibitor = nullptr;
wl_surface* g_surface = nullptr;

void DestroyInhibitor() {
  if (!g_inhibitor) return;
  zwp_keyboard_shortcuts_inhibitor_v1_destroy(g_inhibitor);
  g_inhibitor = nullptr;
  g_surface = nullptr;
}

zwp_keyboard_shortcuts_inhibit_manager_v1* Manager(WaylandGlobals& globals) {
  return reinterpret_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(
      globals.Bind(zwp_keyboard_shortcuts_inhibit_manager_v1_interface, [](wl_proxy* bound) {
        // The ask is made from the manager: it goes first.
        DestroyInhibitor();
        zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(
            reinterpret_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(bound));
      }));
}

}  // namespace

void InhibitShortcuts(QWindow* window) {
  WaylandGlobals* globals = WaylandGlobals::Get();
  wl_surface* surface = WaylandGlobals::Surface(window);
  wl_seat* seat = WaylandGlobals::Seat();
  if (!globals || !surface || !seat || surface == g_surface) return;
  zwp_keyboard_shortcuts_inhibit_manager_v1* manager = Manager(*globals);
  if (!manager) return;
  // Whether an earlier ask was active or refused ("inactive", as when the
  // user said no to GNOME's question) changes nothing: the recording goes
  // on with the keys that come.
  globals->DropPendingEvents();
  DestroyInhibitor();
  g_inhibitor = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(manager, surface, seat);
  if (g_inhibitor) g_surface = surface;
  // The keys that follow the click that started the recording come after
  // the ask, on the compositor's side too.
  globals->RoundTrip();
}

void RestoreShortcuts() {
  if (!g_inhibitor) return;
  DestroyInhibitor();
  if (WaylandGlobals* globals = WaylandGlobals::Get()) globals->Flush();
}

#else

void InhibitShortcuts(QWindow*) {}
void RestoreShortcuts() {}

#endif

}  // namespace platform
