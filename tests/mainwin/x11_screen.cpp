/*
 * Implements Screen over an Xlib connection kept as an untyped pointer and cast back by D at each
 * call. Keys, pointer moves and button presses go through XTest, each followed by XSync so the
 * server has taken them before the call returns. Pixels reads the root window's image, and Clients
 * and ActiveWindow read the window-list properties a window manager keeps on the root window.
 */
#include "tests/mainwin/x11_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace x11screen {
namespace {

Display* D(void* d) { return static_cast<Display*>(d); }

// Reads a root-window property holding window ids, at most 4096 of them; empty when the property
// is missing or is not of type WINDOW.
std::vector<std::uint64_t> WindowsOf(Display* d, const char* property) {
  std::vector<std::uint64_t> out;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(d, property, False);
  if (XGetWindowProperty(d, DefaultRootWindow(d), atom, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    // Xlib hands back 32-bit property items as unsigned long, so they are read at that width.
    const auto* windows = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) out.push_back(windows[i]);
  }
  if (data) XFree(data);
  return out;
}

}  // namespace

Screen::Screen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

Screen::~Screen() {
  if (display_) XCloseDisplay(D(display_));
}

void Screen::Key(const char* keysym, bool shift) {
  Display* d = D(display_);
  const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym));
  const KeyCode shiftCode = XKeysymToKeycode(d, XK_Shift_L);
  // Shift goes down before the key and up after it, so the key arrives while Shift is held.
  if (shift) XTestFakeKeyEvent(d, shiftCode, True, 0);
  XTestFakeKeyEvent(d, code, True, 0);
  XTestFakeKeyEvent(d, code, False, 0);
  if (shift) XTestFakeKeyEvent(d, shiftCode, False, 0);
  XSync(d, False);
}

void Screen::MovePointer(int x, int y) {
  // Screen number -1 moves the pointer on the screen it is currently on.
  XTestFakeMotionEvent(D(display_), -1, x, y, 0);
  XSync(D(display_), False);
}

void Screen::LeftButton(bool down) {
  XTestFakeButtonEvent(D(display_), 1, down ? True : False, 0);
  XSync(D(display_), False);
}

std::vector<std::uint32_t> Screen::Pixels(int x, int y, int width, int height) {
  Display* d = D(display_);
  std::vector<std::uint32_t> out;
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // With 32 bits per pixel the row is read directly; other depths fall back to XGetPixel.
  const bool direct = image->bits_per_pixel == 32;  // a 24-bit screen: no XGetPixel per pixel
  for (int row = 0; row < height; ++row) {
    // Rows step by bytes_per_line, which may include padding beyond width pixels.
    const auto* line = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<long>(row) * image->bytes_per_line);
    for (int col = 0; col < width; ++col) {
      const unsigned long pixel = direct ? line[col] : XGetPixel(image, col, row);
      // Only the low 24 bits are kept, so frames compare equal whatever the top byte holds.
      out.push_back(static_cast<std::uint32_t>(pixel & 0xFFFFFF));
    }
  }
  XDestroyImage(image);
  return out;
}

std::vector<std::uint64_t> Screen::Clients() { return WindowsOf(D(display_), "_NET_CLIENT_LIST"); }

std::uint64_t Screen::ActiveWindow() {
  const std::vector<std::uint64_t> active = WindowsOf(D(display_), "_NET_ACTIVE_WINDOW");
  // 0 when no window is active or the property is not set.
  return active.empty() ? 0 : active.front();
}

bool Screen::WindowArea(std::uint64_t window, int* x, int* y, int* width, int* height) {
  Display* d = D(display_);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, static_cast<Window>(window), &a)) return false;
  Window child = 0;
  // Maps the window's origin to root coordinates, giving its absolute place even inside a window
  // manager's frame.
  if (!XTranslateCoordinates(d, static_cast<Window>(window), DefaultRootWindow(d), 0, 0, x, y, &child)) return false;
  *width = a.width;
  *height = a.height;
  // False also for a window that exists but is not viewable, with the outputs already filled in.
  return a.map_state == IsViewable;
}

}  // namespace x11screen
