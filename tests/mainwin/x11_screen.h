// An X server the test started, seen as a client of its own: keys through
// XTest, the pixels on the screen, the window manager's list of windows and
// the active one. No X type here: its headers clash with the program's own
// names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace x11screen {

class Screen {
 public:
  // Connects to `display`; IsOpen() false when it cannot.
  explicit Screen(const std::string& display);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool IsOpen() const { return display_ != nullptr; }

  // A key by its keysym name ("Tab", "Return", "Escape"), pressed and
  // released, with Shift held when asked.
  void Key(const char* keysym, bool shift = false);
  void MovePointer(int x, int y);
  // The pointer's left button pressed or released where the pointer is.
  void LeftButton(bool down);
  // The screen's pixels in a rectangle, 0x00RRGGBB row by row.
  std::vector<std::uint32_t> Pixels(int x, int y, int width, int height);
  // The window manager's windows (_NET_CLIENT_LIST) and the active one.
  std::vector<std::uint64_t> Clients();
  std::uint64_t ActiveWindow();
  // Where a window's client area lies on the screen; false when it has gone.
  bool WindowArea(std::uint64_t window, int* x, int* y, int* width, int* height);

 private:
  void* display_ = nullptr;
};

}  // namespace x11screen
