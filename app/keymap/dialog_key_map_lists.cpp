// The key-settings screen's working lists: list rows, New and Delete, the
// macro's play and delay settings, the numeric edits, the scroll bars, the
// inline edit, the context menu of the macro events and the virtual
// keyboard. The list rules themselves live in list_editing.h; here they meet
// the screen's rows, edits and scroll bars.
#include <algorithm>
#include <optional>

#include "app/core/app_data.h"
#include "app/core/decimal.h"
#include "app/core/key_tables.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/keymap/list_editing.h"
#include "platform/core/vkeys.h"
#include "platform/services/menu.h"

namespace {

using Dialog = CVellDialogKeyMapSettings;

// A row far beyond any list: SetItemText appends there.
constexpr int APPEND_ROW = 200000;
// Shrinking a range by this much empties it.
constexpr int EMPTY_RANGE = -20000;

// One page's library (left list) and content (right list) with their rows
// and its New and Delete buttons.
struct PageLists {
  CItemList& library;
  CItemList& content;
  EntryLibrary kind;
  int libraryFirst, libraryLast;
  int contentFirst, contentLast;
  int newId, deleteId;
};

std::optional<PageLists> ListsOfPage(Dialog& dlg, int page) {
  const KeyMapPageRows* rows = KeyMapRowsOfPage(page);
  if (!rows) return std::nullopt;
  const auto lists = [rows](CItemList& library, CItemList& content, EntryLibrary kind, int newId, int deleteId) {
    return PageLists{library,          content,           kind,  rows->library.first, rows->library.last,
                     rows->content.first, rows->content.last, newId, deleteId};
  };
  switch (page) {
    case 1: return lists(dlg.m_listCombo, dlg.m_listComboKeys, EntryLibrary::Combo, KM_NEW_COMBO, KM_DELETE_COMBO);
    case 2: return lists(dlg.m_listMacro, dlg.m_listMacroEvents, EntryLibrary::Macro, KM_NEW_MACRO, KM_DELETE_MACRO);
    default: return lists(dlg.m_listEmu, dlg.m_listEmuKeys, EntryLibrary::Emu, KM_NEW_EMU, KM_DELETE_EMU);
  }
}

bool InRun(int id, int first, int last) { return id >= first && id <= last; }

// Whether view row `row` of the list shows an item.
bool RowHoldsItem(const CItemList& list, int row) {
  const long long index = static_cast<long long>(list.m_nViewStartAt) + row;
  return index >= 0 && index < list.GetCount();
}

// Whether the row at a list's cursor is one of the rows shown (a cursor
// read from elsewhere may point past them).
bool CursorRowShown(const CItemList& list, int firstRow, int lastRow) {
  return list.m_nCursorPos >= 0 && list.m_nCursorPos <= lastRow - firstRow;
}

// The bar's range made to fit a list of `count` items.
void SetRangeFor(CSkinScrollBar& bar, int count) {
  AdjustScrollRange(bar, EMPTY_RANGE);
  AdjustScrollRange(bar, count);
}

// Shows the content of the library entry under the cursor.
void ShowEntryContent(Dialog& dlg, PageLists& lists) {
  lists.content = lists.library.GetChild(lists.library.m_nCursorPos);
  SetRangeFor(dlg.m_scrollContent, lists.content.GetCount());
  dlg.Invalidate();
}

// Moves the inline edit over the row at the list's cursor (rows firstRow to
// lastRow show the list) and opens it with `text`.
void OpenInlineEdit(Dialog& dlg, const CItemList& list, int firstRow, int lastRow, const std::u16string& text,
                    bool delay) {
  if (!CursorRowShown(list, firstRow, lastRow)) return;
  platform::Edit& edit = dlg.m_editInline;
  edit.MoveWindow(dlg.Item(firstRow + list.m_nCursorPos).m_rect);
  edit.SetText(text);
  edit.EnableWindow(true);
  edit.Show(true);
  edit.SetFocus();
  dlg.m_bRenaming = delay ? 0 : 1;
  dlg.m_bEditingDelay = delay ? TRUE : FALSE;
}

void OnLibraryRowClick(Dialog& dlg, PageLists& lists, int row) {
  if (!RowHoldsItem(lists.library, row)) return;
  WriteBackContent(lists.library, lists.content);
  if (dlg.Item(lists.libraryFirst + row).m_bSelected) {
    // The entry shown: its name is edited, its content stays.
    OpenInlineEdit(dlg, lists.library, lists.libraryFirst, lists.libraryLast,
                   lists.library.GetItemText(lists.library.m_nCursorPos), false);
    return;
  }
  for (int k = lists.libraryFirst; k <= lists.libraryLast; ++k) dlg.Item(k).m_bSelected = 0;
  dlg.Item(lists.libraryFirst + row).m_bSelected = 1;
  lists.library.m_nCursorPos = row;
  ShowEntryContent(dlg, lists);
}

void OnContentRowClick(Dialog& dlg, PageLists& lists, int row) {
  if (!RowHoldsItem(lists.content, row)) return;
  SkinItem& clicked = dlg.Item(lists.contentFirst + row);
  if (!clicked.m_bSelected) {
    for (int k = lists.contentFirst; k <= lists.contentLast; ++k) dlg.Item(k).m_bSelected = 0;
    clicked.m_bSelected = 1;
    lists.content.m_nCursorPos = row;
    dlg.Invalidate();
    return;
  }
  // The selected row of a macro: a delay is edited in place.
  if (lists.kind != EntryLibrary::Macro) return;
  if (const auto number = DelayEditText(lists.content.GetItemText(lists.content.m_nCursorPos))) {
    OpenInlineEdit(dlg, lists.content, lists.contentFirst, lists.contentLast, *number, true);
  }
}

void OnNewEntry(Dialog& dlg, PageLists& lists) {
  // The content shown so far is not written back: New drops what was not
  // stored yet.
  lists.library.SetItemText(APPEND_ROW, u"");
  AdjustScrollRange(dlg.m_scrollList, 1);
  ShowEntryContent(dlg, lists);
  OpenInlineEdit(dlg, lists.library, lists.libraryFirst, lists.libraryLast,
                 ProposedEntryName(lists.library, lists.kind, theAppData.m_strLanguage), false);
}

void OnDeleteEntry(Dialog& dlg, PageLists& lists) {
  if (lists.library.GetCount() == 0) return;
  if (CursorRowShown(lists.library, lists.libraryFirst, lists.libraryLast) &&
      dlg.Item(lists.libraryFirst + lists.library.m_nCursorPos).m_bSelected) {
    lists.library.DeleteItem(lists.library.m_nCursorPos);
    AdjustScrollRange(dlg.m_scrollList, -1);
  }
  ShowEntryContent(dlg, lists);
}

void SetPlayMode(Dialog& dlg, int mode, int radio) {
  dlg.m_listMacroEvents.m_nPlayMode = mode;
  for (int id : {KM_PLAY_TIMES, KM_PLAY_WHILE_PRESSED, KM_PLAY_TOGGLE}) dlg.Item(id).m_bSelected = id == radio ? 1 : 0;
  // Only a counted play uses the play count.
  dlg.m_editValue.EnableWindow(mode == 0);
  if (mode == 0) dlg.m_editValue.SetFocus();
  WriteBackContent(dlg.m_listMacro, dlg.m_listMacroEvents);
}

void SetDelayMode(Dialog& dlg, bool automatic) {
  dlg.Item(KM_AUTO_DELAY).m_bSelected = automatic ? 1 : 0;
  dlg.Item(KM_RECORDED_DELAY).m_bSelected = automatic ? 0 : 1;
  if (automatic) {
    dlg.OnEnChangeEditDelay();  // the common delay as typed
    ToAutomaticDelay(dlg.m_listMacroEvents);
  } else {
    ToRecordedDelay(dlg.m_listMacroEvents);
  }
  // The items were rebuilt: the bar follows their count.
  SetRangeFor(dlg.m_scrollContent, dlg.m_listMacroEvents.GetCount());
  WriteBackContent(dlg.m_listMacro, dlg.m_listMacroEvents);
  dlg.m_editDelay.EnableWindow(automatic);
  if (automatic) dlg.m_editDelay.SetFocus();
}

// Reads a numeric edit into a play setting of the content, within bounds,
// and writes the content back.
void StoreNumber(platform::Edit& edit, const NumberBounds& bounds, int& field, PageLists& lists) {
  const int typed = ReadDecimal(edit.GetText());
  field = bounds.Clamp(typed);
  WriteBackContent(lists.library, lists.content);
  // Replacing the text notifies again, and then the value is within bounds.
  if (field != typed) edit.SetText(DecimalText(field));
}

// The inline edit's text goes to the row whose rectangle the edit covers.
void StoreInlineText(Dialog& dlg) {
  std::optional<PageLists> lists = ListsOfPage(dlg, dlg.m_nPage);
  if (!lists) return;
  const RECT at = dlg.m_editInline.GetRect();
  for (const SkinItem& item : dlg.m_skinItems) {
    if (!dlg.IsOnShownPage(item) || item.m_rect != at) continue;
    const std::u16string text = dlg.m_editInline.GetText();
    if (InRun(item.m_nId, lists->libraryFirst, lists->libraryLast)) {
      lists->library.SetItemText(item.m_nId - lists->libraryFirst, text);
    } else if (lists->kind == EntryLibrary::Macro && InRun(item.m_nId, lists->contentFirst, lists->contentLast)) {
      lists->content.SetItemText(lists->content.m_nCursorPos, DelayItemFromTyped(text));
      WriteBackContent(lists->library, lists->content);
    }
    return;
  }
}

// The new position of a scroll bar for a scroll code, kept in its range.
int ScrolledPosition(const SCROLLINFO& info, UINT code, UINT thumb) {
  long long p = info.nPos;
  const long long page = info.nPage;
  switch (code) {
    case SB_LINEUP: p -= 1; break;
    case SB_LINEDOWN: p += 1; break;
    case SB_PAGEUP: p -= page; break;
    case SB_PAGEDOWN: p += page; break;
    case SB_THUMBTRACK: p = static_cast<int>(thumb); break;
    default: break;
  }
  p = std::min<long long>(p, static_cast<long long>(info.nMax) - info.nMin - page + 1);
  return static_cast<int>(std::max<long long>(p, info.nMin));
}

}  // namespace

