// The trigger screen, run by the main window: the keyboard of the device's
// layout family with two markers under every key (press point and release
// point), an info panel with the values of the key under the pointer, key
// selection, the value editor for the selected keys, reading and writing the
// trigger table, and the key travel monitor. It works on a copy of the
// application's trigger table and gives it back on OK and before a write.
#pragma once

#include <array>
#include <string>

#include "app/core/keyboard.h"
#include "app/core/skin_dialog.h"
#include "app/trigger/trigger_tables.h"
#include "platform/edit.h"

// The screen's "done" message, the same in every language; a failed job
// says MESSAGE_FAILED.
inline constexpr char16_t TRIGGER_TEXT_DONE[] = u"OK!";
// The info panel: read-only, three lines, no word wrap (a wrapped Korean
// line would push the threshold out of the panel).
inline constexpr UINT TRIGGER_INFO_STYLE =
    platform::ES_MULTILINE | platform::ES_AUTOHSCROLL | platform::ES_READONLY | platform::ES_NOTABSTOP;

class VellDialogTrigger : public CSkinDialog {
 public:
  VellDialogTrigger();
  ~VellDialogTrigger() override;

  // The family builders: the fixed records and the family's keys, at design
  // size (the base scales them afterwards).
  void BuildLayout82();
  void BuildLayout108();
  void BuildLayout87();
  void BuildLayout68();
  void BuildLayout99();

  // Marker colour by travel value (tenths of a millimetre); 8..30 are set.
  std::array<COLORREF, TRIGGER_TRAVEL_TEXT_COUNT> m_crMarker{};
  // "0.8mm" .. "3.2mm" at 8..32; "0.3mm" .. "0.7mm" by threshold step.
  std::array<std::u16string, TRIGGER_TRAVEL_TEXT_COUNT> m_strTravel;
  std::array<std::u16string, TRIGGER_THRESHOLD_TEXT_COUNT> m_strThreshold;
  // Mode of Select All: 0 selects every key next, 1 deselects every key.
  int m_bAllSelected = 0;
  // Number of selected key records.
  int m_nSelectedKeys = 0;
  // The working copy of the application's trigger table, by key index.
  std::array<KeyTrigger, KEY_ARRAY_SIZE> m_keyTrigger{};
  // The read-only info panel.
  platform::Edit m_editInfo;

  // The info text of a triple in the current language.
  std::u16string InfoText(const KeyTrigger& trigger) const;
  // The panel's font at a scale: its design font, or the largest smaller one
  // in which it shows each of its texts whole in the language.
  static int InfoPanelFont(const platform::Edit& panel, double scale, const std::string& language);

 protected:
  // The screens and boxes the screen opens, each modal; tests answer them.
  virtual int RunEditor();
  virtual int RunTrack();
  virtual int RunJob(int job);
  virtual void Say(const std::u16string& text);

  void BuildLayout() override;
  void OnSkinInit() override;
  void DrawItemOverStretch(platform::Painter& painter, const SkinItem& item, int index) override;
  void OnPaint(platform::Painter& painter) override;
  void OnItemClick(int id, int index) override;
  // Assistive technology: a key's value: its trigger values as the info panel shows them, so that
  // a Set or a read is heard as a value change.
  std::u16string AccessibleValueOf(const SkinItem& item, int index) const override;

 private:
  void BuildFamily(LayoutFamily family);
  void FillTables();
  // The panel's colours and caret, wired to what the edit control offers.
  void OnCtlColor();
  void OnEnSetfocusEditInfo();
  void UpdateInfoPanel();
  void DrawMarkers(platform::Painter& painter, const SkinItem& item);
  COLORREF MarkerColour(int travel) const;

  bool IsKey(const SkinItem& item) const;
  void ToggleKey(SkinItem& item);
  void SelectAll();
  void ClearSelection();
  void OnSet();
  void OnRead();
  void OnWrite();
  void OnStore();
};
