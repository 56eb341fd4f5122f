/*
 * Runs the settings dialog for one key's assignment on one layer. Opening creates the edits and
 * scroll bars, resets the working flags, copies the three stored libraries (combination, macro,
 * emulation) into working lists, reads the key's stored mode and opens the page that shows it.
 * Each paint first pushes the working state into the skin items and edits for the shown page, and
 * clicks go through OnItemClick. OK writes what the shown page holds into the key's slot in
 * theAppData and writes the libraries back. m_nPage counts pages from 1, while SelectPage and the
 * page tables take an index from 0.
 */
#include "app/keymap/dialog_key_map_settings.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/core/app_data.h"
#include "app/core/decimal.h"
#include "app/core/key_tables.h"
#include "app/core/language.h"
#include "platform/core/vkeys.h"
#include "platform/services/pump.h"
#include "platform/skin.h"

namespace {

// The dialog's only window button: KM_CLOSE, drawn with the close word.
constexpr CSkinDialog::WindowButton kKeyMapWindowButtons[] = {{KM_CLOSE, CSkinDialog::ItemWord::Close}};

// The style handed to the base constructor; labels are truncated to fit, the window is centred on
// its owner and labels take clicks like buttons.
CSkinDialog::SkinStyle KeyMapStyle() {
  CSkinDialog::SkinStyle style;
  style.windowButtons = kKeyMapWindowButtons;
  style.colorKey = KEYMAP_COLOR_KEY;
  style.labelScale = CSkinDialog::LabelScale::Truncate;
  style.centreOnOwner = true;
  style.labelsClickable = true;
  style.rowCaptions = true;
  style.hideInvisibleLabels = true;
  style.titleLabelId = KM_TITLE;
  style.namedSets = KeyMapNamedSets();
  return style;
}

// What each page shows of the four edits: shown, enabled.
struct EditState {
  // A shown edit can still be disabled, as the delay edit is on the macro page until PreparePage
  // enables it.
  bool shown, enabled;
};
struct PageEdits {
  EditState value, delay, inlineEdit, combo;
};
constexpr EditState kOff{false, false};
// Rows by page index from 0: page 1 shows only the combination edit, page 2 the number edit and a
// disabled delay edit, page 3 only the number edit, and pages 4 to 7 no edit.
constexpr PageEdits kPageEdits[KEYMAP_PAGE_COUNT] = {
    {kOff, kOff, kOff, {true, true}},
    {{true, true}, {true, false}, kOff, kOff},
    {{true, true}, kOff, kOff, kOff},
    {kOff, kOff, kOff, kOff},
    {kOff, kOff, kOff, kOff},
    {kOff, kOff, kOff, kOff},
    {kOff, kOff, kOff, kOff},
};

void Apply(platform::Edit& edit, EditState state) {
  edit.Show(state.shown);
  edit.EnableWindow(state.enabled);
}

// Origin and size are scaled and truncated separately, so the right edge can differ from a scaled
// right edge: x=5, width=5, s=1.5 gives left 7 and right 7+7=14, not trunc(10*1.5)=15.
RECT Scaled(int x, int y, int width, int height, double s) {
  const int left = platform::TruncToInt(x * s);
  const int top = platform::TruncToInt(y * s);
  return {left, top, left + platform::TruncToInt(width * s), top + platform::TruncToInt(height * s)};
}

// Puts the library's cursor on the entry holding `stored` (a new entry when
// none does) and shows that entry's content.
void SelectStoredEntry(CItemList& library, CItemList& content, const CItemList& stored) {
  // The content list then takes the library's child at the cursor, so both lists show the same
  // entry.
  library.SelectOrAppend(stored);
  content = library.GetChild(library.m_nCursorPos);
}

// The key being edited: an index 1..108 and a layer 0 or 1.
bool HasValidTarget() {
  // The layer must be exactly LAYER_BASE or LAYER_FN; any other level counts as no target.
  return theAppData.m_nEditKeyIndex >= 1 && theAppData.m_nEditKeyIndex <= MAX_KEY_COUNT &&
         (theAppData.m_nLevel == LAYER_BASE || theAppData.m_nLevel == LAYER_FN);
}

// Default codes by range.
constexpr int DEFAULT_SLEEP = 76;
// OnDefault tests these ranges in a fixed order: 76 (sleep) lies below 108 and so is tested first,
// and 108 starts the media range exactly where the single-key range ends.
constexpr int DEFAULT_SINGLE_BELOW = 108;
constexpr int DEFAULT_SINGLE_EXTRA = 204;
constexpr int DEFAULT_SINGLE_FIRST = 210, DEFAULT_SINGLE_LAST = 221;
constexpr int DEFAULT_MEDIA_FIRST = 108, DEFAULT_MEDIA_LAST = 125;
constexpr int DEFAULT_MOUSE_FIRST = 126, DEFAULT_MOUSE_LAST = 134;
constexpr int kDefaultMouseExtra[] = {157, 158, 173, 198};
constexpr int DEFAULT_UNCHANGED_FIRST = 199, DEFAULT_UNCHANGED_LAST = 203;

}  // namespace

