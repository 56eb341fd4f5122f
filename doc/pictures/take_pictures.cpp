// Takes the manual's pictures: the demo program on its simulated keyboard
// (device type 1), in the language of each edition of the manual (switched
// with the main window's language button, as a user switches it), each
// screen opened as a user opens it and grabbed as the program draws it, into
// PNG files in the pictures/ folder beside each edition's page, below the
// folder given (as doc/manual/ holds them). Run by scripts/manual-pictures.sh
// on a 1920 x 1080 screen, which also shrinks the files; a screen that does
// not open ends it with status 1.
// Usage: korvane-manual-pictures <folder>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/backlight/bk_light_tables.h"
#include "app/core/app_data.h"
#include "app/core/language.h"
#include "app/core/manual.h"
#include "app/core/skin_dialog.h"
#include "app/core/vell_app.h"
#include "app/firmware/firmware_update_layout.h"
#include "app/keymap/key_map_layout.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"
#include "app/program/demo.h"
#include "app/trigger/trigger_tables.h"
#include "platform/services/desktop.h"
#include "platform/testing/harness.h"
#include "sim/SimDeviceTypes.h"

namespace {

namespace t = platform::testing;

// A key of the 82-key layout whose screen the pictures show ("A").
constexpr int kPictureKeyIndex = 46;
// Time for a screen to settle (its idle work, a reply from the keyboard).
constexpr int kSettleMs = 400;
constexpr int kReplyMs = 1500;
constexpr int kShowTimeoutMs = 20000;

std::string g_folder;  // the pictures of the edition being taken
bool g_failed = false;

int IndexOf(const CSkinDialog& screen, int id) {
  for (std::size_t i = 0; i < screen.m_skinItems.size(); ++i) {
    if (screen.m_skinItems[i].m_nId == id) return static_cast<int>(i);
  }
  return -1;
}

void Press(CSkinDialog& screen, int id) {
  const int index = IndexOf(screen, id);
  if (index < 0) {
    std::fprintf(stderr, "no item %d on the screen\n", id);
    g_failed = true;
    return;
  }
  screen.PressItem(index);
}

void Shoot(CSkinDialog& screen, const char* name) {
  t::Pump(kSettleMs);
  const std::string path = g_folder + "/" + name;
  if (!t::GrabWithControls(screen).SavePng(path)) {
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    g_failed = true;
  }
}

// Presses item `id` of `screen`; once the screen it opens shows, runs
// `inside` on that one and ends it.
void Open(CSkinDialog& screen, int id, const std::function<void(CSkinDialog&)>& inside) {
  platform::Window* opener = t::ModalWindow();
  t::RunSoon([opener, id, inside] {
    const bool shown = t::PumpUntil(
        [opener] {
          platform::Window* w = t::ModalWindow();
          return w != nullptr && w != opener && w->IsWindowVisible();
        },
        kShowTimeoutMs);
    auto* opened = shown ? dynamic_cast<CSkinDialog*>(t::ModalWindow()) : nullptr;
    if (opened == nullptr) {
      std::fprintf(stderr, "item %d opened no screen\n", id);
      g_failed = true;
      return;
    }
    inside(*opened);
    opened->EndDialog(IDCANCEL);
  });
  Press(screen, id);
}

// The language button goes Korean, English, Chinese in turn.
void SwitchTo(CVellDlg& main, const char* language) {
  for (int press = 0; press < 3 && theAppData.m_strLanguage != language; ++press) Press(main, ITEM_LANGUAGE);
  if (theAppData.m_strLanguage != language) {
    std::fprintf(stderr, "the language button never reached %s\n", language);
    g_failed = true;
  }
}

void TakeAll(CVellDlg& main) {
  Shoot(main, "main.png");
  Open(main, ITEM_KEY_BASE + kPictureKeyIndex, [](CSkinDialog& keys) {
    Shoot(keys, "keymap.png");
    Open(keys, KM_VIRTUAL_SINGLE, [](CSkinDialog& virtualKeyboard) { Shoot(virtualKeyboard, "virtual.png"); });
    Press(keys, KM_TAB_FIRST + 1);
    Shoot(keys, "keymap-macro.png");
  });
  Open(main, ITEM_TRIGGER, [](CSkinDialog& trigger) {
    Shoot(trigger, "trigger.png");
    Press(trigger, TRIGGER_ITEM_SELECT_ALL);
    Open(trigger, TRIGGER_ITEM_SET, [](CSkinDialog& editor) { Shoot(editor, "trigger-set.png"); });
    Open(trigger, TRIGGER_ITEM_TRACK, [](CSkinDialog& track) {
      t::Pump(kReplyMs);
      Shoot(track, "track.png");
    });
  });
  Open(main, ITEM_WRITE_LIGHT, [](CSkinDialog& light) {
    Shoot(light, "backlight.png");
    Open(light, BKLIGHT_ITEM_MULTI_KEY, [](CSkinDialog& select) { Shoot(select, "multiselect.png"); });
  });
  Open(main, ITEM_FIRMWARE, [](CSkinDialog& firmware) {
    Press(firmware, FIRMWARE_ITEM_GET_VERSION);
    t::Pump(kReplyMs);
    Shoot(firmware, "firmware.png");
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: korvane-manual-pictures <folder>\n", stderr);
    return 2;
  }
  const std::string root = argv[1];
  t::EnsureApplication();
  platform::InstallDesktopServices();
  DemoKeyboard keyboard(sim::kDefaultDeviceType);
  t::RunSoon([&root] {
    if (!t::PumpUntil([] { return theApp.m_pMainWnd != nullptr && theApp.m_pMainWnd->IsWindowVisible(); },
                      kShowTimeoutMs)) {
      std::fputs("the main window never showed\n", stderr);
      g_failed = true;
      platform::QuitAll();
      return;
    }
    auto& main = *static_cast<CVellDlg*>(theApp.m_pMainWnd);
    for (const ManualEdition& edition : kManualEditions) {
      g_folder = ((std::filesystem::path(root) / edition.page).parent_path() / "pictures").string();
      std::error_code error;
      std::filesystem::create_directories(g_folder, error);
      SwitchTo(main, edition.code);
      TakeAll(main);
    }
    main.EndDialog(IDCANCEL);
  });
  RunKorvane();
  return g_failed ? 1 : 0;
}
