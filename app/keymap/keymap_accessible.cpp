// What the key-settings screen and the virtual keyboard tell assistive
// technology beyond their records.
#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/virtual_keyboard_layout.h"

namespace {

// The lists of pages 1 to 3 with names of ours, as KEYMAP_PAGE_ROWS holds
// their runs: each page's library, then its content.
constexpr LanguageTexts kListNames[std::size(KEYMAP_PAGE_ROWS)][2] = {
    {{u"키 조합 목록", u"组合键列表", u"Combinations"}, {u"조합 키", u"组合中的按键", u"Keys of the combination"}},
    {{u"매크로 목록", u"宏列表", u"Macros"}, {u"매크로 이벤트", u"宏事件", u"Macro events"}},
    {{u"애뮬레이터 목록", u"模拟击键列表", u"Emulations"}, {u"애뮬레이터 키", u"模拟击键的按键", u"Emulation keys"}},
};

// The group of list `list` (page index * 2, plus 1 for a content).
int ListGroupId(int keyboardGroup, int list) { return keyboardGroup + 1 + list; }

// The emulation page's button drawn there answers no click.
constexpr LanguageTexts kNoAction{u"동작 없음", u"无动作", u"No action"};

}  // namespace

std::u16string CVellDialogKeyMapSettings::AccessibleNameOf(const SkinItem& item, int index) const {
  if (item.m_nId == KM_EMU_NO_ACTION) return kNoAction.In(theAppData.m_strLanguage);
  return CSkinDialog::AccessibleNameOf(item, index);
}

std::u16string CVellDialogKeyMapSettings::AccessibleControlName(const RECT& control) const {
  // The edits' names, ours: the number field is the play count on the macro
  // page and the repeat interval on the emulation page.
  static constexpr LanguageTexts kPlayCount{u"재생 횟수", u"播放次数", u"Play count"};
  static constexpr LanguageTexts kInterval{u"반복 간격", u"重复间隔", u"Repeat interval"};
  static constexpr LanguageTexts kDelay{u"지연 시간", u"延迟时间", u"Delay"};
  static constexpr LanguageTexts kEntryName{u"이름", u"名称", u"Name"};
  static constexpr LanguageTexts kCombination{u"조합 키 입력", u"组合键输入", u"Combination keys"};
  const std::string& language = theAppData.m_strLanguage;
  if (control == m_editValue.GetRect()) {
    return (m_nPage == KeyMapPageOf(KM_EMU_ROW_FIRST) ? kInterval : kPlayCount).In(language);
  }
  if (control == m_editDelay.GetRect()) return kDelay.In(language);
  if (control == m_editInline.GetRect()) return kEntryName.In(language);
  if (control == m_editCombo.GetRect()) return kCombination.In(language);
  return {};
}

int CVellDialogKeyMapSettings::AccessibleGroupOf(const SkinItem& item, int index) const {
  if (const KeyMapPageRows* rows = KeyMapRowsOfPage(KeyMapPageOf(item.m_nId))) {
    const int list = (KeyMapPageOf(item.m_nId) - 1) * 2;
    if (rows->library.Holds(item.m_nId)) return ListGroupId(KeyboardGroupId(), list);
    if (rows->content.Holds(item.m_nId)) return ListGroupId(KeyboardGroupId(), list + 1);
  }
  return CSkinDialog::AccessibleGroupOf(item, index);
}

void CVellDialogKeyMapSettings::AddAccessibleGroups(std::vector<platform::AccessibleItem>& groups) const {
  CSkinDialog::AddAccessibleGroups(groups);
  for (std::size_t page = 0; page < std::size(kListNames); ++page) {
    for (std::size_t side = 0; side < 2; ++side) {
      platform::AccessibleItem group;
      group.id = ListGroupId(KeyboardGroupId(), static_cast<int>(page * 2 + side));
      group.role = platform::AccessibleRole::List;
      group.name = kListNames[page][side].In(theAppData.m_strLanguage);
      groups.push_back(std::move(group));
    }
  }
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
