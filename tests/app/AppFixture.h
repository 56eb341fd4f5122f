// The application data on a simulated keyboard with a fake clock: the device
// object of theAppData opened on a plugged keyboard of the chosen type.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/core/app_data.h"
#include "platform/core/clock.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

namespace apptest {

class AppDataTest : public ::testing::Test {
 protected:
  AppDataTest() : backend_(system), clock_scope_(clock) {
    theAppData.InitKeyTables();
    theAppData.m_strLanguage = "en-US";
  }
  ~AppDataTest() override { theAppData.m_hwi.__closeDev(); }

  // Plugs a keyboard, opens it and resets the configuration for its type.
  std::shared_ptr<sim::SimKeyboard> Open(int deviceType = 1) {
    auto kb = system.Plug(deviceType);
    theAppData.m_nDeviceType = deviceType;
    EXPECT_TRUE(theAppData.m_hwi.__createDev());
    theAppData.ResetToDefaults();
    kb->ClearLog();
    return kb;
  }

  static int Code(const std::u16string& name) { return theAppData.ItemTextToCode(name); }
  static std::u16string Name(int code) { return theAppData.GetDeviceCodeName(code); }

  sim::SimHidSystem system;
  platform::FakeClock clock;

 private:
  platform::hid::ScopedBackend backend_;
  platform::ScopedClock clock_scope_;
};

// Everything a transfer can change, for "left as it was" checks.
inline bool SameTables(const DeviceTables& a, const DeviceTables& b) {
  if (a.m_lightArea != b.m_lightArea || a.m_nMode != b.m_nMode || a.m_nHWCode != b.m_nHWCode ||
      a.m_nPressCount != b.m_nPressCount || a.m_nMostPressedKey != b.m_nMostPressedKey ||
      a.m_nLeastPressedKey != b.m_nLeastPressedKey || a.m_keyTrigger != b.m_keyTrigger) {
    return false;
  }
  for (std::size_t i = 0; i < a.m_listComboKey.size(); ++i) {
    if (a.m_listComboKey[i].m_items != b.m_listComboKey[i].m_items ||
        !a.m_listComboKey[i].IsSameContent(b.m_listComboKey[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace apptest
