#include "res/keymap_sheet.h"

#include <iterator>
#include <vector>

#include "app/core/language.h"
#include "app/keymap/key_map_layout.h"
#include "res/catalogue.h"

namespace res {
namespace {

// The device type whose table holds every record, wireless buttons included.
constexpr int kFullTableType = 1;
// The ground of the edit controls: their brush.
constexpr COLORREF kEditGround = 0x001C1C1C;

Kind KindOf(const SkinItem& item) {
  if (item.m_bLabel) return Kind::Label;
  if (item.m_bListRow) return Kind::Row;
  if (item.m_nId >= KM_TAB_FIRST && item.m_nId <= KM_TAB_LAST) return Kind::Tab;
  if (item.m_nId == KM_CLOSE) return Kind::CloseBox;
  return Kind::Button;
}

void AddEditGrounds(Sheet& s, int page) {
  // Under the edits wherever the language puts them.
  RECT number = KeyMapNumberEdit(KEYMAP_EDIT_VALUE_X_OTHER, KEYMAP_EDIT_VALUE_Y);
  RECT delay = KeyMapNumberEdit(KEYMAP_EDIT_VALUE_X_OTHER, KEYMAP_EDIT_DELAY_Y);
  number.right = delay.right = KEYMAP_EDIT_VALUE_X_ENGLISH + KEYMAP_EDIT_NUMBER_SIZE.cx;
  if (page == 1) s.fills.push_back({KEYMAP_EDIT_COMBO, kEditGround});
  if (page == 2) s.fills.push_back({delay, kEditGround});
  if (page == 2 || page == 3) s.fills.push_back({number, kEditGround});
}

}  // namespace

Sheet KeyMapSheet(int page) {
  Sheet s;
  s.size = KEYMAP_PICTURE_SIZE;
  s.key = KEYMAP_COLOR_KEY;
  AddEditGrounds(s, page);
  std::vector<SkinItem> items(KEYMAP_ITEM_COUNT);
  FillKeyMapItems(items.data(), static_cast<int>(items.size()), kFullTableType);
  for (const SkinItem& item : items) {
    if (item.m_nId <= 0 || (item.m_nId >= 100 && KeyMapPageOf(item.m_nId) != page)) continue;
    const Kind kind = KindOf(item);
    if (kind == Kind::Label) {
      s.labels.push_back(LabelOf(item));
      continue;
    }
    Item out{item.m_rect, kind, u""};
    // No label lies over these function buttons: they carry their names.
    if (KeyMapHasTooltip(item.m_nId)) out.caption = SkinText(item.m_mapTip, LANG_ENGLISH);
    if (item.m_nId == KM_TAB_FIRST + page - 1) out.look = Look::Selected;
    s.items.push_back(out);
  }
  return s;
}

Sheet ScrollBarSheet() {
  constexpr int kColumns = 9, kRows = 3;
  constexpr Kind kCells[] = {Kind::ArrowUp,   Kind::ArrowDown,  Kind::Thumb, Kind::Track,
                             Kind::ArrowLeft, Kind::ArrowRight, Kind::Thumb, Kind::Track};
  constexpr Look kRowLooks[kRows] = {Look::AsPicture, Look::Hover, Look::Selected};
  Sheet s;
  s.size = {kColumns * kScrollCell, kRows * kScrollCell};
  s.key = KEYMAP_COLOR_KEY;
  s.corner = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < static_cast<int>(std::size(kCells)); ++column) {
      const Kind kind = kCells[column];
      // The track has one look: the bar takes it from the first row.
      const Look look = kind == Kind::Track ? Look::AsPicture : kRowLooks[row];
      const RECT cell{column * kScrollCell, row * kScrollCell, (column + 1) * kScrollCell, (row + 1) * kScrollCell};
      s.items.push_back({cell, kind, u"", look});
    }
  }
  return s;
}

}  // namespace res
