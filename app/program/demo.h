// The demo's keyboard: a simulated keyboard of one device type plugged into a
// simulated HID system that is the HID backend while this object lives. Its
// arrivals and departures reach the program's windows as device-change
// notices, as a real keyboard's do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

constexpr int DEMO_DEFAULT_DEVICE_TYPE = 1;

// The device types the demo can simulate: those of the known models.
std::vector<int> DemoDeviceTypes();
// The device type of the demo's command line ("korvane-demo [device type]"):
// the default when none is given, 0 when the argument is not a device type
// the demo can simulate.
int DemoDeviceType(int argc, char** argv);
// What the demo answers an argument it refuses, listing the types it knows.
std::string DemoRefusalText(const char* argument);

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
