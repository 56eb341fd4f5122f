// One drawn element of a skinned screen: a button, a label, a key of the
// keyboard picture or a list row. Screens own fixed arrays of them and read
// and write the fields directly.
#pragma once

#include <map>
#include <span>
#include <string>

#include "app/core/language.h"
#include "platform/accessible.h"
#include "platform/core/types.h"

struct SkinItem {
  // 0 or less: an empty record, never drawn, hovered or clicked.
  int m_nId = -1;
  // Language code -> text. "en" is no language code of the program, so the
  // constructor's entry is never drawn.
  std::map<std::string, std::u16string> m_mapCaption{{"en", u"Unused"}};
  std::map<std::string, std::u16string> m_mapTip{{"en", u"Unused"}};
  // Design pixels until the screen scales it once at initialisation.
  RECT m_rect{-1, -1, -1, -1};
  COLORREF m_crText = RGB(200, 200, 200);
  COLORREF m_crTextSelected = RGB(200, 200, 200);
  // Key index 1..N of a key item (the virtual keyboard keeps an HWCode
  // here); -1 for every other item.
  int m_nKeyIndex = -1;
  // Key-settings screen: the device key code a function button assigns.
  int m_nValue = -1;
  BYTE m_bSelected = 0;
  BYTE m_bLabel = 0;  // drawn as text, never hovered or clicked
  BYTE m_bListRow = 0;
  BYTE m_bVisible = 1;
  BYTE m_bHover = 0;
  int m_nFormat = static_cast<int>(DT_CENTER);
  // Index into the 50 shared fonts, which is the character height in pixels.
  int m_nFontSize = 13;
  // What the record is to the keyboard and to assistive technology: a push
  // button unless its table says otherwise.
  platform::AccessibleRole m_role = platform::AccessibleRole::PushButton;
  // Above 0: the record is one of its screen's set of this number (a row
  // of page tabs, a set of radio buttons, a list's rows). A set is one Tab
  // stop, and the arrows move within it.
  int m_nSet = 0;
  // Above 0: the id of the label beside the record that names it.
  int m_nNamedBy = 0;
  // A key of a picture whose key index is no layout's (the virtual
  // keyboard's): the HWCode of the key it stands for, by which a key pressed
  // on the keyboard finds it. 0: by its key index on the device's layout.
  int m_nHwCode = 0;
};

// The set of a picture of keys (SkinItem::m_nSet): one Tab stop, entered on
// the key that last had the focus there, moved through by position, and a
// key pressed on the keyboard finds its own key in it.
constexpr int SKIN_PICTURE_SET = 998;

// A set told to assistive technology as one object holding its members (a
// list holding its rows), by this name.
struct SkinNamedSet {
  int set;
  LanguageTexts name;
};

// The table's word for what a record is: its role and the set it belongs to.
inline void SetSkinRole(SkinItem& item, platform::AccessibleRole role, int set = 0) {
  item.m_role = role;
  item.m_nSet = set;
}

constexpr int SKIN_FONT_COUNT = 50;

// The text of a caption or tooltip map for a language code; empty when the
// map has none. Unlike operator[] it adds no entry.
inline const std::u16string& SkinText(const std::map<std::string, std::u16string>& texts,
                                      const std::string& language) {
  static const std::u16string kEmpty;
  const auto it = texts.find(language);
  return it == texts.end() ? kEmpty : it->second;
}

// A record's font index, kept inside the shared font array whatever the
// record's size says.
constexpr int SkinFontIndex(int fontSize) {
  return fontSize < 0 ? 0 : (fontSize >= SKIN_FONT_COUNT ? SKIN_FONT_COUNT - 1 : fontSize);
}

// Layout builders' records: a button is an id over a rectangle of the
// picture; a label adds its text in the three languages and its font size.
inline void FillSkinButton(SkinItem& item, int id, const RECT& rect) {
  item.m_nId = id;
  item.m_rect = rect;
}

inline void FillSkinLabel(SkinItem& item, int id, const RECT& rect, int fontSize, const char16_t* korean,
                          const char16_t* chinese, const char16_t* english) {
  FillSkinButton(item, id, rect);
  item.m_bLabel = 1;
  item.m_nFontSize = fontSize;
  item.m_mapCaption[LANG_KOREAN] = korean;
  item.m_mapCaption[LANG_CHINESE] = chinese;
  item.m_mapCaption[LANG_ENGLISH] = english;
}

// A caption over a button: a label whose centre lies on the button. The
// button's face is drawn to hold the label's rectangle too (a toggle's
// caption beside its switch), and the caption keeps CAPTION_INSET pixels off
// the face's edges: two pixels clear of its one-pixel outline.
constexpr int CAPTION_INSET = 3;

constexpr bool LiesOver(const RECT& label, const RECT& button) {
  return PtInRect(button, {(label.left + label.right) / 2, (label.top + label.bottom) / 2});
}

// The face drawn for a button with a caption over it.
constexpr RECT ButtonFace(const RECT& button, const RECT& label) {
  return {label.left < button.left ? label.left : button.left, label.top < button.top ? label.top : button.top,
          label.right > button.right ? label.right : button.right,
          label.bottom > button.bottom ? label.bottom : button.bottom};
}

// The part of a label over `button` that its caption is fitted and drawn
// into: the label's rectangle, kept CAPTION_INSET off the face's edges.
constexpr RECT CaptionPlace(const RECT& label, const RECT& button) {
  const RECT face = ButtonFace(button, label);
  const RECT inner{face.left + CAPTION_INSET, face.top + CAPTION_INSET, face.right - CAPTION_INSET,
                   face.bottom - CAPTION_INSET};
  return {label.left > inner.left ? label.left : inner.left, label.top > inner.top ? label.top : inner.top,
          label.right < inner.right ? label.right : inner.right,
          label.bottom < inner.bottom ? label.bottom : inner.bottom};
}

// The part of a label's place that no control covers (an edit laid over the
// picture hides whatever is drawn under it): where a control overlaps the
// place, the largest strip of it beside the control, left, right, above or
// below. Empty when the controls cover it all.
inline RECT UncoveredPart(RECT place, std::span<const RECT> controls) {
  for (const RECT& c : controls) {
    if (!Overlaps(c, place) || place.IsEmpty()) continue;
    const RECT strips[] = {
        {place.left, place.top, c.left, place.bottom},
        {c.right, place.top, place.right, place.bottom},
        {place.left, place.top, place.right, c.top},
        {place.left, c.bottom, place.right, place.bottom},
    };
    RECT best{place.left, place.top, place.left, place.top};
    for (const RECT& strip : strips) {
      const long area = strip.IsEmpty() ? 0 : static_cast<long>(strip.Width()) * strip.Height();
      const long bestArea = best.IsEmpty() ? 0 : static_cast<long>(best.Width()) * best.Height();
      if (area > bestArea) best = strip;
    }
    place = best;
  }
  return place;
}
