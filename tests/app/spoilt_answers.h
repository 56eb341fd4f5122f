// The ways the simulated keyboard's answer to a table read can be spoilt, for
// the tests of every table read (library, transfer jobs, screens): one list,
// walked by each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/SimKeyboard.h"

namespace apptest {

struct SpoiltAnswer {
  const char* name;
  // Spoils the keyboard's answer to the next read; `end` is the end report's
  // tag of the table read.
  void (*apply)(sim::SimKeyboard&, std::uint8_t end);
  // The read still brings the whole table.
  bool whole;
  // The key read fails on it every time. An end report ahead of the records
  // reads as a keyboard without any (nothing is stored), and so does noise
  // that happens to begin with the end tag: only the table reads, which know
  // their length, always tell those.
  bool keyReadTellsIt;
  // Reads to try: noise passes for an answer now and then (about one read in
  // twenty, when one of its reports happens to carry the end tag).
  int reads;
};

inline const SpoiltAnswer kSpoiltAnswers[] = {
    {"a late end report waiting",  // dropped before the request
     [](sim::SimKeyboard& k, std::uint8_t end) { k.QueueAnswer(std::vector<std::uint8_t>(64, end)); }, true, true, 1},
    {"the end report first", [](sim::SimKeyboard& k, std::uint8_t) { k.SetFault(sim::Fault::EarlyEnd); }, false,
     false, 1},
    {"short answers",
     [](sim::SimKeyboard& k, std::uint8_t) {
       k.SetFault(sim::Fault::ShortAnswer);
       k.SetShortAnswerLength(8);
     },
     false, true, 1},
    {"garbled answers", [](sim::SimKeyboard& k, std::uint8_t) { k.SetFault(sim::Fault::GarbledAnswer); }, false,
     false, 20},
};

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
