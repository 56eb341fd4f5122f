// What the main window tells assistive technology beyond its records: the
// items drawn without a caption, the layer switch (a choice of two, or one
// check box for the Fn layer), and each key with what it is assigned on the
// layer shown.
#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"

// The one layer button of the 82-key family (a check box by its table) is
// named by the Fn layer's label and checked while that layer shows.
bool CVellDlg::IsLayerSwitch(const SkinItem& item) const {
  return item.m_nId == ITEM_LAYER_TOP && item.m_role == platform::AccessibleRole::CheckBox;
}

unsigned CVellDlg::AccessibleStatesOf(const SkinItem& item, int index) const {
  if (!IsLayerSwitch(item)) return CSkinDialog::AccessibleStatesOf(item, index);
  return platform::kAccessibleCheckable | (theAppData.m_nLevel == LAYER_FN ? platform::kAccessibleChecked : 0u);
}

std::u16string CVellDlg::AccessibleNameOf(const SkinItem& item, int index) const {
  switch (item.m_nId) {
    case ITEM_LAYER_TOP: {
      if (!IsLayerSwitch(item)) break;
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
