/*
 * Shows the keyboard of the device's layout family with two coloured markers under each key, and
 * an info panel that follows the key under the pointer. The screen edits a working copy,
 * m_keyTrigger, taken from theAppData.m_keyTrigger in OnSkinInit. Clicks either toggle a key's
 * selection or run a command. Set seeds theAppData.m_triggerEdit from one selected key, runs the
 * value editor, and on IDOK copies the edited triple into every selected key. Read and Write pass
 * the table through theAppData around a progress job, and OK hands the copy back before ending.
 */
#include "app/trigger/dialog_trigger.h"

#include <span>

#include "app/core/app_data.h"
#include "app/core/dialog_progress.h"
#include "app/core/language.h"
#include "app/core/messages.h"
#include "app/core/vell_app.h"
#include "app/layout/key_layouts.h"
#include "app/layout/screen_records.h"
#include "app/track/dialog_track.h"
#include "app/trigger/dialog_trigger_set.h"
#include "platform/draw.h"
#include "platform/services/dialogs.h"
#include "platform/skin.h"

namespace {

using platform::TruncToInt;

// Only buttons light up under the pointer; keys never do.
constexpr CSkinDialog::WindowButton kTriggerWindowButtons[] = {{TRIGGER_ITEM_CLOSE, CSkinDialog::ItemWord::Close}};

// The hover limit is tied to IsKey, which counts only ids above ITEM_KEY_BASE as keys, so the
// limit sits at the first key id.
CSkinDialog::SkinStyle TriggerStyle() {
  CSkinDialog::SkinStyle style = TriggerScreenStyle(TRIGGER_COLOR_KEY);
  style.windowButtons = kTriggerWindowButtons;
  style.hoverIdLimit = ITEM_KEY_BASE + 1;
  style.titleLabelId = TRIGGER_LABEL_TITLE;
  return style;
}

// Marker size and distance from the key's centre, in design pixels.
constexpr int kMarkerOuter = 12;
constexpr int kMarkerInner = 2;
constexpr int kMarkerHeight = 5;

}  // namespace

// The record count passed here must cover the fixed records plus the largest family's keys,
// because BuildFamily writes both into m_skinItems.
VellDialogTrigger::VellDialogTrigger() : CSkinDialog(TRIGGER_ITEM_COUNT, TriggerStyle()) {
  // Selected keys and hovered buttons both come from the highlight picture.
  SetSkinPictures(&theApp.m_hbmTrigger, &theApp.m_hbmTriggerHighlight, &theApp.m_hbmTriggerHighlight);
}

VellDialogTrigger::~VellDialogTrigger() = default;

// ---------------------------------------------------------------------------
// Layout

void VellDialogTrigger::BuildFamily(LayoutFamily family) {
  // The fixed records fill m_skinItems from index 0, and the returned index is where the key
  // records start. For example, if there are N fixed records, the first key lands at index N.
  const int next = WriteFixedRecords(TriggerFixedItems(), m_skinItems, 0);
  if (const KeyLayout* keys = KeyLayoutOfFamily(family)) {
    // A key is picked for a setting and dropped again.
    WriteKeyRecords(*keys, TriggerKeyRects(family), m_skinItems, next, platform::AccessibleRole::CheckBox);
  }
}

// Each builder only names its family; BuildFamily does all the work.
void VellDialogTrigger::BuildLayout82() { BuildFamily(LayoutFamily::Keys82); }
void VellDialogTrigger::BuildLayout108() { BuildFamily(LayoutFamily::Keys108); }
void VellDialogTrigger::BuildLayout87() { BuildFamily(LayoutFamily::Keys87); }
void VellDialogTrigger::BuildLayout68() { BuildFamily(LayoutFamily::Keys68); }
void VellDialogTrigger::BuildLayout99() { BuildFamily(LayoutFamily::Keys99); }

// With LayoutFamily::None nothing is written, not even the fixed buttons.
void VellDialogTrigger::BuildLayout() {
  switch (FamilyOfDeviceType(theAppData.m_nDeviceType)) {
    case LayoutFamily::Keys82: BuildLayout82(); break;
    case LayoutFamily::Keys108: BuildLayout108(); break;
    case LayoutFamily::Keys87: BuildLayout87(); break;
    case LayoutFamily::Keys68: BuildLayout68(); break;
    case LayoutFamily::Keys99: BuildLayout99(); break;
    case LayoutFamily::None: break;
  }
}

