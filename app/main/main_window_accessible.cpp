// What the main window tells assistive technology beyond its records: the
// items drawn without a caption, the layer switch (a choice of two, or one
// button named for the layer shown), and each key with what it is assigned
// on the layer shown.
#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"

platform::AccessibleRole CVellDlg::AccessibleRoleOf(const SkinItem& item, int index) const {
  const bool twoLayerButtons = FindItemById(ITEM_LAYER_FN) >= 0;
  if (twoLayerButtons && (item.m_nId == ITEM_LAYER_TOP || item.m_nId == ITEM_LAYER_FN)) {
    return platform::AccessibleRole::RadioButton;
  }
  return CSkinDialog::AccessibleRoleOf(item, index);
}

std::u16string CVellDlg::AccessibleNameOf(const SkinItem& item, int index) const {
  switch (item.m_nId) {
    // The one layer button of the 82-key family switches between the
    // layers: it is named by the label of the layer shown (the one drawn
    // green), so a press is heard as its new name.
    case ITEM_LAYER_TOP: {
      const int label = FindItemById(theAppData.m_nLevel == LAYER_FN ? ITEM_LABEL_LAYER_FN : ITEM_LABEL_LAYER_TOP);
      if (label < 0) break;
      return SkinText(m_skinItems[static_cast<std::size_t>(label)].m_mapCaption, theAppData.m_strLanguage);
    }
    default: break;
  }
  if (item.m_nKeyIndex <= 0) return CSkinDialog::AccessibleNameOf(item, index);
  const int slot = item.m_nKeyIndex * 2 + theAppData.m_nLevel;
  const int mode = IsValidSlot(slot) ? theAppData.m_nMode[static_cast<std::size_t>(slot)] : KEYMODE_NONE;
  return CSkinDialog::AccessibleNameOf(item, index) + u", " + theAppData.GetModeName(mode);
}

std::u16string CVellDlg::AccessibleControlName(const RECT& control) const {
  static constexpr LanguageTexts kInfoPanel{u"정보 패널", u"信息面板", u"Information panel"};
  if (control == m_editInfo.GetRect()) return kInfoPanel.In(theAppData.m_strLanguage);
  return CSkinDialog::AccessibleControlName(control);
}
