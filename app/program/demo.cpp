#include "app/program/demo.h"

#include <cstdlib>

#include "hwi/DeviceIds.h"

#include "platform/services/device_notify.h"

std::vector<int> DemoDeviceTypes() {
  std::vector<int> types;
  for (const korvane::ProductEntry& e : korvane::kProducts) types.push_back(e.deviceType);
  return types;
}

int DemoDeviceType(int argc, char** argv) {
  if (argc < 2 || !argv[1]) return DEMO_DEFAULT_DEVICE_TYPE;
  char* end = nullptr;
  const long type = std::strtol(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0') return 0;
  for (int known : DemoDeviceTypes()) {
    if (type == known) return known;
  }
  return 0;
}

std::string DemoRefusalText(const char* argument) {
  std::string text = std::string("korvane-demo: no simulated keyboard of device type \"") + (argument ? argument : "") +
                     "\".\nDevice types it can simulate:";
  for (int type : DemoDeviceTypes()) text += " " + std::to_string(type);
  return text + "\n";
}

DemoKeyboard::DemoKeyboard(int deviceType) : keyboard_(system_.Plug(deviceType)), backend_(system_) {
  system_.SetChangeCallback([](bool arrived) {
    platform::RaiseDeviceChange(arrived ? platform::DeviceEvent::Arrived : platform::DeviceEvent::Left);
  });
}

DemoKeyboard::~DemoKeyboard() { system_.SetChangeCallback(nullptr); }