// Marker colours are stored at TRIGGER_MARKER_FIRST + i, so MarkerColour can index them by travel
// value directly. Slots below that stay zero, which is the same value as RGB(0, 0, 0). Travel and
// threshold texts are likewise stored at their own value, and unset slots stay empty.
void VellDialogTrigger::FillTables() {
  for (std::size_t i = 0; i < TRIGGER_MARKER_COLOURS.size(); ++i) {
    m_crMarker[TRIGGER_MARKER_FIRST + i] = TRIGGER_MARKER_COLOURS[i];
  }
  for (int v = TRIGGER_TRAVEL_TEXT_MIN; v <= TRIGGER_TRAVEL_TEXT_MAX; ++v) {
    m_strTravel[static_cast<std::size_t>(v)] = TravelText(v, TRIGGER_INFO_UNIT);
  }
  for (int t = 0; t <= TRIGGER_THRESHOLD_MAX; ++t) {
    m_strThreshold[static_cast<std::size_t>(t)] = ThresholdText(t, TRIGGER_INFO_UNIT);
  }
}

// The panel must exist before its font is fitted and its colours are set. It shows the legend
// (line heads only) until a key is hovered.
void VellDialogTrigger::OnSkinInit() {
  const double s = Scale();
  m_editInfo.Create(*this, TRIGGER_INFO_STYLE, TriggerInfoPanelRect(s));
  m_editInfo.SetFont(InfoPanelFont(m_editInfo, s, theAppData.m_strLanguage));
  OnCtlColor();
  m_editInfo.HideCaret(true);
  m_editInfo.OnSetFocus([this] { OnEnSetfocusEditInfo(); });
  m_editInfo.SetText(TriggerInfoLegend(theAppData.m_strLanguage));

  FillTables();
  // The working copy is taken once, here. Later changes to theAppData.m_keyTrigger are seen only
  // through a Read.
  m_keyTrigger = theAppData.m_keyTrigger;
  m_bAllSelected = 0;
  m_nSelectedKeys = 0;
}

void VellDialogTrigger::OnCtlColor() { m_editInfo.SetColors(TRIGGER_INFO_TEXT, TRIGGER_INFO_GROUND); }

void VellDialogTrigger::OnEnSetfocusEditInfo() { m_editInfo.HideCaret(true); }

// ---------------------------------------------------------------------------
// Painting

bool VellDialogTrigger::IsKey(const SkinItem& item) const {
  // Key index 0 and anything at or above KEY_ARRAY_SIZE are rejected, so every caller that indexes
  // m_keyTrigger by m_nKeyIndex stays inside the array.
  return item.m_nId > ITEM_KEY_BASE && item.m_nKeyIndex > 0 && item.m_nKeyIndex < KEY_ARRAY_SIZE;
}

// A travel value outside the array paints black rather than reading out of bounds.
COLORREF VellDialogTrigger::MarkerColour(int travel) const {
  return travel >= 0 && travel < static_cast<int>(m_crMarker.size()) ? m_crMarker[static_cast<std::size_t>(travel)]
                                                                     : RGB(0, 0, 0);
}

// Only key records get markers drawn over the stretched picture; every other record draws nothing
// extra here.
void VellDialogTrigger::DrawItemOverStretch(platform::Painter& painter, const SkinItem& item, int) {
  if (IsKey(item)) DrawMarkers(painter, item);
}

