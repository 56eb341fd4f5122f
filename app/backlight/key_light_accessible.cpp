// The backlight screens' keys carry no caption: assistive technology names
// them by the keyboard's key names.
#include <string>

#include "app/backlight/key_light_screen.h"
#include "app/core/decimal.h"
#include "app/layout/key_layouts.h"

std::u16string CKeyLightScreen::KeyNameOf(const SkinItem& item) const {
  for (const KeyLayoutKey& key : KeyLayoutOfFamily(LayoutFamily::Keys82)->keys) {
    if (key.keyIndex == item.m_nKeyIndex) return std::u16string(key.name);
  }
  return {};
}

std::u16string CKeyLightScreen::AccessibleValueOf(const SkinItem& item, int) const {
  const int k = item.m_nKeyIndex;
  if (k <= 0 || k >= KEY_ARRAY_SIZE) return {};
  const std::array<int, 3>& rgb = m_keyLight[static_cast<std::size_t>(k)];
  return DecimalText(rgb[0]) + u", " + DecimalText(rgb[1]) + u", " + DecimalText(rgb[2]);
}
