// The records every skinned screen that shows the keyboard writes from its
// tables: fixed items (image buttons and text labels) and one key item per
// key of a layout, each screen with its own rectangles. Constant data and
// plain writers, no Qt: the resource generator uses them as well.
//
// Rectangles are (left, top, right, bottom) in design pixels of the screen's
// picture; the screens multiply them by the UI scale once.
#pragma once

#include <span>
#include <string_view>

#include "app/core/skin_item.h"
#include "app/layout/key_layouts.h"
#include "platform/core/types.h"

// One fixed item of a screen: an image button (id and rectangle
// only) or a text label with its captions and drawing attributes.
struct FixedItem {
  int id = -1;
  RECT rect{};
  bool label = false;
  // Captions under "KOREA", "zh-CN" and "en-US".
  std::u16string_view korean;
  std::u16string_view chinese;
  std::u16string_view english;
  int fontSize = 13;
  UINT format = DT_CENTER;
  COLORREF text = RGB(200, 200, 200);
  COLORREF textSelected = RGB(200, 200, 200);
  // What a button is to the keyboard and assistive technology.
  platform::AccessibleRole role = platform::AccessibleRole::PushButton;
};

// Fixed items as the screens' tables write them: a button (id and
// rectangle), or a label with its captions, font and format (grey text).
constexpr FixedItem FixedButton(int id, RECT r) {
  FixedItem item;
  item.id = id;
  item.rect = r;
  return item;
}
// A button that is something else to assistive technology (a check box, a
// radio button).
constexpr FixedItem WithRole(FixedItem item, platform::AccessibleRole role) {
  item.role = role;
  return item;
}
constexpr FixedItem FixedLabel(int id, RECT r, std::u16string_view ko, std::u16string_view zh,
                               std::u16string_view en, int fontSize = 13, UINT format = DT_CENTER) {
  FixedItem item = FixedButton(id, r);
  item.label = true;
  item.korean = ko;
  item.chinese = zh;
  item.english = en;
  item.fontSize = fontSize;
  item.format = format;
  return item;
}

// A fixed item as a record: a button gets id and rectangle, a label
// also its captions, font, format and colours.
void FillFixedItem(SkinItem& item, const FixedItem& fixed);

// Writes the fixed items in order from record `first`; returns the record
// after them. Records past the array are not written. Every screen with a
// fixed-item table places its items this way.
int WriteFixedRecords(std::span<const FixedItem> fixed, std::span<SkinItem> items, int first);

// A key item of the screen's picture of keys (SKIN_PICTURE_SET): id, key
// index, rectangle, the name under the three language codes and the tooltip
// under "zh-CN" only. Every other field is left as it is (fresh records
// keep the defaults: hit-tested like a button, no caption drawn). Other
// keyboard screens use it with their own rectangles.
void FillKeyItem(SkinItem& item, const KeyLayoutKey& key, const RECT& rect);

// Writes one key item per key of `layout`, in key-index order, from record
// `first`, with `rects` (index = key index − 1) as their rectangles, leaving
// the family's empty record untouched; returns the record after the last
// one the keys span. Records past the array are not written. Every screen
// that shows the keyboard places its keys this way, each key with `role`.
int WriteKeyRecords(const KeyLayout& layout, std::span<const RECT> rects, std::span<SkinItem> items,
                    int first,
                    platform::AccessibleRole role = platform::AccessibleRole::PushButton);
