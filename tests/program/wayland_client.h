/* What the tests' own small Wayland clients share: binding the globals they
 * need. */
#pragma once

#include <string.h>
#include <wayland-client.h>

/* A global a client needs, bound at version 1, and where its proxy goes. A
 * table of them ends with a null interface. */
struct WantedGlobal {
  const struct wl_interface* interface;
  void** proxy;
};

static void WantedGlobalOffered(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                                uint32_t version) {
  (void)version;
  for (const struct WantedGlobal* wanted = data; wanted->interface; ++wanted) {
    if (strcmp(interface, wanted->interface->name) == 0 && !*wanted->proxy) {
      *wanted->proxy = wl_registry_bind(registry, name, wanted->interface, 1);
    }
  }
}
static void WantedGlobalRemoved(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

/* Binds the first of each of `wanted` the compositor offers; whether all
 * were there. */
static int BindGlobals(struct wl_display* display, const struct WantedGlobal* wanted) {
  static const struct wl_registry_listener listener = {WantedGlobalOffered, WantedGlobalRemoved};
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, (void*)wanted);
  if (wl_display_roundtrip(display) < 0) return 0;
  for (; wanted->interface; ++wanted) {
    if (!*wanted->proxy) return 0;
  }
  return 1;
}
