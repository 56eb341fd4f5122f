// The key-settings screen on the application data with scripted dialogs and
// the fake clock: pictures from the resource library, the shared fonts, the
// factory configuration of device type 1, key 5 on layer 0.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/vell_app.h"
#include "app/keymap/DialogKeyMapSettings.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "tests/app/AppFixture.h"

namespace keymaptest {

namespace t = platform::testing;

class TestKeyMap : public CVellDialogKeyMapSettings {
 public:
  using CVellDialogKeyMapSettings::OnItemClick;
  using CVellDialogKeyMapSettings::OnMessage;
  using CVellDialogKeyMapSettings::ChooseSingleRadio;

  // A factory code given by the test instead of the tables.
  std::optional<int> defaultCode;

  POINT Centre(int id) {
    const RECT& r = Item(id).m_rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

 protected:
  int DefaultKeyCode() const override {
    return defaultCode ? *defaultCode : CVellDialogKeyMapSettings::DefaultKeyCode();
  }
};

class KeyMapTest : public apptest::AppDataTest {
 protected:
  static constexpr int kKey = 5;

  KeyMapTest() : services_scope_(services) {
    t::EnsureApplication();
    services.SetPassThrough(&platform::DesktopServices());
    theApp.CreateBrushAndFonts();
    theAppData.m_nDeviceType = 1;
    theAppData.ResetToDefaults();
    theApp.LoadSkins(1);
    theAppData.m_fScale = 1.0f;
    theAppData.m_nEditKeyIndex = kKey;
    theAppData.m_nLevel = 0;
  }
  ~KeyMapTest() override {
    dlg.reset();
    theApp.ReleaseSkins();
    theAppData.m_fScale = 0.0f;
    theAppData.m_nEditKeyIndex = 0;
    theAppData.m_nLevel = 0;
    platform::ResetQuit();
  }

  static std::size_t Slot(int key = kKey, int level = 0) { return static_cast<std::size_t>(KeySlot(key, level)); }
  // Stores an assignment for the key before the screen opens.
  static void Store(int mode, int code, const CItemList& list = {}, std::size_t slot = Slot()) {
    theAppData.m_nMode[slot] = mode;
    theAppData.m_nHWCode[slot] = code;
    theAppData.m_listComboKey[slot] = list;
  }
  static CItemList ListOf(std::initializer_list<const char16_t*> texts) {
    CItemList list;
    for (const char16_t* text : texts) list.m_items.emplace_back(text);
    list.m_children.resize(list.m_items.size());
    return list;
  }

  // Shows the screen without a modal run.
  bool Open() {
    dlg = std::make_unique<TestKeyMap>();
    return t::Show(*dlg);
  }
  // Runs the screen modally; `act` runs once it shows. Its result.
  int RunModal(const std::function<void(TestKeyMap&)>& act) {
    dlg = std::make_unique<TestKeyMap>();
    // Calls queued here never outlive the run: a later loop may run them.
    auto running = std::make_shared<bool>(true);
    bool shown = false;
    t::RunSoon([&, running] {
      if (!*running) return;
      shown = t::PumpUntil([&] { return dlg->IsWindowVisible(); }, 10000);
      if (!shown) {
        dlg->EndDialog(-3);
        return;
      }
      act(*dlg);
      // Whatever the act did, the run ends.
      t::RunSoon([this, running] {
        if (*running) dlg->EndDialog(-2);
      });
    });
    const int result = dlg->DoModal();
    *running = false;
    EXPECT_TRUE(shown);
    return result;
  }
  void Click(int id) { t::LeftClick(*dlg, dlg->Centre(id)); }

  platform::ScriptedServices services;
  std::unique_ptr<TestKeyMap> dlg;

 private:
  platform::ScopedServices services_scope_;
};

}  // namespace keymaptest
