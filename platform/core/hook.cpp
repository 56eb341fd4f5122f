/*
 * Emulates the Windows low-level keyboard hook inside this program. Hook procedures are kept in a
 * list under g_mutex. FeedKeyEvent, given each key event by the GUI layer, first derives the key
 * message from the key state as it stood before the event, then records the event in the down and
 * toggled tables, then calls the hooks newest first. The listener hears only when the list goes
 * from empty to one hook and back, or on RetakeKeyboard, and it is always called with g_mutex
 * released. GetKeyState and GetAsyncKeyState read the same tables.
 */
#include "platform/core/hook.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/vkeys.h"

namespace platform {
namespace {

struct InstalledHook {
  HHOOK handle;
  HOOKPROC proc;
};

// This program's own hooks: a hook never reaches into another program.
std::mutex g_mutex;
std::vector<InstalledHook> g_hooks;  // oldest first
std::uintptr_t g_next_hook = 1;      // handles are never reused
HookStateListener g_listener = nullptr;

constexpr std::size_t kKeyCount = 256;
// Indexed by virtual-key code; code 0 and codes of 256 and up are never stored.
std::array<bool, kKeyCount> g_down{};
std::array<bool, kKeyCount> g_toggled{};

struct Sides {
  UINT generic, left, right;
};
constexpr Sides kSides[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
    {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
    {VK_MENU, VK_LMENU, VK_RMENU},
};

bool IsDown(UINT vk) { return vk < kKeyCount && g_down[vk]; }

// A generic code is down while any of its sides is.
bool IsDownAnySide(UINT generic) {
  for (const Sides& s : kSides) {
    if (s.generic == generic) return IsDown(s.generic) || IsDown(s.left) || IsDown(s.right);
  }
  return IsDown(generic);
}

bool IsAlt(UINT vk) { return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU; }

bool OtherAltDown(UINT vk) {
  for (UINT alt : {VK_MENU, VK_LMENU, VK_RMENU}) {
    if (alt != vk && IsDown(alt)) return true;
  }
  return false;
}

void UpdateState(const KeyEvent& e) {
  if (e.vk == 0 || e.vk >= kKeyCount) return;
  // Only a press while the key was up flips the toggle, so auto-repeated presses leave it alone:
  // Caps Lock pressed, repeated and released reads toggled, and pressed again reads untoggled.
  if (!e.up && !g_down[e.vk]) g_toggled[e.vk] = !g_toggled[e.vk];
  g_down[e.vk] = !e.up;
}

void Notify(bool installed) {
  HookStateListener listener;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    listener = g_listener;
  }
  // Called outside the lock, so a listener that installs or removes a hook does not deadlock on
  // the non-recursive g_mutex.
  if (listener) listener(installed);
}

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
  if (idHook != WH_KEYBOARD_LL || !proc || !module || threadId != 0) return nullptr;
  HHOOK handle;
  bool first;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The handle is the counter's value cast to a pointer; it is only ever compared, never
    // dereferenced.
    handle = reinterpret_cast<HHOOK>(g_next_hook++);
    first = g_hooks.empty();
    g_hooks.push_back({handle, proc});
  }
  if (first) Notify(true);
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  bool last;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = std::find_if(g_hooks.begin(), g_hooks.end(), [hook](const InstalledHook& h) { return h.handle == hook; });
    if (hook == nullptr || it == g_hooks.end()) return FALSE;
    g_hooks.erase(it);
    last = g_hooks.empty();
  }
  if (last) Notify(false);
  return TRUE;
}

SHORT GetAsyncKeyState(int vk) {
  // Codes outside 1..255 read as up.
  if (vk <= 0 || vk >= static_cast<int>(kKeyCount)) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  return IsDownAnySide(static_cast<UINT>(vk)) ? KEY_STATE_DOWN : 0;
}

SHORT GetKeyState(int vk) {
  if (vk <= 0 || vk >= static_cast<int>(kKeyCount)) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  SHORT state = IsDownAnySide(static_cast<UINT>(vk)) ? KEY_STATE_DOWN : 0;
  if (g_toggled[static_cast<UINT>(vk)]) state = static_cast<SHORT>(state | KEY_STATE_TOGGLED);
  return state;
}

UINT KeyMessageFor(const KeyEvent& e) {
  bool system;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    const bool altPress = IsAlt(e.vk) && !e.up;
    // For example, 'A' pressed while Left Alt is down gives WM_SYSKEYDOWN, but WM_KEYDOWN once
    // either Ctrl is down too; an Alt release is a system key only while another Alt is held.
    system = altPress || e.vk == VK_F10 || (OtherAltDown(e.vk) && !IsDownAnySide(VK_CONTROL));
  }
  if (system) return e.up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
  return e.up ? WM_KEYUP : WM_KEYDOWN;
}

bool FeedKeyEvent(const KeyEvent& e) {
  // Taken before UpdateState, so the message reflects the key state before this event.
  const UINT msg = KeyMessageFor(e);
  std::vector<InstalledHook> hooks;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    UpdateState(e);
    hooks = g_hooks;
  }
  if (hooks.empty()) return false;
  KBDLLHOOKSTRUCT record;
  record.vkCode = e.vk;
  record.scanCode = e.scanCode;
  record.flags = (e.extended ? LLKHF_EXTENDED : 0) | (e.up ? LLKHF_UP : 0);
  record.time = GetTickCount();
  // Newest first; a procedure may remove hooks while it runs, so it works
  // on a copy and skips hooks removed meanwhile.
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      auto live = std::find_if(g_hooks.begin(), g_hooks.end(),
                               [&](const InstalledHook& h) { return h.handle == it->handle; });
      if (live == g_hooks.end()) continue;
    }
    // Called without the lock, so the procedure may hook or unhook. The first non-zero return
    // swallows the event, and the older hooks never see it.
    if (it->proc(HC_ACTION, msg, reinterpret_cast<LPARAM>(&record)) != 0) return true;
  }
  return false;
}

bool IsKeyboardHookInstalled() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return !g_hooks.empty();
}

void RetakeKeyboard() {
  if (IsKeyboardHookInstalled()) Notify(true);
}

void SetHookStateListener(HookStateListener listener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_listener = listener;
}

void ResetKeyState() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_down.fill(false);
  g_toggled.fill(false);
}

}  // namespace platform
