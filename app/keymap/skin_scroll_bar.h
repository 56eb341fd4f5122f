// A scroll bar drawn wholly from one sprite: 9 x 3 square cells (columns:
// up, down, thumb, track of a vertical bar, then the same for a horizontal
// one; rows: normal, hover, pressed). It keeps its own scroll information,
// hit-tests and paints its parts itself, sends WM_VSCROLL or WM_HSCROLL to
// its parent synchronously and repeats held arrows and page areas on its
// own timers. The parent moves the position (SetScrollInfo) and clamps it.
#pragma once

#include "platform/core/types.h"
#include "platform/draw.h"
#include "platform/window.h"

class CSkinScrollBar : public platform::Window {
 public:
  // Part codes: the scroll code a click on the part sends.
  static constexpr int PART_NONE = -1;
  static constexpr int PART_UP = SB_LINEUP;
  static constexpr int PART_DOWN = SB_LINEDOWN;
  static constexpr int PART_PAGE_UP = SB_PAGEUP;
  static constexpr int PART_PAGE_DOWN = SB_PAGEDOWN;
  static constexpr int PART_THUMB = SB_THUMBTRACK;
  // Sprite rows.
  static constexpr int ROW_NORMAL = 0;
  static constexpr int ROW_HOVER = 1;
  static constexpr int ROW_PRESSED = 2;
  static constexpr int SPRITE_COLUMNS = 9;
  // The first repeat of a held part, then every further one.
  static constexpr UINT TIMER_SCROLL_DELAY = 200;
  static constexpr UINT TIMER_SCROLL_DELAY_MS = 500;
  static constexpr UINT TIMER_SCROLL_REPEAT = 100;
  static constexpr UINT TIMER_SCROLL_REPEAT_MS = 100;
  // Shortest thumb, and the thumb's ends that are never stretched.
  static constexpr int MIN_THUMB = 6;
  static constexpr int THUMB_END = 3;
  // OnMouseMove's flags when OnMouseLeave calls it.
  static constexpr int FLAGS_LEAVE = -1;

  CSkinScrollBar();
  ~CSkinScrollBar() override;

  // Makes the bar a child control of `parent` at `rect` (client pixels);
  // the orientation of the control, vertical (SBS_VERT) by default.
  bool Create(platform::Window& parent, const RECT& rect, bool vertical = true);
  bool IsVertical() const { return m_bVertical; }

  // Borrows the sprite (never deleted here): W := its width / 9, and the
  // control becomes exactly W thick where it stands.
  void SetBitmap(const platform::Picture* sprite);

  // The standard scroll-information calls, through SBM_SETSCROLLINFO and
  // SBM_GETSCROLLINFO like any caller's.
  void SetScrollInfo(const SCROLLINFO& info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL);

  // Geometry in client pixels.
  RECT GetPartRect(int part) const;
  int HitTest(POINT client) const;
  RECT GetSpriteRect(int part, int row) const;

  int CellSize() const { return m_nCellSize; }
  int Length() const { return m_nLength; }
  bool IsDragging() const { return m_bDragging != FALSE; }
  int PressedPart() const { return m_nPressedPart; }
  int HoverPart() const { return m_nHoverPart; }
  bool IsRepeating() const { return m_bRepeating != FALSE; }
  bool IsPointerOutside() const { return m_bPointerOutside != FALSE; }

 protected:
  // Scroll-bar messages and the mouse-leave notice; everything else goes on
  // to the window's normal processing.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnSize(int width, int height) override;
  void OnPaint(platform::Painter& painter) override;
  void OnLButtonDown(POINT point) override;
  void OnMouseMove(POINT point) override;
  void OnMouseMove(int flags, POINT point);
  void OnLButtonUp(POINT point) override;
  // A double click's second press is dropped: its release finds no part held.
  void OnLButtonDblClk(POINT) override {}
  void OnTimer(UINT id) override;
  void OnMouseLeave();

 private:
  // Spans along the axis, from the bar's start.
  struct Spans {
    int arrow = 0;      // A
    int offset = 0;     // thumb offset after the up arrow
    int thumb = 0;      // thumb length, 0: no thumb
    int free = 0;       // F: track length without the thumb
    long long last = 0; // S: the largest position
  };
  Spans ComputeSpans(int pos) const;
  int EffectivePos() const;
  RECT PartRectAt(int part, int pos) const;
  RECT AlongAxis(int start, int end) const;

  void DrawPart(platform::Painter& painter, int part, int row) const;
  void DrawTiled(platform::Painter& painter, const RECT& source, const RECT& target) const;
  void DrawThumb(platform::Painter& painter, const RECT& source, const RECT& target) const;
  // The same, drawn at once outside a paint.
  void DrawPartNow(int part, int row);
  void DrawHoverPartNow(int part, int row);
  void DrawTrackNow(const RECT& target);
  void DrawThumbNow(const RECT& target, int row);
  void RedrawTrackAndThumbNow();

  void Notify(int code, int pos = 0);
  void DragTo(POINT point);
  void Repeat();

  HWND m_hWndParent = nullptr;
  bool m_bVertical = true;

  // --- the bar's state ---
  const platform::Picture* m_hbmSprite = nullptr;
  int m_nCellSize = 0;
  int m_nLength = 0;
  SCROLLINFO m_si{0, 0, 0, 0, 0, -1};
  BOOL m_bDragging = FALSE;
  POINT m_ptDragStart{0, 0};
  int m_nDragStartPos = 0;
  int m_nPressedPart = PART_NONE;
  BOOL m_bRepeating = FALSE;
  int m_nHoverPart = PART_NONE;
  BOOL m_bPointerOutside = FALSE;
  BOOL m_bTrackingLeave = FALSE;
};

// Grows (or shrinks) a bar's range by `delta` and keeps the position inside
// it; a maximum below 0 becomes page - 1 (so -20000 empties the range).
void AdjustScrollRange(CSkinScrollBar& bar, int delta);
