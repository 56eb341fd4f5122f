// Inside the platform only: the Qt widget behind a platform::Window.
#pragma once

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/core/types.h"
#include "platform/qt/wayland_frames.h"
#include "platform/window.h"

namespace platform {

class WindowWidget : public HidesAfterFrame<QWidget> {
 public:
  // A top-level window without `parent`; `dialog`: one that belongs to a
  // window of the program (a screen over the window that opened it).
  explicit WindowWidget(Window* window, QWidget* parent = nullptr, bool dialog = false);
  ~WindowWidget() override;

  void Detach() { window_ = nullptr; }
  Window* window() const { return window_; }

  void SetColorKey(COLORREF key);
  bool HasColorKey() const { return has_key_; }
  // True where the window shows nothing and lets clicks through.
  bool IsSeeThrough(QPoint client) const;
  // Paints `region` into the backing image through Window::OnPaint.
  void RenderBacking(const QRegion& region);
  // What the window shows, at device pixels (it carries the ratio).
  const QImage& backing() const { return backing_; }
  // The desktop's scaling where the window is (device pixels per logical one).
  double Ratio() const;
  // Whether the backing has the window's size at its current ratio.
  bool BackingFits() const;

  bool StartTimer(UINT id, UINT ms);
  bool StopTimer(UINT id);

  bool HasTimer(UINT id) const { return timers_.contains(id); }

  // What the window invalidated, for tests.
  std::vector<RECT> invalidated;

  // Depth of handlers of this widget on the stack; deleting it is safe at 0.
  int busy() const { return busy_; }

  // Recomputes the window's shape soon: a child control was shown, hidden,
  // moved or resized. Child controls always belong to the shape.
  void RefreshMask();

  // Moves and sizes the widget. A top-level window's size is fixed (the
  // window manager is told minimum = maximum, so a tiling one floats it at
  // its own size), and fixed anew at every change.
  void Place(const QRect& geometry);

  // Draws on the backing image outside a paint and shows it at once.
  void PaintNow(const QRect& area, const std::function<void(Painter&)>& draw);

  // The toolkit moved the keyboard focus from `old` to `now`.
  static void FocusMoved(QWidget* old, QWidget* now);

  // Child edits route keys here first, as a dialog does.
  bool HandleDialogKey(QKeyEvent* event, bool childWantsReturn);

  // The child controls that are not hidden (edits, child windows), in the
  // order they were made: what Window::ShownChildRects numbers.
  std::vector<QWidget*> ShownChildControls() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab go to the screen as keys first (HandleDialogKey); one
  // that does not take them has the toolkit go round its controls.
  bool focusNextPrevChild(bool next) override;
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  // Dropped files (platform/qt/window_drop.cpp).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Runs a key handler of the window with what it may ask of the key
  // (KeyWithShift, KeyWithCtrl, KeyPlace) set for its length.
  bool WithKey(const QKeyEvent& event, const std::function<bool()>& handle);
  struct Busy {
    explicit Busy(WindowWidget* w) : w(w) { ++w->busy_; }
    ~Busy() { --w->busy_; }
    WindowWidget* w;
  };
  int HitTest(QMouseEvent* event);
  // The window pixel under the pointer, in client and in screen coordinates.
  POINT ClientPixel(QPointF position) const;
  POINT ScreenPixel(const QMouseEvent* event) const;
  // The backing pixel a window pixel is read at (see-through, shape).
  QPoint DeviceSample(QPoint client) const;
  std::vector<QRect> OpaqueRuns() const;
  void UpdateMask(const QRegion& region);
  void ApplyMask();
  void ChildGeometryChanged();
  // Draws on the backing image, clipped.
  void DrawOnBacking(const QRegion& clip, const std::function<void(Painter&)>& draw);

  Window* window_;
  QImage backing_;
  QImage opaque_;  // 1 where the window shows a pixel, for the window shape
  bool has_key_ = false;
  QRgb key_ = 0;
  bool mask_pending_ = false;
  bool mask_stale_ = false;  // the shape must be applied at the next paint
  QHash<UINT, int> timers_;     // screen's id -> toolkit id
  QHash<int, UINT> timer_ids_;  // toolkit id -> screen's id
  int busy_ = 0;
  bool showing_direct_ = false;  // a PaintNow is on screen: no OnPaint

  enum class Drag { None, System, Move, Size };
  Drag drag_ = Drag::None;
  int drag_code_ = 0;
  QPoint drag_start_global_;
  QRect drag_start_geometry_;
};

// Maps between the toolkit's keys and virtual-key codes.
UINT VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
int QtKeyFromVirtualKey(UINT vk);

}  // namespace platform
