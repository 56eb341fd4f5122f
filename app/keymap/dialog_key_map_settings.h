// The key-settings screen: edits the assignment of one key
// (CAppData::m_nEditKeyIndex) on one layer (CAppData::m_nLevel) on seven
// pages: single key or combination, macro, emulation, multimedia, mouse,
// keyboard and power functions. Everything changes the screen's own working
// state; only the OK item writes theAppData (then the screen ends with
// IDOK). Cancel, the close box and Esc store nothing and end with IDCANCEL;
// Enter never ends the screen.
//
// The handlers are spread over three files: this screen's pages, painting
// and commands (dialog_key_map_settings.cpp), the working lists, inline edit,
// context menu and virtual keyboard (dialog_key_map_lists.cpp) and recording
// through the keyboard hook (dialog_key_map_record.cpp).
#pragma once

#include <array>
#include <cstdint>

#include "app/core/item_list.h"
#include "app/core/skin_dialog.h"
#include "app/core/vell_app.h"
#include "app/keymap/key_map_layout.h"
#include "app/keymap/recording_hook.h"
#include "app/keymap/skin_scroll_bar.h"
#include "platform/edit.h"
#include "platform/services/tooltip.h"

// The combination's keys: read-only, wrapped over the rows it covers.
inline constexpr UINT KEYMAP_COMBO_STYLE = platform::ES_MULTILINE | platform::ES_READONLY;

class CVellDialogKeyMapSettings : public CSkinDialog {
 public:
  // The dialog template and its controls.
  static constexpr int IDD = 129;
  static constexpr int IDC_EDIT_VALUE = 1001;
  static constexpr int IDC_EDIT_DELAY = 1002;
  static constexpr int IDC_EDIT_INLINE = 1003;
  static constexpr int IDC_EDIT_COMBO = 1005;
  static constexpr int IDC_SCROLL_LIST = 1006;
  static constexpr int IDC_SCROLL_CONTENT = 1007;
  // The wait in which a click turns out to be half of a double click.
  static constexpr std::uint32_t CLICK_GUARD_MS = 200;
  // Edit colours: text, text background and the control's brush.
  static constexpr COLORREF EDIT_TEXT_COLOUR = 0x00006FFF;
  static constexpr COLORREF EDIT_TEXT_BACKGROUND = 0x00141414;
  static constexpr COLORREF EDIT_BRUSH_COLOUR = 0x001C1C1C;
  // Tooltip look.
  static constexpr COLORREF TIP_TEXT_COLOUR = RGB(0, 0, 255);
  static constexpr COLORREF TIP_BACK_COLOUR = RGB(255, 255, 0);
  static constexpr UINT TIP_DELAY_MS = 100;
  // The key code whose function button writes both layers (the Fn key).
  static constexpr int FN_KEY_CODE = 156;
  static constexpr int COMBO_KEYS_MAX = 6;

  CVellDialogKeyMapSettings();
  ~CVellDialogKeyMapSettings() override;

  // --- members, in declaration order (after the base's m_skinItems and
  // m_ptMouse) ---
  int m_nPage = 1;
  const platform::Picture* m_hbmPage = nullptr;
  const platform::Picture* m_hbmPageHover = nullptr;
  const platform::Picture* m_hbmPageSelected = nullptr;
  BYTE m_bRenaming = 0;
  // Performance-counter value of the last event a macro recording took; 0
  // at each recording start. Auto-repeats do not move it, so a held key's
  // delay is the time it was held.
  std::int64_t m_tLastMacroEvent = 0;
  HWND m_hWndSelf = nullptr;
  platform::ToolTip m_tooltip;
  CItemList m_listCombo;
  CItemList m_listComboKeys;
  CItemList m_listMacro;
  CItemList m_listMacroEvents;
  CItemList m_listEmu;
  CItemList m_listEmuKeys;
  int m_nSingleKey = -1;
  BOOL m_bSingle = TRUE;
  BOOL m_bRecordSingle = FALSE;
  BOOL m_bRecordCombo = FALSE;
  BOOL m_bEditingDelay = FALSE;
  int m_nLastKey = -1;
  std::array<BYTE, 256> m_abKeyDown{};
  BOOL m_bRecordMacro = FALSE;
  int m_nMenuRow = 0;
  BOOL m_bRecordEmu = FALSE;
  int m_nSelMedia = -1;
  int m_nSelMouse = -1;
  int m_nSelFunction = -1;
  int m_nSelPower = -1;
  platform::Edit m_editValue;
  platform::Edit m_editDelay;
  platform::Edit m_editInline;
  platform::Edit m_editCombo;
  CSkinScrollBar m_scrollList;
  CSkinScrollBar m_scrollContent;
  SolidBrush m_hEditBrush;
  // The hook of the running recording; last, so that it goes first.
  CRecordingHook m_hook;
  // The single-key box is open: further keys open no second one.
  bool m_bSingleKeyBoxOpen = false;

  // --- pages and items ---

