/*
 * Acts as a self-drawn scroll bar that keeps its own copy of the scroll information in m_si, which
 * SBM_SETSCROLLINFO and SBM_GETSCROLLINFO set and read through WindowProc. ComputeSpans turns that
 * information, the bar's length and the sprite's cell size into arrow, thumb and offset lengths,
 * and PartRectAt, HitTest, the drawing code and the drag all derive from it. A press on the thumb
 * drags it, moving nTrackPos and sending SB_THUMBTRACK and then SB_THUMBPOSITION. A press on
 * another part sends its scroll code once, then again from a delay timer and a repeat timer.
 * Outside a paint only the parts that changed are redrawn.
 */
#include "app/keymap/skin_scroll_bar.h"

#include <algorithm>
#include <climits>

#include "platform/services/mouse.h"

CSkinScrollBar::CSkinScrollBar() = default;

CSkinScrollBar::~CSkinScrollBar() = default;

bool CSkinScrollBar::Create(platform::Window& parent, const RECT& rect, bool vertical) {
  m_bVertical = vertical;
  m_hWndParent = parent.GetSafeHwnd();
  if (!CreateChild(parent, rect)) return false;
  // The length comes from the creation rectangle; OnSize keeps it current after that.
  m_nLength = vertical ? rect.Height() : rect.Width();
  return true;
}

void CSkinScrollBar::SetBitmap(const platform::Picture* sprite) {
  m_hbmSprite = sprite;
  // A 144-pixel-wide sprite gives 16-pixel cells, so a vertical bar becomes 16 pixels wide at its
  // current left edge; a null sprite gives 0 and a bar of no thickness.
  m_nCellSize = sprite ? sprite->Width() / SPRITE_COLUMNS : 0;
  RECT r = GetRectInParent();
  if (m_bVertical) {
    r.right = r.left + m_nCellSize;
  } else {
    r.bottom = r.top + m_nCellSize;
  }
  MoveWindow(r, true);
}

void CSkinScrollBar::SetScrollInfo(const SCROLLINFO& info, BOOL redraw) {
  // The redraw flag travels as wParam, and WindowProc repaints the track and thumb at once when it
  // is nonzero.
  platform::SendMessage(GetSafeHwnd(), SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                        reinterpret_cast<LPARAM>(&info));
}

