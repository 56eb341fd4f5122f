// The keyboard on a skinned screen: the focus order from the item table,
// Tab, the arrows, Space and Enter, and the focus ring.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/core/skin_dialog.h"
#include "platform/core/vkeys.h"
#include "platform/skin.h"

namespace {

// An item is being pressed by a key (true) or a click (false): a screen
// that opens meanwhile shows its focus ring from the start only after a key.
bool g_pressedByKey = false;

// Presses the item with g_pressedByKey telling how, for the press's length.
void PressBy(CSkinDialog& screen, int index, bool byKey) {
  const bool outer = g_pressedByKey;
  g_pressedByKey = byKey;
  screen.PressItem(index);
  g_pressedByKey = outer;
}

// The ring's two bands, each one window pixel per scale step wide, just
// outside the item: light next to it, dark outside, so that one of them
// stands out on any ground.
constexpr COLORREF FOCUS_RING_INNER = RGB(255, 255, 255);
constexpr COLORREF FOCUS_RING_OUTER = RGB(0, 0, 0);

int RingBand(double scale) { return std::max(1, platform::TruncToInt(scale + 0.5)); }

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool IsArrow(UINT vk) { return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN; }

}  // namespace

bool CSkinDialog::TakesFocus(const SkinItem& item, int index) const {
  if (item.m_nId <= 0 || item.m_bLabel || item.m_rect.IsEmpty()) return false;
  return IsShown(item, index) && IsClickable(item, index);
}

int CSkinDialog::FocusGroup(const SkinItem& item, int) const {
  const auto& window = m_style.windowButtonIds;
  if (std::find(window.begin(), window.end(), item.m_nId) != window.end()) return FOCUS_GROUP_WINDOW;
  return item.m_nKeyIndex > 0 ? FOCUS_GROUP_KEYS : FOCUS_GROUP_COMMANDS;
}

std::vector<bool> CSkinDialog::FocusTakers() const {
  // A record a shown control lies over wholly takes no click: the control does.
  const std::vector<RECT> controls = ShownChildRects();
  const auto covered = [&controls](const RECT& r) {
    return std::any_of(controls.begin(), controls.end(), [&r](const RECT& c) {
      return c.left <= r.left && c.top <= r.top && r.right <= c.right && r.bottom <= c.bottom;
    });
  };
  std::vector<bool> takers(m_skinItems.size());
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& item = m_skinItems[i];
    takers[i] = TakesFocus(item, static_cast<int>(i)) && !covered(item.m_rect);
  }
  return takers;
}

std::vector<CSkinDialog::FocusStop> CSkinDialog::FocusOrder() const {
  struct Entry {
    int group;
    RECT rect;
    FocusStop stop;
    int row = 0;
  };
  std::vector<Entry> entries;
  const std::vector<bool> takers = FocusTakers();
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const int index = static_cast<int>(i);
    const SkinItem& item = m_skinItems[i];
    if (takers[i]) entries.push_back({FocusGroup(item, index), item.m_rect, {index, -1}});
  }
  const std::vector<RECT> children = TabStopChildRects();
  for (std::size_t c = 0; c < children.size(); ++c) {
    entries.push_back({INT_MAX, children[c], {-1, static_cast<int>(c)}});
  }
  // Rows: an entry starts a new row of its group when its top lies below
  // the middle of the row's first entry.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.group != b.group ? a.group < b.group : a.rect.top < b.rect.top;
  });
  int row = 0;
  for (std::size_t i = 0, first = 0; i < entries.size(); ++i) {
    const bool newGroup = i == 0 || entries[i].group != entries[first].group;
    if (newGroup || entries[i].rect.top >= Centre(entries[first].rect).y) {
      ++row;
      first = i;
    }
    entries[i].row = row;
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.row != b.row ? a.row < b.row : a.rect.left < b.rect.left;
  });
  std::vector<FocusStop> order;
  order.reserve(entries.size());
  for (const Entry& e : entries) order.push_back(e.stop);
  return order;
}

void CSkinDialog::FocusOn(const FocusStop& stop) {
  if (stop.child >= 0) {
    m_nFocusedIndex = -1;
    FocusTabStopChild(stop.child);
    InvalidateFocusRing();
    return;
  }
  SetFocusedIndex(stop.index);
}

void CSkinDialog::FocusFirstStop() {
  m_bFocusCues = g_pressedByKey;
  const std::vector<FocusStop> order = FocusOrder();
  if (!order.empty() && order.front().index >= 0) SetFocusedIndex(order.front().index);
}

void CSkinDialog::MoveFocusByTab(bool backward) {
  const std::vector<FocusStop> order = FocusOrder();
  if (order.empty()) return;
  const int child = FocusedTabStopChild();
  const FocusStop now = child >= 0 ? FocusStop{-1, child} : FocusStop{m_nFocusedIndex, -1};
  const auto it = std::find(order.begin(), order.end(), now);
  const int n = static_cast<int>(order.size());
  int next = backward ? n - 1 : 0;
  if (it != order.end()) next = (static_cast<int>(it - order.begin()) + (backward ? n - 1 : 1)) % n;
  FocusOn(order[static_cast<std::size_t>(next)]);
}

