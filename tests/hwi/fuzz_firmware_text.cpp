// Firmware images are untrusted text: any bytes go to the line streamer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hwi/VellHWI.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sim::SimHidSystem system;
  static std::shared_ptr<sim::SimKeyboard> kb = [] {
    platform::hid::SetBackend(&system);
    auto k = system.Plug(1);
    k->SetLogging(false);
    return k;
  }();
  static CVellHWI hwi;
  static bool opened = hwi.__createDev();
  (void)opened;
  // Not zero-terminated: the length alone must bound every scan.
  std::vector<char> text(data, data + size);
  hwi.WriteFirmwareToKeyboard(text.data(), static_cast<int>(text.size()), nullptr);
  kb->ClearFirmwareLines();
  return 0;
}
