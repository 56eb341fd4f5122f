// Key records as a keyboard might hold them: any bytes stored for two key
// slots, read back into application tables and turned into arrays again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/core/app_data.h"
#include "platform/core/clock.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

namespace {

struct World {
  World() : backend(system) {
    platform::SetClock(&clock);
    keyboard = system.Plug(11);
    keyboard->SetLogging(false);  // the log would grow with every run
    theAppData.InitKeyTables();
    theAppData.m_hwi.__createDev();
  }
  sim::SimHidSystem system;
  platform::FakeClock clock;
  platform::hid::ScopedBackend backend;
  std::shared_ptr<sim::SimKeyboard> keyboard;
};

using Packet = std::array<std::uint8_t, 64>;

std::vector<Packet> Packets(const std::uint8_t* data, std::size_t size) {
  std::vector<Packet> out;
  for (std::size_t at = 0; at < size && out.size() < 64; at += 64) {
    Packet p{};
    for (std::size_t i = 0; i < 64 && at + i < size; ++i) p[i] = data[at + i];
    out.push_back(p);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (size < 4) return 0;
  world.keyboard->ClearKeyRecords();
  const std::size_t half = 2 + (size - 2) / 2;
  world.keyboard->SetKeyRecord(1 + data[0] % 2, 1 + data[1] % 108, Packets(data + 2, half - 2));
  world.keyboard->SetKeyRecord(1 + data[1] % 2, 1 + data[0] % 108, Packets(data + half, size - half));

  DeviceTables tables;
  theAppData.ReadKeysFromDevice(nullptr, tables);
  for (std::size_t slot = 2; slot < tables.m_nMode.size(); ++slot) {
    if (tables.m_nMode[slot] > 0) {
      theAppData.BuildKeyConfigArray(tables.m_nMode[slot], tables.m_nHWCode[slot], tables.m_listComboKey[slot]);
    }
  }
  return 0;
}
