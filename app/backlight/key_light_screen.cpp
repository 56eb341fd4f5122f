/*
 * Implements what both backlight screens share: the skin style built by KeyLightStyle, the record
 * writer for the fixed items and the 82 keys, the colour dialog helper and each key's colour
 * frame. The constructor hands the style and pictures to CSkinDialog and keeps a reference to the
 * colour table. OnSkinInit copies that table into m_keyLight, and DrawItemOverStretch reads
 * m_keyLight on every paint.
 */
#include "app/backlight/key_light_screen.h"

#include "app/backlight/bk_light_tables.h"
#include "app/layout/key_layouts.h"
#include "app/layout/screen_records.h"
#include "platform/draw.h"
#include "platform/services/dialogs.h"

namespace {

// The single window button pairs the close box's id with the Close item word.
constexpr CSkinDialog::WindowButton kKeyLightWindowButtons[] = {{BKLIGHT_ITEM_CLOSE, CSkinDialog::ItemWord::Close}};

CSkinDialog::SkinStyle KeyLightStyle() {
  CSkinDialog::SkinStyle style;
  style.windowButtons = kKeyLightWindowButtons;
  style.colorKey = BKLIGHT_COLOR_KEY;
  style.labelScale = CSkinDialog::LabelScale::Truncate;
  style.labelPass = CSkinDialog::LabelPass::OverStretch;
  style.centreOnOwner = true;
  style.labelsClickable = true;
  style.hoverIdLimit = BKLIGHT_HOVER_ID_LIMIT;
  // Both screens carry their title on the close box's id.
  static_assert(static_cast<int>(MULTISELECT_ITEM_CLOSE) == static_cast<int>(BKLIGHT_ITEM_CLOSE));
  style.titleLabelId = BKLIGHT_ITEM_CLOSE;
  return style;
}

}  // namespace

void WriteKeyLightRecords(std::span<SkinItem> items, std::span<const FixedItem> fixed) {
  const std::size_t size = items.size();
  WriteFixedRecords(fixed, items, 0);
  const KeyLayout& keys = *KeyLayoutOfFamily(LayoutFamily::Keys82);
  const std::span<const RECT> rects = BkLightKeyRects();
  for (const KeyLayoutKey& key : keys.keys) {
    // Keys go right after the fixed items, at the layout's record offset: with the settings
    // screen's 16 fixed items, key index 1 lands in record 16. The loop stops at the first record
    // past the array's end.
    const auto record = fixed.size() + static_cast<std::size_t>(keys.RecordOffset(key.keyIndex));
    if (record >= size) break;
    SkinItem& item = items[record];
    item.m_nId = key.ItemId();
    item.m_nKeyIndex = key.keyIndex;
    item.m_nSet = SKIN_PICTURE_SET;
    // kKeys is indexed by key index − 1, so key index 1 takes kKeys[0].
    item.m_rect = rects[static_cast<std::size_t>(key.keyIndex - 1)];
  }
}

bool AskKeyColour(HWND owner, COLORREF initial, COLORREF* chosen) {
  // Constructed plain, then opened full at the initial colour.
  platform::ColorDialog dlg(0, 0, owner);
  dlg.Flags() |= CC_RGBINIT | CC_FULLOPEN;
  dlg.SetInitialColor(initial);
  if (dlg.DoModal() != IDOK) return false;
  *chosen = dlg.GetColor();
  return true;
}

CKeyLightScreen::CKeyLightScreen(int itemCount, const platform::Picture* background,
                                 const platform::Picture* hover, const platform::Picture* selected,
                                 const KeyLightTable& colours)
    : CSkinDialog(itemCount, KeyLightStyle()), m_colours(colours) {
  SetSkinPictures(background, hover, selected);
}

void CKeyLightScreen::DrawItemOverStretch(platform::Painter& painter, const SkinItem& item, int) {
  const int k = item.m_nKeyIndex;
  // Records that are not keys (id or key index not positive) and key indexes outside the table get
  // no frame.
  if (item.m_nId <= 0 || k <= 0 || k >= KEY_ARRAY_SIZE) return;
  const COLORREF colour = KeyLightColour(m_keyLight[static_cast<std::size_t>(k)]);
  for (const RECT& strip : KeyFrameRing(item.m_rect)) painter.Rectangle(strip, colour, colour);
}
