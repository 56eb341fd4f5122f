/*
 * Sets up a skin dialog with the given colour key, centring and pictures, and lays out one centred
 * label at design size.
 */
#include "app/core/placeholder_dialog.h"

namespace {

CSkinDialog::SkinStyle PlaceholderStyle(COLORREF colorKey, bool centreOnOwner) {
  CSkinDialog::SkinStyle style;
  style.colorKey = colorKey;
  style.centreOnOwner = centreOnOwner;
  return style;
}

}  // namespace

CPlaceholderDialog::CPlaceholderDialog(int itemCount, COLORREF colorKey, bool centreOnOwner,
                                       const platform::Picture* background, const platform::Picture* hover,
                                       const platform::Picture* selected)
    : CSkinDialog(itemCount, PlaceholderStyle(colorKey, centreOnOwner)) {
  SetSkinPictures(background, hover, selected);
}

void CPlaceholderDialog::BuildLayout() {
  // With no items nothing is laid out; only the first item is filled, any after it stay as they
  // were.
  if (m_skinItems.empty()) return;
  const SIZE design = DesignSize();
  SkinItem& note = m_skinItems[0];
  note.m_nId = 1;
  note.m_bLabel = 1;
  // The label is 24 units high around the vertical middle, 20 units in from each side: a 400x200
  // design gives {20, 88, 380, 112}.
  note.m_rect = {20, design.cy / 2 - 12, design.cx - 20, design.cy / 2 + 12};
  note.m_nFontSize = 15;
  note.m_nFormat = static_cast<int>(DT_CENTER);
  note.m_mapCaption = {{"KOREA", u"아직 준비되지 않은 화면입니다. Esc 키로 닫습니다."},
                       {"zh-CN", u"此界面尚未提供。按 Esc 关闭。"},
                       {"en-US", u"This screen is not available yet. Press Esc to close."}};
}