// ---- rows, buttons and radios ----------------------------------------------------

void CVellDialogKeyMapSettings::OnListRowClick(int id) {
  std::optional<PageLists> lists = ListsOfPage(*this, KeyMapPageOf(id));
  if (!lists) return;
  if (InRun(id, lists->libraryFirst, lists->libraryLast)) {
    OnLibraryRowClick(*this, *lists, id - lists->libraryFirst);
  } else if (lists->kind != EntryLibrary::Combo && InRun(id, lists->contentFirst, lists->contentLast)) {
    // The combination's key rows lie under its edit and take no clicks.
    OnContentRowClick(*this, *lists, id - lists->contentFirst);
  }
}

bool CVellDialogKeyMapSettings::OnListCommand(int id) {
  std::optional<PageLists> lists = ListsOfPage(*this, m_nPage);
  if (!lists) return false;
  // The combination library answers only while Combo is chosen.
  const bool active = lists->kind != EntryLibrary::Combo || !m_bSingle;
  if (id == lists->newId || id == lists->deleteId) {
    if (active && id == lists->newId) OnNewEntry(*this, *lists);
    if (active && id == lists->deleteId) OnDeleteEntry(*this, *lists);
    return true;
  }
  if (lists->kind != EntryLibrary::Macro) return false;
  switch (id) {
    case KM_PLAY_TIMES: SetPlayMode(*this, 0, KM_PLAY_TIMES); return true;
    case KM_PLAY_WHILE_PRESSED: SetPlayMode(*this, 1, KM_PLAY_WHILE_PRESSED); return true;
    case KM_PLAY_TOGGLE: SetPlayMode(*this, 2, KM_PLAY_TOGGLE); return true;
    case KM_AUTO_DELAY:
    case KM_RECORDED_DELAY: SetDelayMode(*this, id == KM_AUTO_DELAY); return true;
    default: return false;
  }
}