CVellDialogKeyMapSettings::CVellDialogKeyMapSettings() : CSkinDialog(KEYMAP_ITEM_COUNT, KeyMapStyle()) {
  // Page 1's picture sets the window's size.
  const auto& first = theApp.m_hbmKeyMapPage[0];
  // The three pictures are normal, hover and selected; SelectPage later swaps in the shown page's
  // set.
  SetSkinPictures(&first[0], &first[1], &first[2]);
}

CVellDialogKeyMapSettings::~CVellDialogKeyMapSettings() = default;

// ---- opening -----------------------------------------------------------------

bool CVellDialogKeyMapSettings::OnInitDialog() {
  // The edits and bars must exist before the base OnInitDialog, which calls OnSkinInit and moves
  // them.
  DoDataExchange();
  m_hWndSelf = GetSafeHwnd();
  // Needs m_hWndSelf, so it comes after the handle is taken.
  CreateTooltip();
  // Places the window, fills and scales the records, then OnSkinInit.
  return CSkinDialog::OnInitDialog();
}

void CVellDialogKeyMapSettings::DoDataExchange() {
  // Makes the call do nothing the second time, so no edit or bar is created twice.
  if (m_editValue.IsCreated()) return;
  // Both number edits start at the English position; PlaceEdits moves them for the language once
  // the scale is known.
  const RECT number = KeyMapNumberEdit(KEYMAP_EDIT_VALUE_X_ENGLISH, KEYMAP_EDIT_VALUE_Y);
  const RECT delay = KeyMapNumberEdit(KEYMAP_EDIT_VALUE_X_ENGLISH, KEYMAP_EDIT_DELAY_Y);
  // The edits' names, ours: the number field is the play count on the macro
  // page and the repeat interval on the emulation page.
  static constexpr LanguageTexts kPlayCount{u"재생 횟수", u"播放次数", u"Play count"};
  static constexpr LanguageTexts kInterval{u"반복 간격", u"重复间隔", u"Repeat interval"};
  static constexpr LanguageTexts kDelay{u"지연 시간", u"延迟时间", u"Delay"};
  static constexpr LanguageTexts kEntryName{u"이름", u"名称", u"Name"};
  static constexpr LanguageTexts kCombination{u"조합 키 입력", u"组合键输入", u"Combination keys"};
  // Each callable reads the language when called, so an edit's name follows the language in use at
  // that moment.
  const auto named = [](const LanguageTexts& texts) {
    return [&texts] { return std::u16string(texts.In(theAppData.m_strLanguage)); };
  };
  // The name is chosen at call time: the repeat interval on the emulation page and the play count
  // on every other page.
  CreateEdit(m_editValue, platform::ES_NUMBER | platform::ES_AUTOHSCROLL, number, [this] {
    const LanguageTexts& name = m_nPage == KeyMapPageOf(KM_EMU_ROW_FIRST) ? kInterval : kPlayCount;
    return std::u16string(name.In(theAppData.m_strLanguage));
  });
  CreateEdit(m_editDelay, platform::ES_NUMBER | platform::ES_AUTOHSCROLL, delay, named(kDelay));
  CreateEdit(m_editInline, platform::ES_CENTER | platform::ES_AUTOHSCROLL, KEYMAP_EDIT_INLINE, named(kEntryName));
  CreateEdit(m_editCombo, KEYMAP_COMBO_STYLE, KEYMAP_EDIT_COMBO, named(kCombination));
  // Sets each edit's colours at once, before any paint asks for them.
  for (platform::Edit* edit : {&m_editValue, &m_editDelay, &m_editInline, &m_editCombo}) OnCtlColor(*edit);
  m_editValue.OnChange([this] { OnEnChangeEditValue(); });
  m_editDelay.OnChange([this] { OnEnChangeEditDelay(); });
  m_editInline.OnKillFocus([this] { OnEnKillfocusEditInline(); });
  m_editCombo.OnSetFocus([this] { OnEnSetfocusEditCombo(); });
  // The bars are made at page 1's places and scale 1.0; SelectPage resizes, fills and shows or
  // hides them for the chosen page.
  const KeyMapPageBars& bars = KEYMAP_PAGE_BARS[0];
  m_scrollList.Create(*this, KeyMapBarRect(bars.list, 1.0));
  m_scrollContent.Create(*this, KeyMapBarRect(bars.content, 1.0));
}

void CVellDialogKeyMapSettings::CreateTooltip() {
  m_tooltip.Create(m_hWndSelf);
  // The tooltip stays off until ShowHoverTip finds an item under the mouse.
  m_tooltip.Activate(false);
  m_tooltip.SetTipTextColor(TIP_TEXT_COLOUR);
  m_tooltip.SetTipBkColor(TIP_BACK_COLOUR);
  m_tooltip.SetDelayTime(TIP_DELAY_MS);
  // One tool covers the whole dialog with empty text; ShowHoverTip swaps in the hovered item's
  // tip.
  m_tooltip.AddTool(m_hWndSelf, u"");
}

