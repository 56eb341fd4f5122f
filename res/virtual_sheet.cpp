// The virtual keyboard's stand-in pictures, drawn from the screen's own
// records: keycaps with their legends (the screen writes no text on a key),
// the faces of OK and Cancel (the screen writes their texts), the close box
// and the ground under the status line.
#include <vector>

#include "app/keymap/virtual_keyboard_layout.h"
#include "res/catalogue.h"

namespace res {

Sheet VirtualSheet() {
  std::vector<SkinItem> items(VIRTUAL_ITEM_COUNT);
  FillVirtualKeyboardItems(items.data(), static_cast<int>(items.size()));
  Sheet s;
  s.size = kVirtualKeyboardSize;
  s.key = VIRTUAL_COLOR_KEY;
  s.fills.push_back({VIRTUAL_STATUS_AREA, VIRTUAL_STATUS_GROUND});
  for (int i = 0; i < VIRTUAL_FIRST_KEY_RECORD; ++i) {
    const SkinItem& item = items[static_cast<std::size_t>(i)];
    if (item.m_bLabel) {
      s.labels.push_back(LabelOf(item));
      continue;
    }
    s.items.push_back({item.m_rect, item.m_nId == VIRTUAL_ITEM_CLOSE ? Kind::CloseBox : Kind::Button, u""});
  }
  for (const VirtualKey& key : VirtualKeyTable()) s.items.push_back({key.rect, Kind::Key, key.legend});
  return s;
}

}  // namespace res
