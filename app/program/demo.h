// The demo's keyboard: a simulated keyboard of one device type plugged into a
// simulated HID system that is the HID backend while this object lives. Its
// arrivals and departures reach the program's windows as device-change
// notices, as a real keyboard's do.
#pragma once

#include <memory>

#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

constexpr int DEMO_DEFAULT_DEVICE_TYPE = 1;

// The device type of the demo's command line ("korvane-demo [device type]");
// the default when none or no number is given.
int DemoDeviceType(int argc, char** argv);

class DemoKeyboard {
 public:
  explicit DemoKeyboard(int deviceType);
  ~DemoKeyboard();
  DemoKeyboard(const DemoKeyboard&) = delete;
  DemoKeyboard& operator=(const DemoKeyboard&) = delete;

  sim::SimHidSystem& System() { return system_; }
  const std::shared_ptr<sim::SimKeyboard>& Keyboard() const { return keyboard_; }

 private:
  sim::SimHidSystem system_;
  std::shared_ptr<sim::SimKeyboard> keyboard_;
  platform::hid::ScopedBackend backend_;
};
