// What the key-settings screen and the virtual keyboard tell assistive
// technology beyond their records.
#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/virtual_keyboard_layout.h"

namespace {

// The emulation page's button drawn there answers no click.
constexpr LanguageTexts kNoAction{u"동작 없음", u"无动作", u"No action"};
// The first page's two record buttons share their caption: each is told
// with what it records.
constexpr LanguageTexts kRecordsSingle{u" (단일 키)", u"（单键）", u" (single key)"};
constexpr LanguageTexts kRecordsCombo{u" (조합 키)", u"（组合键）", u" (combination)"};

}  // namespace

std::u16string CVellDialogKeyMapSettings::AccessibleNameOf(const SkinItem& item, int index) const {
  if (item.m_nId == KM_EMU_NO_ACTION) return kNoAction.In(theAppData.m_strLanguage);
  return CSkinDialog::AccessibleNameOf(item, index);
}

std::vector<platform::AccessibleItem> CVellDialogKeyMapSettings::AccessibleItems() const {
  std::vector<platform::AccessibleItem> items = CSkinDialog::AccessibleItems();
  for (platform::AccessibleItem& item : items) {
    if (item.control >= 0 || item.id < 0 || item.id >= static_cast<int>(m_skinItems.size())) continue;
    const int id = m_skinItems[static_cast<std::size_t>(item.id)].m_nId;
    if (id != KM_RECORD_SINGLE && id != KM_RECORD_COMBO) continue;
    item.name += (id == KM_RECORD_SINGLE ? kRecordsSingle : kRecordsCombo).In(theAppData.m_strLanguage);
  }
  return items;
}

unsigned CVellDialogKeyMapSettings::AccessibleStatesOf(const SkinItem& item, int index) const {
  // The page shown is told by the page picture, not by the tab's record.
  if (item.m_nId >= KM_TAB_FIRST && item.m_nId <= KM_TAB_LAST) {
    return item.m_nId - KM_TAB_FIRST + 1 == m_nPage ? platform::kAccessibleSelected : 0u;
  }
  const bool comboLibrary = item.m_nId == KM_NEW_COMBO || item.m_nId == KM_DELETE_COMBO ||
                            KEYMAP_PAGE_ROWS[0].library.Holds(item.m_nId);
  // The combination library answers only while Combo is chosen.
  const bool unavailable = item.m_nId == KM_EMU_NO_ACTION || (comboLibrary && m_bSingle);
  return CSkinDialog::AccessibleStatesOf(item, index) | (unavailable ? platform::kAccessibleUnavailable : 0u);
}

std::u16string CVellDialogKeyMapSettings::AccessibleDescriptionOf(const SkinItem& item, int) const {
  return KeyMapHasTooltip(item.m_nId) ? SkinText(item.m_mapTip, theAppData.m_strLanguage) : std::u16string();
}

std::u16string VellDialogVirtual::AccessibleNameOf(const SkinItem& item, int index) const {
  // Its record keeps the code it picks where other keys keep their index.
  if (IsVirtualKeyId(item.m_nId)) return theAppData.GetKeyName(theAppData.KeyCodeOfDevice(item.m_nKeyIndex), false);
  return CSkinDialog::AccessibleNameOf(item, index);
}
