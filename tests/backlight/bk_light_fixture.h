// The backlight screens on the simulated keyboard with scripted dialogs and
// the fake clock: pictures from the resource library, the shared fonts, and
// helpers that run a screen modally and drive the screens it opens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/backlight/bk_light_tables.h"
#include "app/backlight/dialog_bk_light_multi_select.h"
#include "app/backlight/dialog_bk_light_settings.h"
#include "app/core/vell_app.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "tests/app/screen_test_base.h"

namespace bltest {

namespace t = platform::testing;

// The result a run gets when its screen never showed.
constexpr int kNeverShown = -2;

inline POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The first record with this id (keys: ITEM_KEY_BASE + key index).
inline const SkinItem& Item(const CSkinDialog& screen, int id) {
  for (const SkinItem& item : screen.m_skinItems) {
    if (item.m_nId == id) return item;
  }
  ADD_FAILURE() << "no item " << id;
  static const SkinItem kNone;
  return kNone;
}
inline void Click(platform::Window& screen, int id) {
  t::LeftClick(screen, Centre(Item(dynamic_cast<CSkinDialog&>(screen), id).m_rect));
}
inline void ClickKey(platform::Window& screen, int keyIndex) { Click(screen, ITEM_KEY_BASE + keyIndex); }

// Runs `drive` on the screen that is (or soon becomes) the innermost modal
// one, once it shows; a screen of another kind, or none, fails the test.
template <typename Screen>
void DriveNextModal(std::function<void(Screen&)> drive) {
  t::RunSoon([drive] {
    Screen* screen = nullptr;
    const bool shown = t::PumpUntil(
        [&] {
          screen = dynamic_cast<Screen*>(t::ModalWindow());
          return screen && screen->IsWindowVisible();
        },
        10000);
    if (!shown) {
      ADD_FAILURE() << "the expected screen never showed";
      if (platform::Window* w = t::ModalWindow()) w->EndDialog(kNeverShown);
      return;
    }
    drive(*screen);
  });
}

// Runs the screen modally with `drive` inside it.
template <typename Screen>
int RunModal(Screen& screen, std::function<void(Screen&)> drive) {
  DriveNextModal<Screen>(std::move(drive));
  return screen.DoModal();
}

class BkLightTest : public apptest::ScreenTestBase {
 protected:
  BkLightTest() {
    theApp.LoadSkins(1);
    theAppData.m_fScale = 1.0f;
    theAppData.m_strLanguage = "en-US";
    theAppData.m_lightArea = {};
    theAppData.m_multiSelectFlags = {};
    theAppData.m_multiSelectLight = {};
    theAppData.m_multiSelectColor = {};
  }
};

}  // namespace bltest
