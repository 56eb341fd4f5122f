/*
 * Turns an XKB keycode into a Windows virtual-key code and extended-key flag through a fixed table
 * of US-layout positions. KeyFromScanCode strips the XKB offset and finds the kernel code's row.
 * When Num Lock is off, it picks the alternative code for the keypad digit block. It then asks
 * IsExtendedKey whether the chosen code counts as extended. Codes outside the table give a default
 * identity.
 */
#include "platform/core/scancode.h"

#include "platform/core/vkeys.h"

namespace platform {
namespace {

// XKB keycodes are the kernel's key codes (linux/input-event-codes.h) + 8.
constexpr UINT kXkbOffset = 8;

// One key position: vk is the code it sends (with Num Lock on, for the keypad digit block), and
// keypad marks keys on the numeric keypad so IsExtendedKey can tell them from same-coded keys
// elsewhere.
struct Position {
  UINT evdev;
  UINT vk;
  UINT vkNoNumLock;  // keypad digit block only: the code without Num Lock
  bool keypad;
};

// Letter keys' virtual-key codes are their uppercase ASCII values, so 'Q' is its own code.
constexpr UINT Letter(char c) { return static_cast<UINT>(c); }

// The US layout, by kernel key code.
constexpr Position kPositions[] = {
    {1, VK_ESCAPE, 0, false},
    {2, '1', 0, false}, {3, '2', 0, false}, {4, '3', 0, false}, {5, '4', 0, false}, {6, '5', 0, false},
    {7, '6', 0, false}, {8, '7', 0, false}, {9, '8', 0, false}, {10, '9', 0, false}, {11, '0', 0, false},
    {12, VK_OEM_MINUS, 0, false}, {13, VK_OEM_PLUS, 0, false}, {14, VK_BACK, 0, false}, {15, VK_TAB, 0, false},
    {16, Letter('Q'), 0, false}, {17, Letter('W'), 0, false}, {18, Letter('E'), 0, false},
    {19, Letter('R'), 0, false}, {20, Letter('T'), 0, false}, {21, Letter('Y'), 0, false},
    {22, Letter('U'), 0, false}, {23, Letter('I'), 0, false}, {24, Letter('O'), 0, false},
    {25, Letter('P'), 0, false}, {26, VK_OEM_4, 0, false}, {27, VK_OEM_6, 0, false},
    {28, VK_RETURN, 0, false}, {29, VK_LCONTROL, 0, false},
    {30, Letter('A'), 0, false}, {31, Letter('S'), 0, false}, {32, Letter('D'), 0, false},
    {33, Letter('F'), 0, false}, {34, Letter('G'), 0, false}, {35, Letter('H'), 0, false},
    {36, Letter('J'), 0, false}, {37, Letter('K'), 0, false}, {38, Letter('L'), 0, false},
    {39, VK_OEM_1, 0, false}, {40, VK_OEM_7, 0, false}, {41, VK_OEM_3, 0, false},
    {42, VK_LSHIFT, 0, false}, {43, VK_OEM_5, 0, false},
    {44, Letter('Z'), 0, false}, {45, Letter('X'), 0, false}, {46, Letter('C'), 0, false},
    {47, Letter('V'), 0, false}, {48, Letter('B'), 0, false}, {49, Letter('N'), 0, false},
    {50, Letter('M'), 0, false}, {51, VK_OEM_COMMA, 0, false}, {52, VK_OEM_PERIOD, 0, false},
    {53, VK_OEM_2, 0, false}, {54, VK_RSHIFT, 0, false}, {55, VK_MULTIPLY, 0, true},
    {56, VK_LMENU, 0, false}, {57, VK_SPACE, 0, false}, {58, VK_CAPITAL, 0, false},
    {59, VK_F1, 0, false}, {60, VK_F1 + 1, 0, false}, {61, VK_F1 + 2, 0, false}, {62, VK_F1 + 3, 0, false},
    {63, VK_F1 + 4, 0, false}, {64, VK_F1 + 5, 0, false}, {65, VK_F1 + 6, 0, false},
    {66, VK_F1 + 7, 0, false}, {67, VK_F1 + 8, 0, false}, {68, VK_F10, 0, false},
    {69, VK_NUMLOCK, 0, false}, {70, VK_SCROLL, 0, false},
    {71, VK_NUMPAD0 + 7, VK_HOME, true}, {72, VK_NUMPAD0 + 8, VK_UP, true}, {73, VK_NUMPAD0 + 9, VK_PRIOR, true},
    {74, VK_SUBTRACT, 0, true},
    {75, VK_NUMPAD0 + 4, VK_LEFT, true}, {76, VK_NUMPAD0 + 5, VK_CLEAR, true}, {77, VK_NUMPAD0 + 6, VK_RIGHT, true},
    {78, VK_ADD, 0, true},
    {79, VK_NUMPAD0 + 1, VK_END, true}, {80, VK_NUMPAD0 + 2, VK_DOWN, true}, {81, VK_NUMPAD0 + 3, VK_NEXT, true},
    {82, VK_NUMPAD0, VK_INSERT, true}, {83, VK_DECIMAL, VK_DELETE, true},
    {86, VK_OEM_102, 0, false}, {87, VK_F1 + 10, 0, false}, {88, VK_F1 + 11, 0, false},
    {92, VK_CONVERT, 0, false}, {94, VK_NONCONVERT, 0, false},
    {96, VK_RETURN, 0, true}, {97, VK_RCONTROL, 0, false}, {98, VK_DIVIDE, 0, true},
    {99, VK_SNAPSHOT, 0, false}, {100, VK_RMENU, 0, false},
    {102, VK_HOME, 0, false}, {103, VK_UP, 0, false}, {104, VK_PRIOR, 0, false}, {105, VK_LEFT, 0, false},
    {106, VK_RIGHT, 0, false}, {107, VK_END, 0, false}, {108, VK_DOWN, 0, false}, {109, VK_NEXT, 0, false},
    {110, VK_INSERT, 0, false}, {111, VK_DELETE, 0, false},
    {113, VK_VOLUME_MUTE, 0, false}, {114, VK_VOLUME_DOWN, 0, false}, {115, VK_VOLUME_UP, 0, false},
    {119, VK_PAUSE, 0, false}, {122, VK_HANGUL, 0, false}, {123, VK_HANJA, 0, false},
    {125, VK_LWIN, 0, false}, {126, VK_RWIN, 0, false}, {127, VK_APPS, 0, false},
    {128, VK_BROWSER_STOP, 0, false}, {140, VK_LAUNCH_APP2, 0, false}, {142, VK_SLEEP, 0, false},
    {144, VK_LAUNCH_APP1, 0, false}, {155, VK_LAUNCH_MAIL, 0, false}, {156, VK_BROWSER_FAVORITES, 0, false},
    {157, VK_LAUNCH_APP1, 0, false}, {158, VK_BROWSER_BACK, 0, false}, {159, VK_BROWSER_FORWARD, 0, false},
    {163, VK_MEDIA_NEXT_TRACK, 0, false}, {164, VK_MEDIA_PLAY_PAUSE, 0, false},
    {165, VK_MEDIA_PREV_TRACK, 0, false}, {166, VK_MEDIA_STOP, 0, false},
    {171, VK_LAUNCH_MEDIA_SELECT, 0, false}, {172, VK_BROWSER_HOME, 0, false},
    {173, VK_BROWSER_REFRESH, 0, false},
    {183, VK_F1 + 12, 0, false}, {184, VK_F1 + 13, 0, false}, {185, VK_F1 + 14, 0, false},
    {186, VK_F1 + 15, 0, false}, {187, VK_F1 + 16, 0, false}, {188, VK_F1 + 17, 0, false},
    {189, VK_F1 + 18, 0, false}, {190, VK_F1 + 19, 0, false}, {191, VK_F1 + 20, 0, false},
    {192, VK_F1 + 21, 0, false}, {193, VK_F1 + 22, 0, false}, {194, VK_F1 + 23, 0, false},
    {217, VK_BROWSER_SEARCH, 0, false},
};

// The navigation cluster and arrows, whose codes the keypad digit block also sends with Num Lock
// off.
bool IsNavigationKey(UINT vk) {
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsExtendedKey(UINT vk, bool keypad) {
  switch (vk) {
    // These are extended wherever they come from in the table.
    case VK_RCONTROL: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_APPS: case VK_NUMLOCK: case VK_SNAPSHOT:
      return true;
    // Enter and divide count as extended only from the keypad (kernel codes 96 and 98), not the
    // main Enter at 28.
    case VK_RETURN: case VK_DIVIDE:
      return keypad;
    default:
      // Navigation keys are extended only off the keypad: kernel 102 gives VK_HOME, extended,
      // while 71 with Num Lock off gives VK_HOME from the keypad, not extended.
      return !keypad && IsNavigationKey(vk);
  }
}

KeyIdentity KeyFromScanCode(UINT xkbKeycode, bool numLock) {
  // Codes under 8 map to no kernel code, and the check keeps the subtraction from wrapping around.
  if (xkbKeycode < kXkbOffset) return {};
  const UINT evdev = xkbKeycode - kXkbOffset;
  // Linear scan; the first row with that kernel code decides.
  for (const Position& p : kPositions) {
    if (p.evdev != evdev) continue;
    // Only rows with a Num Lock-off code consult numLock: XKB 87 is kernel 79, VK_NUMPAD0 + 1 with
    // Num Lock on and VK_END without, and not extended either way.
    const UINT vk = (p.vkNoNumLock != 0 && !numLock) ? p.vkNoNumLock : p.vk;
    return {vk, IsExtendedKey(vk, p.keypad)};
  }
  // Kernel codes the table skips, such as 84, fall through to the default identity.
  return {};
}

}  // namespace platform
