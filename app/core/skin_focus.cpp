// The keyboard on a skinned screen: the focus order from the item table,
// Tab, the arrows, Space and Enter, and the focus ring.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/core/app_data.h"
#include "app/core/factory_defaults.h"
#include "app/core/key_tables.h"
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

bool IsModifier(UINT vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL:
    case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// The HWCode of the key at a place: the device's number for the key code
// it sends (the keypad's Enter told apart). A modifier named without its
// side is the left one. 0: the keyboard has no such key.
int HwCodeAt(platform::KeyIdentity key) {
  UINT vk = key.vk;
  if (vk == VK_SHIFT) vk = VK_LSHIFT;
  if (vk == VK_CONTROL) vk = key.extended ? VK_RCONTROL : VK_LCONTROL;
  if (vk == VK_MENU) vk = key.extended ? VK_RMENU : VK_LMENU;
  const int code = static_cast<int>(vk) | (vk == VK_RETURN && key.extended ? KEY_EXTENDED_FLAG : 0);
  for (const KeyCodeWithDevice& k : DeviceKeyTable()) {
    if (k.keyCode == code) return k.hwCode;
  }
  return 0;
}

}  // namespace

bool CSkinDialog::TakesFocus(const SkinItem& item, int) const { return !item.m_rect.IsEmpty(); }

const CSkinDialog::WindowButton* CSkinDialog::WindowButtonOf(const SkinItem& item) const {
  for (const WindowButton& b : m_style.windowButtons) {
    if (b.id == item.m_nId && !item.m_bLabel) return &b;
  }
  return nullptr;
}

int CSkinDialog::FocusGroup(const SkinItem& item, int) const {
  if (WindowButtonOf(item)) return FOCUS_GROUP_WINDOW;
  return item.m_nKeyIndex > 0 ? FOCUS_GROUP_KEYS : FOCUS_GROUP_COMMANDS;
}

bool CSkinDialog::CoveredByControls(const RECT& area) const {
  const std::vector<RECT> controls = ShownChildRects();
  return !controls.empty() && UncoveredPart(area, controls).IsEmpty();
}

bool CSkinDialog::NamelessRow(const SkinItem& item, int index) const {
  if (!item.m_bListRow && item.m_role != platform::AccessibleRole::ListItem) return false;
  if (HasCaption(item) && !SkinText(item.m_mapCaption, theAppData.m_strLanguage).empty()) return false;
  return AccessibleNameOf(item, index).empty();
}

std::vector<bool> CSkinDialog::FocusTakers() const {
  std::vector<bool> takers(m_skinItems.size());
  const std::vector<RECT> areas = ClickAreas();
  const std::vector<RECT> controls = ShownChildRects();
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) takers[i] = TakesFocusNow(static_cast<int>(i), areas[i], controls);
  return takers;
}

CSkinDialog::RecordUse CSkinDialog::UseNow(int index, const RECT& area, const std::vector<RECT>& controls) const {
  const SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  if (item.m_nId <= 0 || !IsShown(item, index)) return RecordUse::None;
  if (item.m_bLabel || !IsClickable(item, index)) return RecordUse::Shown;
  if (!controls.empty() && UncoveredPart(area, controls).IsEmpty()) return RecordUse::Shown;
  if (NamelessRow(item, index)) return RecordUse::None;
  // A disabled control is passed by too, though still read.
  if (!TakesFocus(item, index) || (AccessibleStatesOf(item, index) & platform::kAccessibleUnavailable)) {
    return RecordUse::Pressable;
  }
  return RecordUse::Focusable;
}

bool CSkinDialog::TakesFocusNow(int index, const RECT& area, const std::vector<RECT>& controls) const {
  return UseNow(index, area, controls) == RecordUse::Focusable;
}

std::vector<int> CSkinDialog::SetMembers(int set, const std::vector<bool>& takers, std::vector<int>* rows) const {
  std::vector<std::pair<int, RECT>> places;
  std::vector<int> members;
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    if (!takers[i] || m_skinItems[i].m_nSet != set) continue;
    places.emplace_back(0, m_skinItems[i].m_rect);
    members.push_back(static_cast<int>(i));
  }
  std::vector<int> ordered;
  ordered.reserve(members.size());
  std::vector<int> placeRows;
  const std::vector<std::size_t> order = ReadingOrder(places, rows ? &placeRows : nullptr);
  for (std::size_t k : order) ordered.push_back(members[k]);
  if (rows) {
    rows->clear();
    for (std::size_t k : order) rows->push_back(placeRows[k]);
  }
  return ordered;
}