bool CSkinDialog::MoveFocusToward(UINT vk) {
  const int from = m_nFocusedIndex;
  const std::vector<bool> takers = FocusTakers();
  if (from < 0 || !takers[static_cast<std::size_t>(from)]) return false;
  const RECT cur = m_skinItems[static_cast<std::size_t>(from)].m_rect;
  const int group = FocusGroup(m_skinItems[static_cast<std::size_t>(from)], from);
  const bool horizontal = vk == VK_LEFT || vk == VK_RIGHT;
  const int sign = (vk == VK_RIGHT || vk == VK_DOWN) ? 1 : -1;
  const POINT c = Centre(cur);
  // The nearest that way: first those across from it (overlapping it on the
  // other axis), the nearest of them; else by distance, the other axis
  // counting more.
  int best = -1;
  long bestScore = LONG_MAX;
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const int index = static_cast<int>(i);
    const SkinItem& item = m_skinItems[i];
    if (index == from || !takers[i] || FocusGroup(item, index) != group) continue;
    const POINT p = Centre(item.m_rect);
    const long along = sign * (horizontal ? p.x - c.x : p.y - c.y);
    if (along <= 0) continue;
    const long across = std::labs(horizontal ? p.y - c.y : p.x - c.x);
    const bool facing = horizontal ? item.m_rect.top < cur.bottom && cur.top < item.m_rect.bottom
                                   : item.m_rect.left < cur.right && cur.left < item.m_rect.right;
    const long score = (facing ? 0 : 1L << 40) + along * 4 + across;
    if (score < bestScore) {
      bestScore = score;
      best = index;
    }
  }
  if (best < 0) return false;
  SetFocusedIndex(best);
  return true;
}

void CSkinDialog::OnArrowKey(UINT vk) { MoveFocusToward(vk); }

void CSkinDialog::ShowFocusCues() {
  if (m_bFocusCues) return;
  m_bFocusCues = true;
  InvalidateFocusRing();
}

void CSkinDialog::PressClicked(int index) {
  if (index != m_nFocusedIndex && FocusTakers()[static_cast<std::size_t>(index)]) SetFocusedIndex(index);
  PressBy(*this, index, false);
}

bool CSkinDialog::OnKeyDown(UINT vk) {
  // A control with the focus keeps its own keys; Tab alone leaves it.
  const bool inControl = FocusedTabStopChild() >= 0;
  if (vk == VK_TAB) {
    ShowFocusCues();
    MoveFocusByTab(KeyWithShift());
    return true;
  }
  if (inControl) return false;
  if (IsArrow(vk)) {
    ShowFocusCues();
    if (m_nFocusedIndex >= 0) OnArrowKey(vk);
    return true;
  }
  if (vk == VK_SPACE || vk == VK_RETURN) {
    if (!m_bFocusCues || m_nFocusedIndex < 0) return false;
    PressBy(*this, m_nFocusedIndex, true);
    return true;
  }
  if (vk == VK_APPS || (vk == VK_F10 && KeyWithShift())) {
    if (!m_bFocusCues || m_nFocusedIndex < 0) return false;
    OnContextMenuKey(m_nFocusedIndex);
    return true;
  }
  return false;
}

RECT CSkinDialog::FocusRingRect() const {
  if (!m_bFocusCues) return {};
  RECT area{};
  const int child = FocusedTabStopChild();
  if (child >= 0) {
    const std::vector<RECT> children = TabStopChildRects();
    area = children[static_cast<std::size_t>(child)];
  } else if (m_nFocusedIndex >= 0 && FocusTakers()[static_cast<std::size_t>(m_nFocusedIndex)]) {
    area = ClickAreas()[static_cast<std::size_t>(m_nFocusedIndex)];
  }
  if (area.IsEmpty()) return {};
  // One pixel per scale step off the item, then the two bands.
  const int band = RingBand(Scale());
  const int reach = 3 * band;
  const RECT client = GetClientRect();
  return {std::max(client.left, area.left - reach), std::max(client.top, area.top - reach),
          std::min(client.right, area.right + reach), std::min(client.bottom, area.bottom + reach)};
}

void CSkinDialog::InvalidateFocusRing() {
  const RECT ring = FocusRingRect();
  if (ring == m_lastFocusRing) return;
  if (!m_lastFocusRing.IsEmpty()) InvalidateRect(m_lastFocusRing);
  if (!ring.IsEmpty()) InvalidateRect(ring);
  m_lastFocusRing = ring;
}

void CSkinDialog::DrawFocusRing(platform::Painter& painter) const {
  const RECT ring = FocusRingRect();
  if (ring.IsEmpty()) return;
  const int band = RingBand(Scale());
  const auto frame = [&painter](const RECT& r, int width, COLORREF colour) {
    painter.FillRect({r.left, r.top, r.right, r.top + width}, colour);
    painter.FillRect({r.left, r.bottom - width, r.right, r.bottom}, colour);
    painter.FillRect({r.left, r.top + width, r.left + width, r.bottom - width}, colour);
    painter.FillRect({r.right - width, r.top + width, r.right, r.bottom - width}, colour);
  };
  frame(ring, band, FOCUS_RING_OUTER);
  frame({ring.left + band, ring.top + band, ring.right - band, ring.bottom - band}, band, FOCUS_RING_INNER);
}
