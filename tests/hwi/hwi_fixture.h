// A keyboard on the simulated HID system, a fake clock and a recorder of the
// library's posts: every device test starts from here.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "hwi/VellHWI.h"
#include "platform/core/clock.h"
#include "platform/core/post.h"
#include "platform/hid/hid.h"
#include "platform/testing/recording_sink.h"
#include "sim/SimKeyboard.h"

namespace hwitest {

using Payload = std::array<std::uint8_t, 64>;

// A payload from its first bytes, the rest zero.
inline Payload P(std::initializer_list<int> bytes) {
  Payload p{};
  std::size_t i = 0;
  for (int b : bytes) p[i++] = static_cast<std::uint8_t>(b);
  return p;
}

// The library's posts, with its progress values picked out.
class RecordingSink : public platform::testing::RecordingSink {
 public:
  std::vector<WPARAM> ProgressValues() const { return Values(WM_HWI_PROGRESS); }
};

inline HWND TestWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4242)); }

class HwiTest : public ::testing::Test {
 protected:
  HwiTest() : backend_(system), clock_scope_(clock) {}

  // Plugs a keyboard of the type and opens it.
  std::shared_ptr<sim::SimKeyboard> Open(int deviceType = 1) {
    auto kb = system.Plug(deviceType);
    EXPECT_TRUE(hwi.__createDev());
    return kb;
  }

  std::vector<Payload> OutPayloads(const sim::SimKeyboard& kb) const {
    std::vector<Payload> out;
    for (const auto& r : kb.OutReports()) {
      EXPECT_EQ(r.bytes.size(), 65u);
      EXPECT_EQ(r.bytes[0], 0x00);  // report id
      out.push_back(r.payload());
    }
    return out;
  }

  sim::SimHidSystem system;
  platform::FakeClock clock;
  RecordingSink sink;

 private:
  platform::hid::ScopedBackend backend_;
  platform::ScopedClock clock_scope_;

 protected:
  CVellHWI hwi;  // last: closed before the system goes
};

}  // namespace hwitest
