/*
 * Turns constant screen tables into records in a screen's SkinItem array. Fixed items get id,
 * rectangle and role, and labels also get captions, font, format and colours. Key items get their
 * id, key index, rectangle, name and tip, with the record chosen by the layout's RecordOffset.
 * Both writers skip records outside the array but still return the record after the span, so a
 * screen can chain them.
 */
#include "app/layout/screen_records.h"

#include <string>

#include "app/core/language.h"

void FillFixedItem(SkinItem& item, const FixedItem& fixed) {
  item.m_nId = fixed.id;
  item.m_rect = fixed.rect;
  item.m_role = fixed.role;
  // For a button the captions, font and colours keep whatever the record already held.
  if (!fixed.label) return;
  item.m_bLabel = 1;
  item.m_mapCaption[LANG_KOREAN] = std::u16string(fixed.korean);
  item.m_mapCaption[LANG_CHINESE] = std::u16string(fixed.chinese);
  item.m_mapCaption[LANG_ENGLISH] = std::u16string(fixed.english);
  item.m_nFontSize = fixed.fontSize;
  item.m_nFormat = static_cast<int>(fixed.format);
  item.m_crText = fixed.text;
  item.m_crTextSelected = fixed.textSelected;
}

int WriteFixedRecords(std::span<const FixedItem> fixed, std::span<SkinItem> items, int first) {
  for (const FixedItem& f : fixed) {
    if (first >= 0 && first < static_cast<int>(items.size())) FillFixedItem(items[static_cast<std::size_t>(first)], f);
    // Advances even when the record was skipped, so the return is always first + fixed.size().
    ++first;
  }
  return first;
}

void FillKeyItem(SkinItem& item, const KeyLayoutKey& key, const RECT& rect) {
  item.m_nId = key.ItemId();
  item.m_nKeyIndex = key.keyIndex;
  item.m_nSet = SKIN_PICTURE_SET;
  item.m_rect = rect;
  const std::u16string name(key.name);
  item.m_mapCaption[LANG_KOREAN] = name;
  item.m_mapCaption[LANG_CHINESE] = name;
  item.m_mapCaption[LANG_ENGLISH] = name;
  // The tip defaults to the name unless a Tip call changed it.
  item.m_mapTip[LANG_CHINESE] = std::u16string(key.tip);
}

int WriteKeyRecords(const KeyLayout& layout, std::span<const RECT> rects, std::span<SkinItem> items,
                    int first, platform::AccessibleRole role) {
  for (const KeyLayoutKey& key : layout.keys) {
    const auto k = static_cast<std::size_t>(key.keyIndex - 1);
    // In the 108-key family, key 90 goes to first + 90, leaving first + 89 untouched, and the call
    // returns first + 109.
    const int record = first + layout.RecordOffset(key.keyIndex);
    // A key with no rectangle is skipped too, which covers the empty span of LayoutFamily::None.
    if (record < 0 || record >= static_cast<int>(items.size()) || k >= rects.size()) continue;
    FillKeyItem(items[static_cast<std::size_t>(record)], key, rects[k]);
    items[static_cast<std::size_t>(record)].m_role = role;
  }
  return first + layout.RecordSpan();
}