int CSkinDialog::SetStop(int set, const std::vector<int>& members) const {
  if (members.empty()) return -1;
  if (std::find(members.begin(), members.end(), m_nFocusedIndex) != members.end()) return m_nFocusedIndex;
  // A picture is entered where its focus was last; which keys are picked
  // says nothing of where the user was.
  if (set == SKIN_PICTURE_SET) {
    const bool known = std::find(members.begin(), members.end(), m_nPictureKey) != members.end();
    return known ? m_nPictureKey : members.front();
  }
  for (int index : members) {
    const unsigned states = AccessibleStatesOf(m_skinItems[static_cast<std::size_t>(index)], index);
    if (states & (platform::kAccessibleChecked | platform::kAccessibleSelected)) return index;
  }
  return members.front();
}

int CSkinDialog::ControlGroup(const RECT& rect, const std::vector<bool>& takers) const {
  const POINT c = Centre(rect);
  int group = FOCUS_GROUP_COMMANDS;
  long best = LONG_MAX;
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    // The window's own buttons stand apart from the screen's controls.
    if (!takers[i] || WindowButtonOf(m_skinItems[i])) continue;
    const POINT p = Centre(m_skinItems[i].m_rect);
    const long d = std::labs(p.x - c.x) + std::labs(p.y - c.y);
    if (d < best) {
      best = d;
      group = FocusGroup(m_skinItems[i], static_cast<int>(i));
    }
  }
  return group;
}

std::vector<std::size_t> CSkinDialog::ReadingOrder(const std::vector<std::pair<int, RECT>>& places,
                                                   std::vector<int>* rows) {
  std::vector<std::size_t> order(places.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto group = [&](std::size_t i) { return places[i].first; };
  const auto rect = [&](std::size_t i) -> const RECT& { return places[i].second; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return group(a) != group(b) ? group(a) < group(b) : rect(a).top < rect(b).top;
  });
  // Rows: a place starts a new row of its group when its top lies below
  // the middle of the row's first place.
  std::vector<int> row(places.size());
  int n = 0;
  for (std::size_t k = 0, first = 0; k < order.size(); ++k) {
    const bool newGroup = k == 0 || group(order[k]) != group(order[first]);
    if (newGroup || rect(order[k]).top >= Centre(rect(order[first])).y) {
      ++n;
      first = k;
    }
    row[order[k]] = n;
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return row[a] != row[b] ? row[a] < row[b] : rect(a).left < rect(b).left;
  });
  if (rows) *rows = std::move(row);
  return order;
}

std::vector<CSkinDialog::FocusStop> CSkinDialog::FocusOrder() const {
  std::vector<std::pair<int, RECT>> places;
  std::vector<FocusStop> stops;
  const std::vector<bool> takers = FocusTakers();
  // A set is one stop, standing where its first member stands whichever
  // member the stop is on: each set's stop and place, found once.
  struct SetStopAt {
    int set, index;
    RECT place;
  };
  std::vector<SetStopAt> setStops;
  const auto stopOf = [&](int set) -> const SetStopAt& {
    for (const SetStopAt& s : setStops) {
      if (s.set == set) return s;
    }
    const std::vector<int> members = SetMembers(set, takers);
    const int stop = SetStop(set, members);
    const RECT place = members.empty() ? RECT{} : m_skinItems[static_cast<std::size_t>(members.front())].m_rect;
    return setStops.emplace_back(SetStopAt{set, stop, place});
  };
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    if (!takers[i]) continue;
    const int index = static_cast<int>(i);
    const int set = m_skinItems[i].m_nSet;
    RECT place = m_skinItems[i].m_rect;
    if (set > 0) {
      const SetStopAt& s = stopOf(set);
      if (s.index != index) continue;
      place = s.place;
    }
    places.emplace_back(FocusGroup(m_skinItems[i], index), place);
    stops.push_back({index, -1});
  }
  const std::vector<RECT> children = TabStopChildRects();
  for (std::size_t c = 0; c < children.size(); ++c) {
    places.emplace_back(ControlGroup(children[c], takers), children[c]);
    stops.push_back({-1, static_cast<int>(c)});
  }
  std::vector<FocusStop> order;
  order.reserve(stops.size());
  for (std::size_t k : ReadingOrder(places)) order.push_back(stops[k]);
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
  if (!order.empty()) FocusOn(order.front());
}

void CSkinDialog::OnFocusChanged() { InvalidateFocusRing(); }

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
  // Within a set the arrows stay in it; elsewhere they pass sets by, whose
  // members Tab reaches through the set's stop.
  const int set = m_skinItems[static_cast<std::size_t>(from)].m_nSet;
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
    if (index == from || !takers[i] || item.m_nSet != set) continue;
    if (set == 0 && FocusGroup(item, index) != group) continue;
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
  MoveFocusInSet(best);
  return true;
}

void CSkinDialog::MoveFocusInSet(int index) {
  SetFocusedIndex(index);
  // A page tab shows its page, a radio button is checked, as the focus
  // comes to it: the set's choice is where its stop is.
  const SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  const platform::AccessibleRole role = item.m_role;
  if (item.m_nSet > 0 &&
      (role == platform::AccessibleRole::PageTab || role == platform::AccessibleRole::RadioButton)) {
    PressBy(*this, index, true);
  }
}

