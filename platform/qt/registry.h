// Inside the platform only: the handles of live windows and the delivery of
// posted messages on the UI thread.
#pragma once

#include "platform/core/types.h"
#include "platform/window.h"

namespace platform {

class WindowWidget;

// The platform's own way into a window's handlers and widget.
struct WindowAccess {
  static LRESULT Message(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    return w->OnMessage(msg, wParam, lParam);
  }
  static WindowWidget* Widget(const Window& w) { return w.widget_; }
  static void Timer(Window* w, UINT id) { w->OnTimer(id); }
};

class WindowRegistry {
 public:
  // Thread-safe. Handles are never reused.
  static HWND Add(Window* window);
  static void Remove(HWND hwnd);
  static Window* Find(HWND hwnd);
  static bool IsLive(HWND hwnd);
};

// The innermost window running modally, or null.
Window* InnermostModalWindow();

// Installs the sink that delivers posts through the toolkit's event queue;
// called by Application on the UI thread.
void InstallQtMessageSink();
void RemoveQtMessageSink();

}  // namespace platform
