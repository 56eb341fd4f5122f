// Key records as a keyboard might send them: any bytes, decoded by each kind
// of definition, written back as an array and encoded again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hwi/KeyDefine.h"
#include "hwi/VellHWI.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 64) return 0;
  const int total = static_cast<int>(size / 64) * 64;
  std::vector<std::uint8_t> packets(data, data + total);

  CNormalKeyDefine normal(1, 1);
  CContinousKeyDefine continuous(1, 1);
  CMacroKeyDefine macro(1, 1);
  macro.m_nType = 2 + data[4] % 3;
  CKeyDefine* defs[] = {&normal, &continuous, &macro};

  std::vector<int> array(64);
  for (CKeyDefine* def : defs) {
    def->Decode(packets.data(), 64, total);
    // A small buffer as well as one that fits: never a write past either.
    for (int capacity : {7, 64}) {
      bool whole = false;
      const int n = KeyDefineToArray(def, array.data(), capacity, &whole);
      if (n > capacity) __builtin_trap();
      if (n >= 2) {
        auto back = KeyDefineFromArray(def->m_nKey, def->m_nLayer, array.data(), n);
        if (back) {
          int blockSize = 0;
          back->Encode(nullptr, 64, &blockSize, nullptr);
          std::vector<std::uint8_t> block(static_cast<std::size_t>(blockSize));
          if (blockSize > 0) back->Encode(block.data(), 64, &blockSize, nullptr);
        }
      }
    }
    int blockSize = 0;
    def->Encode(nullptr, 64, &blockSize, nullptr);
    if (blockSize > 0) {
      std::vector<std::uint8_t> block(static_cast<std::size_t>(blockSize));
      def->Encode(block.data(), 64, &blockSize, nullptr);
    }
  }

  // The same bytes as an int array handed to the library.
  std::vector<int> ints;
  for (std::size_t i = 0; i + 1 < size && ints.size() < 512; i += 2) {
    ints.push_back(static_cast<std::int8_t>(data[i]) * 256 + data[i + 1]);
  }
  auto def = KeyDefineFromArray(1, 1, ints.data(), static_cast<int>(ints.size()));
  if (def) {
    int blockSize = 0;
    def->Encode(nullptr, 64, &blockSize, nullptr);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(blockSize));
    if (blockSize > 0) def->Encode(block.data(), 64, &blockSize, nullptr);
  }
  return 0;
}
