#include "app/keymap/dialog_virtual.h"

#include <algorithm>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/core/vell_app.h"
#include "app/keymap/virtual_keyboard_layout.h"
#include "platform/services/pump.h"
#include "platform/skin.h"

namespace {

constexpr CSkinDialog::WindowButton kVirtualWindowButtons[] = {{VIRTUAL_ITEM_CLOSE, CSkinDialog::ItemWord::Close}};

CSkinDialog::SkinStyle VirtualStyle() {
  CSkinDialog::SkinStyle style;
  style.windowButtons = kVirtualWindowButtons;
  style.colorKey = VIRTUAL_COLOR_KEY;
  style.labelScale = CSkinDialog::LabelScale::Truncate;
  style.centreOnOwner = true;
  // The texts of OK and Cancel lie inside their buttons, which come first.
  style.labelsClickable = true;
  // The title label carries the close box's id.
  style.titleLabelId = VIRTUAL_ITEM_CLOSE;
  return style;
}

// The first part of the status line: its format by language and mode, or
// null for a language code that is none of the three.
const char16_t* StatusFormat(const std::string& language, int mode) {
  const bool single = mode == VIRTUAL_MODE_SINGLE;
  if (language == LANG_CHINESE) return single ? u"单键：" : u"组合键：";
  if (language == LANG_ENGLISH) return single ? u"Single:" : u"Combo:";
  if (language == LANG_KOREAN) return single ? u"단일 매크로:" : u"키 조합:";
  return nullptr;
}

}  // namespace

VellDialogVirtual::VellDialogVirtual() : CSkinDialog(VIRTUAL_ITEM_COUNT, VirtualStyle()) {
  SetSkinPictures(&theApp.m_hbmVirtual, &theApp.m_hbmVirtualHover, &theApp.m_hbmVirtualSelected);
}

VellDialogVirtual::~VellDialogVirtual() = default;

int VellDialogVirtual::FindKeyItem(int hwCode) const {
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    const SkinItem& item = m_skinItems[i];
    if (item.m_nId >= VIRTUAL_KEY_FIRST_ID && item.m_nKeyIndex == hwCode) return static_cast<int>(i);
  }
  return 0;
}

void VellDialogVirtual::BuildLayout() {
  FillVirtualKeyboardItems(m_skinItems.data(), static_cast<int>(m_skinItems.size()));
}

void VellDialogVirtual::OnSkinInit() {
  if (m_nMode == VIRTUAL_MODE_SINGLE) {
    const int i = FindKeyItem(theAppData.m_nVirtualKeySingle);
    if (i > 0) m_skinItems[static_cast<std::size_t>(i)].m_bSelected = 1;
  } else if (m_nMode == VIRTUAL_MODE_COMBO) {
    // A combination always starts empty; the opener's is not shown.
    theAppData.m_nVirtualKeyCombo.fill(0);
    theAppData.m_nVirtualKeyComboCount = 0;
  }
  PlaceStatusLine();
  UpdateStatus();
}

RECT VellDialogVirtual::StatusRect(double s) {
  const RECT& area = VIRTUAL_STATUS_AREA;
  const int left = platform::TruncToInt(area.left * s);
  const int top = platform::TruncToInt(area.top * s) + 1;
  const int width = platform::TruncToInt(area.Width() * s);
  const int height = platform::TruncToInt(area.Height() * s) + 1;
  return {left, top, left + width, top + height};
}

void VellDialogVirtual::PlaceStatusLine() {
  const double s = Scale();
  m_editStatus.Create(*this, VIRTUAL_STATUS_STYLE, StatusRect(s));
  m_editStatus.SetFont(platform::TruncToInt(VIRTUAL_STATUS_FONT * s));
  OnCtlColor();
  m_editStatus.HideCaret(true);
  m_editStatus.OnSetFocus([this] { OnEnSetfocusEdit(); });
}

void VellDialogVirtual::OnCtlColor() { m_editStatus.SetColors(VIRTUAL_STATUS_TEXT, VIRTUAL_STATUS_GROUND); }

void VellDialogVirtual::OnEnSetfocusEdit() { m_editStatus.HideCaret(true); }

COLORREF VellDialogVirtual::LabelColour(const SkinItem&) const { return VIRTUAL_LABEL_COLOUR; }

std::u16string VellDialogVirtual::StatusLine(const std::string& language, int mode,
                                             std::span<const std::u16string> names) {
  const char16_t* format = StatusFormat(language, mode);
  if (names.empty() || (!format && mode == VIRTUAL_MODE_SINGLE)) return {};
  // Without a first part the further keys of a combination still follow.
  std::u16string text = format ? format + names[0] : std::u16string();
  for (std::size_t i = 1; i < names.size(); ++i) text += u"+" + names[i];
  return text;
}

