/*
 * Runs the key selection screen. Clicks on key records toggle a per-key flag in theAppData. Set
 * Color stores one colour there and ends the screen with IDOK. BuildLayout82 writes the fixed
 * items and keys into m_skinItems, and ToggleKey reads the key index from those records.
 */
#include "app/backlight/dialog_bk_light_multi_select.h"

#include "app/backlight/bk_light_tables.h"
#include "app/core/app_data.h"
#include "app/core/vell_app.h"

// Selected keys and the hovered buttons both show the highlight picture.
// The frames keep the colours handed in for the screen's whole life.
CVellDialogBkLightMultiSelect::CVellDialogBkLightMultiSelect()
    : CKeyLightScreen(MULTISELECT_ITEM_COUNT, &theApp.m_hbmMultiSelect, &theApp.m_hbmMultiSelectHighlight,
                      &theApp.m_hbmMultiSelectHighlight, theAppData.m_multiSelectLight) {}

CVellDialogBkLightMultiSelect::~CVellDialogBkLightMultiSelect() = default;

void CVellDialogBkLightMultiSelect::BuildLayout82() {
  WriteKeyLightRecords(m_skinItems, MultiSelectFixedItems());
}

void CVellDialogBkLightMultiSelect::OnItemClick(int id, int index) {
  // Key ids run from just above ITEM_KEY_BASE to MULTISELECT_KEY_ID_LAST; a negative index is
  // skipped before it can index m_skinItems.
  if (id > ITEM_KEY_BASE && id <= MULTISELECT_KEY_ID_LAST && index >= 0) {
    ToggleKey(m_skinItems[static_cast<std::size_t>(index)]);
  } else if (id == MULTISELECT_ITEM_CLOSE) {
    OnCancel();
  } else if (id == MULTISELECT_ITEM_SET_COLOR) {
    SetColor();
  }
}

void CVellDialogBkLightMultiSelect::ToggleKey(SkinItem& key) {
  const int k = key.m_nKeyIndex;
  // Key indexes outside the flags array are ignored, so m_multiSelectFlags is never indexed past
  // KEY_ARRAY_SIZE.
  if (k < 0 || k >= KEY_ARRAY_SIZE) return;
  key.m_bSelected = key.m_bSelected ? 0 : 1;
  theAppData.m_multiSelectFlags[static_cast<std::size_t>(k)] = key.m_bSelected;
  Invalidate();
}

void CVellDialogBkLightMultiSelect::SetColor() {
  // Opens at black every time.
  COLORREF chosen = 0;
  if (!AskKeyColour(GetSafeHwnd(), RGB(0, 0, 0), &chosen)) return;
  // The opener reads this colour and the flags only after IDOK.
  theAppData.m_multiSelectColor = LightComponents(chosen);
  EndDialog(IDOK);
}