// Worked example at s = 2, cx = 100, b = 200: top is 200 - 10 = 190. The upper marker spans
// 76..96, left of centre, and the lower marker spans 104..124, right of centre. The upper marker
// is coloured by nUpper and the lower one by nLower.
void VellDialogTrigger::DrawMarkers(platform::Painter& painter, const SkinItem& item) {
  // Values from the keyboard may lie outside the bounds: the copy is
  // normalised so that every colour and text exists.
  KeyTrigger& trigger = m_keyTrigger[static_cast<std::size_t>(item.m_nKeyIndex)];
  // The normalised limits are written back into the working copy, so a later Write or OK sends
  // them. The threshold is left as it was.
  trigger = NormalisedLimits(trigger);
  const double s = Scale();
  const RECT& r = item.m_rect;
  const int cx = r.left + (r.right - r.left) / 2;
  const int b = r.bottom;
  const int top = TruncToInt(b - kMarkerHeight * s);
  const RECT upper{TruncToInt(cx - kMarkerOuter * s), top, TruncToInt(cx - kMarkerInner * s), b};
  const RECT lower{TruncToInt(cx + kMarkerInner * s), top, TruncToInt(cx + kMarkerOuter * s), b};
  const COLORREF upperColour = MarkerColour(trigger.nUpper);
  const COLORREF lowerColour = MarkerColour(trigger.nLower);
  painter.Rectangle(upper, upperColour, upperColour);
  painter.Rectangle(lower, lowerColour, lowerColour);
}

// The panel is refreshed on every repaint after the base has painted, and skipped while the window
// is minimised.
void VellDialogTrigger::OnPaint(platform::Painter& painter) {
  CSkinDialog::OnPaint(painter);
  if (IsIconic()) return;
  UpdateInfoPanel();
}

std::u16string VellDialogTrigger::InfoText(const KeyTrigger& trigger) const {
  // A step above the bound shows as step 0; the copy keeps it.
  return TriggerInfoText(theAppData.m_strLanguage, TextAt(m_strTravel, trigger.nUpper),
                         TextAt(m_strTravel, trigger.nLower),
                         TextAt(m_strThreshold, ShownThresholdStep(trigger.nThreshold)));
}

// The search starts from TRIGGER_INFO_FONT at this scale. TriggerInfoTexts supplies the legend and
// every value combination to fit.
int VellDialogTrigger::InfoPanelFont(const platform::Edit& panel, double scale, const std::string& language) {
  // One font for every text the panel shows, so it keeps its size from key
  // to key; no value is ever cut.
  return panel.FittingFont(TriggerInfoTexts(language), SkinFontIndex(TruncToInt(TRIGGER_INFO_FONT * scale)));
}

void VellDialogTrigger::UpdateInfoPanel() {
  // Paints can arrive before OnSkinInit has created the panel.
  if (!m_editInfo.IsCreated()) return;
  // The last key under the pointer wins; with none the panel keeps its text.
  const SkinItem* hovered = nullptr;
  for (const SkinItem& item : m_skinItems) {
    // Label records are skipped, so the hover test uses only the key's button record.
    if (IsKey(item) && !item.m_bLabel && PtInRect(item.m_rect, m_ptMouse)) hovered = &item;
  }
  if (!hovered) return;
  const std::u16string text = InfoText(m_keyTrigger[static_cast<std::size_t>(hovered->m_nKeyIndex)]);
  // The text is set only when it differs, so repeated paints over the same key do not rewrite the
  // panel.
  if (text != m_editInfo.GetText()) m_editInfo.SetText(text);
}

// ---------------------------------------------------------------------------
// Commands

void VellDialogTrigger::OnItemClick(int id, int index) {
  // A negative index means no record was hit.
  if (index < 0) return;
  SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  // Keys are handled before the switch, so no key id ever reaches it.
  if (IsKey(item)) {
    ToggleKey(item);
    return;
  }
  switch (id) {
    case TRIGGER_ITEM_CLOSE:
    // Closing or cancelling drops the working copy. theAppData.m_keyTrigger still holds whatever
    // an earlier Write put there.
    case TRIGGER_ITEM_CANCEL: EndDialog(IDCANCEL); break;
    case TRIGGER_ITEM_SELECT_ALL: SelectAll(); break;
    case TRIGGER_ITEM_SET: OnSet(); break;
    case TRIGGER_ITEM_READ: OnRead(); break;
    case TRIGGER_ITEM_WRITE: OnWrite(); break;
    case TRIGGER_ITEM_OK: OnStore(); break;
    case TRIGGER_ITEM_TRACK: RunTrack(); break;
    default: break;
  }
}

