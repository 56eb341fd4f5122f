/* Keys pressed under a Wayland compositor, for tests, as from a keyboard of
 * the seat: a virtual keyboard (virtual-keyboard-unstable-v1) with the US
 * layout on evdev key codes, so that a program that names a key by its
 * position sees the keys a real keyboard's would be. (A typing tool that
 * numbers keys in the order it types them names no position.) The keyboard
 * stays for as long as the client runs, as a plugged-in one does: a program
 * takes the seat's keyboard only once the seat has one. It says "ready" on
 * stdout once the compositor has it, then reads lines of keys from stdin:
 * +CODE presses, -CODE releases the key of that evdev code, the modifiers
 * following as the keymap has them (125, the left Windows key, is the logo
 * modifier); "done" once the compositor has had them all, "bad" for a line
 * it cannot read. Its compositor: $WAYLAND_DISPLAY. Ends with 0 as its
 * stdin ends, 1 when something it needs is missing. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "tests/program/wayland_client.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

enum { kLifeSeconds = 300 };

static struct wl_seat* seat;
static struct zwp_virtual_keyboard_manager_v1* manager;

/* The keymap's text in shared memory, as the protocol passes it. */
static int KeymapFile(const char* text, size_t size) {
  const int fd = memfd_create("korvane-test-keymap", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, (off_t)size) != 0) return -1;
  void* map = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) return -1;
  memcpy(map, text, size);
  munmap(map, size);
  return fd;
}

static void Say(const char* line) {
  printf("%s\n", line);
  fflush(stdout);
}

/* Sends the keys of one line, each with the modifiers after it; false when
 * the line holds something else. */
static int SendKeys(struct zwp_virtual_keyboard_v1* keyboard, struct xkb_state* state, char* line) {
  static uint32_t time = 0;
  for (char* word = strtok(line, " \n"); word; word = strtok(NULL, " \n")) {
    const int down = word[0] == '+';
    const int code = atoi(word + 1);
    if ((word[0] != '+' && word[0] != '-') || code <= 0) return 0;
    zwp_virtual_keyboard_v1_key(keyboard, time += 10, (uint32_t)code,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    /* XKB key codes are evdev's plus 8. */
    xkb_state_update_key(state, (xkb_keycode_t)code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
  }
  return 1;
}

int main(void) {
  alarm(kLifeSeconds);
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) return 1;
  const struct WantedGlobal wanted[] = {{&wl_seat_interface, (void**)&seat},
                                        {&zwp_virtual_keyboard_manager_v1_interface, (void**)&manager},
                                        {NULL, NULL}};
  if (!BindGlobals(display, wanted)) return 1;

  struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  const struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  struct xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
  if (!text) return 1;
  const size_t size = strlen(text) + 1;
  const int fd = KeymapFile(text, size);
  if (fd < 0) return 1;
  struct xkb_state* state = xkb_state_new(keymap);

  struct zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
  close(fd);
  if (wl_display_roundtrip(display) < 0) return 1;
  Say("ready");
  char line[512];
  while (fgets(line, sizeof line, stdin)) {
    if (!SendKeys(keyboard, state, line)) {
      Say("bad");
      continue;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    Say("done");
  }
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_roundtrip(display);
  xkb_state_unref(state);
  free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  return 0;
}
