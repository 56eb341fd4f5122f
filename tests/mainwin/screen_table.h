// The screens the tests open over the main window, each made as the
// program makes it. Every test that goes through all screens reads this one
// table, so that a screen added here is seen by each of them.
#pragma once

#include <memory>

#include "app/backlight/dialog_bk_light_multi_select.h"
#include "app/backlight/dialog_bk_light_settings.h"
#include "app/core/dialog_keyboard_search.h"
#include "app/core/dialog_progress.h"
#include "app/core/keyboard_search_layout.h"
#include "app/core/vell_app.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/keymap/dialog_key_map_settings.h"
#include "app/keymap/dialog_virtual.h"
#include "app/track/dialog_track.h"
#include "app/trigger/dialog_trigger.h"
#include "app/trigger/dialog_trigger_set.h"

namespace maintest {

struct TestScreen {
  const char* name;
  // How the bus test's driver names the screen it reached.
  const char* busTag;
  std::unique_ptr<CSkinDialog> (*make)();
  // It ends by itself at once (a job that runs, a search that finds the
  // keyboard): made and shown with the fake clock closed, it stays at its
  // first pause until the clock opens.
  bool heldByClock = false;
  // Its rows stand for the entries of lists: a row without text stands for
  // none.
  bool listRows = false;
};

namespace screens {

template <typename S>
std::unique_ptr<CSkinDialog> Make() {
  return std::make_unique<S>();
}

// The progress window of a key write.
inline std::unique_ptr<CSkinDialog> ProgressOfAWrite() {
  auto dlg = std::make_unique<CVellDialogProgress>();
  dlg->m_nMode = PROGRESS_WRITE_KEY_CONFIGURATION;
  return dlg;
}

// The virtual keyboard as the single key's button opens it.
inline std::unique_ptr<CSkinDialog> VirtualForASingleKey() {
  auto dlg = std::make_unique<VellDialogVirtual>();
  dlg->m_nMode = VIRTUAL_MODE_SINGLE;
  return dlg;
}

// The keyboard search window with its pictures, which start-up loads only
// while it shows; they go with it.
class SearchWindow : public CVellDialogKeyboardSearch {
 public:
  SearchWindow() {
    theApp.m_hbmKeyboardSearch = theApp.m_hResDll.LoadBitmap(KEYBOARD_SEARCH_PICTURE_ID);
    theApp.m_hbmKeyboardSearchHover = theApp.m_hResDll.LoadBitmap(KEYBOARD_SEARCH_HOVER_PICTURE_ID);
  }
  ~SearchWindow() override {
    if (IsWindow()) DestroyWindow();
    theApp.m_hbmKeyboardSearch = {};
    theApp.m_hbmKeyboardSearchHover = {};
  }
};

}  // namespace screens

inline const TestScreen kTestScreens[] = {
    {"key settings", "keysettings", screens::Make<CVellDialogKeyMapSettings>, false, true},
    {"virtual keyboard", "virtual", screens::VirtualForASingleKey},
    {"trigger", "trigger", screens::Make<VellDialogTrigger>},
    {"trigger value editor", "triggerset", screens::Make<VellDialogTriggerSet>},
    {"key travel monitor", "track", screens::Make<VellDialogTrack>},
    {"backlight settings", "backlight", screens::Make<CVellDialogBkLightSettings>},
    {"key selection", "keyselect", screens::Make<CVellDialogBkLightMultiSelect>},
    {"firmware update", "firmware", screens::Make<CVellDialogFirmwareUpdate>},
    {"progress", "progress", screens::ProgressOfAWrite, true},
    {"keyboard search", "search", screens::Make<screens::SearchWindow>, true},
};

}  // namespace maintest
