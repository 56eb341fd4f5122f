// What the main window tells assistive technology beyond its records: the
// items drawn without a caption, the layer switch (a choice of two, or one
// toggle for the Fn layer), and each key with what it is assigned on the
// layer shown.
#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"

platform::AccessibleRole CVellDlg::AccessibleRoleOf(const SkinItem& item, int index) const {
  if (item.m_nId == ITEM_LAYER_TOP || item.m_nId == ITEM_LAYER_FN) {
    // Two layer buttons are a choice of two; the 82-key family's one button
    // is held in while the Fn layer shows.
    return FindItemById(ITEM_LAYER_FN) >= 0 ? platform::AccessibleRole::RadioButton
                                            : platform::AccessibleRole::ToggleButton;
  }
  return CSkinDialog::AccessibleRoleOf(item, index);
}

std::u16string CVellDlg::AccessibleNameOf(const SkinItem& item, int index) const {
  switch (item.m_nId) {
    // The one layer button of the 82-key family: named by the Fn layer's
    // label beside it, as its pressed state tells whether that layer shows.
    case ITEM_LAYER_TOP: {
      const int label = FindItemById(ITEM_LABEL_LAYER_FN);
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

unsigned CVellDlg::AccessibleStatesOf(const SkinItem& item, int index) const {
  // Its picture shows the top layer selected; the toggle says the Fn layer.
  if (AccessibleRoleOf(item, index) == platform::AccessibleRole::ToggleButton) {
    return theAppData.m_nLevel == LAYER_FN ? platform::kAccessiblePressed : 0u;
  }
  return CSkinDialog::AccessibleStatesOf(item, index);
}
