// The window every screen of the program derives from: a top-level window
// with an opaque handle, message handlers the screen overrides, modal runs,
// timers and painting. All of it runs on the UI thread; only posting
// (platform/core/post.h) may come from other threads.
#pragma once

#include <memory>
#include <string>

#include "platform/core/types.h"

namespace platform {

class Painter;
class Picture;
class WindowWidget;

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Null until the window exists (DoModal or Create) and again after it has
  // gone. Handles are never reused, so a kept one goes stale, not wrong.
  HWND GetSafeHwnd() const;
  // The live window of a handle, or null.
  static Window* FromHandle(HWND hwnd);

  // Creates the window, runs OnInitDialog and, unless that ended it, shows it
  // and runs until EndDialog; returns the result. The owner is disabled
  // meanwhile. After QuitAll it returns -1 at once without creating anything.
  int DoModal();
  // Creates, initialises and shows the window without a modal run (tests and
  // tool windows). False when OnInitDialog ended it.
  bool Create();
  // Ends the modal run (or hides a window from Create) with `result`.
  void EndDialog(int result);
  // Destroys the window now; a modal run returns with its current result.
  void DestroyWindow();
  bool IsWindow() const { return GetSafeHwnd() != nullptr; }

  // The window disabled during the modal run and centred over; by default
  // the innermost running modal window at the time of DoModal.
  void SetOwner(Window* owner) { owner_ = owner; }

  // Geometry. Client coordinates have their origin at the window's top left
  // (the windows have no frame).
  RECT GetClientRect() const;
  RECT GetWindowRect() const;  // screen coordinates
  void MoveWindow(int x, int y, int width, int height, bool repaint = true);
  void MoveWindow(const RECT& r, bool repaint = true) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }
  // Centres over the owner when it is visible and not minimised, else over
  // the work area of the primary screen; keeps the window inside that area.
  void CenterWindow();
  void ScreenToClient(POINT* point) const;
  void ClientToScreen(POINT* point) const;

  // Repainting: only the invalidated area is repainted, later, by OnPaint.
  void Invalidate();
  void InvalidateRect(const RECT& rect);
  void UpdateWindow();  // paints what is invalid now

  void ShowWindow();
  void HideWindow();
  void Minimize();
  void Restore();
  bool IsWindowVisible() const;
  bool IsIconic() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  void SetWindowText(const std::u16string& title);
  // The icon the system shows for the window (task bar, minimised).
  void SetIcon(const Picture& icon);
  void SetForegroundWindow();

  // The window's one tooltip: while active it shows `text` near the pointer
  // after `delayMs`; deactivating hides it.
  void SetToolTipStyle(COLORREF text, COLORREF background, int delayMs);
  void ActivateToolTip(const std::u16string& text);
  void DeactivateToolTip();

  // Pixels of exactly this colour are not shown and let clicks through.
  void SetColorKey(COLORREF key);

  // Timer `id` calls OnTimer(id) every `ms` on the UI thread, also inside
  // nested modal runs; setting an existing id restarts it. False when the
  // window does not exist.
  bool SetTimer(UINT id, UINT ms);
  bool KillTimer(UINT id);

 protected:
  // Called once after the window was created, before it is shown.
  virtual bool OnInitDialog() { return true; }
  virtual void OnDestroy() {}
  // Paints the invalid area; the painter clips to it.
  virtual void OnPaint(Painter&) {}
  // Called before every mouse event with the point in screen coordinates.
  // HTCAPTION moves the window on a press, HTRIGHT/HTBOTTOM/HTBOTTOMRIGHT
  // size it; the client handlers below see only points answered HTCLIENT.
  virtual int OnNcHitTest(POINT) { return HTCLIENT; }
  virtual void OnMouseMove(POINT) {}
  virtual void OnLButtonDown(POINT) {}
  virtual void OnLButtonUp(POINT) {}
  virtual void OnLButtonDblClk(POINT) {}
  virtual void OnRButtonUp(POINT) {}
  // A key press; true when the screen took it (no dialog key handling).
  virtual bool OnKeyDown(UINT /*vk*/) { return false; }
  // Enter and Esc; a screen overrides them to refuse.
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // The window's close command.
  virtual void OnClose() { OnCancel(); }
  virtual void OnTimer(UINT /*id*/) {}
  // Posted messages: WM_USER + n, WM_DEVICECHANGE ...
  virtual LRESULT OnMessage(UINT /*msg*/, WPARAM, LPARAM) { return 0; }

 private:
  friend class WindowWidget;
  friend struct WindowAccess;
  bool CreateWidget();
  void DestroyWidget();

  WindowWidget* widget_ = nullptr;
  HWND hwnd_ = nullptr;
  Window* owner_ = nullptr;
  struct Run;
  Run* run_ = nullptr;        // the modal run in progress, if any
  int result_ = -1;
  bool ended_ = false;
};

// Ends every running modal loop (each DoModal returns -1, innermost first) and
// makes later DoModal calls return -1 at once.
void QuitAll();
bool IsQuitting();
// Tests: lets modal runs start again after QuitAll.
void ResetQuit();

// Dispatches the events that are pending now, without waiting.
void PumpPending();

// The pointer's position in screen coordinates.
POINT GetCursorPos();

// Size of the primary screen in physical pixels.
SIZE GetScreenSize();
// The part of the primary screen not taken by panels, in physical pixels.
RECT GetWorkArea();

}  // namespace platform