void CVellDialogKeyMapSettings::BuildLayout() {
  // The items depend on theAppData.m_nDeviceType.
  FillKeyMapItems(m_skinItems.data(), static_cast<int>(m_skinItems.size()), theAppData.m_nDeviceType);
}

void CVellDialogKeyMapSettings::OnSkinInit() {
  // The order matters: CopyLibraries fills the working libraries that LoadStoredAssignment then
  // searches and selects in.
  ResetWorkingState();
  PlaceEdits();
  m_scrollList.SetBitmap(&theApp.m_hbmScrollBar);
  m_scrollContent.SetBitmap(&theApp.m_hbmScrollBar);
  CopyLibraries();
  // LoadStoredAssignment gives a page from 1 and SelectPage takes an index from 0, hence the minus
  // one.
  SelectPage(LoadStoredAssignment() - 1);
}

void CVellDialogKeyMapSettings::ResetWorkingState() {
  m_bRenaming = 0;
  m_bRecordSingle = m_bRecordCombo = m_bRecordMacro = m_bRecordEmu = FALSE;
  m_bEditingDelay = FALSE;
  m_nLastKey = m_nSingleKey = -1;
  m_nSelMedia = m_nSelMouse = m_nSelFunction = m_nSelPower = -1;
  // The single-key radio is the default choice of page 1.
  m_bSingle = TRUE;
}

void CVellDialogKeyMapSettings::PlaceEdits() {
  const double s = Scale();
  const std::string& language = theAppData.m_strLanguage;
  const bool english = language == LANG_ENGLISH;
  // Only these three languages move the number edits; any other keeps the unscaled English place
  // set in DoDataExchange.
  if (english || language == LANG_CHINESE || language == LANG_KOREAN) {
    const int x = english ? KEYMAP_EDIT_VALUE_X_ENGLISH : KEYMAP_EDIT_VALUE_X_OTHER;
    const SIZE size = KEYMAP_EDIT_NUMBER_SIZE;
    m_editValue.MoveWindow(Scaled(x, KEYMAP_EDIT_VALUE_Y, size.cx, size.cy, s));
    m_editDelay.MoveWindow(Scaled(x, KEYMAP_EDIT_DELAY_Y, size.cx, size.cy, s));
  }
  // Font sizes scale with the dialog and are truncated, like the rectangles.
  const int font = SharedFontIndex(platform::TruncToInt(KEYMAP_EDIT_FONT * s));
  for (platform::Edit* edit : {&m_editValue, &m_editDelay, &m_editInline}) edit->SetFont(font);
  const RECT& combo = KEYMAP_EDIT_COMBO;
  m_editCombo.MoveWindow(Scaled(combo.left, combo.top, combo.Width(), combo.Height(), s));
  m_editCombo.SetFont(SharedFontIndex(platform::TruncToInt(KEYMAP_COMBO_FONT * s)));
}

void CVellDialogKeyMapSettings::CopyLibraries() {
  struct Library {
    CItemList& named;
    CItemList& content;
    const CItemList& stored;
    int viewSize;
  };
  const Library libraries[] = {
      {m_listCombo, m_listComboKeys, theAppData.m_listPredefinedCombo, KEYMAP_PAGE_BARS[0].pageSize},
      {m_listMacro, m_listMacroEvents, theAppData.m_listPredefinedMacro, KEYMAP_PAGE_BARS[1].pageSize},
      {m_listEmu, m_listEmuKeys, theAppData.m_listPredefinedEmu, KEYMAP_PAGE_BARS[2].pageSize},
  };
  // For each library, the working library starts from the stored one, both lists get that page's
  // view size, and the content takes the entry under the library's cursor.
  for (const Library& l : libraries) {
    l.named = l.stored;
    l.named.m_nSizeOfView = l.viewSize;
    l.content.m_nSizeOfView = l.viewSize;
    l.content = l.named.GetChild(l.named.m_nCursorPos);
  }
}

// Keeps the two radios, their labels and m_bSingle in step; the radio not chosen is always
// cleared.
void CVellDialogKeyMapSettings::ChooseSingleRadio(bool single) {
  Item(KM_SINGLE).m_bSelected = single ? 1 : 0;
  Item(KM_SINGLE_LABEL).m_bSelected = single ? 1 : 0;
  Item(KM_COMBO).m_bSelected = single ? 0 : 1;
  Item(KM_COMBO_LABEL).m_bSelected = single ? 0 : 1;
  m_bSingle = single ? TRUE : FALSE;
}