std::u16string VellDialogVirtual::StatusText() const {
  if (m_nMode != VIRTUAL_MODE_SINGLE && m_nMode != VIRTUAL_MODE_COMBO) return {};
  std::vector<std::u16string> names;
  if (m_nMode == VIRTUAL_MODE_SINGLE) {
    names.push_back(theAppData.GetDeviceCodeName(theAppData.m_nVirtualKeySingle));
  } else {
    const auto& combo = theAppData.m_nVirtualKeyCombo;
    const int count = std::max(1, std::min(theAppData.m_nVirtualKeyComboCount, VIRTUAL_COMBO_MAX));
    for (int i = 0; i < count; ++i) names.push_back(theAppData.GetDeviceCodeName(combo[static_cast<std::size_t>(i)]));
  }
  return StatusLine(theAppData.m_strLanguage, m_nMode, names);
}

int VellDialogVirtual::StatusFont(const platform::Edit& status, double scale, const std::u16string& text) {
  return status.FittingFont({&text, 1}, platform::TruncToInt(VIRTUAL_STATUS_FONT * scale));
}

void VellDialogVirtual::UpdateStatus() {
  if (!m_editStatus.IsCreated()) return;
  const std::u16string text = StatusText();
  if (text == m_editStatus.GetText()) return;
  // A long combination takes a smaller font rather than running off the line.
  m_editStatus.SetFont(StatusFont(m_editStatus, Scale(), text));
  m_editStatus.SetText(text);
}

void VellDialogVirtual::OnPaint(platform::Painter& painter) {
  CSkinDialog::OnPaint(painter);
  UpdateStatus();
}

void VellDialogVirtual::OnLButtonUp(POINT client) {
  // A double click seen meanwhile was handled by its own handler: this
  // release does nothing.
  const platform::PumpResult pumped =
      platform::PumpMessagesFor(VIRTUAL_CLICK_GUARD_MS, platform::PumpUntil::DoubleClick);
  if (pumped.doubleClick || !IsWindow()) return;
  CSkinDialog::OnLButtonUp(client);
}

void VellDialogVirtual::OnLButtonDblClk(POINT client) {
  if (m_nMode != VIRTUAL_MODE_SINGLE) return;
  // The double click's own release toggles the key first.
  platform::PumpMessagesFor(VIRTUAL_DOUBLE_CLICK_WAIT_MS, platform::PumpUntil::ButtonUp);
  if (!IsWindow()) return;
  const int index = ItemAt(client);
  if (index < 0) return;
  const SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  if (!IsVirtualKeyId(item.m_nId)) return;
  // The double-clicked key is the result whatever the toggle did.
  theAppData.m_nVirtualKeySingle = item.m_nKeyIndex;
  EndDialog(IDOK);
}

void VellDialogVirtual::OnItemClick(int id, int index) {
  if (IsVirtualKeyId(id)) {
    TogglePick(index);
    return;
  }
  if (id == VIRTUAL_ITEM_CLOSE || id == VIRTUAL_ITEM_CANCEL) {
    EndDialog(IDCANCEL);
  } else if (id == VIRTUAL_ITEM_OK) {
    EndDialog(IDOK);
  }
}

void VellDialogVirtual::TogglePick(int index) {
  SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  item.m_bSelected = item.m_bSelected ? 0 : 1;
  if (m_nMode == VIRTUAL_MODE_SINGLE) {
    PickSingle(index);
  } else if (m_nMode == VIRTUAL_MODE_COMBO) {
    PickCombo(index);
  }
  Invalidate();
}

void VellDialogVirtual::PickSingle(int index) {
  // At most one key is selected: the previous pick goes, which is the
  // clicked key itself when the user clicks the pick again.
  const int previous = FindKeyItem(theAppData.m_nVirtualKeySingle);
  if (previous > 0) m_skinItems[static_cast<std::size_t>(previous)].m_bSelected = 0;
  const SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  theAppData.m_nVirtualKeySingle = item.m_bSelected ? item.m_nKeyIndex : 0;
}

void VellDialogVirtual::PickCombo(int index) {
  SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  auto& combo = theAppData.m_nVirtualKeyCombo;
  int& count = theAppData.m_nVirtualKeyComboCount;
  if (item.m_bSelected) {
    if (count >= VIRTUAL_COMBO_MAX) {
      item.m_bSelected = 0;  // a seventh key is refused silently
      return;
    }
    combo[static_cast<std::size_t>(count++)] = item.m_nKeyIndex;
    return;
  }
  if (count <= 0) return;
  --count;
  // The remaining codes keep their order without gaps.
  const auto it = std::find(combo.begin(), combo.end(), item.m_nKeyIndex);
  if (it != combo.end()) std::copy(it + 1, combo.end(), it);
  combo.back() = 0;
}
