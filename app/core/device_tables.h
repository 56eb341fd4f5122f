// The parts of the configuration that travel between the program and the
// keyboard. A transfer job works on its own copy of them: a write sends what
// the tables held when it started, a read lands in the copy and reaches the
// application data only once the job has succeeded, and then only the parts
// whose read brought the model's keys.
#pragma once

#include <array>

#include "app/core/item_list.h"
#include "app/core/keyboard.h"

// Which parts a job carries, for copying them back.
enum DeviceTablePart : unsigned {
  TABLE_KEYS = 1u << 0,      // modes, device codes and content lists of every slot
  TABLE_LIGHTS = 1u << 1,    // per-key colours
  TABLE_TRIGGERS = 1u << 2,  // per-key trigger values
  TABLE_COUNTERS = 1u << 3,  // press counters with the most and least pressed keys
};

// Field names are those of the application data, so one algorithm serves both.
struct DeviceTables {
  std::array<std::array<int, 3>, KEY_ARRAY_SIZE> m_lightArea{};
  std::array<int, KEY_SLOT_COUNT> m_nMode{};
  std::array<int, KEY_SLOT_COUNT> m_nHWCode{};
  std::array<CItemList, KEY_SLOT_COUNT> m_listComboKey;
  std::array<int, KEY_ARRAY_SIZE> m_nPressCount{};
  int m_nMostPressedKey = -1;
  int m_nLeastPressedKey = -1;
  std::array<KeyTrigger, KEY_ARRAY_SIZE> m_keyTrigger{};
};