  // Index of the first record with this id; 0 when none has it.
  int FindItem(int id) const;
  // Invalidates the consecutive records from the first with `firstId` on,
  // lastId - firstId + 1 of them (lastId -1: just that one).
  void InvalidateItems(int firstId, int lastId);
  // Opens page n + 1 (n from 0 to 6).
  void SelectPage(int n);
  bool IsRecording() const { return m_bRecordSingle || m_bRecordCombo || m_bRecordMacro || m_bRecordEmu; }
  bool IsInlineEditOpen() const { return m_bRenaming || m_bEditingDelay; }
  // Whether a record takes part in painting and hover (the shown page) and
  // in the click search (the shown page and ids 81..99).
  bool IsOnShownPage(const SkinItem& item) const;
  bool IsClickTarget(const SkinItem& item) const;
  SkinItem& Item(int id) { return m_skinItems[static_cast<std::size_t>(FindItem(id))]; }

  // The message map, and the virtual operations of the class library's
  // dialog. Public so that the hook, the scroll bars and tests reach them.
  bool OnInitDialog() override;
  virtual void DoDataExchange();
  virtual BOOL PreTranslateMessage(UINT message, WPARAM wParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  void OnPaint(platform::Painter& painter) override;
  int OnNcHitTest(POINT screen) override;
  void OnLButtonUp(POINT client) override;
  void OnRButtonUp(POINT client) override;
  // The macro events' menu from the keyboard, at the focused row.
  void OnContextMenuKey(int index) override;
  // The macro events' menu for the record `hit`, at `client`; nothing for
  // any other record or a row without an event.
  void OpenEventMenu(const SkinItem& hit, POINT client);
  // The brush of an edit control; the colours go to the control itself.
  const SolidBrush* OnCtlColor(platform::Edit& edit);
  LRESULT OnHookKey(WPARAM wParam, LPARAM lParam);
  void OnEnKillfocusEditInline();
  void OnEnChangeEditValue();
  void OnEnSetfocusEditCombo();
  void OnVScroll(UINT code, UINT pos, CSkinScrollBar* bar);
  void OnEnChangeEditDelay();
  BOOL OnEraseBkgnd() { return TRUE; }

  // The first page's two record buttons, named by the caption drawn over
  // them, are told with what each records.
  std::vector<platform::AccessibleItem> AccessibleItems() const override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnKeyDown(UINT vk) override;

  // Skinned-screen steps.
  void BuildLayout() override;
  void OnSkinInit() override;
  bool IsShown(const SkinItem& item, int index) const override;
  bool IsClickable(const SkinItem& item, int index) const override;
  void OnItemClick(int id, int index) override;
  // Assistive technology: tabs, switches, rows and the function buttons'
  // tooltips.
  std::u16string AccessibleDescriptionOf(const SkinItem& item, int index) const override;
  unsigned AccessibleStatesOf(const SkinItem& item, int index) const override;
  std::u16string AccessibleNameOf(const SkinItem& item, int index) const override;
  // The rows of each working list and library form a list.
  // Tab order: the page tabs, the shown page, then Clear, Default, OK and
  // Cancel; an arrow past a list's first or last row scrolls the list.
  int FocusGroup(const SkinItem& item, int index) const override;
  void OnArrowKey(UINT vk) override;

  // --- the steps of opening (dialog_key_map_settings.cpp) ---
  void CreateTooltip();
  void ResetWorkingState();
  void PlaceEdits();
  void CopyLibraries();
  // The page the stored assignment opens (1..7).
  int LoadStoredAssignment();
  void ChooseSingleRadio(bool single);

  // --- painting ---
  void PreparePage();
  void FillRows(const KeyMapRowRun& rows, const CItemList& list);
  // The combination's keys, joined with " + ", into the edit over rows
  // 141..143. Called wherever those rows change: the edit covers them, so
  // repainting the rows alone paints nothing of the screen and never
  // reaches the painting that fills the edit.
  void ShowComboKeys();
  void MarkFunctions(int firstId, int lastId, int chosen);
  void ShowHoverTip();
  static void SetEditText(platform::Edit& edit, const std::u16string& text);

  // --- commands (dialog_key_map_settings.cpp) ---
  void OnCatalogueClick(int id);
  void OnSingleComboClick(int id);
  void OnClear();
  void OnDefault();
  // The factory code of the key being edited; -1 for none.
  virtual int DefaultKeyCode() const;
  void OnOkItem();
  void CommitPage(int slot);
  int& CatalogueSelection(int page);

  // --- working lists, inline edit, context menu, virtual keyboard
  // (dialog_key_map_lists.cpp) ---
  // A click on a list row 121..126, 221..229, 241..249, 321..329, 341..349.
  void OnListRowClick(int id);
  // New, Delete and the play-mode and delay radios of pages 1 to 3; false
  // when the id is none of them.
  bool OnListCommand(int id);
  // The virtual keyboard buttons 108 and 109.
  void OnVirtualKeyboardClick(int id);

  // --- recording (dialog_key_map_record.cpp) ---
  // Stops a running recording for a click on `id`; true when the click
  // ends there.
  bool StopRecordingForClick(int id);
  // The record buttons 104, 107, 207 and 302; false for any other id.
  bool OnRecordCommand(int id);
  // The screen goes while recording (a quit on device loss): the hook goes
  // with it and nothing is stored.
  void OnDestroy() override;
  // The steps of a recording.
  void StartRecording(int button);
  void StopRecording(int clickedId);
  void RecordSingleKey(int code);
  void RecordComboKey(int code);
  void RecordMacroEvent(int vk, int code, bool up, std::int64_t now);
  void RecordEmuKey(int vk, int code, bool up);
};