BOOL CSkinScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) {
  if (!info) return FALSE;
  // The mask is written into the caller's structure before the send, so only the asked fields are
  // filled; a null pointer gives FALSE.
  info->fMask = mask;
  return static_cast<BOOL>(
      platform::SendMessage(GetSafeHwnd(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

// ---- geometry ----------------------------------------------------------------

int CSkinScrollBar::EffectivePos() const { return m_si.nTrackPos != -1 ? m_si.nTrackPos : m_si.nPos; }

// Example: length 200 and cell 16 give a track of 168; min 0, max 99 and page 10 give range 100
// and last 90; the thumb is 10*168/100 = 16, free is 152, and position 45 puts it 45*152/90 = 76
// pixels after the up arrow.
CSkinScrollBar::Spans CSkinScrollBar::ComputeSpans(int pos) const {
  Spans s;
  const int length = m_nLength;
  const int cell = m_nCellSize;
  const int track = std::max(length - 2 * cell, 0);
  // 64-bit arithmetic keeps ranges near the int limits from overflowing in the products and
  // differences.
  const long long range = static_cast<long long>(m_si.nMax) - m_si.nMin + 1;
  s.last = static_cast<long long>(m_si.nMax) - m_si.nMin - static_cast<long long>(m_si.nPage) + 1;
  // No thumb when the whole range fits in one page, when the page is larger
  // than the range or the range is empty (nothing to divide by), or when
  // the track is too short for one.
  if (track >= MIN_THUMB && s.last > 0 && range > 0) {
    const long long thumb = static_cast<long long>(m_si.nPage) * track / range;
    s.thumb = static_cast<int>(std::clamp<long long>(thumb, MIN_THUMB, track));
  }
  // With no track the two arrows share the length: length 20 and cell 16 give arrows of 10, which
  // DrawPart stretches.
  s.arrow = track == 0 ? length / 2 : cell;
  s.free = track - s.thumb;
  if (s.last > 0) {
    // Positions outside the range (the parent clamps them) draw at the ends.
    const long long p = std::clamp<long long>(pos, 0, s.last);
    s.offset = static_cast<int>(p * s.free / s.last);
  } else {
    // With nothing to scroll there is no thumb, so the two page areas split the track in halves.
    s.offset = s.free / 2;
  }
  return s;
}

RECT CSkinScrollBar::AlongAxis(int start, int end) const {
  if (m_bVertical) return {0, start, m_nCellSize, end};
  return {start, 0, end, m_nCellSize};
}

// The parts follow each other without gaps, each ending where the next starts, so together they
// tile the whole length.
RECT CSkinScrollBar::PartRectAt(int part, int pos) const {
  const Spans s = ComputeSpans(pos);
  const int thumbStart = s.arrow + s.offset;
  switch (part) {
    case PART_UP: return AlongAxis(0, s.arrow);
    case PART_PAGE_UP: return AlongAxis(s.arrow, thumbStart);
    case PART_THUMB: return AlongAxis(thumbStart, thumbStart + s.thumb);
    case PART_PAGE_DOWN: return AlongAxis(thumbStart + s.thumb, m_nLength - s.arrow);
    case PART_DOWN: return AlongAxis(m_nLength - s.arrow, m_nLength);
    default: return {};
  }
}

RECT CSkinScrollBar::GetPartRect(int part) const { return PartRectAt(part, EffectivePos()); }

// Uses the same boundaries as PartRectAt, so a point on a boundary belongs to the later part; the
// cross axis is not checked, and anything past the track is PART_DOWN.
int CSkinScrollBar::HitTest(POINT client) const {
  const int v = m_bVertical ? client.y : client.x;
  if (v < 0) return PART_NONE;
  const Spans s = ComputeSpans(EffectivePos());
  if (v < s.arrow) return PART_UP;
  if (v < s.arrow + s.offset) return PART_PAGE_UP;
  if (v < s.arrow + s.offset + s.thumb) return PART_THUMB;
  if (v < m_nLength - s.arrow) return PART_PAGE_DOWN;
  return PART_DOWN;
}

// Example: a pressed horizontal thumb with 16-pixel cells is column 2 + 4 = 6, row 2, the source
// {96, 32, 112, 48}.
RECT CSkinScrollBar::GetSpriteRect(int part, int row) const {
  int column = 0;
  if (part == PART_DOWN) column = 1;
  if (part == PART_THUMB) column = 2;
  if (part == PART_PAGE_UP || part == PART_PAGE_DOWN) column = 3;
  if (!m_bVertical) column += 4;
  const int w = m_nCellSize;
  return {column * w, row * w, (column + 1) * w, (row + 1) * w};
}

// ---- drawing -----------------------------------------------------------------

void CSkinScrollBar::DrawPart(platform::Painter& painter, int part, int row) const {
  const RECT target = GetPartRect(part);
  if (!m_hbmSprite || target.IsEmpty()) return;
  const RECT source = GetSpriteRect(part, row);
  // A part the size of one cell is copied directly; anything else is scaled.
  if (target.Width() == source.Width() && target.Height() == source.Height()) {
    painter.Blit(*m_hbmSprite, source, {target.left, target.top});
  } else {
    painter.Stretch(*m_hbmSprite, source, target);  // arrows of a bar shorter than two cells
  }
}

// Repeats the source from its top-left corner and crops the last tile in each direction: a
// 16-pixel cell over 40 pixels draws 16, 16 and 8.
void CSkinScrollBar::DrawTiled(platform::Painter& painter, const RECT& source, const RECT& target) const {
  const int cw = source.Width();
  const int ch = source.Height();
  if (!m_hbmSprite || cw <= 0 || ch <= 0 || target.IsEmpty()) return;
  for (int y = target.top; y < target.bottom; y += ch) {
    const int h = std::min(ch, target.bottom - y);
    for (int x = target.left; x < target.right; x += cw) {
      const int w = std::min(cw, target.right - x);
      painter.Blit(*m_hbmSprite, {source.left, source.top, source.left + w, source.top + h}, {x, y});
    }
  }
}

void CSkinScrollBar::DrawThumb(platform::Painter& painter, const RECT& source, const RECT& target) const {
  if (!m_hbmSprite || target.IsEmpty()) return;
  // The thumb's two ends are copied unscaled and only its middle is tiled, so its caps keep their
  // shape at any length; a thumb or cell shorter than two ends is simply tiled.
  const int e = THUMB_END;
  const int along = m_bVertical ? target.Height() : target.Width();
  const int cellAlong = m_bVertical ? source.Height() : source.Width();
  if (along < 2 * e || cellAlong < 2 * e) {
    DrawTiled(painter, source, target);
    return;
  }
  if (m_bVertical) {
    painter.Blit(*m_hbmSprite, {source.left, source.top, source.right, source.top + e}, {target.left, target.top});
    painter.Blit(*m_hbmSprite, {source.left, source.bottom - e, source.right, source.bottom},
                 {target.left, target.bottom - e});
    DrawTiled(painter, {source.left, source.top + e, source.right, source.bottom - e},
              {target.left, target.top + e, target.right, target.bottom - e});
  } else {
    painter.Blit(*m_hbmSprite, {source.left, source.top, source.left + e, source.bottom}, {target.left, target.top});
    painter.Blit(*m_hbmSprite, {source.right - e, source.top, source.right, source.bottom},
                 {target.right - e, target.top});
    DrawTiled(painter, {source.left + e, source.top, source.right - e, source.bottom},
              {target.left + e, target.top, target.right - e, target.bottom});
  }
}

void CSkinScrollBar::OnPaint(platform::Painter& painter) {
  if (!m_hbmSprite) return;
  // Every part in its normal state: hover and press are drawn by the mouse
  // handlers as they change.
  DrawPart(painter, PART_UP, ROW_NORMAL);
  DrawPart(painter, PART_DOWN, ROW_NORMAL);
  DrawThumb(painter, GetSpriteRect(PART_THUMB, ROW_NORMAL), GetPartRect(PART_THUMB));
  DrawTiled(painter, GetSpriteRect(PART_PAGE_UP, ROW_NORMAL), GetPartRect(PART_PAGE_UP));
  DrawTiled(painter, GetSpriteRect(PART_PAGE_DOWN, ROW_NORMAL), GetPartRect(PART_PAGE_DOWN));
}

void CSkinScrollBar::DrawPartNow(int part, int row) {
  const RECT target = GetPartRect(part);
  if (!m_hbmSprite || target.IsEmpty()) return;
  // Paints only the part's own rectangle, right away, instead of waiting for a paint.
  PaintNow(target, [&](platform::Painter& p) { DrawPart(p, part, row); });
}

void CSkinScrollBar::DrawHoverPartNow(int part, int row) {
  if (part == PART_UP || part == PART_DOWN) DrawPartNow(part, row);
  // PART_NONE matches no case, so leaving every part only restores the old one.
  if (part == PART_THUMB) DrawThumbNow(GetPartRect(PART_THUMB), row);
  // The page areas have no hover picture.
}

void CSkinScrollBar::DrawTrackNow(const RECT& target) {
  if (!m_hbmSprite || target.IsEmpty()) return;
  const RECT source = GetSpriteRect(PART_PAGE_UP, ROW_NORMAL);
  PaintNow(target, [&](platform::Painter& p) { DrawTiled(p, source, target); });
}

void CSkinScrollBar::DrawThumbNow(const RECT& target, int row) {
  if (!m_hbmSprite || target.IsEmpty()) return;
  const RECT source = GetSpriteRect(PART_THUMB, row);
  PaintNow(target, [&](platform::Painter& p) { DrawThumb(p, source, target); });
}

// Only the track and thumb depend on the scroll information, so the arrows are left as they are.
void CSkinScrollBar::RedrawTrackAndThumbNow() {
  DrawTrackNow(GetPartRect(PART_PAGE_UP));
  DrawThumbNow(GetPartRect(PART_THUMB), ROW_NORMAL);
  DrawTrackNow(GetPartRect(PART_PAGE_DOWN));
}

// ---- messages ----------------------------------------------------------------

void CSkinScrollBar::Notify(int code, int pos) {
  // Only thumb codes carry a position. The send is synchronous, so the parent's handling,
  // including any SetScrollInfo back, is done before Notify returns.
  const bool withPos = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
  platform::SendMessage(m_hWndParent, m_bVertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, withPos ? pos : 0),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

LRESULT CSkinScrollBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

LRESULT CSkinScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDBLCLK:
      return 1;
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (!info) return 0;
      // Taken as given: the parent clamps. The track position stays the bar's.
      if (info->fMask & SIF_PAGE) m_si.nPage = info->nPage;
      if (info->fMask & SIF_POS) m_si.nPos = info->nPos;
      if (info->fMask & SIF_RANGE) {
        m_si.nMin = info->nMin;
        m_si.nMax = info->nMax;
      }
      if (wParam != 0) RedrawTrackAndThumbNow();
      return 1;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!info) return 0;
      if (info->fMask & SIF_PAGE) info->nPage = m_si.nPage;
      if (info->fMask & SIF_POS) info->nPos = m_si.nPos;
      if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_si.nTrackPos;
      if (info->fMask & SIF_RANGE) {
        info->nMin = m_si.nMin;
        info->nMax = m_si.nMax;
      }
      return 1;
    }
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    default:
      return Window::OnMessage(message, wParam, lParam);
  }
}

void CSkinScrollBar::OnSize(int width, int height) { m_nLength = m_bVertical ? height : width; }

void CSkinScrollBar::OnLButtonDown(POINT point) {
  // Capture keeps moves and the release coming while the pointer is outside the bar.
  platform::SetCapture(GetSafeHwnd());
  const int part = HitTest(point);
  if (part == PART_THUMB) {
    m_ptDragStart = point;
    m_bDragging = TRUE;
    // The drag starts from the current position; EffectivePos follows nTrackPos until the release
    // resets it to -1.
    m_si.nTrackPos = m_si.nPos;
    m_nDragStartPos = m_si.nPos;
    return;
  }
  if (part == PART_NONE) return;
  m_nPressedPart = part;
  // Part codes equal scroll codes, so the part itself is the code sent for the first step; the
  // timer brings the repeats.
  Notify(part);
  SetTimer(TIMER_SCROLL_DELAY, TIMER_SCROLL_DELAY_MS);
  m_bPointerOutside = FALSE;
  if (part == PART_UP || part == PART_DOWN) DrawPartNow(part, ROW_PRESSED);
}

void CSkinScrollBar::OnMouseMove(POINT point) { OnMouseMove(0, point); }

void CSkinScrollBar::OnMouseMove(int flags, POINT point) {
  // The leave notice is requested once per entry; the call from OnMouseLeave does not request it
  // again.
  if (!m_bTrackingLeave && flags != FLAGS_LEAVE) {
    m_bTrackingLeave = platform::TrackMouseLeave(GetSafeHwnd()) ? TRUE : FALSE;
  }
  if (m_bDragging) {
    DragTo(point);
    return;
  }
  if (m_nPressedPart == PART_NONE) {
    const int part = flags == FLAGS_LEAVE ? PART_NONE : HitTest(point);
    // Hover is redrawn only when the part under the pointer changes: the old part goes back to
    // normal, the new one shows hover.
    if (part == m_nHoverPart) return;
    DrawHoverPartNow(m_nHoverPart, ROW_NORMAL);
    DrawHoverPartNow(part, ROW_HOVER);
    m_nHoverPart = part;
    return;
  }
  const bool inside = PtInRect(GetPartRect(m_nPressedPart), point);
  // Repeat does nothing while the pointer is off the held part, and a held arrow looks unpressed
  // until the pointer returns.
  m_bPointerOutside = inside ? FALSE : TRUE;
  if (m_nPressedPart == PART_UP || m_nPressedPart == PART_DOWN) {
    DrawPartNow(m_nPressedPart, inside ? ROW_PRESSED : ROW_NORMAL);
  }
}

void CSkinScrollBar::DragTo(POINT point) {
  const Spans s = ComputeSpans(EffectivePos());
  const long long d = m_bVertical ? point.y - m_ptDragStart.y : point.x - m_ptDragStart.x;
  // Example: last 90, free 152 and a 38-pixel move give 90*38/152 = 22, so a drag started at 45
  // reaches 67; the result is then kept within nMin..last.
  const long long delta = s.free != 0 ? s.last * d / s.free : 0;
  long long target = m_nDragStartPos + delta;
  if (target < m_si.nMin) {
    target = m_si.nMin;
  } else {
    target = std::min(target, s.last);
  }
  const int next = static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX));
  // An unchanged position redraws and sends nothing.
  if (next == m_si.nTrackPos) return;
  const RECT before = GetPartRect(PART_THUMB);
  m_si.nTrackPos = next;
  const RECT after = GetPartRect(PART_THUMB);
  const int beforeStart = m_bVertical ? before.top : before.left;
  const int beforeEnd = m_bVertical ? before.bottom : before.right;
  const int afterStart = m_bVertical ? after.top : after.left;
  const int afterEnd = m_bVertical ? after.bottom : after.right;
  // Only the strip the thumb uncovered gets the track again.
  if (afterStart > beforeStart) {
    DrawTrackNow(AlongAxis(beforeStart, std::min(afterStart, beforeEnd)));
  } else {
    DrawTrackNow(AlongAxis(std::max(afterEnd, beforeStart), beforeEnd));
  }
  DrawThumbNow(after, ROW_PRESSED);
  Notify(SB_THUMBTRACK, next);
}