// Returns the page to open, counted from 1, and primes the selection that page will show.
int CVellDialogKeyMapSettings::LoadStoredAssignment() {
  // A key or layer outside the tables opens page 1 with nothing chosen.
  if (!HasValidTarget()) {
    ChooseSingleRadio(true);
    return 1;
  }
  const auto slot = static_cast<std::size_t>(KeySlot(theAppData.m_nEditKeyIndex, theAppData.m_nLevel));
  const int code = theAppData.m_nHWCode[slot];
  const CItemList& stored = theAppData.m_listComboKey[slot];
  switch (theAppData.m_nMode[slot]) {
    case KEYMODE_SINGLE:
      ChooseSingleRadio(true);
      // The slot holds a device code; the page shows a key code, so it is converted back.
      m_nSingleKey = theAppData.KeyCodeOfDevice(code);
      return 1;
    case KEYMODE_COMBO:
      ChooseSingleRadio(false);
      SelectStoredEntry(m_listCombo, m_listComboKeys, stored);
      return 1;
    case KEYMODE_MACRO:
      SelectStoredEntry(m_listMacro, m_listMacroEvents, stored);
      return 2;
    case KEYMODE_EMULATE:
      SelectStoredEntry(m_listEmu, m_listEmuKeys, stored);
      return 3;
    case KEYMODE_MEDIA:
    case KEYMODE_MOUSE:
    case KEYMODE_FUNCTION:
    case KEYMODE_POWER: {
      // The inverse of CommitPage's KEYMODE_MEDIA + (page - 4), so a stored catalogue mode reopens
      // the page that wrote it and preselects its code.
      const int page = theAppData.m_nMode[slot] - KEYMODE_MEDIA + 4;
      CatalogueSelection(page) = code;
      return page;
    }
    default:
      // Any other mode opens page 1 with the single-key radio on and no key chosen.
      ChooseSingleRadio(true);
      return 1;
  }
}

// ---- pages and items -----------------------------------------------------------

int CVellDialogKeyMapSettings::FindItem(int id) const {
  // A linear search by id; it returns 0 both for the first item and for an id not present.
  for (std::size_t i = 0; i < m_skinItems.size(); ++i) {
    if (m_skinItems[i].m_nId == id) return static_cast<int>(i);
  }
  return 0;
}

// Takes the ids from firstId to lastId to sit at consecutive indices: id 200 at index 10 with
// lastId 203 repaints indices 10 to 13. A lastId of -1 means firstId alone, and the end is clamped
// to the item count.
void CVellDialogKeyMapSettings::InvalidateItems(int firstId, int lastId) {
  if (lastId == -1) lastId = firstId;
  if (firstId > lastId) return;
  const std::size_t first = static_cast<std::size_t>(FindItem(firstId));
  const std::size_t end = std::min(m_skinItems.size(), first + static_cast<std::size_t>(lastId - firstId) + 1);
  for (std::size_t i = first; i < end; ++i) InvalidateRect(m_skinItems[i].m_rect);
}

bool CVellDialogKeyMapSettings::IsOnShownPage(const SkinItem& item) const {
  // Ids from 1 to 99 appear on every page; higher ids only on the page KeyMapPageOf gives; ids of
  // 0 or less never.
  return item.m_nId > 0 && (item.m_nId < 100 || KeyMapPageOf(item.m_nId) == m_nPage);
}

bool CVellDialogKeyMapSettings::IsClickTarget(const SkinItem& item) const {
  // Shared ids take clicks on every page, whatever their number.
  return item.m_nId > 0 && (IsKeyMapSharedId(item.m_nId) || KeyMapPageOf(item.m_nId) == m_nPage);
}

bool CVellDialogKeyMapSettings::IsShown(const SkinItem& item, int) const { return IsOnShownPage(item); }

int CVellDialogKeyMapSettings::FocusGroup(const SkinItem& item, int index) const {
  // The tab and command ranges are tested before the id-100 test, so their items keep their own
  // groups even where their ids would fall in the page group.
  constexpr int kTabs = FOCUS_GROUP_COMMANDS, kPage = FOCUS_GROUP_COMMANDS + 1, kCommands = FOCUS_GROUP_COMMANDS + 2;
  if (item.m_nId >= KM_TAB_FIRST && item.m_nId <= KM_TAB_LAST) return kTabs;
  if (item.m_nId >= KM_CLEAR && item.m_nId <= KM_CANCEL) return kCommands;
  if (item.m_nId >= 100) return kPage;
  return CSkinDialog::FocusGroup(item, index);
}

bool CVellDialogKeyMapSettings::IsClickable(const SkinItem& item, int) const { return IsClickTarget(item); }