// The count moves by exactly one per toggle. m_bAllSelected is not touched, so Select All keeps
// its own mode even after single toggles.
void VellDialogTrigger::ToggleKey(SkinItem& item) {
  item.m_bSelected = item.m_bSelected ? 0 : 1;
  m_nSelectedKeys += item.m_bSelected ? 1 : -1;
  Invalidate();
}

// Select All flips its mode each time. The first press selects all N keys and sets the count to N;
// the next press clears them all and sets the count to 0.
void VellDialogTrigger::SelectAll() {
  const BYTE select = m_bAllSelected ? 0 : 1;
  int count = 0;
  for (SkinItem& item : m_skinItems) {
    if (!IsKey(item)) continue;
    item.m_bSelected = select;
    ++count;
  }
  m_bAllSelected = select;
  m_nSelectedKeys = select ? count : 0;
  Invalidate();
}

// This does not repaint; each caller invalidates afterwards.
void VellDialogTrigger::ClearSelection() {
  for (SkinItem& item : m_skinItems) {
    if (IsKey(item)) item.m_bSelected = 0;
  }
  m_bAllSelected = 0;
  m_nSelectedKeys = 0;
}

void VellDialogTrigger::OnSet() {
  if (m_nSelectedKeys == 0) return;
  // The seed: the selected key with the lowest key index, first in the array.
  for (const SkinItem& item : m_skinItems) {
    if (!IsKey(item) || !item.m_bSelected) continue;
    // EditorSeed normalises the limits and the threshold step, so the editor always starts from
    // values it can display and step.
    theAppData.m_triggerEdit = EditorSeed(m_keyTrigger[static_cast<std::size_t>(item.m_nKeyIndex)]);
    break;
  }
  // On cancel both the selection and the working copy stay as they were.
  if (RunEditor() != IDOK) return;
  for (SkinItem& item : m_skinItems) {
    if (!IsKey(item) || !item.m_bSelected) continue;
    // Every selected key receives the same triple.
    m_keyTrigger[static_cast<std::size_t>(item.m_nKeyIndex)] = theAppData.m_triggerEdit;
  }
  ClearSelection();
  Invalidate();
}

// The selection is cleared before the job runs. Only IDOK takes the table that the job left in
// theAppData; IDCANCEL reports a failure, and any other result stays silent.
void VellDialogTrigger::OnRead() {
  ClearSelection();
  const int result = RunJob(PROGRESS_READ_KEY_TRIGGER);
  // A failed job leaves the working copy as it was.
  if (result == IDOK) {
    m_keyTrigger = theAppData.m_keyTrigger;
    Say(TRIGGER_TEXT_DONE);
  } else if (result == IDCANCEL) {
    Say(MESSAGE_FAILED);
  }
  Invalidate();
}

// The copy is handed over before the job because the job works from theAppData. If the job fails,
// theAppData keeps the handed copy.
void VellDialogTrigger::OnWrite() {
  ClearSelection();
  theAppData.m_keyTrigger = m_keyTrigger;
  const int result = RunJob(PROGRESS_WRITE_KEY_TRIGGER);
  if (result == IDOK) {
    Say(TRIGGER_TEXT_DONE);
  } else if (result == IDCANCEL) {
    Say(MESSAGE_FAILED);
  }
  Invalidate();
}

// OK only stores; it writes nothing to the keyboard.
void VellDialogTrigger::OnStore() {
  theAppData.m_keyTrigger = m_keyTrigger;
  EndDialog(IDOK);
}

int VellDialogTrigger::RunEditor() {
  VellDialogTriggerSet dlg;
  return dlg.DoModal();
}

int VellDialogTrigger::RunTrack() {
  VellDialogTrack dlg;
  return dlg.DoModal();
}

int VellDialogTrigger::RunJob(int job) {
  CVellDialogProgress dlg;
  // The mode must be set before DoModal, since it picks the job the progress dialog runs.
  dlg.m_nMode = job;
  return dlg.DoModal();
}

void VellDialogTrigger::Say(const std::u16string& text) { platform::AppMessageBox(text, MB_OK); }
