// The backlight screens' keys carry no caption: assistive technology names
// them by the keyboard's key names.
#include "app/backlight/key_light_screen.h"
#include "app/layout/key_layouts.h"

std::u16string CKeyLightScreen::AccessibleNameOf(const SkinItem& item, int index) const {
  if (item.m_nKeyIndex <= 0) return CSkinDialog::AccessibleNameOf(item, index);
  for (const KeyLayoutKey& key : KeyLayoutOfFamily(LayoutFamily::Keys82)->keys) {
    if (key.keyIndex == item.m_nKeyIndex) return std::u16string(key.name);
  }
  return {};
}
