// Which key a native scan code names: the virtual-key code of that position
// on the US layout, whatever layout the desktop uses, so that a recorded key
// names the physical key. Native scan codes are XKB keycodes (evdev + 8), as
// X11 and Wayland report them.
#pragma once

#include "platform/core/types.h"

namespace platform {

struct KeyIdentity {
  UINT vk = 0;  // 0: no key of the US layout sits there
  bool extended = false;
  friend bool operator==(const KeyIdentity&, const KeyIdentity&) = default;
};

// `numLock` picks digits and point (on) or the navigation codes (off) for
// the keypad's digit block.
KeyIdentity KeyFromScanCode(UINT xkbKeycode, bool numLock);

// The extended keys: right Ctrl and Alt, both Win keys, Menu, Num Lock,
// Print Screen, the navigation block (not its keypad twins), keypad Enter
// and keypad /. `keypad`: the event came from the keypad.
bool IsExtendedKey(UINT vk, bool keypad);

}  // namespace platform
