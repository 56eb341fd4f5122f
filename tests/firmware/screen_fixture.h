// The firmware screen on the simulated keyboard with scripted dialogs and
// the fake clock, its pictures from the resource library.
#pragma once

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/core/vell_app.h"
#include "app/firmware/dialog_firmware_update.h"
#include "app/firmware/firmware_update_layout.h"
#include "platform/services/desktop.h"
#include "platform/services/dialogs.h"
#include "platform/services/scripted.h"
#include "platform/testing/harness.h"
#include "sim/SimFirmwareImage.h"
#include "tests/app/screen_test_base.h"

namespace fwtest {

namespace t = platform::testing;

class Screen : public CVellDialogFirmwareUpdate {
 public:
  using CVellDialogFirmwareUpdate::OnClose;
  void Message(UINT msg, WPARAM wParam) { OnMessage(msg, wParam, 0); }
  const SkinItem& Item(int id) { return *FindItem(id); }
  POINT Centre(int id) {
    const RECT& r = Item(id).m_rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  int HitTest(POINT client) {
    ClientToScreen(&client);
    return OnNcHitTest(client);
  }
};

class ScreenTest : public apptest::ScreenTestBase {
 protected:
  ~ScreenTest() override {
    if (kb) kb->ReleaseHold();
    screen.reset();
    theAppData.m_hWndNotify = nullptr;
    theAppData.m_strFirmwarePath.clear();
    for (const std::string& path : files_) std::remove(path.c_str());
  }

  // Plugs a keyboard of the type and shows the screen on it.
  void Start(int deviceType = 1, float scale = 1.0f) {
    kb = Open(deviceType);
    theAppData.m_fScale = scale;
    theApp.LoadSkins(deviceType);
    screen = std::make_unique<Screen>();
    ASSERT_TRUE(t::Show(*screen));
  }

  // A file of this test holding `bytes`, named `name`; its full path.
  std::u16string File(const std::string& name, const std::string& bytes) {
    const std::string path = platform::testing::TempPathOfThisProcess(name);
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return std::u16string(path.begin(), path.end());
  }
  static std::string Image(int major, int minor, sim::ImageDamage damage = sim::ImageDamage::None) {
    sim::SampleImage s;
    s.major = major;
    s.minor = minor;
    s.damage = damage;
    return sim::MakeFirmwareImage(s);
  }

  void Click(int id) { t::LeftClick(*screen, screen->Centre(id)); }
  void OpenFile(const std::u16string& path) {
    services.AnswerFileDialog(path);
    Click(FIRMWARE_ITEM_OPEN);
  }
  // Update, then the result: false when it did not come in time.
  bool UpdateAndWait() {
    Click(FIRMWARE_ITEM_UPDATE);
    return t::PumpUntil([&] { return !screen->IsDownloading(); });
  }
  std::u16string LastBox() const {
    return services.MessageBoxes().empty() ? std::u16string() : services.MessageBoxes().back().text;
  }

  std::shared_ptr<sim::SimKeyboard> kb;
  std::unique_ptr<Screen> screen;

 private:
  std::vector<std::string> files_;
};

}  // namespace fwtest
