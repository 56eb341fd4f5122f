/*
 * Builds the key travel monitor's sheet from its tables: a keycap for each layout key that has a
 * rectangle, each fixed item as a label or a close box, and the bar's track at full height.
 */
#include "res/track_sheet.h"

#include <string>

#include "app/layout/key_layouts.h"
#include "app/track/track_tables.h"
#include "res/catalogue.h"

namespace res {

Sheet TrackSheet(LayoutFamily family) {
  Sheet s;
  s.size = TrackPictureSize(family);
  s.key = TRACK_COLOR_KEY;
  if (const KeyLayout* keys = KeyLayoutOfFamily(family)) {
    const auto rects = TrackKeyRects(family);
    for (const KeyLayoutKey& key : keys->keys) {
      // keyIndex counts from 1; an index of 0 wraps to the largest size_t and, like any index past
      // the rectangles, adds no key.
      const auto k = static_cast<std::size_t>(key.keyIndex - 1);
      if (k < rects.size()) s.items.push_back({rects[k], Kind::Key, std::u16string(key.name)});
    }
  }
  for (const FixedItem& item : TrackFixedItems(family)) {
    if (item.label) s.labels.push_back(LabelOf(item));
    s.items.push_back({item.rect, item.label ? Kind::Label : Kind::CloseBox, u""});
  }
  s.items.push_back({TrackBarRect(family, TrackBarOf(family).fullHeight), Kind::Bar, u""});
  return s;
}

}  // namespace res
