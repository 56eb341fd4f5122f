// A real X server's keyboard for tests that run on an Xvfb of their own:
// keys held and released through the XTest extension, clicks on the open
// message box, and what another client finds of the keyboard grab. No X or
// toolkit type here: their headers clash with the program's own names.
#pragma once

#include <cstdint>

namespace xtest {

// Connects to the display named by DISPLAY; false when there is none.
// Call before the application exists, which then runs on that display.
bool Open();
// The X keycode of a key by its kernel key code (X keycode - 8).
unsigned Keycode(unsigned evdev);
void Key(unsigned keycode, bool down);
// Whether the X window `id` is mapped and viewable: only then can the
// program's keyboard grab on it succeed.
bool Viewable(std::uint64_t id);
// Whether the program's open message box is on the server and has the
// focus, as the program has seen it (its window then holds the keyboard).
bool OpenBoxHasFocus();
// Clicks the default button of the program's open message box with the
// pointer; false when no box is open.
bool ClickOpenBox();
// Whether another client is refused the keyboard: the program holds it.
bool KeyboardTaken();
// Whether the keyboard focus is on a window of the program (not the root
// window, nor none), and the program has seen it there.
bool FocusOnProgram();

}  // namespace xtest
