// The window every screen of the program derives from: a top-level window
// with an opaque handle, message handlers the screen overrides, modal runs,
// timers and painting. All of it runs on the UI thread; only posting
// (platform/core/post.h) may come from other threads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/core/scancode.h"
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
  // meanwhile, and the window is its modal dialog to the window system
  // (transient for it). After QuitAll it returns -1 at once without creating
  // anything.
  int DoModal();
  // Creates, initialises and shows the window without a modal run (tests and
  // tool windows). False when OnInitDialog ended it.
  bool Create();
  // Ends the modal run (or hides a window from Create) with `result`.
  void EndDialog(int result);
  // Destroys the window now; a modal run returns with its current result.
  void DestroyWindow();
  bool IsWindow() const { return GetSafeHwnd() != nullptr; }

  // Makes the window a child control of `parent` (which must exist) at
  // `rect` in the parent's client pixels, shown: it paints, takes the mouse
  // and runs timers of its own, belongs to the parent's shape while shown
  // and goes when the parent goes. Runs no OnInitDialog. False when the
  // parent does not exist or this window already does.
  bool CreateChild(Window& parent, const RECT& rect);
  bool IsChild() const;
  // A child's rectangle in its parent's client pixels; for a top-level
  // window the same as GetWindowRect.
  RECT GetRectInParent() const;
  // The rectangles of the child controls on the window that are not hidden
  // (edits, child windows), in client pixels.
  std::vector<RECT> ShownChildRects() const;
  // The child controls Tab reaches (shown, enabled, not ES_NOTABSTOP), in
  // the order they were created: their rectangles in client pixels; which of
  // them holds the keyboard focus (-1: none, the window itself holds it);
  // and the focus given to one of them, or back to the window itself (-1,
  // also before the window shows).
  std::vector<RECT> TabStopChildRects() const;
  int FocusedTabStopChild() const;
  void FocusTabStopChild(int n);

  // The window disabled during the modal run and centred over; by default
  // the innermost running modal window at the time of DoModal.
  void SetOwner(Window* owner) { owner_ = owner; }

  // Geometry. Client coordinates have their origin at the window's top left
  // (the windows have no frame). A top-level window's size is fixed: the
  // window system is told minimum = maximum, anew at each MoveWindow and
  // sizing.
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
  // What is drawn may have changed: OnInvalidated is told first, whatever
  // type the call was made through.
  void Invalidate();
  void InvalidateRect(const RECT& rect);
  void UpdateWindow();  // paints what is invalid now
  // Draws on the window at once, outside OnPaint, clipped to `area`: quick
  // feedback such as a pressed part. The drawing stays until that area is
  // next painted by OnPaint.
  void PaintNow(const RECT& area, const std::function<void(Painter&)>& draw);

  void ShowWindow();
  void HideWindow();
  void Minimize();
  void Restore();
  bool IsWindowVisible() const;
  bool IsIconic() const;
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;
  // The title window managers show in task bars and switchers.
  void SetWindowText(const std::u16string& title);
  std::u16string GetWindowText() const;
  // The icon the system shows for the window (task bar, minimised).
  void SetIcon(const Picture& icon);
  void SetForegroundWindow();
  // Whether it is the window that takes the keyboard now.
  bool IsForegroundWindow() const;

  // Pixels of exactly this colour are not shown and let clicks through.
  void SetColorKey(COLORREF key);
  // Device pixels per window pixel where the window is: the desktop's
  // scaling (1 when none, or while the window does not exist). Windows are
  // sized, placed and clicked in window pixels; only drawing sees this.
  double PixelRatio() const;

  // Timer `id` calls OnTimer(id) every `ms` on the UI thread, also inside
  // nested modal runs; setting an existing id restarts it. False when the
  // window does not exist.
  bool SetTimer(UINT id, UINT ms);
  bool KillTimer(UINT id);

  // Whether nothing of the program's runs over the window: it is the
  // innermost modal window (or none runs), and no box, file or colour
  // dialog or popup menu is open. A request from outside (a file handed
  // on) waits until it is.
  bool HasNothingOver() const;

  // Files dropped on the window (off until asked for): a drag that carries
  // exactly one local regular file (or a link to one) shows the pointer it
  // would be taken, anything else (several files, a folder, a web address,
  // text) that it would not; the file of a drop taken comes to OnDropFile,
  // as an absolute path (PathToWide of its bytes).
  void DragAcceptFiles(bool accept);

  // Runs `step` once on the UI thread, after the events waiting now have
  // been handled; dropped when the window has gone by then. Work that can
  // wait for a quiet moment (e.g. after the first frame) goes here.
  void RunWhenIdle(std::function<void()> step);

  // Assistive technology (platform/accessible.h). The items the window
  // draws itself, in reading order; none by default. Asked only while an
  // assistive technology looks at the window.
  virtual std::vector<AccessibleItem> AccessibleItems() const { return {}; }
  // Performs an item's action as a click on it would; false when it has
  // none. Runs from the event loop, never inside the request.
  virtual bool DoAccessibleAction(int /*id*/) { return false; }
  // Tells assistive technology what changed outside a repaint (a repaint
  // has the items compared by itself): the items, or which one has the
  // keyboard focus (-1: none).
  void AccessibleItemsChanged();
  void AccessibleFocusMoved(int id);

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
  // Tab and Shift+Tab come here too (the toolkit's own focus chain is not
  // used), also from a child control that has the focus.
  virtual bool OnKeyDown(UINT /*vk*/) { return false; }
  // Inside OnKeyDown: whether Shift, or Ctrl, was held with the key.
  bool KeyWithShift() const { return key_shift_; }
  bool KeyWithCtrl() const { return key_ctrl_; }
  // Inside OnKeyDown and OnKeyUp: the key where it sits, named by its scan
  // code as a recording names it (platform/core/scancode.h), whatever the
  // desktop's layout; vk 0 when nothing names it.
  KeyIdentity KeyPlace() const { return key_place_; }
  // A key released (a held key's repeats give none) while the window or
  // one of its controls has the focus.
  virtual void OnKeyUp(UINT /*vk*/) {}
  // Enter and Esc; a screen overrides them to refuse.
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // The window's close command.
  virtual void OnClose() { OnCancel(); }
  virtual void OnTimer(UINT /*id*/) {}
  // The keyboard focus moved within the window, into it or out of it: to or
  // from a child control, or back to the window when a box or screen over
  // it closed.
  virtual void OnFocusChanged() {}
  // The client area got a new size (also the first one).
  virtual void OnSize(int /*width*/, int /*height*/) {}
  // Invalidate or InvalidateRect was called: what was read from what the
  // window draws is read again.
  virtual void OnInvalidated() {}
  // Repaints `rect` for what is drawn over the content alone (a focus
  // ring): the content is as it was, and OnInvalidated is not told.
  void InvalidateOverlay(const RECT& rect);
  // The one local file a drop carried (DragAcceptFiles).
  virtual void OnDropFile(const std::u16string& /*path*/) {}
  // Posted messages: WM_USER + n, WM_DEVICECHANGE, WM_COMMAND ... By
  // default the commands IDOK and IDCANCEL (from a menu, say) end the dialog
  // as Enter and Esc do; a screen passes what it does not handle on here.
  virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && (wParam & 0xFFFF) == IDOK) OnOK();
    if (msg == WM_COMMAND && (wParam & 0xFFFF) == IDCANCEL) OnCancel();
    return 0;
  }

 private:
  friend class WindowWidget;
  friend struct WindowAccess;
  friend LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM);
  // The widget went with its parent: forget it.
  void WidgetGone();
  bool CreateWidget(bool dialog = false);
  void DestroyWidget();

  WindowWidget* widget_ = nullptr;
  HWND hwnd_ = nullptr;
  Window* owner_ = nullptr;
  struct Run;
  Run* run_ = nullptr;        // the modal run in progress, if any
  int result_ = -1;
  bool ended_ = false;
  // Of the key OnKeyDown or OnKeyUp is handling.
  bool key_shift_ = false;
  bool key_ctrl_ = false;
  KeyIdentity key_place_;
};

// Ends every running modal loop (each DoModal returns -1, innermost first) and
// makes later DoModal calls return -1 at once.
void QuitAll();
bool IsQuitting();
// Tests: lets modal runs start again after QuitAll.
void ResetQuit();

// Delivers a message to the window's OnMessage at once, on the UI thread,
// and returns its result; 0 when the window does not exist.
LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Dispatches the events that are pending now, without waiting.
void PumpPending();

// Size of the primary screen in the pixels windows are sized and placed in:
// on a scaled desktop its logical size, not its device pixels.
SIZE GetScreenSize();
// The part of the primary screen not taken by panels, in the same pixels.
RECT GetWorkArea();

}  // namespace platform