void CVellDialogKeyMapSettings::SelectPage(int n) {
  // An index outside the page count is ignored and nothing changes.
  if (n < 0 || n >= KEYMAP_PAGE_COUNT) return;
  m_nPage = n + 1;
  const auto& pictures = theApp.m_hbmKeyMapPage[static_cast<std::size_t>(n)];
  m_hbmPage = &pictures[0];
  m_hbmPageHover = &pictures[1];
  m_hbmPageSelected = &pictures[2];
  SetSkinPictures(m_hbmPage, m_hbmPageHover, m_hbmPageSelected);

  const PageEdits& edits = kPageEdits[n];
  Apply(m_editValue, edits.value);
  Apply(m_editDelay, edits.delay);
  Apply(m_editInline, edits.inlineEdit);
  Apply(m_editCombo, edits.combo);
  // The number field stands for another value on another page.
  NameControls();
  m_tooltip.Activate(false);

  // Only the first three pages have lists and so scroll bars; the others hide both.
  if (n < 3) {
    const KeyMapPageBars& place = KEYMAP_PAGE_BARS[n];
    // Page 1 has no content list; its second bar gets an empty range and stays hidden.
    const CItemList* lists[3][2] = {{&m_listCombo, nullptr},
                                    {&m_listMacro, &m_listMacroEvents},
                                    {&m_listEmu, &m_listEmuKeys}};
    const double s = Scale();
    struct Bar {
      CSkinScrollBar& bar;
      const CItemList* list;
      const KeyMapBarPlace& at;
    };
    const Bar bars[] = {{m_scrollList, lists[n][0], place.list}, {m_scrollContent, lists[n][1], place.content}};
    for (const Bar& b : bars) {
      SCROLLINFO info;
      info.fMask = SIF_ALL;
      info.nMin = 0;
      // Page 1's content bar has no list of its own: an empty range.
      info.nMax = b.list ? b.list->GetCount() + place.pageSize - 1 : 0;
      info.nPage = static_cast<UINT>(place.pageSize);
      info.nPos = 0;
      info.nTrackPos = 0;
      b.bar.SetScrollInfo(info, TRUE);
      if (b.list) {
        b.bar.ShowWindow();
      } else {
        b.bar.HideWindow();
      }
      b.bar.MoveWindow(KeyMapBarRect(b.at, s), true);
    }
  } else {
    m_scrollList.HideWindow();
    m_scrollContent.HideWindow();
  }
  Invalidate();
}

// ---- painting ----------------------------------------------------------------

void CVellDialogKeyMapSettings::SetEditText(platform::Edit& edit, const std::u16string& text) {
  // Only a change is written: the edits report every change of their text.
  if (edit.GetText() != text) edit.SetText(text);
}

// Writes each row's caption only under the current language, and marks as selected only the row
// whose index equals the list's cursor.
void CVellDialogKeyMapSettings::FillRows(const KeyMapRowRun& rows, const CItemList& list) {
  const std::string& language = theAppData.m_strLanguage;
  const int first = FindItem(rows.first);
  for (int k = 0; k < rows.Count(); ++k) {
    SkinItem& row = m_skinItems[static_cast<std::size_t>(first + k)];
    row.m_mapCaption[language] = list.GetItemText(k);
    row.m_bSelected = k == list.m_nCursorPos ? 1 : 0;
  }
}

// Joins the recorded key names with " + ", so Ctrl and C show as "Ctrl + C"; an empty list clears
// the edit.
void CVellDialogKeyMapSettings::ShowComboKeys() {
  std::u16string keys;
  for (std::size_t i = 0; i < m_listComboKeys.m_items.size(); ++i) {
    if (i > 0) keys += u" + ";
    keys += m_listComboKeys.m_items[i];
  }
  SetEditText(m_editCombo, keys);
}

// Label items are skipped; a chosen value of -1 clears every button unless one carries -1.
void CVellDialogKeyMapSettings::MarkFunctions(int firstId, int lastId, int chosen) {
  for (SkinItem& item : m_skinItems) {
    if (item.m_nId < firstId || item.m_nId > lastId || item.m_bLabel) continue;
    item.m_bSelected = item.m_nValue == chosen ? 1 : 0;
  }
}

