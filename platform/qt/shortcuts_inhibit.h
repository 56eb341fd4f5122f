// Inside the platform only: while a keyboard hook is installed under
// Wayland, the compositor is asked to pass its own shortcuts (switching
// windows, workspaces, launchers) to the window that has the keyboard, as
// the X11 grab takes them there (keyboard-shortcuts-inhibit-unstable-v1).
// Where the compositor offers no such protocol, or the user refused it
// (GNOME asks first), the keys go as before: only what the compositor
// gives the window reaches the hook.
#pragma once

class QWindow;

namespace platform {

// Asks for `window`'s surface, in place of an earlier ask for another
// surface; nothing where the ask already holds for it, or it has none.
void InhibitShortcuts(QWindow* window);
// Ends the ask: the compositor's shortcuts act again. An ask still held as
// the application ends goes with the program's globals (wayland_globals.h),
// before the connection closes.
void RestoreShortcuts();

}  // namespace platform
