// Any bytes as the simulated keyboard's state file: refused or taken, never
// a crash or a hang; what is taken saves to a text that loads to the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/SimState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sim::SimKeyboard k(11);
  std::string error;
  if (!sim::ParseKeyboardState(text, k, &error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  std::string saved;
  if (!sim::FormatKeyboardState(k, &saved, &error)) __builtin_trap();
  sim::SimKeyboard again(11);
  std::string resaved;
  if (!sim::ParseKeyboardState(saved, again, &error) || !sim::FormatKeyboardState(again, &resaved, &error) ||
      resaved != saved) {
    __builtin_trap();
  }
  return 0;
}
