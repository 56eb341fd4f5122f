// The ways the simulated keyboard may answer a table read, good and spoilt,
// for the tests of every table read (library, transfer jobs, screens): one
// list, walked by each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/core/keyboard.h"
#include "hwi/Protocol.h"
#include "sim/SimKeyboard.h"

namespace apptest {

// What the library's colour, trigger or counter read makes of an answer.
enum class TableRead {
  Table,      // true: the whole table
  ModelKeys,  // true: the bytes of the model's own keys
  KeyShort,   // true: one key fewer than the model has
  Nothing,    // true: not one byte
  Fails,      // false
  Noise,      // false, or true with noise: never the model's keys
};

// What the library's key read makes of it.
enum class KeyRead {
  Records,  // true: the keyboard's records
  Nothing,  // true: no record
  Fails,    // false
  Noise,    // either, no record stored
};

struct TableAnswer {
  const char* name;
  // Shapes the keyboard's answer to the next read; `end` is the end report's
  // tag of that read.
  void (*apply)(sim::SimKeyboard&, std::uint8_t end);
  TableRead table;
  KeyRead keys;
  // Reads to try: noise passes for an answer now and then.
  int reads;
};

// The key count of the keyboard's model.
inline int ModelKeys(const sim::SimKeyboard& k) { return KeyCountOfDeviceType(k.DeviceType()); }

inline const TableAnswer kTableAnswers[] = {
    {"chunks of 60", [](sim::SimKeyboard& k, std::uint8_t) { k.SetTableAnswer({{60}, 108}); }, TableRead::Table,
     KeyRead::Records, 1},
    {"chunks of 1 to 61 bytes",
     [](sim::SimKeyboard& k, std::uint8_t) { k.SetTableAnswer({{1, 61, 17, 2, 60, 33, 5}, 108}); }, TableRead::Table,
     KeyRead::Records, 1},
    {"the model's keys only", [](sim::SimKeyboard& k, std::uint8_t) { k.SetTableAnswer({{61}, ModelKeys(k)}); },
     TableRead::ModelKeys, KeyRead::Records, 1},
    {"the model's keys in chunks of 60",
     [](sim::SimKeyboard& k, std::uint8_t) { k.SetTableAnswer({{60}, ModelKeys(k)}); }, TableRead::ModelKeys,
     KeyRead::Records, 1},
    {"one key fewer than the model's",
     [](sim::SimKeyboard& k, std::uint8_t) { k.SetTableAnswer({{61}, ModelKeys(k) - 1}); }, TableRead::KeyShort,
     KeyRead::Records, 1},
    {"a chunk of 0 bytes", [](sim::SimKeyboard& k, std::uint8_t) { k.SetTableAnswer({{61, 0}, 108}); },
     TableRead::Fails, KeyRead::Records, 1},
    {"a chunk of 62 bytes", [](sim::SimKeyboard& k, std::uint8_t) { k.SetTableAnswer({{61, 62}, 108}); },
     TableRead::Fails, KeyRead::Records, 1},
    {"a late end report waiting",  // dropped before the request
     [](sim::SimKeyboard& k, std::uint8_t end) { k.QueueAnswer(std::vector<std::uint8_t>(64, end)); },
     TableRead::Table, KeyRead::Records, 1},
    {"the end report first", [](sim::SimKeyboard& k, std::uint8_t) { k.SetFault(sim::Fault::EarlyEnd); },
     TableRead::Nothing, KeyRead::Nothing, 1},
    {"cut reports",
     [](sim::SimKeyboard& k, std::uint8_t) {
       k.SetFault(sim::Fault::ShortAnswer);
       k.SetShortAnswerLength(8);
     },
     TableRead::Fails, KeyRead::Fails, 1},
    {"no end report", [](sim::SimKeyboard& k, std::uint8_t) { k.SetFault(sim::Fault::EndlessAnswer); },
     TableRead::Fails, KeyRead::Fails, 1},
    // About one read in twenty meets the end tag in the noise.
    {"garbled answers", [](sim::SimKeyboard& k, std::uint8_t) { k.SetFault(sim::Fault::GarbledAnswer); },
     TableRead::Noise, KeyRead::Noise, 20},
};

// The application takes the table.
inline bool Accepted(TableRead read) { return read == TableRead::Table || read == TableRead::ModelKeys; }

// The bytes of its table of `size` (`bytesPerKey` a key) that a read the
// library takes brings from a keyboard of `modelKeys` keys.
inline int BytesTaken(TableRead read, int bytesPerKey, int size, int modelKeys) {
  switch (read) {
    case TableRead::Table: return size;
    case TableRead::ModelKeys: return std::min(size, bytesPerKey * modelKeys);
    case TableRead::KeyShort: return std::min(size, bytesPerKey * (modelKeys - 1));
    default: return 0;
  }
}

// The table bytes a write carried: the bytes of its chunk reports, in order,
// from the simulated keyboard's report log.
inline std::vector<std::uint8_t> SentTable(const sim::SimKeyboard& keyboard, std::uint8_t chunk) {
  std::vector<std::uint8_t> table;
  for (const sim::LoggedReport& report : keyboard.OutReports()) {
    const auto p = report.payload();
    if (p[0] != 0x00 || p[1] != chunk) continue;
    table.insert(table.end(), p.begin() + 3, p.begin() + 3 + std::min<int>(p[2], 61));
  }
  return table;
}

}  // namespace apptest
