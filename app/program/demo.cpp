#include "app/program/demo.h"

#include <cstdlib>

#include "platform/services/device_notify.h"

int DemoDeviceType(int argc, char** argv) {
  if (argc < 2 || !argv[1]) return DEMO_DEFAULT_DEVICE_TYPE;
  char* end = nullptr;
  const long type = std::strtol(argv[1], &end, 10);
  if (end == argv[1] || *end != '\0' || type < 0 || type > 1000) return DEMO_DEFAULT_DEVICE_TYPE;
  return static_cast<int>(type);
}

DemoKeyboard::DemoKeyboard(int deviceType) : keyboard_(system_.Plug(deviceType)), backend_(system_) {
  system_.SetChangeCallback([](bool arrived) {
    platform::RaiseDeviceChange(arrived ? platform::DeviceEvent::Arrived : platform::DeviceEvent::Left);
  });
}

DemoKeyboard::~DemoKeyboard() { system_.SetChangeCallback(nullptr); }