void CSkinScrollBar::OnMouseLeave() {
  m_bTrackingLeave = FALSE;
  OnMouseMove(FLAGS_LEAVE, {-1, -1});
}

void CSkinScrollBar::OnLButtonUp(POINT point) {
  platform::ReleaseCapture();
  if (m_bDragging) {
    m_bDragging = FALSE;
    // The final track position goes to the parent, which sets nPos before this returns.
    Notify(SB_THUMBPOSITION, m_si.nTrackPos);
    // nTrackPos still holds the drag position here, so this paints track over the thumb where the
    // drag left it whenever the parent settled elsewhere.
    if (m_si.nTrackPos != m_si.nPos) DrawTrackNow(GetPartRect(PART_THUMB));
    m_si.nTrackPos = -1;
    const RECT thumb = GetPartRect(PART_THUMB);
    // With nTrackPos reset, the thumb is drawn at nPos, as hover when the pointer is still on it.
    DrawThumbNow(thumb, PtInRect(thumb, point) ? ROW_HOVER : ROW_NORMAL);
    return;
  }
  if (m_nPressedPart == PART_NONE) return;
  // Only one of the two timers runs at a time: the delay until it fires, the repeat afterwards.
  if (m_bRepeating) {
    KillTimer(TIMER_SCROLL_REPEAT);
    m_bRepeating = FALSE;
  } else {
    KillTimer(TIMER_SCROLL_DELAY);
  }
  if (m_nPressedPart == PART_UP || m_nPressedPart == PART_DOWN) DrawPartNow(m_nPressedPart, ROW_NORMAL);
  m_nPressedPart = PART_NONE;
}

