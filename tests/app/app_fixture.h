// The application data on a simulated keyboard with a fake clock: the device
// object of theAppData opened on a plugged keyboard of the chosen type.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/core/app_data.h"
#include "platform/core/clock.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

namespace apptest {

// A fake clock whose sleeps can be held: while the gate is closed every
// sleeper waits, so a test can act while a worker stands still.
class GateClock : public platform::FakeClock {
 public:
  void Sleep(std::uint32_t ms) override {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++sleepers_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
      --sleepers_;
    }
    platform::FakeClock::Sleep(ms);
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Sleepers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleepers_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  int sleepers_ = 0;
};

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
  GateClock clock;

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