// ---- numeric edits -------------------------------------------------------------

void CVellDialogKeyMapSettings::OnEnChangeEditValue() {
  std::optional<PageLists> lists = ListsOfPage(*this, m_nPage);
  if (!lists) return;
  if (lists->kind == EntryLibrary::Macro) {
    StoreNumber(m_editValue, PLAY_COUNT_BOUNDS, m_listMacroEvents.m_nCycles, *lists);
  } else if (lists->kind == EntryLibrary::Emu) {
    StoreNumber(m_editValue, EMU_INTERVAL_BOUNDS, m_listEmuKeys.m_nDelay, *lists);
  }
}

void CVellDialogKeyMapSettings::OnEnChangeEditDelay() {
  std::optional<PageLists> lists = ListsOfPage(*this, m_nPage);
  if (lists && lists->kind == EntryLibrary::Macro) {
    StoreNumber(m_editDelay, MACRO_DELAY_BOUNDS, m_listMacroEvents.m_nDelay, *lists);
  }
}

// ---- scroll bars ---------------------------------------------------------------

void CVellDialogKeyMapSettings::OnVScroll(UINT code, UINT pos, CSkinScrollBar* bar) {
  if (bar != &m_scrollList && bar != &m_scrollContent) return;
  SCROLLINFO info;
  bar->GetScrollInfo(&info, SIF_ALL);
  info.fMask = SIF_POS;
  info.nPos = ScrolledPosition(info, code, pos);
  bar->SetScrollInfo(info, TRUE);

  std::optional<PageLists> lists = ListsOfPage(*this, m_nPage);
  if (!lists) return;
  if (bar == &m_scrollList) {
    // The entry left behind keeps what was shown for it.
    WriteBackContent(lists->library, lists->content);
    lists->library.SetCursor(info.nPos);
    lists->content = lists->library.GetChild(lists->library.m_nCursorPos);
    SetRangeFor(m_scrollContent, lists->content.GetCount());
    InvalidateItems(lists->libraryFirst, lists->libraryLast);
    InvalidateItems(lists->contentFirst, lists->contentLast);
  } else if (lists->kind != EntryLibrary::Combo) {
    lists->content.SetCursor(info.nPos);
    InvalidateItems(lists->contentFirst, lists->contentLast);
  }
}

