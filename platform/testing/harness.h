// Driving windows in tests, headless: input at client points, pumping the
// event loop until a condition holds, and grabbing what a window shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/draw.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace platform::testing {

// Creates the application once for the test program (offscreen when no
// platform was chosen), with XDG_CONFIG_HOME set to an empty folder of this
// process first: no test reads or writes the user's settings. Safe to call
// from every test.
void EnsureApplication();
// Ends it, as the program's end does; a later EnsureApplication makes it
// anew. For a test whose window system goes before the test program does
// (a compositor of its own): the connection closes first.
void EndApplication();

// A path of this name in a temporary folder that no other test process uses:
// ctest runs tests side by side, each in a process of its own, so fixed names
// in a shared folder collide.
std::string TempPathOfThisProcess(const std::string& name);

// The resource library this build drew, by its path in the build folder,
// whichever folder the test or benchmark runs from.
ResourceLibrary LoadBuiltResources();

// Creates, initialises and shows `window` without a modal run; false when
// its initialisation ended it.
bool Show(Window& window);

// The innermost window running modally (a screen opened by a click, say),
// or null.
Window* ModalWindow();

// Mouse input at client points, each going through the window's hit test as
// a real pointer would. Moves may hold the left button (drags).
void MouseMove(Window& window, POINT client, bool leftDown = false);
void LeftDown(Window& window, POINT client);
void LeftUp(Window& window, POINT client);
void LeftClick(Window& window, POINT client);  // down and up
// A click as a real pointer on one device pixel of a scaled desktop gives it
// (Window::PixelRatio; at ratio 1 the same as LeftClick).
void LeftClickAtDevicePixel(Window& window, POINT device);
void RightClick(Window& window, POINT client);
// Down, up, double click, up: what a real double click delivers.
void DoubleClick(Window& window, POINT client);
// The double-click event alone (the second press), for tests that queue the
// events around it as a real queue holds them.
void DoubleClickEvent(Window& window, POINT client);
// A drag of `urls` (as "file:///..." or "https://...") entering the window
// at `client`, moving there and, when `drop`, dropped: as the window system
// delivers them. Whether the window showed it would take the drop (its
// answer to the enter and the move, the pointer's shape), and took it.
struct DropAnswer {
  bool enterAccepted = false;
  bool moveAccepted = false;
  bool dropAccepted = false;
};
DropAnswer DragUrls(Window& window, const std::vector<std::string>& urls, POINT client, bool drop = true);

// A key press and release by virtual-key code, to the focused control of the
// window (or the window itself).
void Key(Window& window, UINT vk);
// Key events on the path real keys take: the window system hands them to
// the window (shortcuts first), and the window to its focused control. `vk`
// names the toolkit key (VK_CONTROL for either Ctrl, VK_NUMPAD0 + n for a
// keypad digit), `scanCode` the native scan code (XKB keycode, evdev + 8; 0
// when the event has none). An auto-repeat release is what the toolkit makes
// of a held key between its repeated presses.
enum KeyModifier : UINT {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
  kModMeta = 8,
  kModKeypad = 16,
};
void NativeKeyDown(Window& window, UINT vk, UINT scanCode = 0, UINT modifiers = 0, bool autoRepeat = false);
void NativeKeyUp(Window& window, UINT vk, UINT scanCode = 0, UINT modifiers = 0, bool autoRepeat = false);
// Types text into the focused control of the window.
void TypeText(Window& window, const std::u16string& text);

// Runs the event loop until `done` holds or `timeoutMs` passed; its result.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for about `ms` milliseconds (0: what is pending).
void Pump(int ms = 0);
// Waits until `done` holds or `timeoutMs` passed without running the event
// loop, for what a worker does by itself; its result.
bool WaitWithoutEvents(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs `fn` on the UI thread from the event loop after `delayMs`, e.g. inside
// a modal run started afterwards.
void RunSoon(std::function<void()> fn, int delayMs = 0);
// The same for a step that acts on `window`: dropped when the window has
// been destroyed by then (a modal run destroys it when it ends), so a step
// queued for one screen never reaches a dead one or the next test's. The
// window must be open when the step is queued.
void RunSoon(Window& window, std::function<void()> fn, int delayMs = 0);

// What the window shows now, after painting what is invalid: its device
// pixels, the window's size times its pixel ratio (at ratio 1 its size).
// See-through pixels have alpha 0.
Picture Grab(Window& window);
// The same with the child controls (edits, lists) drawn over it where they
// show: the window as a screenshot shows it.
Picture GrabWithControls(Window& window);
// What the window holds now, without painting anything first: shows what
// Window::PaintNow drew.
Picture Peek(Window& window);
// Where two pictures differ: how many pixels and the first of them; empty
// when they are alike.
std::string Differences(const Picture& a, const Picture& b);
// What the screen shows of the window once what is pending is painted: the
// toolkit's own pixels with the controls over them, as repainted so far (a
// part left out of a repaint keeps what it showed before).
Picture Shown(Window& window);
// The pixels `text` inks when Painter::DrawText draws it into `rect` with
// font `fontIndex` and `format`, unclipped: the smallest rectangle holding
// them, in the coordinates of `rect`; empty when it inks none.
RECT TextInk(const std::u16string& text, const RECT& rect, int fontIndex, UINT format);

// What `draw` paints on a surface of `size` at `ratio`, filled with `fill`
// first, that the painter cannot write pixel by pixel (an image of another
// pixel format), so that it takes the toolkit's paths: its device pixels.
Picture PaintOnToolkitSurface(SIZE size, double ratio, COLORREF fill, const std::function<void(Painter&)>& draw);

// Whether the window's shape (the part that shows and takes clicks)
// contains the client point; the whole window when it has no colour key.
bool ShapeContains(Window& window, POINT client);
// Timers: whether timer `id` of the window runs, and its handler called now
// (tests need not wait for it); FireTimer is false when the timer is not set.
bool HasTimer(Window& window, UINT id);
bool FireTimer(Window& window, UINT id);

// The window system's own id of the window (the X window under X11), 0
// while it has none; for checking what the window system sees of it.
std::uint64_t NativeWindowId(Window& window);

// Under Wayland: the program's globals of the compositor are bound anew as
// if the compositor offered none of `interfaces` (empty: all it offers), a
// stand-in for a compositor without those protocols.
void HideWaylandGlobals(std::vector<std::string> interfaces);

// The rectangles the window invalidated since the last call, in order
// (Invalidate() counts as the whole client rectangle).
std::vector<RECT> TakeInvalidated(Window& window);

}  // namespace platform::testing
