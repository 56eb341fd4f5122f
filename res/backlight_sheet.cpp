/*
 * Builds the drawing sheets of the backlight screen and its key selection screen. One helper turns
 * a screen's fixed items into labels, buttons and a close box, then adds a keycap named from the
 * key list for each key of the 82-key layout.
 */
#include "res/backlight_sheet.h"

#include <span>
#include <string>

#include "app/backlight/bk_light_tables.h"
#include "app/layout/key_layouts.h"
#include "res/catalogue.h"

namespace res {
namespace {

Sheet KeyLightSheet(SIZE size, std::span<const FixedItem> fixed, int closeId) {
  Sheet s;
  s.size = size;
  s.key = BKLIGHT_COLOR_KEY;
  for (const FixedItem& item : fixed) {
    if (item.label) s.labels.push_back(LabelOf(item));
    // A labelled item is drawn as a Label whatever its id, so only an unlabelled item with closeId
    // becomes the close box.
    const Kind kind = item.label ? Kind::Label : item.id == closeId ? Kind::CloseBox : Kind::Button;
    s.items.push_back({item.rect, kind, u""});
  }
  const std::span<const RECT> rects = BkLightKeyRects();
  for (const KeyLayoutKey& key : KeyLayoutOfFamily(LayoutFamily::Keys82)->keys) {
    // keyIndex counts from 1, so key 1 takes the first rectangle of BkLightKeyRects.
    s.items.push_back({rects[static_cast<std::size_t>(key.keyIndex - 1)], Kind::Key, std::u16string(key.name)});
  }
  return s;
}

}  // namespace

Sheet BkLightSheet() { return KeyLightSheet(BKLIGHT_PICTURE_SIZE, BkLightFixedItems(), BKLIGHT_ITEM_CLOSE); }

Sheet MultiSelectSheet() {
  return KeyLightSheet(MULTISELECT_PICTURE_SIZE, MultiSelectFixedItems(), MULTISELECT_ITEM_CLOSE);
}

}  // namespace res