// Runs at each paint, so the page always shows the working lists and selections as they stand.
void CVellDialogKeyMapSettings::PreparePage() {
  const std::string& language = theAppData.m_strLanguage;
  switch (m_nPage) {
    case 1: {
      Item(KM_SINGLE_KEY_LABEL).m_mapCaption[language] = theAppData.GetKeyName(m_nSingleKey, false);
      FillRows(KEYMAP_PAGE_ROWS[0].library, m_listCombo);
      ShowComboKeys();
      break;
    }
    case 2: {
      FillRows(KEYMAP_PAGE_ROWS[1].library, m_listMacro);
      FillRows(KEYMAP_PAGE_ROWS[1].content, m_listMacroEvents);
      SetEditText(m_editValue, DecimalText(m_listMacroEvents.m_nCycles));
      SetEditText(m_editDelay, DecimalText(m_listMacroEvents.m_nDelay));
      const int mode = m_listMacroEvents.m_nPlayMode;
      // Play modes 0, 1 and 2 map to the three radios; any other value selects none.
      Item(KM_PLAY_TIMES).m_bSelected = mode == 0 ? 1 : 0;
      Item(KM_PLAY_WHILE_PRESSED).m_bSelected = mode == 1 ? 1 : 0;
      Item(KM_PLAY_TOGGLE).m_bSelected = mode == 2 ? 1 : 0;
      const bool automatic = m_listMacroEvents.m_bIsAutoInterval;
      Item(KM_AUTO_DELAY).m_bSelected = automatic ? 1 : 0;
      Item(KM_RECORDED_DELAY).m_bSelected = automatic ? 0 : 1;
      // SelectPage starts the delay edit disabled; only automatic delays enable it.
      if (automatic) m_editDelay.EnableWindow(true);
      break;
    }
    case 3:
      FillRows(KEYMAP_PAGE_ROWS[2].library, m_listEmu);
      FillRows(KEYMAP_PAGE_ROWS[2].content, m_listEmuKeys);
      SetEditText(m_editValue, DecimalText(m_listEmuKeys.m_nDelay));
      break;
    case 4: MarkFunctions(KM_MEDIA_FIRST, KM_MEDIA_LAST, m_nSelMedia); break;
    case 5: MarkFunctions(KM_MOUSE_FIRST, KM_MOUSE_LAST, m_nSelMouse); break;
    case 6: MarkFunctions(KM_FUNCTION_FIRST, KM_FUNCTION_LAST, m_nSelFunction); break;
    case 7: MarkFunctions(KM_POWER_FIRST, KM_POWER_LAST, m_nSelPower); break;
    default: break;
  }
}

// The tooltip is switched off before the paint and switched back on afterwards only if the mouse
// still rests on an item with a tip.
void CVellDialogKeyMapSettings::OnPaint(platform::Painter& painter) {
  m_tooltip.Activate(false);
  PreparePage();
  CSkinDialog::OnPaint(painter);
  ShowHoverTip();
}

void CVellDialogKeyMapSettings::ShowHoverTip() {
  for (const SkinItem& item : m_skinItems) {
    // Labels, selected items and items on other pages never show a tip.
    if (!IsOnShownPage(item) || item.m_bLabel || item.m_bSelected) continue;
    if (!KeyMapHasTooltip(item.m_nId) || !PtInRect(item.m_rect, m_ptMouse)) continue;
    // If several items match, the last one's text is the one left shown.
    m_tooltip.Activate(true);
    m_tooltip.UpdateTipText(SkinText(item.m_mapTip, theAppData.m_strLanguage), m_hWndSelf);
  }
}

int CVellDialogKeyMapSettings::OnNcHitTest(POINT screen) { return CSkinDialog::OnNcHitTest(screen); }

// ---- commands ----------------------------------------------------------------

void CVellDialogKeyMapSettings::OnLButtonUp(POINT client) {
  // Half of a double click does nothing; the release after the double click
  // is a click of its own, so a double click acts once.
  const platform::PumpResult pumped = platform::PumpMessagesFor(CLICK_GUARD_MS);
  // The pump can run the message that closes the window, so the window is checked before the click
  // goes on.
  if (pumped.doubleClick || !IsWindow()) return;
  CSkinDialog::OnLButtonUp(client);
}

void CVellDialogKeyMapSettings::OnItemClick(int id, int index) {
  // A click while renaming first stores the name; only OK and Cancel go on to act.
  if (IsInlineEditOpen()) {
    OnEnKillfocusEditInline();
    if (id != KM_OK && id != KM_CANCEL) return;
  }
  // While recording, a click stops the recording and is consumed unless StopRecordingForClick lets
  // it through.
  if (IsRecording() && StopRecordingForClick(id)) return;
  // A catalogue click needs the item's index, since the button itself is changed.
  if (KeyMapCataloguePage(id) != 0 && index >= 0) {
    OnCatalogueClick(index);
    Invalidate();
    return;
  }
  if (IsKeyMapListRow(id)) {
    OnListRowClick(id);
    return;
  }
  if (id >= KM_TAB_FIRST && id <= KM_TAB_LAST) {
    // Tabs are consecutive ids; the first tab opens page index 0.
    SelectPage(id - KM_TAB_FIRST);
    return;
  }
  switch (id) {
    case KM_SINGLE:
    case KM_COMBO: OnSingleComboClick(id); break;
    case KM_CLEAR: OnClear(); break;
    case KM_DEFAULT: OnDefault(); break;
    // Returns without repainting, since OnOkItem ends the dialog itself.
    case KM_OK: OnOkItem(); return;
    case KM_CANCEL:
    case KM_CLOSE: EndDialog(IDCANCEL); return;
    case KM_VIRTUAL_SINGLE:
    case KM_VIRTUAL_COMBO: OnVirtualKeyboardClick(id); break;
    default:
      if (!OnRecordCommand(id) && !OnListCommand(id)) return;  // no command: default processing only
      break;
  }
  Invalidate();
}