void CVellDialogKeyMapSettings::OnArrowKey(UINT vk) {
  const int id = FocusedIndex() >= 0 ? m_skinItems[static_cast<std::size_t>(FocusedIndex())].m_nId : 0;
  std::optional<PageLists> lists = ListsOfPage(*this, m_nPage);
  const bool vertical = vk == VK_UP || vk == VK_DOWN;
  const bool inLibrary = lists && InRun(id, lists->libraryFirst, lists->libraryLast);
  const bool inContent = lists && InRun(id, lists->contentFirst, lists->contentLast);
  if (!vertical || !(inLibrary || inContent)) {
    MoveFocusToward(vk);
    return;
  }
  // Up and down stay in the list: the next row, or past its ends a scroll.
  const int first = inLibrary ? lists->libraryFirst : lists->contentFirst;
  const int last = inLibrary ? lists->libraryLast : lists->contentLast;
  const int next = id + (vk == VK_UP ? -1 : 1);
  if (next >= first && next <= last) {
    SetFocusedIndex(FindItem(next));
    return;
  }
  OnVScroll(vk == VK_UP ? SB_LINEUP : SB_LINEDOWN, 0, inLibrary ? &m_scrollList : &m_scrollContent);
}

// ---- inline edit ---------------------------------------------------------------

void CVellDialogKeyMapSettings::OnEnKillfocusEditInline() {
  // Hiding the edit takes its focus away and notifies again: a closed edit
  // stores nothing.
  if (!IsInlineEditOpen()) return;
  m_bRenaming = 0;
  m_bEditingDelay = FALSE;
  StoreInlineText(*this);
  m_editInline.EnableWindow(false);
  m_editInline.Show(false);
  Invalidate();
}