bool CSkinDialog::MoveFocusToSetEnd(bool last, bool ofRow) {
  if (m_nFocusedIndex < 0) return false;
  const int set = m_skinItems[static_cast<std::size_t>(m_nFocusedIndex)].m_nSet;
  if (set <= 0) return false;
  std::vector<int> rows;
  std::vector<int> members = SetMembers(set, FocusTakers(), &rows);
  const auto at = std::find(members.begin(), members.end(), m_nFocusedIndex);
  if (ofRow && at != members.end()) {
    const int row = rows[static_cast<std::size_t>(at - members.begin())];
    std::vector<int> inRow;
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (rows[k] == row) inRow.push_back(members[k]);
    }
    members = std::move(inRow);
  }
  if (members.empty()) return false;
  const int to = last ? members.back() : members.front();
  if (to != m_nFocusedIndex) MoveFocusInSet(to);
  return true;
}

bool CSkinDialog::PictureHasFocus() const {
  return m_nFocusedIndex >= 0 && FocusedTabStopChild() < 0 &&
         m_skinItems[static_cast<std::size_t>(m_nFocusedIndex)].m_nSet == SKIN_PICTURE_SET;
}

int CSkinDialog::PictureKeyCode(const SkinItem& item) const {
  if (item.m_nHwCode > 0) return item.m_nHwCode;
  // On the device's own layer a key sends itself.
  return FactoryKeyCode(theAppData.m_nDeviceType, item.m_nKeyIndex, 0);
}

bool CSkinDialog::FindPictureKey(platform::KeyIdentity key) {
  const int code = HwCodeAt(key);
  if (code <= 0) return false;
  for (int index : SetMembers(SKIN_PICTURE_SET, FocusTakers())) {
    if (PictureKeyCode(m_skinItems[static_cast<std::size_t>(index)]) != code) continue;
    if (index != m_nFocusedIndex) SetFocusedIndex(index);
    return true;
  }
  return false;
}

bool CSkinDialog::IsFocusKey(UINT vk) {
  return vk == VK_TAB || IsArrow(vk) || vk == VK_HOME || vk == VK_END || vk == VK_RETURN || vk == VK_SPACE ||
         vk == VK_ESCAPE;
}

void CSkinDialog::OnKeyUp(UINT) {
  const platform::KeyIdentity held = m_heldModifier;
  m_heldModifier = {};
  // A modifier released with no key pressed since its own press finds its key.
  if (held.vk != 0 && KeyPlace() == held && PictureHasFocus()) FindPictureKey(held);
}

void CSkinDialog::OnArrowKey(UINT vk) { MoveFocusToward(vk); }

void CSkinDialog::ShowFocusCues() {
  if (m_bFocusCues) return;
  m_bFocusCues = true;
  InvalidateFocusRing();
}

void CSkinDialog::PressClicked(int index) {
  if (index != m_nFocusedIndex && TakesFocusNow(index, ClickAreas()[static_cast<std::size_t>(index)], ShownChildRects())) {
    SetFocusedIndex(index);
  }
  PressBy(*this, index, false);
}

bool CSkinDialog::OnKeyDown(UINT vk) {
  // A control with the focus keeps its own keys; Tab alone leaves it.
  const bool inControl = FocusedTabStopChild() >= 0;
  // In a picture every key but the focus keys finds its own key there; a
  // modifier does so when it is released alone, so that it still modifies.
  const platform::KeyIdentity place = KeyPlace();
  m_heldModifier = {};
  if (PictureHasFocus() && !IsFocusKey(vk)) {
    ShowFocusCues();
    if (IsModifier(vk) || IsModifier(place.vk)) {
      m_heldModifier = place.vk != 0 ? place : platform::KeyIdentity{vk, false};
      return true;
    }
    return FindPictureKey(place.vk != 0 ? place : platform::KeyIdentity{vk, false});
  }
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
  if ((vk == VK_HOME || vk == VK_END) && m_nFocusedIndex >= 0) {
    ShowFocusCues();
    // In a picture Home and End keep to the row, as in a grid; with Ctrl
    // they go to the picture's ends.
    return MoveFocusToSetEnd(vk == VK_END, PictureHasFocus() && !KeyWithCtrl());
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
  } else if (m_nFocusedIndex >= 0) {
    const RECT focused = ClickAreas()[static_cast<std::size_t>(m_nFocusedIndex)];
    if (TakesFocusNow(m_nFocusedIndex, focused, ShownChildRects())) area = focused;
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
  // The ring alone: the objects stay as read.
  if (!m_lastFocusRing.IsEmpty()) InvalidateOverlay(m_lastFocusRing);
  if (!ring.IsEmpty()) InvalidateOverlay(ring);
  m_lastFocusRing = ring;
  OnFocusRingMoved();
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