int& CVellDialogKeyMapSettings::CatalogueSelection(int page) {
  // Maps a catalogue page to its selection; any page other than 4, 5 or 6 falls to the power
  // selection.
  switch (page) {
    case 4: return m_nSelMedia;
    case 5: return m_nSelMouse;
    case 6: return m_nSelFunction;
    default: return m_nSelPower;
  }
}

void CVellDialogKeyMapSettings::OnCatalogueClick(int index) {
  SkinItem& button = m_skinItems[static_cast<std::size_t>(index)];
  const int page = KeyMapCataloguePage(button.m_nId);
  int& chosen = CatalogueSelection(page);
  // Clicking the chosen button clears the choice; any other button becomes the only selected one
  // on its page. The final flip then leaves the clicked button deselected or selected to match.
  if (button.m_bSelected) {
    chosen = -1;
  } else {
    chosen = button.m_nValue;
    for (SkinItem& item : m_skinItems) {
      if (!item.m_bLabel && KeyMapCataloguePage(item.m_nId) == page) item.m_bSelected = 0;
    }
  }
  button.m_bSelected = button.m_bSelected ? 0 : 1;
}

void CVellDialogKeyMapSettings::OnSingleComboClick(int id) {
  // Either radio switches the state, also when it is already on.
  const bool clickedOn = Item(id).m_bSelected != 0;
  // A click on the radio that is on selects the other radio; a click on the radio that is off
  // selects that one. So KM_SINGLE while on gives combination, and KM_COMBO while on gives single.
  ChooseSingleRadio((id == KM_SINGLE) != clickedOn);
  m_bRecordSingle = m_bRecordCombo = FALSE;
}

void CVellDialogKeyMapSettings::OnClear() {
  // Only page 1's state is cleared; the catalogue selections and lists stay as they are.
  m_nSingleKey = -1;
  m_bRecordSingle = m_bRecordCombo = FALSE;
  ChooseSingleRadio(true);
  SelectPage(0);
}

int CVellDialogKeyMapSettings::DefaultKeyCode() const {
  // A negative key index has no default and gives -1.
  if (theAppData.m_nEditKeyIndex < 0) return -1;
  return theAppData.GetDefaultKeyCode(theAppData.m_nEditKeyIndex, theAppData.m_nLevel);
}

// Chooses the page that can show the key's default code: 76 opens the power page, codes below 108
// (also -1), 204 and 210 to 221 set a single key, 108 to 125 media, 126 to 134 and four extra
// codes mouse, 199 to 203 nothing, and any other code, such as 222, the function page.
void CVellDialogKeyMapSettings::OnDefault() {
  const int b = DefaultKeyCode();
  const bool mouse = (b >= DEFAULT_MOUSE_FIRST && b <= DEFAULT_MOUSE_LAST) ||
                     std::find(std::begin(kDefaultMouseExtra), std::end(kDefaultMouseExtra), b) !=
                         std::end(kDefaultMouseExtra);
  if (b == DEFAULT_SLEEP) {
    m_nSelPower = b;
    SelectPage(6);
  } else if (b < DEFAULT_SINGLE_BELOW || b == DEFAULT_SINGLE_EXTRA ||
             (b >= DEFAULT_SINGLE_FIRST && b <= DEFAULT_SINGLE_LAST)) {
    OnClear();
    // -1 stays -1 and is not converted.
    m_nSingleKey = b < 0 ? -1 : theAppData.KeyCodeOfDevice(b);
  } else if (b >= DEFAULT_MEDIA_FIRST && b <= DEFAULT_MEDIA_LAST) {
    m_nSelMedia = b;
    SelectPage(3);
  } else if (mouse) {
    m_nSelMouse = b;
    SelectPage(4);
  } else if (b >= DEFAULT_UNCHANGED_FIRST && b <= DEFAULT_UNCHANGED_LAST) {
    // These defaults have no button to preselect.
  } else {
    m_nSelFunction = b;
    SelectPage(5);
  }
}

void CVellDialogKeyMapSettings::OnOkItem() {
  // A key or layer outside the tables: nothing to store.
  if (!HasValidTarget()) {
    EndDialog(IDCANCEL);
    return;
  }
  const int key = theAppData.m_nEditKeyIndex;
  const int level = theAppData.m_nLevel;
  const int slot = KeySlot(key, level);
  // The slot is cleared first, so a page that stores nothing, such as an empty list or no choice,
  // leaves the key unassigned.
  theAppData.m_nMode[static_cast<std::size_t>(slot)] = KEYMODE_NONE;
  CommitPage(slot);
  // The Fn key works only when both layers carry it.
  if (m_nPage == 6 && m_nSelFunction == FN_KEY_CODE) {
    const auto other = static_cast<std::size_t>(KeySlot(key, 1 - level));
    theAppData.m_nMode[other] = KEYMODE_FUNCTION;
    theAppData.m_nHWCode[other] = FN_KEY_CODE;
  }
  Invalidate();
  EndDialog(IDOK);
}

