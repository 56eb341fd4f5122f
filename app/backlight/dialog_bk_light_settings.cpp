/*
 * Carries out the backlight settings screen's buttons on the working table m_keyLight, which
 * CKeyLightScreen copies from theAppData.m_lightArea when the screen initialises. Key clicks, Set
 * All, Default, Read and Multi Key change only that table and repaint. Store copies the table
 * back, and OK and Write call Store before ending with IDOK. Read and Write run the transfer
 * through RunLightJob's progress dialog, which reports a failure unless the program is quitting.
 */
#include "app/backlight/dialog_bk_light_settings.h"

#include "app/backlight/bk_light_tables.h"
#include "app/backlight/dialog_bk_light_multi_select.h"
#include "app/core/app_data.h"
#include "app/core/dialog_progress.h"
#include "app/core/messages.h"
#include "app/core/vell_app.h"
#include "platform/services/dialogs.h"
#include "platform/window.h"

CVellDialogBkLightSettings::CVellDialogBkLightSettings()
    : CKeyLightScreen(BKLIGHT_ITEM_COUNT, &theApp.m_hbmBkLight, &theApp.m_hbmBkLightHover, nullptr,
                      theAppData.m_lightArea) {}

CVellDialogBkLightSettings::~CVellDialogBkLightSettings() = default;

void CVellDialogBkLightSettings::BuildLayout82() { WriteKeyLightRecords(m_skinItems, BkLightFixedItems()); }

void CVellDialogBkLightSettings::OnItemClick(int id, int index) {
  // Only a click on a key record within the key id range opens the colour dialog; the key index
  // comes from the record, not from the id.
  if (id > ITEM_KEY_BASE && id <= BKLIGHT_KEY_ID_LAST && index >= 0) {
    PickKeyColour(m_skinItems[static_cast<std::size_t>(index)].m_nKeyIndex);
    return;
  }
  switch (id) {
    case BKLIGHT_ITEM_CLOSE:
    case BKLIGHT_ITEM_CANCEL: OnCancel(); break;
    case BKLIGHT_ITEM_READ: Read(); break;
    case BKLIGHT_ITEM_DEFAULT: Default(); break;
    case BKLIGHT_ITEM_WRITE: Write(); break;
    case BKLIGHT_ITEM_OK:
      Store();
      EndDialog(IDOK);
      break;
    case BKLIGHT_ITEM_SET_ALL: SetAll(); break;
    case BKLIGHT_ITEM_MULTI_KEY: MultiKey(); break;
    default: break;
  }
}

void CVellDialogBkLightSettings::PickKeyColour(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= KEY_ARRAY_SIZE) return;
  auto& light = m_keyLight[static_cast<std::size_t>(keyIndex)];
  const COLORREF initial = KeyLightColour(light);
  COLORREF chosen = 0;
  // A colour confirmed unchanged is not stored (and nothing repaints).
  if (!AskKeyColour(GetSafeHwnd(), initial, &chosen) || chosen == initial) return;
  light = LightComponents(chosen);
  Repaint();
}

void CVellDialogBkLightSettings::SetAll() {
  COLORREF chosen = 0;
  if (!AskKeyColour(GetSafeHwnd(), RGB(0, 0, 0), &chosen)) return;
  m_keyLight.fill(LightComponents(chosen));
  Repaint();
}

void CVellDialogBkLightSettings::Default() {
  m_keyLight.fill({0, 0, 0});
  Repaint();
}

void CVellDialogBkLightSettings::Read() {
  // Only a completed read has put the keyboard's colours into theAppData.
  if (RunLightJob(PROGRESS_READ_KEY_LIGHT)) m_keyLight = theAppData.m_lightArea;
  // Repaints even after a failed read, when m_keyLight is unchanged.
  Repaint();
}

void CVellDialogBkLightSettings::Write() {
  Store();
  RunLightJob(PROGRESS_WRITE_KEY_LIGHT);
  // The colours are stored whether or not the keyboard took them.
  EndDialog(IDOK);
}

void CVellDialogBkLightSettings::Store() { theAppData.m_lightArea = m_keyLight; }

void CVellDialogBkLightSettings::MultiKey() {
  // Every flag is cleared first, so only keys toggled during this opening get the colour; the
  // selection screen's frames show the current working colours.
  theAppData.m_multiSelectFlags.fill(0);
  theAppData.m_multiSelectLight = m_keyLight;
  CVellDialogBkLightMultiSelect dlg;
  if (dlg.DoModal() == IDOK) {
    // After IDOK each key with a non-zero flag takes the one chosen colour: keys 2 and 5 flagged
    // with RGB(255, 0, 0) both become {255, 0, 0}. On cancel nothing changes.
    for (std::size_t j = 0; j < m_keyLight.size(); ++j) {
      if (theAppData.m_multiSelectFlags[j] != 0) m_keyLight[j] = theAppData.m_multiSelectColor;
    }
  }
  Repaint();
}

bool CVellDialogBkLightSettings::RunLightJob(int job) {
  CVellDialogProgress dlg;
  dlg.m_nMode = job;
  // IDOK from the progress dialog counts as the transfer having completed.
  if (dlg.DoModal() == IDOK) return true;
  // The keyboard went away meanwhile: the main window says so and ends.
  if (!platform::IsQuitting()) {
    platform::MessageBox(GetSafeHwnd(), MESSAGE_FAILED, MESSAGE_CAPTION, MB_OK | MB_ICONEXCLAMATION);
  }
  return false;
}
