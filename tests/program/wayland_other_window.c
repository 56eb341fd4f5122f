/* Another program's window under a Wayland compositor, for the tests of the
 * single program: it shows a plain toplevel (app id "korvane-test-other"),
 * which the compositor focuses as it maps it, then asks the compositor for
 * an activation token (xdg-activation-v1), as a launcher does for a program
 * it starts, and says it on stdout: "token <token>". It stays until its
 * stdin ends (or its life is up), so that its window keeps the focus.
 * Its compositor: $WAYLAND_DISPLAY. Ends with 1 when something it needs is
 * missing. */
#define _GNU_SOURCE
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "tests/program/wayland_client.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

enum { kLifeSeconds = 120, kWidth = 320, kHeight = 240 };

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct xdg_activation_v1* activation;
static int configured;
static int token_said;

static void on_ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {on_ping};

static void on_configure(void* data, struct xdg_surface* surface, uint32_t serial) {
  (void)data;
  xdg_surface_ack_configure(surface, serial);
  configured = 1;
}
static const struct xdg_surface_listener surface_listener = {on_configure};

static void on_token(void* data, struct xdg_activation_token_v1* token, const char* text) {
  (void)data;
  (void)token;
  printf("token %s\n", text);
  fflush(stdout);
  token_said = 1;
}
static const struct xdg_activation_token_v1_listener token_listener = {on_token};

/* A buffer of one grey, in shared memory. */
static struct wl_buffer* GreyBuffer(void) {
  const int stride = kWidth * 4;
  const int size = stride * kHeight;
  const int fd = memfd_create("korvane-test-other", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return NULL;
  void* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return NULL;
  memset(pixels, 0x80, (size_t)size);
  munmap(pixels, (size_t)size);
  struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

int main(void) {
  alarm(kLifeSeconds);
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) return 1;
  const struct WantedGlobal wanted[] = {{&wl_compositor_interface, (void**)&compositor},
                                        {&wl_shm_interface, (void**)&shm},
                                        {&xdg_wm_base_interface, (void**)&wm_base},
                                        {&xdg_activation_v1_interface, (void**)&activation},
                                        {NULL, NULL}};
  if (!BindGlobals(display, wanted)) return 1;
  xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);

  struct wl_surface* surface = wl_compositor_create_surface(compositor);
  struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
  xdg_surface_add_listener(xdg, &surface_listener, NULL);
  struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
  xdg_toplevel_set_app_id(toplevel, "korvane-test-other");
  xdg_toplevel_set_title(toplevel, "Another program");
  wl_surface_commit(surface);
  while (!configured) {
    if (wl_display_dispatch(display) < 0) return 1;
  }
  struct wl_buffer* buffer = GreyBuffer();
  if (!buffer) return 1;
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_commit(surface);
  wl_display_roundtrip(display);

  struct xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation);
  xdg_activation_token_v1_add_listener(token, &token_listener, NULL);
  xdg_activation_token_v1_set_app_id(token, "korvane");
  xdg_activation_token_v1_set_surface(token, surface);
  xdg_activation_token_v1_commit(token);

  /* Until stdin ends: the compositor's events and pings answered. */
  for (;;) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    wl_display_flush(display);
    struct pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      wl_display_cancel_read(display);
      break;
    }
    if (fds[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) break;
    } else {
      wl_display_cancel_read(display);
    }
    if (fds[0].revents & (POLLERR | POLLHUP)) break;
    if (wl_display_dispatch_pending(display) < 0) break;
    if (fds[1].revents) {
      char chunk[64];
      if (read(STDIN_FILENO, chunk, sizeof chunk) <= 0) break;
    }
  }
  (void)token_said;
  wl_display_disconnect(display);
  return 0;
}