void CSkinScrollBar::OnTimer(UINT id) {
  if (id == TIMER_SCROLL_DELAY) {
    // The delay fires once: it is replaced by the repeat timer, and the first repeat runs at once.
    m_bRepeating = TRUE;
    KillTimer(TIMER_SCROLL_DELAY);
    SetTimer(TIMER_SCROLL_REPEAT, TIMER_SCROLL_REPEAT_MS);
    Repeat();
  } else if (id == TIMER_SCROLL_REPEAT) {
    Repeat();
  }
}

void CSkinScrollBar::Repeat() {
  // Off the held part no step is sent, but the timer keeps running so repeating resumes when the
  // pointer returns.
  if (m_bPointerOutside) return;
  switch (m_nPressedPart) {
    case PART_UP:
      if (m_si.nPos == m_si.nMin) {
        KillTimer(TIMER_SCROLL_REPEAT);
      } else {
        Notify(SB_LINEUP);
      }
      break;
    case PART_DOWN:
      // The parent clamps at maximum - page + 1, so with a page above 1 this
      // repeats until the button goes up.
      if (m_si.nPos == m_si.nMax) {
        KillTimer(TIMER_SCROLL_REPEAT);
      } else {
        Notify(SB_LINEDOWN);
      }
      break;
    case PART_PAGE_UP:
    case PART_PAGE_DOWN: {
      POINT cursor{};
      platform::GetCursorPos(&cursor);
      ScreenToClient(&cursor);
      // Paging stops once the thumb has reached the pointer.
      if (PtInRect(GetPartRect(PART_THUMB), cursor)) {
        KillTimer(TIMER_SCROLL_REPEAT);
      } else {
        Notify(m_nPressedPart);
      }
      break;
    }
    default:
      break;
  }
}

void AdjustScrollRange(CSkinScrollBar& bar, int delta) {
  SCROLLINFO info;
  bar.GetScrollInfo(&info, SIF_ALL);
  // Example: max 99, page 10, position 85 and delta -20 give max 79, last 70 and position 70;
  // delta -20000 gives max 9, last 0 and position 0.
  long long maximum = static_cast<long long>(info.nMax) + delta;
  if (maximum < 0) maximum = static_cast<long long>(info.nPage) - 1;
  const long long last = maximum - info.nMin - static_cast<long long>(info.nPage) + 1;
  long long pos = std::min<long long>(info.nPos, last);
  pos = std::max<long long>(pos, info.nMin);
  // Writing every field back sends the kept page and minimum unchanged along with the new maximum
  // and position.
  info.fMask = SIF_ALL;
  info.nMax = static_cast<int>(std::clamp<long long>(maximum, INT_MIN, INT_MAX));
  info.nPos = static_cast<int>(std::clamp<long long>(pos, INT_MIN, INT_MAX));
  bar.SetScrollInfo(info, TRUE);
}