// ---- context menu of the macro events ------------------------------------------

void CVellDialogKeyMapSettings::OnRButtonUp(POINT client) {
  // Every id below 100 counts here, not only the shared buttons.
  const SkinItem* hit = nullptr;
  for (const SkinItem& item : m_skinItems) {
    if (IsOnShownPage(item) && PtInRect(item.m_rect, client)) {
      hit = &item;
      break;
    }
  }
  if (hit) OpenEventMenu(*hit, client);
}

void CVellDialogKeyMapSettings::OnContextMenuKey(int index) {
  const SkinItem& item = m_skinItems[static_cast<std::size_t>(index)];
  if (!IsOnShownPage(item)) return;
  // Where a right click at the row's middle would have opened it.
  OpenEventMenu(item, {(item.m_rect.left + item.m_rect.right) / 2, (item.m_rect.top + item.m_rect.bottom) / 2});
}

void CVellDialogKeyMapSettings::OpenEventMenu(const SkinItem& hit, POINT client) {
  if (!InRun(hit.m_nId, KM_EVENT_ROW_FIRST, KM_EVENT_ROW_LAST)) return;
  const int row = hit.m_nId - KM_EVENT_ROW_FIRST;
  if (!RowHoldsItem(m_listMacroEvents, row)) return;
  m_nMenuRow = row;
  POINT screen = client;
  ClientToScreen(&screen);
  // The chosen command comes back as WM_COMMAND.
  MacroMenu(theAppData.m_strLanguage).Track(screen, GetSafeHwnd(), TPM_LEFTALIGN);
}

BOOL CVellDialogKeyMapSettings::OnCommand(WPARAM wParam, LPARAM) {
  const UINT id = LOWORD(wParam);
  if (IsMacroCommand(id)) {
    AdjustScrollRange(m_scrollContent, ApplyMacroCommand(m_listMacroEvents, m_nMenuRow, id, theAppData));
    WriteBackContent(m_listMacro, m_listMacroEvents);
    Invalidate();
  }
  // Every command goes on to the dialog's own command handling.
  return FALSE;
}

// ---- virtual keyboard ----------------------------------------------------------

void CVellDialogKeyMapSettings::OnVirtualKeyboardClick(int id) {
  if (id == KM_VIRTUAL_SINGLE && m_bSingle && !m_bRecordSingle) {
    theAppData.m_nVirtualKeySingle =
        m_nSingleKey < 0 ? -1 : theAppData.DeviceCodeOfKey(m_nSingleKey & KEY_CODE_MASK);
    VellDialogVirtual keyboard;
    keyboard.m_nMode = VIRTUAL_MODE_SINGLE;
    if (keyboard.DoModal() != IDOK) return;
    m_nSingleKey = theAppData.KeyCodeOfDevice(theAppData.m_nVirtualKeySingle);
    InvalidateItems(KM_SINGLE_KEY_LABEL, -1);
  } else if (id == KM_VIRTUAL_COMBO && !m_bSingle && !m_bRecordCombo && m_listCombo.GetCount() > 0) {
    VellDialogVirtual keyboard;
    keyboard.m_nMode = VIRTUAL_MODE_COMBO;
    if (keyboard.DoModal() != IDOK) return;
    // The library entry takes the keys at its next write-back, not now.
    m_listComboKeys.Clear();
    const int count = std::min(theAppData.m_nVirtualKeyComboCount, VIRTUAL_COMBO_MAX);
    for (int i = 0; i < count && m_listComboKeys.GetCount() < CONTENT_KEY_LIMIT; ++i) {
      const int code = theAppData.m_nVirtualKeyCombo[static_cast<std::size_t>(i)];
      m_listComboKeys.SetItemText(APPEND_ROW, theAppData.GetKeyName(theAppData.KeyCodeOfDevice(code), false));
    }
    ShowComboKeys();
    InvalidateItems(KM_COMBO_KEYS_ROW_FIRST, KM_COMBO_KEYS_ROW_LAST);
  }
}