// Writes the shown page's choice into the slot; other pages' state is ignored.
void CVellDialogKeyMapSettings::CommitPage(int slot) {
  const auto i = static_cast<std::size_t>(slot);
  int& mode = theAppData.m_nMode[i];
  int& code = theAppData.m_nHWCode[i];
  CItemList& content = theAppData.m_listComboKey[i];
  // A list page stores its content list and gives back its library.
  const auto storeList = [&](int listMode, const CItemList& list) {
    // An empty list leaves the slot at KEYMODE_NONE.
    if (list.GetCount() <= 0) return;
    mode = listMode;
    code = 0;
    content = list;
  };
  switch (m_nPage) {
    case 1:
      if (m_bSingle) {
        // Only the code bits of the single key are converted; a key with no device code above 0
        // stores nothing.
        const int device = m_nSingleKey >= 0 ? theAppData.DeviceCodeOfKey(m_nSingleKey & KEY_CODE_MASK) : 0;
        if (device > 0) {
          mode = KEYMODE_SINGLE;
          code = device;
        }
      } else {
        storeList(KEYMODE_COMBO, m_listComboKeys);
      }
      // The working library is written back whichever radio is on, so edits to the library count
      // even for a single key.
      theAppData.m_listPredefinedCombo = m_listCombo;
      break;
    case 2:
      storeList(KEYMODE_MACRO, m_listMacroEvents);
      theAppData.m_listPredefinedMacro = m_listMacro;
      break;
    case 3:
      storeList(KEYMODE_EMULATE, m_listEmuKeys);
      theAppData.m_listPredefinedEmu = m_listEmu;
      break;
    default: {
      const int chosen = CatalogueSelection(m_nPage);
      // A selection of 0 or less stores nothing.
      if (chosen > 0) {
        mode = KEYMODE_MEDIA + (m_nPage - 4);
        code = chosen;
      }
      break;
    }
  }
}

// ---- keys, colours and messages -----------------------------------------------

bool CVellDialogKeyMapSettings::OnKeyDown(UINT vk) {
  // Enter in the inline edit stores its text; elsewhere the focus keys act.
  const bool inlineEnter = vk == VK_RETURN && IsInlineEditOpen() && m_editInline.HasFocus();
  // The base focus keys get every key except Enter while the inline edit has focus, which goes
  // straight to the Enter handling below.
  if (!inlineEnter && CSkinDialog::OnKeyDown(vk)) return true;
  return PreTranslateMessage(WM_KEYDOWN, vk) != FALSE;
}

BOOL CVellDialogKeyMapSettings::PreTranslateMessage(UINT message, WPARAM wParam) {
  // Only Enter key-downs are handled; returning TRUE swallows them.
  if (message != WM_KEYDOWN || wParam != VK_RETURN) return FALSE;
  // Enter closes the inline edit and stores its text; anywhere else it does
  // nothing, so typing a number and pressing Enter never ends the screen.
  if (IsInlineEditOpen() && m_editInline.HasFocus()) OnEnKillfocusEditInline();
  return TRUE;
}

const SolidBrush* CVellDialogKeyMapSettings::OnCtlColor(platform::Edit& edit) {
  // Edits not owned by this dialog get no brush and keep the toolkit's colours.
  const bool ours = &edit == &m_editValue || &edit == &m_editDelay || &edit == &m_editInline || &edit == &m_editCombo;
  if (!ours) return nullptr;
  // The brush is set up once, on the first call, and then reused.
  if (!m_hEditBrush.created) {
    m_hEditBrush.created = true;
    m_hEditBrush.colour = EDIT_BRUSH_COLOUR;
  }
  // The control is filled with the brush; its text background is the brush
  // colour too, a shade from EDIT_TEXT_BACKGROUND that the toolkit does not
  // draw apart.
  edit.SetColors(EDIT_TEXT_COLOUR, m_hEditBrush.colour);
  return &m_hEditBrush;
}

// The combination edit only shows the recorded keys, so its caret is hidden whenever it takes
// focus.
void CVellDialogKeyMapSettings::OnEnSetfocusEditCombo() { m_editCombo.HideCaret(true); }

LRESULT CVellDialogKeyMapSettings::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HOOK_KEY:
      return OnHookKey(wParam, lParam);
    case WM_VSCROLL: {
      // lParam names the bar that sent the message; scrolls from any other window are dropped and
      // still return 0.
      const auto bar = reinterpret_cast<HWND>(lParam);
      CSkinScrollBar* from = bar == m_scrollList.GetSafeHwnd()      ? &m_scrollList
                             : bar == m_scrollContent.GetSafeHwnd() ? &m_scrollContent
                                                                    : nullptr;
      if (from) OnVScroll(LOWORD(wParam), HIWORD(wParam), from);
      return 0;
    }
    case WM_COMMAND:
      // Commands not handled go on to the base class's message handling.
      if (OnCommand(wParam, lParam)) return 0;
      break;
    default:
      break;
  }
  return CSkinDialog::OnMessage(message, wParam, lParam);
}
