#include "res/trigger_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/layout/key_layouts.h"
#include "app/trigger/trigger_tables.h"
#include "res/catalogue.h"

namespace res {
namespace {

// The signs of the editor's step buttons, which the program leaves bare.
Sign StepSign(int id) {
  switch (id) {
    case TRIGGER_SET_UPPER_DOWN:
    case TRIGGER_SET_LOWER_DOWN:
    case TRIGGER_SET_THRESHOLD_DOWN: return Sign::Minus;
    case TRIGGER_SET_UPPER_UP:
    case TRIGGER_SET_LOWER_UP:
    case TRIGGER_SET_THRESHOLD_UP: return Sign::Plus;
    default: return Sign::None;
  }
}

// The height of the editor's texts beside and under the steps: its largest
// label font but the title's.
int TextHeight(const std::vector<FixedItem>& items) {
  int px = 0;
  for (const FixedItem& item : items) {
    if (item.label && item.id != TRIGGER_SET_LABEL_TITLE) px = std::max(px, item.fontSize);
  }
  return px;
}

Kind KindOf(const FixedItem& item, int closeId) {
  if (item.label) return Kind::Label;
  return item.id == closeId ? Kind::CloseBox : Kind::Button;
}

}  // namespace

Sheet TriggerSheet(LayoutFamily family) {
  Sheet s;
  s.size = TRIGGER_PICTURE_SIZE;
  s.key = TRIGGER_COLOR_KEY;
  s.fills.push_back({TRIGGER_INFO_PANEL, TRIGGER_INFO_GROUND});
  // Keys first: where the Track button lies over the first keys, the button
  // shows whole, as it is the one a click there reaches.
  if (const KeyLayout* keys = KeyLayoutOfFamily(family)) {
    const auto rects = TriggerKeyRects(family);
    for (const KeyLayoutKey& key : keys->keys) {
      const auto k = static_cast<std::size_t>(key.keyIndex - 1);
      if (k < rects.size()) s.items.push_back({rects[k], Kind::Key, std::u16string(key.name)});
    }
  }
  for (const FixedItem& item : TriggerFixedItems()) {
    if (item.label) s.labels.push_back(LabelOf(item));
    s.items.push_back({item.rect, KindOf(item, TRIGGER_ITEM_CLOSE), u""});
  }
  return s;
}

Sheet TriggerSetSheet() {
  Sheet s;
  s.size = TRIGGER_SET_PICTURE_SIZE;
  s.key = TRIGGER_SET_COLOR_KEY;
  for (int e = 0; e < TRIGGER_SET_EDIT_COUNT; ++e) {
    s.fills.push_back({TriggerSetEditDesignRect(static_cast<TriggerSetEdit>(e)), TRIGGER_SET_EDIT_GROUND});
  }
  const std::vector<FixedItem> items = TriggerSetItems(true);
  for (const FixedItem& item : items) {
    if (item.label) s.labels.push_back(LabelOf(item));
    Item out{item.rect, KindOf(item, TRIGGER_SET_CLOSE), u""};
    out.sign = StepSign(item.id);
    if (out.sign != Sign::None) {
      // As tall as the editor's texts, and as plain to read.
      out.signSize = TextHeight(items);
    }
    s.items.push_back(out);
  }
  s.items.push_back({TRIGGER_SET_BAR_COLUMN, Kind::Bar, u""});
  return s;
}

}  // namespace res
