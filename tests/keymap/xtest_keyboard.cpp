/*
 * Drives a real X server for tests through a second Xlib connection kept in g_display, separate
 * from the program's own. Open connects once and keeps the connection only if the server has the
 * XTest extension, and every other function uses it, so Open must have returned true first. Key
 * and ClickOpenBox send fake events and flush them straight away. Viewable, KeyboardTaken and
 * FocusOnProgram ask the server about windows, the grab and the focus. OpenBoxHasFocus and
 * FocusOnProgram also check what Qt itself reports, so both the server and the program must agree.
 */
#include "tests/keymap/xtest_keyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

// After the toolkit: the X headers define names (None, KeyPress) it uses.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace xtest {
namespace {

// The test's own client, apart from the program's connection.
Display* g_display = nullptr;

constexpr unsigned kEvdevToX = 8;
constexpr unsigned kLeftButton = 1;

}  // namespace

bool Open() {
  // Later calls reuse the first connection, so Open can be called from every test.
  if (g_display) return true;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  g_display = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  // A display without XTest is closed at once, so Open returns false and no half-usable connection
  // stays open.
  if (g_display && !XTestQueryExtension(g_display, &event, &error, &major, &minor)) {
    XCloseDisplay(g_display);
    g_display = nullptr;
  }
  return g_display != nullptr;
}

// X keycodes are kernel evdev codes plus 8; for example, evdev 30 becomes X keycode 38.
unsigned Keycode(unsigned evdev) { return evdev + kEvdevToX; }

void Key(unsigned keycode, bool down) {
  XTestFakeKeyEvent(g_display, keycode, down ? True : False, CurrentTime);
  XFlush(g_display);
}

bool Viewable(std::uint64_t id) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(g_display, static_cast<Window>(id), &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

bool OpenBoxHasFocus() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  QWindow* window = box ? box->windowHandle() : nullptr;
  return window && window->isExposed() && QGuiApplication::focusWindow() == window;
}

bool ClickOpenBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->defaultButton()) return false;
  const QPoint at = box->defaultButton()->mapToGlobal(box->defaultButton()->rect().center());
  // Screen -1 means the pointer's current screen. The press and release follow the motion, so the
  // click lands on the button's centre in global coordinates.
  XTestFakeMotionEvent(g_display, -1, at.x(), at.y(), CurrentTime);
  XTestFakeButtonEvent(g_display, kLeftButton, True, CurrentTime);
  XTestFakeButtonEvent(g_display, kLeftButton, False, CurrentTime);
  XFlush(g_display);
  return true;
}

// The probe grab is released at once if it succeeds. XSync waits for the ungrab to reach the
// server before the test goes on. Only AlreadyGrabbed counts as taken; any other failed status
// gives false.
bool KeyboardTaken() {
  const int status = XGrabKeyboard(g_display, DefaultRootWindow(g_display), False, GrabModeAsync, GrabModeAsync,
                                   CurrentTime);
  if (status == GrabSuccess) XUngrabKeyboard(g_display, CurrentTime);
  XSync(g_display, False);
  return status == AlreadyGrabbed;
}

bool FocusOnProgram() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(g_display, &focus, &revert);
  // No focus, PointerRoot or the root window means the focus is on no program window.
  if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(g_display)) return false;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && static_cast<Window>(w->winId()) == focus) {
      // The X focus window must also be Qt's focus window, so a focus the program has not yet
      // processed still reads false.
      return QGuiApplication::focusWindow() == w->windowHandle();
    }
  }
  return false;
}

}  // namespace xtest
