// The low-level keyboard hook and the key state, without a GUI: the device
// library installs its hook procedure here, and the GUI layer offers every
// key event of the program through FeedKeyEvent before any window sees it.
//
// A hook watches the keys given to this program only: an ordinary desktop
// program has no wider view. The GUI layer takes the keyboard where it can
// while a hook is installed (see platform/README.md).
#pragma once

#include <cstdint>

#include "platform/core/types.h"

struct HHOOK__;
using HHOOK = HHOOK__*;
// The load address of a library, the module handle a hook is installed with.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using SHORT = std::int16_t;

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_KEYBOARD_LL = 13;
constexpr int HC_ACTION = 0;

// A hook receives the key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN,
// WM_SYSKEYUP of platform/core/types.h) as wParam.

// KBDLLHOOKSTRUCT::flags.
constexpr DWORD LLKHF_EXTENDED = 0x01;
constexpr DWORD LLKHF_UP = 0x80;

// One key event as a hook procedure sees it (its lParam points here).
struct KBDLLHOOKSTRUCT {
  DWORD vkCode = 0;
  DWORD scanCode = 0;  // the native scan code; 0 when the event had none
  DWORD flags = 0;
  DWORD time = 0;      // GetTickCount at the event
  std::uintptr_t dwExtraInfo = 0;
};

// GetKeyState / GetAsyncKeyState: this bit while the key is down; bit 0 of
// GetKeyState flips at each press (Caps Lock and the like).
constexpr SHORT KEY_STATE_DOWN = static_cast<SHORT>(0x8000);
constexpr SHORT KEY_STATE_TOGGLED = 0x0001;

namespace platform {

// Installs `proc` for WH_KEYBOARD_LL on all threads (threadId 0) of this
// program; `module` is the library that holds `proc` and must be given.
// Null for any other hook kind, thread or missing argument. Call on the UI
// thread: the procedure runs there, from its event loop.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
// False for a handle that is not installed (already removed, or null).
BOOL UnhookWindowsHookEx(HHOOK hook);

// Key state from the key events seen so far. A generic code (VK_SHIFT,
// VK_CONTROL, VK_MENU) reads as down while either side is.
SHORT GetAsyncKeyState(int vk);
SHORT GetKeyState(int vk);

// ---- For the GUI layer ---------------------------------------------------------

// One key event of the program, already identified.
struct KeyEvent {
  UINT vk = 0;           // virtual-key code, 1..254
  UINT scanCode = 0;     // native scan code, 0 when unknown
  bool extended = false;
  bool up = false;
};

// The message a hook receives for the event, given the key state before it:
// Alt's own press, every event while another Alt is held without a Ctrl, and
// F10 are system keys.
UINT KeyMessageFor(const KeyEvent& event);

// Updates the key state and offers the event to the installed hooks, newest
// first, until one returns non-zero: true when one did (the event is
// swallowed).
bool FeedKeyEvent(const KeyEvent& event);
bool IsKeyboardHookInstalled();

// Told on the UI thread whenever the first hook is installed (true) or the
// last one removed (false); the GUI layer takes and gives back the keyboard.
// Told true again by RetakeKeyboard.
using HookStateListener = void (*)(bool installed);
void SetHookStateListener(HookStateListener listener);

// Called on the UI thread when a box or dialog of the program has ended:
// its window held the keyboard while it was open and gave it up as it
// closed, so while a hook is installed the listener takes it again.
void RetakeKeyboard();

// Tests: forgets the key state.
void ResetKeyState();

}  // namespace platform
